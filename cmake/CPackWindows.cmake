# SPDX-License-Identifier: MIT
# Read by cpack for each generator (CPACK_PROJECT_CONFIG_FILE) in the Windows build.
if(CPACK_GENERATOR STREQUAL "NSIS")
    # The executable the staging script strips.
    set(CPACK_HENCHOU_EXECUTABLE bin/henchou.exe)
    # CPack's uninstaller removes the program's key under the vendor's, but not the vendor's key it made around
    # it: that goes once the uninstaller has succeeded, if it holds nothing else.
    string(APPEND CPACK_NSIS_DEFINES "
Function un.onUninstSuccess
  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"
FunctionEnd")
endif()
