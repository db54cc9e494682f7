# SPDX-License-Identifier: MIT
# Run by cpack once the .deb is written. CPack gives the three members of the
# .deb's ar archive the modes of the files it wrote them from, so the
# builder's umask would show in the package (0664 under umask 002); dpkg-deb
# writes 0644 whatever the umask, and so does this. An ar member's header is
# 60 bytes, its mode the eight at offset 40, its size the ten at offset 48;
# the members follow the 8-byte "!<arch>\n", each padded to an even size.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE "${deb}" total)
    set(at 8)
    while(at LESS total)
        math(EXPR mode_at "${at} + 40")
        math(EXPR size_at "${at} + 48")
        file(READ "${deb}" size OFFSET ${size_at} LIMIT 10)
        string(STRIP "${size}" size)
        execute_process(COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=$2 conv=notrunc status=none"
                sh "${deb}" ${mode_at}
            RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "cannot set the member modes of ${deb}")
        endif()
        math(EXPR at "${at} + 60 + ${size} + ${size} % 2")
    endwhile()
endforeach()
