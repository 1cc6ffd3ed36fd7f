# SPDX-License-Identifier: MIT
# Configures the project with the fuzz targets and no sanitizer, and builds them beside the libraries they fuzz and
# plain programs that link those (their suites), as the program does: each fuzz target brings its own copy of what
# it fuzzes, and a library built for the fuzzer would not link into them. The program with its toolkit is not
# built: nothing of it differs here.
file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja -DCMAKE_CXX_COMPILER=${COMPILER}
                        -DHENCHOU_FUZZ=ON -DHENCHOU_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
                RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring with the fuzz targets failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --parallel 2 --target fuzz_shiftrow henchou_chart tst_chart
                        fuzz_xsettings henchou_xsettings tst_xsettings fuzz_gtksettings henchou_gtk_settings
                        tst_gtk-settings
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "a fuzz target or what it fuzzes did not build")
endif()
