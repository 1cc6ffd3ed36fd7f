# SPDX-License-Identifier: MIT
# The Debian package of what `cmake --install` installs: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME henchou)
set(CPACK_PACKAGE_VENDOR "The chart's developers")
set(CPACK_PACKAGE_CONTACT "The chart's developers <henchou@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "transposition chart for the twelve notes of the chromatic scale")
set(CPACK_PACKAGE_DESCRIPTION [=[
A small desktop tool for musicians (変調確認表). It shows the twelve notes of
the chromatic scale, from C upwards, in sharps and in flats: two rows that
stay, and below them the same two rows transposed. Each press of the shift
button moves the lower rows one semitone further up, so that each column reads
which note becomes which. After twelve presses the chart is back where it
started.]=])
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the executable links (Qt 6 among them) come from dpkg-shlibdeps; the font is named here because
# the window's layout is measured in it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)

include(CPack)
