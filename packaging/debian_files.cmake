# SPDX-License-Identifier: MIT
# The copyright file, the changelog and the manual page, as Debian wants them
# installed. Their sources open with an SPDX comment the installed files cannot
# carry (the Debian formats have no comment syntax), so it is dropped here.

# quenlo_debian_text(SOURCE OUTPUT_VARIABLE): SOURCE without its leading comment lines.
function(quenlo_debian_text source out)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} text)
    string(REGEX REPLACE "^(#[^\n]*\n)+" "" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The changelog's newest entry names the release: it must be this version,
# and its date is the manual page's.
quenlo_debian_text(${CMAKE_CURRENT_SOURCE_DIR}/changelog.in changelog)
if(NOT changelog MATCHES "^quenlo \\(([^)]+)\\)")
    message(FATAL_ERROR "packaging/changelog.in does not start with a \"quenlo (VERSION)\" entry")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog.in's newest entry is ${CMAKE_MATCH_1}; "
                        "add one for ${PROJECT_VERSION}, the version in CMakeLists.txt")
endif()
if(NOT changelog MATCHES "\n -- [^\n]*>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])")
    message(FATAL_ERROR "packaging/changelog.in's newest entry has no sign-off line with a date")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")

# The same moment in seconds since 1970 (days from the civil date, then the
# clock and the offset): the release's time wherever a build stamps one,
# unless the builder gives SOURCE_DATE_EPOCH, as dpkg-buildpackage does.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QUENLO_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    set(y ${year})
    set(shift -3)
    if(month LESS_EQUAL 2)
        math(EXPR y "${y} - 1")
        set(shift 9)
    endif()
    math(EXPR doy "(153 * (${month} + ${shift}) + 2) / 5 + ${day} - 1")
    math(EXPR yoe "${y} % 400")
    math(EXPR days "${y} / 400 * 146097 + ${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy} - 719468")
    math(EXPR QUENLO_SOURCE_DATE_EPOCH "${days} * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60
        + ${CMAKE_MATCH_6} - (${CMAKE_MATCH_7}1) * (${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
endif()
# Qt's resource compiler stamps every embedded file with its time, and CPack
# every member of the .deb: both read SOURCE_DATE_EPOCH, from every command
# the build runs and from cpack.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QUENLO_SOURCE_DATE_EPOCH}")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/cpack_epoch.cmake CONTENT
    "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n    set(ENV{SOURCE_DATE_EPOCH} ${QUENLO_SOURCE_DATE_EPOCH})\nendif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_epoch.cmake)
string(REGEX REPLACE "^(.)$" "0\\1" month ${month})
string(REGEX REPLACE "^(.)$" "0\\1" day ${day})
set(QUENLO_MAN_DATE ${year}-${month}-${day})

set(debian_dir ${CMAKE_CURRENT_BINARY_DIR}/debian)
file(CONFIGURE OUTPUT ${debian_dir}/changelog CONTENT "${changelog}")

# The licence paragraph is LICENSE's permission notice, in the format's
# indentation: one space, and a dot for a blank line.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" start)
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
set(QUENLO_LICENSE_TEXT " ${licence}")
quenlo_debian_text(${CMAKE_CURRENT_SOURCE_DIR}/copyright.in copyright)
file(CONFIGURE OUTPUT ${debian_dir}/copyright CONTENT "${copyright}" @ONLY)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/quenlo.6.in)
configure_file(quenlo.6.in ${debian_dir}/quenlo.6 @ONLY)

# gzip -n keeps the name and time out of the archive, so every build of the
# same text gives the same bytes.
set(gzipped)
foreach(name changelog quenlo.6)
    add_custom_command(OUTPUT ${debian_dir}/${name}.gz
        COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${debian_dir}/${name} ${debian_dir}/${name}.gz
        DEPENDS ${debian_dir}/${name}
        COMMENT "Compressing ${name}"
        VERBATIM)
    list(APPEND gzipped ${debian_dir}/${name}.gz)
endforeach()
add_custom_target(quenlo_debian_files ALL DEPENDS ${gzipped})

# The tests read the manual page the package installs.
set(QUENLO_MAN_PAGE ${debian_dir}/quenlo.6 PARENT_SCOPE)

install(FILES ${debian_dir}/copyright ${debian_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${debian_dir}/quenlo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
