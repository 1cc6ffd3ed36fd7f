# SPDX-License-Identifier: MIT
# Configures the project with the fuzz target and no sanitizer, and builds that target beside the chart library and
# a plain program that links it (the chart's suite), as the chart window does: the fuzz target brings its own copy
# of the chart, and a chart built for the fuzzer would not link into them. The program with its toolkit is not
# built: nothing of it differs here.
file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja -DCMAKE_CXX_COMPILER=${COMPILER}
                        -DHENCHOU_FUZZ=ON -DHENCHOU_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
                RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring with the fuzz target failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --parallel 2 --target fuzz_shiftrow henchou_chart tst_chart
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the fuzz target or the chart did not build")
endif()
