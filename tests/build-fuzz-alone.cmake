# SPDX-License-Identifier: MIT
# Configures the project with the fuzz targets and no sanitizer, and builds those targets and the program.
file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_CXX_COMPILER=${COMPILER} -DHENCHOU_FUZZ=ON
                        -DHENCHOU_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
                RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring with the fuzz target failed")
endif()
# The program links the chart too: a chart built for the fuzzer would not link into it.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target fuzz_shiftrow fuzz_xsettings fuzz_gtksettings henchou RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the fuzz target or the program did not build")
endif()
