# SPDX-License-Identifier: MIT
# What the scripts need to know of this build, written once by the build that
# knows it: quenlo.sh and packaging/*.sh source quenlo-facts.sh from the
# build folder instead of reading CMakeLists.txt or the presets themselves.
# Included last, once every target exists.
set(facts "# Written by CMake (cmake/facts.cmake) for the scripts; do not edit.
QUENLO_VERSION='${PROJECT_VERSION}'
QUENLO_SOURCE_DIR='${PROJECT_SOURCE_DIR}'
QUENLO_BUILD_DIR='${PROJECT_BINARY_DIR}'
QUENLO_GAME='$<TARGET_FILE:quenlo>'
QUENLO_QT_VERSION='${Qt6_VERSION}'
")
if(TARGET quenlo_bench)
    string(APPEND facts "QUENLO_BENCH='$<TARGET_FILE:quenlo_bench>'\n")
endif()
if(TARGET fuzz_stake)
    string(APPEND facts "QUENLO_FUZZER='$<TARGET_FILE:fuzz_stake>'\n")
endif()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/quenlo-facts.sh CONTENT "${facts}")
