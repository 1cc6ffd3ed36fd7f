# SPDX-License-Identifier: MIT
# The Debian package of what `cmake --install` installs: `cpack -G DEB` in the build folder.

# The licence and the history, where Debian keeps them for every package: the machine-readable copyright file and
# the changelog of a native package, compressed as the manual pages are (res/). `cmake --install` installs them too.
if(UNIX)
    set(debian ${CMAKE_CURRENT_LIST_DIR}/debian)
    find_program(HENCHOU_GZIP gzip REQUIRED)
    set(made ${CMAKE_CURRENT_BINARY_DIR}/debian)
    configure_file(${debian}/changelog ${made}/changelog COPYONLY)
    add_custom_command(OUTPUT ${made}/changelog.gz
                       COMMAND ${HENCHOU_GZIP} -9nkf changelog
                       WORKING_DIRECTORY ${made}
                       DEPENDS ${made}/changelog
                       VERBATIM)
    add_custom_target(debian-changelog ALL DEPENDS ${made}/changelog.gz)
    install(FILES ${debian}/copyright ${made}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME henchou)
set(CPACK_PACKAGE_VENDOR "The 変調確認表 developers")
set(CPACK_PACKAGE_CONTACT "The 変調確認表 developers <henchou@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "transposition chart for the twelve notes of the chromatic scale")
set(CPACK_PACKAGE_DESCRIPTION [=[
A small desktop tool for musicians (変調確認表). It shows the twelve notes of
the chromatic scale, from C upwards, in sharps and in flats: two rows that
stay, and below them the same two rows transposed. Each press of the shift
button moves the lower rows one semitone further up, so that each column reads
which note becomes which. After twelve presses the chart is back where it
started.]=])
# Debian ships binaries without their symbols.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The modes Debian's own tools give: the control files' here, the directories' whatever the umask of the build
# in PackageStaging.cmake, which also strips what Debian strips.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStaging.cmake)
set(CPACK_HENCHOU_STRIP ${CMAKE_STRIP})
set(CPACK_HENCHOU_EXECUTABLE ${CMAKE_INSTALL_BINDIR}/henchou)
# The libraries the executable links (Qt 6 among them) come from dpkg-shlibdeps; the font is named here because
# the window's layout is measured in it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)

include(CPack)
