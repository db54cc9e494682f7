# SPDX-License-Identifier: MIT
# The game's icons, drawn from the bonus crown at each size asked for, by a
# small tool built for the target and run through the emulator when there is
# one (Wine, for the Windows build), then packed into the .ico Windows shows
# (built on every system, so that its test runs on every build). Sets
# QUENLO_ICONS (the pictures), QUENLO_ICON_DIR (their hicolor folder),
# QUENLO_ICON_SIZES and QUENLO_ICO in the caller.
function(quenlo_draw_icons)
    add_executable(quenlo_make_icons ${PROJECT_SOURCE_DIR}/packaging/make_icons.cpp)
    target_link_libraries(quenlo_make_icons PRIVATE Qt6::Gui)
    set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor)
    set(icons)
    foreach(size IN LISTS ARGN)
        list(APPEND icons ${icon_dir}/${size}x${size}/apps/${QUENLO_APP_ID}.png)
    endforeach()
    # A sanitized build runs the tool too; a leak report must not fail the build.
    add_custom_command(OUTPUT ${icons}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quenlo_make_icons>
                ${PROJECT_SOURCE_DIR}/assets/bonus.xpm ${icon_dir} ${QUENLO_APP_ID} ${ARGN}
        DEPENDS quenlo_make_icons ${PROJECT_SOURCE_DIR}/assets/bonus.xpm
        COMMENT "Drawing the icons from the bonus crown")
    set(ico ${CMAKE_CURRENT_BINARY_DIR}/quenlo.ico)
    find_program(QUENLO_PYTHON3 python3 HINTS /usr/bin REQUIRED)
    add_custom_command(OUTPUT ${ico}
        COMMAND ${QUENLO_PYTHON3} ${PROJECT_SOURCE_DIR}/packaging/windows/pack_ico.py ${ico} ${icons}
        DEPENDS ${icons} ${PROJECT_SOURCE_DIR}/packaging/windows/pack_ico.py
        COMMENT "Packing the icons into quenlo.ico")
    set(QUENLO_ICO ${ico} PARENT_SCOPE)
    set(QUENLO_ICONS ${icons} PARENT_SCOPE)
    set(QUENLO_ICON_DIR ${icon_dir} PARENT_SCOPE)
    set(QUENLO_ICON_SIZES ${ARGN} PARENT_SCOPE)
endfunction()
