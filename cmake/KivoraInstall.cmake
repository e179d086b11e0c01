# `cmake --install build --prefix PREFIX` (and the Debian package, with PREFIX /usr) lays out:
#   PREFIX/lib/kivora/          the program folder: kv2, quillary2, the companion files;
#                               where its user may write it, the notes and settings are
#                               written here too, else into the user's own data folder
#   PREFIX/bin/kivora-manager   launchers that run the programs in the program folder
#   PREFIX/bin/kivora-note
#   PREFIX/share/applications/  the manager's desktop launcher
#   PREFIX/share/icons/hicolor/ its icon: SVG and PNG sizes
#   PREFIX/share/metainfo/      its software-centre description
# The program folder holds machine code, so it goes under lib/ (like other programs that
# keep their companion files beside them), not under the architecture-independent share/.
include(GNUInstallDirs)
set(KIVORA_INSTALL_PROGRAM_DIR lib/kivora CACHE STRING
    "The program folder, relative to the install prefix")

install(TARGETS kv2 quillary2 RUNTIME DESTINATION ${KIVORA_INSTALL_PROGRAM_DIR})
install(FILES ${KIVORA_COMPANION_FILES} DESTINATION ${KIVORA_INSTALL_PROGRAM_DIR})
if(KIVORA_TRANSLATION_FILES)
    install(FILES ${KIVORA_TRANSLATION_FILES} DESTINATION ${KIVORA_INSTALL_PROGRAM_DIR}/translations)
endif()

if(NOT UNIX OR APPLE)
    return()  # the rest is the free desktops' integration
endif()

# Launchers: small scripts, not symbolic links, so each program still runs under its own
# name (window class, single-instance name) and finds its program folder by its own path.
# They find the folder relative to where they lie, so a moved prefix keeps working.
file(RELATIVE_PATH kivora_launcher_to_programs
    /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${KIVORA_INSTALL_PROGRAM_DIR})
foreach(launcher IN ITEMS kivora-manager:quillary2 kivora-note:kv2)
    string(REPLACE ":" ";" launcher ${launcher})
    list(GET launcher 0 LAUNCHER_NAME)
    list(GET launcher 1 PROGRAM_NAME)
    set(PROGRAM_PATH ${kivora_launcher_to_programs}/${PROGRAM_NAME})
    configure_file(${PROJECT_SOURCE_DIR}/assets/desktop/launcher.sh.in
        ${CMAKE_BINARY_DIR}/launchers/${LAUNCHER_NAME} @ONLY)
    install(PROGRAMS ${CMAKE_BINARY_DIR}/launchers/${LAUNCHER_NAME}
        DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

set(kivora_icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/assets/images/quillary2.svg
    DESTINATION ${kivora_icon_theme}/scalable/apps RENAME ${KIVORA_APP_ID}.svg)
foreach(size IN LISTS KIVORA_ICON_SIZES)
    install(FILES ${KIVORA_ICON_FOLDER}/${size}/${KIVORA_APP_ID}.png
        DESTINATION ${kivora_icon_theme}/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/${KIVORA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Written at install time: the default schedule only into a new program folder (an
# existing one holds the user's reminders), and the desktop launcher with the final path
# of kivora-manager, which is known only once the prefix is.
install(CODE "
    set(kivora_program_dir [[${KIVORA_INSTALL_PROGRAM_DIR}]])
    set(kivora_bin_dir [[${CMAKE_INSTALL_BINDIR}]])
    set(kivora_applications_dir [[${CMAKE_INSTALL_DATADIR}/applications]])
    set(kivora_default_schedule [[${KIVORA_DEFAULT_SCHEDULE}]])
    set(kivora_desktop_template [[${PROJECT_SOURCE_DIR}/assets/desktop/${KIVORA_APP_ID}.desktop.in]])
    set(kivora_app_id [[${KIVORA_APP_ID}]])")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/KivoraInstallUserFiles.cmake)
