# The Windows build: MinGW-w64, cross-built on Linux (cmake/mingw-w64.cmake) and run there under Wine.
#
# Every program links statically, so that henchou.exe is one file that imports only DLLs of the system (a test
# reads its import table). Programs the build runs, the tests among them, go through tests/with-wine: Wine on an X
# server of its own, each run in a copy of one prefix that the first run makes and keeps in the build folder.
add_link_options(-static)

set(HENCHOU_WINE_TEMPLATE ${PROJECT_BINARY_DIR}/wine-template)
set(HENCHOU_WITH_WINE ${PROJECT_SOURCE_DIR}/tests/with-wine --template ${HENCHOU_WINE_TEMPLATE})
if(CMAKE_CROSSCOMPILING)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HENCHOU_WITH_WINE})
endif()

# The objdump that reads the Windows programs' import tables.
find_program(HENCHOU_MINGW_OBJDUMP NAMES x86_64-w64-mingw32-objdump objdump)
