# SPDX-License-Identifier: MIT
# Read by cpack for each generator (CPACK_PROJECT_CONFIG_FILE) in the Windows build.
if(CPACK_GENERATOR STREQUAL "NSIS")
    # The executable the staging script strips.
    set(CPACK_HENCHOU_EXECUTABLE bin/henchou.exe)
endif()
