# SPDX-License-Identifier: MIT
# How a test is declared: its kind, its suite, the layer walls it proves.
#
# Every test carries the label of what it needs to run, so that a part of the
# suite can be run alone (`ctest -L unit`, or the test presets of that name):
#   unit     no window: plain values, or Qt Core and Gui without a screen
#   window   widgets, on the offscreen platform
#   system   the built program, its installed tree, or other programs of the machine
#   package  cpack, lintian, the source release
# and `leaks` beside it on the suites `sh quenlo.sh leaks` runs under valgrind.
# Each kind is a folder of tests/ of the same name.
set(QUENLO_TEST_KINDS unit window system package)
set(QUENLO_TEST_KINDS_TEXT "unit, window, system or package")

function(quenlo_label name)
    set(kinds ${ARGN})
    list(REMOVE_ITEM kinds leaks)
    list(LENGTH kinds count)
    if(NOT count EQUAL 1 OR NOT kinds IN_LIST QUENLO_TEST_KINDS)
        message(FATAL_ERROR "${name}: give it one label of ${QUENLO_TEST_KINDS_TEXT}, and leaks if valgrind runs it")
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${ARGN}")
endfunction()

# quenlo_test(NAME LABELS label... [LINK target...] [more sources...])
# A QtTest suite, headless on the offscreen platform. It links the whole game
# unless LINK names less; link only what the suite tests. tests/fixture.h is
# every suite's to include.
function(quenlo_test name)
    cmake_parse_arguments(arg "" "" "LABELS;LINK" ${ARGN})
    if(NOT arg_LINK)
        set(arg_LINK quenlo_settings)
    endif()
    qt_add_executable(${name} ${name}.cpp ${arg_UNPARSED_ARGUMENTS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${arg_LINK} Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    quenlo_label(${name} ${arg_LABELS})
endfunction()

# The layers hold by include folders alone (docs/ARCHITECTURE.md): a file
# compiled with everything a layer sees cannot include what it must not.
# quenlo_layer_test(TARGET HEADER...) builds one such file a header, and each
# build must fail on its header.
function(quenlo_layer_test layer)
    foreach(header IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "tst_layer_${layer}_${header}" name)
        file(CONFIGURE OUTPUT ${name}.cpp CONTENT "#include \"${header}\"\n")
        add_library(${name} OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
        set_target_properties(${name} PROPERTIES AUTOMOC OFF)
        target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${layer},INCLUDE_DIRECTORIES>)
        target_link_libraries(${name} PRIVATE $<TARGET_PROPERTY:${layer},LINK_LIBRARIES>)
        add_test(NAME ${name}
            COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target ${name})
        string(REPLACE "." "\\." pattern ${header})
        # One build at a time in the tree.
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK quenlo_build_tree
            PASS_REGULAR_EXPRESSION "${pattern}: No such file|'${pattern}' file not found")
        quenlo_label(${name} system)
    endforeach()
endfunction()

# quenlo_require_labels(), last in each folder of tests: a test added there
# without its label fails the configure, not a run that leaves it out. (CMake
# reads a test's properties only in the folder that adds it.)
function(quenlo_require_labels)
    get_directory_property(tests TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} LABELS labels)
        if(NOT labels)
            message(FATAL_ERROR "${test} has no label: quenlo_label(${test} KIND), KIND ${QUENLO_TEST_KINDS_TEXT}")
        endif()
    endforeach()
endfunction()
