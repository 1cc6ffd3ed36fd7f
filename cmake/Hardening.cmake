# SPDX-License-Identifier: MIT
# The hardening Debian builds its packages with, as dpkg-buildflags gives it with every hardening feature on
# (hardening=+all): the stack protector, the fortified C library calls, full RELRO with immediate binding, and a
# position-independent executable. Every Linux build has it, so the package is built with it whichever build folder
# it is made from. Optimisation and debug information stay the build type's: -O and -g are taken out, and so is
# the file prefix map, which names the folder dpkg-buildflags ran in.
option(HENCHOU_HARDENING "Build with Debian's hardening flags (dpkg-buildflags, hardening=+all)" ON)
if(WIN32 OR NOT HENCHOU_HARDENING OR HENCHOU_SANITIZE)
    return()
endif()
find_program(HENCHOU_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT HENCHOU_DPKG_BUILDFLAGS)
    message(WARNING "dpkg-buildflags not found (package dpkg-dev): building without Debian's hardening")
    return()
endif()

function(henchou_hardening_flags variable out)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${HENCHOU_DPKG_BUILDFLAGS} --get ${variable}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

henchou_hardening_flags(CPPFLAGS preprocessor)
henchou_hardening_flags(CXXFLAGS compiler)
henchou_hardening_flags(LDFLAGS linker)
# Fortified calls need the optimiser; an unoptimised build would only be warned that they are off.
add_compile_options("$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:${preprocessor}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:${compiler}>")
add_link_options(${linker})
# A position-independent executable, which Debian's compiler makes unasked, asked for where it is not.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
message(STATUS "Hardening (dpkg-buildflags): ${preprocessor} ${compiler} ${linker}")
