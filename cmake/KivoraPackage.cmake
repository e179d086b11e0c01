# `cpack -G DEB` in the build folder: kivora_<version>_<arch>.deb, a system-wide install
# under /usr. Its program folder /usr/lib/kivora is read-only to the users who run it, so
# each user's files go to ~/.local/share/kivora (see common/datafolder.h).
if(NOT UNIX OR APPLE)
    return()
endif()

set(KIVORA_PACKAGE_MAINTAINER "The Kivora developers <kivora@example.org>" CACHE STRING
    "The packages' maintainer, as Debian writes it: NAME <ADDRESS>")

# Debian's documents of a package: the copyright, the changelog of a native package and
# the launchers' manual pages, the last two compressed as its policy asks (best
# compression, no name or time in the header).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(kivora_compressed_documents)
foreach(document IN ITEMS changelog kivora-manager.1 kivora-note.1)
    set(source ${PROJECT_SOURCE_DIR}/assets/debian/${document})
    if(document STREQUAL changelog)
        set(source ${source}.in)
    endif()
    configure_file(${source} ${CMAKE_BINARY_DIR}/debian/${document} @ONLY)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/${document}.gz
        COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_BINARY_DIR}/debian/${document} > ${CMAKE_BINARY_DIR}/debian/${document}.gz
        DEPENDS ${CMAKE_BINARY_DIR}/debian/${document})
    list(APPEND kivora_compressed_documents ${CMAKE_BINARY_DIR}/debian/${document}.gz)
endforeach()
add_custom_target(debian_documents ALL DEPENDS ${kivora_compressed_documents})
install(FILES ${PROJECT_SOURCE_DIR}/assets/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kivora)
install(FILES ${CMAKE_BINARY_DIR}/debian/kivora-manager.1.gz ${CMAKE_BINARY_DIR}/debian/kivora-note.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivora)
set(CPACK_PACKAGE_VENDOR "The Kivora developers")
set(CPACK_PACKAGE_CONTACT "${KIVORA_PACKAGE_MAINTAINER}")
# Installed with the final prefix and DESTDIR naming the staging folder, since the install
# script writes the final path of kivora-manager into the desktop entry.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by Qt at run time, so no linked library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-svg-plugins, xdg-utils, xchm")
# CPack indents the lines after the first and writes the empty one as Debian's " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "three sticky notes on the desktop, with timed reminders
Kivora keeps three sticky notes. The note window (kivora-note) shows one of
them in a small translucent window on the desktop; drag it by its pin, switch
notes, and edit and save in place. The manager (kivora-manager) sits in the
notification area, edits the notes with their font and colour, starts either
program at log-on, and rings a doorbell and pops up a note at a reminder time:
daily, monthly, yearly or weekly.

Each user's notes are kept in ~/.local/share/kivora. The user interface is
Chinese.")
include(CPack)
