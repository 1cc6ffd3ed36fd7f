# The Windows build: MinGW-w64, cross-built on Linux (cmake/mingw-w64.cmake) and run there under Wine.
#
# Every program links statically, so that henchou.exe is one file that imports only DLLs of the system (a test
# reads its import table). Programs the build runs, the tests among them, go through tests/with-wine: Wine on an X
# server of its own, each run in a copy of one prefix made per test run (the fixture wine-prefix below).

add_link_options(-static)

if(CMAKE_CROSSCOMPILING)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/with-wine)
endif()
set(HENCHOU_WINE_TEMPLATE ${PROJECT_BINARY_DIR}/wine-template)

# A test that runs under Wine: it copies the prefix the fixture made. Wine suites carry the label windows.
function(henchou_wine_test test)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT HENCHOU_WINE_TEMPLATE=${HENCHOU_WINE_TEMPLATE})
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED wine-prefix)
    set_property(TEST ${test} APPEND PROPERTY LABELS windows)
endfunction()

# The objdump that reads the import tables of the Windows programs.
find_program(HENCHOU_MINGW_OBJDUMP NAMES x86_64-w64-mingw32-objdump objdump)
