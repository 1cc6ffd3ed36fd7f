# SPDX-License-Identifier: MIT
# Run by CPack on the files it has installed for the package, before it packs them (CPACK_PRE_BUILD_SCRIPTS).
# The directories the installation made have the modes the umask of the build gave them: they are made 0755, as
# in any Debian package (CMake's own default for them is masked by the umask). The stripped executable loses the
# compiler's notes (.comment), as Debian's own stripping does.
set(staged ${CPACK_TEMPORARY_DIRECTORY})
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${staged}/*")
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
        file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                          WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()

if(CPACK_STRIP_FILES AND CPACK_HENCHOU_STRIP)
    set(executable "${staged}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_HENCHOU_EXECUTABLE}")
    execute_process(COMMAND "${CPACK_HENCHOU_STRIP}" --remove-section=.comment "${executable}"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
