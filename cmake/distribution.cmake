# SPDX-License-Identifier: MIT
# Every build of the tree, the one `sh quenlo.sh run` starts, the tests, the
# bench, the fuzzer and the package alike, is made the way a distribution
# builds its own packages: hardened, with no library search path, and with
# nothing of the place it was built in. Included once, before any target.

# A plain `cmake -B build` is an optimised build: _FORTIFY_SOURCE needs one.
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Debug, Release, RelWithDebInfo, MinSizeRel or None" FORCE)
endif()

# ---------------------------------------------------------------- hardening
# Debian's set under DEB_BUILD_MAINT_OPTIONS=hardening=+all, read from
# dpkg-buildflags where it exists. Each entry below is a key (a pattern) and
# the flag used where neither dpkg-buildflags nor the builder's own CXXFLAGS
# and LDFLAGS say anything about it: dpkg 1.21 (Debian 12) knows neither stack
# clash nor control-flow protection, and elsewhere there is no dpkg at all.
# What CXXFLAGS or LDFLAGS mention is the builder's choice and left to them.
option(QUENLO_HARDENING "Compile and link with the hardening flags Debian builds its packages with" ON)

set(quenlo_compile_keys
    "_FORTIFY_SOURCE" "-D_FORTIFY_SOURCE=2"
    "^-f(no-)?stack-protector" "-fstack-protector-strong"
    "^-f(no-)?stack-clash-protection" "-fstack-clash-protection"
    "^-fcf-protection" "-fcf-protection"
    "^-W(no-)?format$" "-Wformat"
    "format-security" "-Werror=format-security")
set(quenlo_link_keys
    "-z,?(no)?relro" "-Wl,-z,relro"
    "-z,?(now|lazy)" "-Wl,-z,now")
if(WIN32)
    # A Windows binary is PE, not ELF: no relro. The loader's own protections
    # are asked for in its header instead: ASLR, with high entropy, and DEP.
    set(quenlo_link_keys
        "--(disable-)?dynamicbase" "-Wl,--dynamicbase"
        "--(disable-)?high-entropy-va" "-Wl,--high-entropy-va"
        "--(disable-)?nxcompat" "-Wl,--nxcompat")
endif()

# quenlo_hardening(KIND KEYS FROM_DPKG BUILDER_FLAGS OUT): the flags to put
# before the builder's own for one kind (compile or link).
function(quenlo_hardening kind keys from_dpkg builder out)
    include(CheckCXXCompilerFlag)
    include(CheckLinkerFlag)
    set(result)
    set(claimed)
    list(LENGTH keys n)
    math(EXPR last "${n} - 1")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET keys ${i} key)
        list(GET keys ${j} flag)
        set(theirs ${from_dpkg})
        list(FILTER theirs INCLUDE REGEX "${key}")
        list(APPEND claimed ${theirs})
        set(mine ${builder})
        list(FILTER mine INCLUDE REGEX "${key}")
        if(mine)
            continue()
        elseif(theirs)
            list(APPEND result ${theirs})
        elseif(flag MATCHES "^-D")
            list(APPEND result ${flag})
        else()
            # Not every compiler and processor has every protection
            # (-fcf-protection is x86 only): what it refuses is left out.
            string(MAKE_C_IDENTIFIER "quenlo_has${flag}" var)
            if(kind STREQUAL "link")
                check_linker_flag(CXX "${flag}" ${var})
            else()
                check_cxx_compiler_flag("${flag}" ${var})
            endif()
            if(${var})
                list(APPEND result ${flag})
            endif()
        endif()
    endforeach()
    # What dpkg-buildflags adds beyond the keys (-Wdate-time, an
    # architecture's own branch protection) comes along as it is.
    foreach(flag IN LISTS from_dpkg)
        if(NOT flag IN_LIST claimed)
            list(APPEND result ${flag})
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

if(QUENLO_HARDENING)
    set(dpkg_compile)
    set(dpkg_link)
    # dpkg-buildflags speaks for the build machine's own binaries, not for a
    # cross-built Windows one.
    if(NOT CMAKE_CROSSCOMPILING)
        find_program(QUENLO_DPKG_BUILDFLAGS dpkg-buildflags)
        mark_as_advanced(QUENLO_DPKG_BUILDFLAGS)
    endif()
    if(QUENLO_DPKG_BUILDFLAGS)
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${QUENLO_DPKG_BUILDFLAGS} --get ${kind}
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
            separate_arguments(flags UNIX_COMMAND "${flags}")
            # The optimisation and debug information are the build type's,
            # the path map is set below for the source and build folders.
            list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|f[a-z]*-prefix-map=.*)$")
            if(kind STREQUAL "LDFLAGS")
                list(APPEND dpkg_link ${flags})
            else()
                list(APPEND dpkg_compile ${flags})
            endif()
        endforeach()
    endif()
    # AddressSanitizer replaces the functions _FORTIFY_SOURCE would check,
    # and without optimisation glibc refuses _FORTIFY_SOURCE with a warning.
    if(QUENLO_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
        list(FILTER dpkg_compile EXCLUDE REGEX "_FORTIFY_SOURCE")
        list(REMOVE_AT quenlo_compile_keys 0 1)
    endif()
    separate_arguments(builder_compile UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
    separate_arguments(builder_link UNIX_COMMAND "${CMAKE_EXE_LINKER_FLAGS}")
    quenlo_hardening(compile "${quenlo_compile_keys}" "${dpkg_compile}" "${builder_compile}" compile_flags)
    quenlo_hardening(link "${quenlo_link_keys}" "${dpkg_link}" "${builder_link}" link_flags)
    list(JOIN compile_flags " " compile_flags)
    list(JOIN link_flags " " link_flags)
    message(STATUS "Hardening: ${compile_flags} ${link_flags}")
    # Before the builder's own flags, so that theirs win where both speak.
    set(CMAKE_CXX_FLAGS "${compile_flags} ${CMAKE_CXX_FLAGS}")
    foreach(kind EXE SHARED MODULE)
        set(CMAKE_${kind}_LINKER_FLAGS "${link_flags} ${CMAKE_${kind}_LINKER_FLAGS}")
    endforeach()
endif()
# The package test looks for _FORTIFY_SOURCE only in a build that has it.
if(CMAKE_CXX_FLAGS MATCHES "-D_FORTIFY_SOURCE=[1-9]")
    set(QUENLO_FORTIFY ON)
else()
    set(QUENLO_FORTIFY OFF)
endif()

# Position-independent executables everywhere, -pie included where the
# compiler does not make one by default.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

# -------------------------------------------------------- library search path
# The game ships no library of its own. A search path would only let a file in
# the working directory (the build tree's padding has empty entries) or beside
# the installed game (qt_standard_project_setup's $ORIGIN) stand in for a
# system library, so no binary of the build or the install carries one.
set(CMAKE_SKIP_RPATH ON)

# --------------------------------------------------------- reproducibility
# The source and build folders' names stay out of debug information and
# __FILE__, so two builds in two places give the same binary; the later map
# wins for a build folder inside the source folder. As options, not in
# CMAKE_CXX_FLAGS, so that a folder name with a space in it is quoted.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")

# A directory install makes on the way (usr/, usr/share/…) gets these, not
# what the builder's umask would leave.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The compile commands, for an IDE and for the test that shows the hardening
# flags reached the compiler.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
