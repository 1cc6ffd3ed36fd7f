# SPDX-License-Identifier: MIT
# The Windows build: MinGW-w64, cross-built on Linux (cmake/mingw-w64.cmake) and run there under Wine.
#
# Every program links statically, so that henchou.exe is one file that imports only DLLs of the system (a test
# reads its import table). Programs the build runs, the tests among them, go through tests/windows/harness/with-wine: Wine on an X
# server of its own, each run in a copy of one prefix that the first run makes and keeps in the build folder.
add_link_options(-static)

set(HENCHOU_WINE_TEMPLATE ${PROJECT_BINARY_DIR}/wine-template)
set(HENCHOU_WITH_WINE ${PROJECT_SOURCE_DIR}/tests/windows/harness/with-wine --template ${HENCHOU_WINE_TEMPLATE})
if(CMAKE_CROSSCOMPILING)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HENCHOU_WITH_WINE})
endif()

# The objdump that reads the Windows programs' import tables.
find_program(HENCHOU_MINGW_OBJDUMP NAMES x86_64-w64-mingw32-objdump objdump)

# The installer, `cpack -G NSIS` in the build folder, from the project's own script (cmake/nsis/NSIS.template.in,
# found through CMAKE_MODULE_PATH): a 64-bit Unicode installer that installs either for the current user, into
# the user's programs folder (%LOCALAPPDATA%\Programs\Henchou) with no administrator rights, or for all users, into
# Program Files\Henchou, chosen with /CurrentUser or /AllUsers or on its first page. The program is in bin\, a
# Start-menu folder and shortcut 変調確認表 in the user's or the common Start menu, and an entry in Apps & features
# (HKCU or HKLM) with the program's icon, version, publisher and size. Silent with /S, as its uninstaller is.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Henchou)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Henchou)
set(CPACK_NSIS_PACKAGE_NAME 変調確認表)
set(CPACK_NSIS_DISPLAY_NAME 変調確認表)
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\henchou.exe")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/henchou.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/henchou.ico)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Settings of the NSIS run itself (CPackWindows.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackWindows.cmake)
