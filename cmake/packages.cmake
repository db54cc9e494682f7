# SPDX-License-Identifier: MIT
# quenlo_package_list(VARIABLE PURPOSE): the Debian packages named in
# packages/PURPOSE.list, the list quenlo.sh installs from, so that the .deb
# depends on what a machine that builds the game installs. A change to the
# list configures again.
function(quenlo_package_list variable purpose)
    set(file ${PROJECT_SOURCE_DIR}/packages/${purpose}.list)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(STRINGS ${file} lines)
    set(names)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*" "" line "${line}")
        separate_arguments(words UNIX_COMMAND "${line}")
        foreach(word IN LISTS words)
            if(NOT word MATCHES "^[a-z0-9][a-z0-9+.-]*$")
                message(FATAL_ERROR "${file}: '${word}' is no package's name")
            endif()
            list(APPEND names ${word})
        endforeach()
    endforeach()
    set(${variable} ${names} PARENT_SCOPE)
endfunction()
