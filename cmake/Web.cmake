# SPDX-License-Identifier: MIT
# The browser's build under emcmake: every target compiled to WebAssembly. The page (henchou_web_page) runs in a
# browser; every other executable (the core's suites, the first frame's maker) runs under Node, the toolchain's
# CMAKE_CROSSCOMPILING_EMULATOR, so ctest runs the suites as it runs them on the desktop.

# Node runs them without its fetch, which the toolchain's start-up code would try for the WebAssembly file ("Failed
# to parse URL"); emcmake's flag for threads, which today's Node refuses, is left out: nothing here has threads.
list(REMOVE_ITEM CMAKE_CROSSCOMPILING_EMULATOR --experimental-wasm-threads)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(HENCHOU_NODE node REQUIRED)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HENCHOU_NODE})
endif()
list(APPEND CMAKE_CROSSCOMPILING_EMULATOR --no-experimental-fetch)
list(REMOVE_DUPLICATES CMAKE_CROSSCOMPILING_EMULATOR)

# The error box catches what a handler throws: exceptions on, as WebAssembly's own (smaller and quicker than
# emulated ones; every browser of the last years and Node run them).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Small before quick: the page's start is its size. Optimised across the program's files at the link (link-time
# optimisation), which leaves out what no call reaches and joins what is called once: an eighth less WebAssembly,
# and fewer functions for the browser to compile as the program starts. The toolchain's -Oz also marks every function
# not to be inlined (-fno-inline-functions); inlining on again, the compiler's own size rule for -Oz decides, which
# makes the WebAssembly smaller still and leaves a third fewer functions: the browser compiles each the first time it
# is called, and the start of the program pays that for every function it calls.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Oz> $<$<NOT:$<CONFIG:Debug>>:-flto>
                    $<$<NOT:$<CONFIG:Debug>>:-finline-functions>)
add_link_options($<$<NOT:$<CONFIG:Debug>>:-flto>)

# Executables run under Node unless made a page: they end with their main's status.
add_link_options(-sENVIRONMENT=node -sEXIT_RUNTIME=1)

# The toolchain's optimiser is a Node program that needs Node's system-wide modules (acorn), which this Node does
# not look for by itself.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# Makes `target` a page's program: it runs in a browser, main returns while the page's loop goes on, and it is as
# small as it can be made, since its size is the page's start.
function(henchou_web_page target)
    target_link_options(${target} PRIVATE
        -sENVIRONMENT=web -sEXIT_RUNTIME=0
        # The smaller start-up code, which fetches and compiles the WebAssembly file as it arrives.
        -sMINIMAL_RUNTIME=1 -sMINIMAL_RUNTIME_STREAMING_WASM_INSTANTIATION=1
        # No file system, no growth beyond what a chart needs, the smaller allocator, no run-time checks.
        -sFILESYSTEM=0 -sMALLOC=emmalloc -sASSERTIONS=0 -sSUPPORT_LONGJMP=0
        -sINITIAL_MEMORY=1MB -sTOTAL_STACK=64KB -sALLOW_MEMORY_GROWTH=1
        # Nothing evaluated from text: the page runs under a policy that forbids it.
        -sDYNAMIC_EXECUTION=0
        -sTEXTDECODER=2
        -sEXPORTED_FUNCTIONS=_main,_henchou_web_event
        -sINCOMING_MODULE_JS_API=[]
        --pre-js=${PROJECT_SOURCE_DIR}/platform/web/Program.pre.js
        # Put first, as it stands: the browser's hint that every function of the script runs as the page loads.
        --extern-pre-js=${PROJECT_SOURCE_DIR}/platform/web/Program.hint.js
        $<$<NOT:$<CONFIG:Debug>>:-Oz>)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/Program.pre.js
                                                               ${PROJECT_SOURCE_DIR}/platform/web/Program.hint.js)
endfunction()

# The page's face and its licence, from the system's package (fonts-ipafont-gothic), and the system's Python with
# fontTools, which cuts the face down (python3-fonttools, python3-brotli for WOFF2).
find_file(HENCHOU_WEB_FACE ipag.ttf PATHS /usr/share/fonts/opentype/ipafont-gothic /usr/share/fonts/truetype/ipafont-gothic
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(HENCHOU_WEB_FACE_COPYRIGHT copyright PATHS /usr/share/doc/fonts-ipafont-gothic NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(HENCHOU_WEB_FACE_README Readme_IPAfont00303.txt PATHS /usr/share/doc/fonts-ipafont-gothic NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_program(HENCHOU_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 HENCHOU_NODE_PROGRAM)

# A page as a folder of static files, OUT, made by platform/web/site/make-site from PROGRAM (a henchou_web_page
# target): with the first frame FRAME_MAKER writes (a program on the first frame's backend), and with INSTALLABLE its
# manifest, icons and service worker.
function(henchou_web_site name)
    cmake_parse_arguments(S "INSTALLABLE" "PROGRAM;FRAME_MAKER;OUT" "" ${ARGN})
    set(site ${PROJECT_SOURCE_DIR}/platform/web/site)
    set(arguments --source ${site} --out ${S_OUT} --program $<TARGET_FILE:${S_PROGRAM}>
                  --face ${HENCHOU_WEB_FACE} --face-copyright ${HENCHOU_WEB_FACE_COPYRIGHT}
                  --icons ${PROJECT_SOURCE_DIR}/res --node ${HENCHOU_NODE_PROGRAM})
    set(depends ${S_PROGRAM})
    if(HENCHOU_WEB_FACE_README)
        list(APPEND arguments --face-readme ${HENCHOU_WEB_FACE_README})
    endif()
    if(S_FRAME_MAKER)
        list(APPEND arguments --frame-maker $<TARGET_FILE:${S_FRAME_MAKER}>)
        list(APPEND depends ${S_FRAME_MAKER})
    endif()
    if(S_INSTALLABLE)
        list(APPEND arguments --installable)
    endif()
    file(GLOB sources ${site}/*)
    add_custom_command(OUTPUT ${S_OUT}/index.html
                       COMMAND ${HENCHOU_SYSTEM_PYTHON} ${site}/make-site ${arguments}
                       DEPENDS ${depends} ${sources} ${PROJECT_SOURCE_DIR}/res/henchou-32.png
                               ${PROJECT_SOURCE_DIR}/res/henchou-192.png ${PROJECT_SOURCE_DIR}/res/henchou-512.png
                       COMMENT "Putting the page together in ${S_OUT}"
                       VERBATIM)
    add_custom_target(${name} ALL DEPENDS ${S_OUT}/index.html)
endfunction()
