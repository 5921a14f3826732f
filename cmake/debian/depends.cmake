# Included by cpack (CPACK_PROJECT_CONFIG_FILE, written by package.cmake with the paths of the
# build): adds to the Depends of each package with programs or shared libraries what
# dpkg-shlibdeps finds their ELF files import from the system. The imports of this project's own
# libraries have no shlibs information in the build tree; package.cmake states them.
find_program(kdsprint_dpkg_shlibdeps dpkg-shlibdeps)
if(NOT kdsprint_dpkg_shlibdeps)
    message(FATAL_ERROR "dpkg-shlibdeps not found: install dpkg-dev (scripts/package does).")
endif()
# dpkg-shlibdeps runs in a folder that looks like a Debian source tree.
file(MAKE_DIRECTORY ${kdsprint_shlibdeps_dir}/debian)
file(TOUCH ${kdsprint_shlibdeps_dir}/debian/control)
list(TRANSFORM kdsprint_library_dirs PREPEND -l OUTPUT_VARIABLE kdsprint_library_options)

function(kdsprint_add_shlibdeps component)
    list(TRANSFORM ARGN PREPEND -e OUTPUT_VARIABLE binaries)
    execute_process(COMMAND ${kdsprint_dpkg_shlibdeps} -O --ignore-missing-info ${kdsprint_library_options} ${binaries}
                    WORKING_DIRECTORY ${kdsprint_shlibdeps_dir}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL 0 OR NOT output MATCHES "shlibs:Depends=([^\n]+)")
        message(FATAL_ERROR "dpkg-shlibdeps failed on ${ARGN}:\n${errors}")
    endif()
    set(depends CPACK_DEBIAN_${component}_PACKAGE_DEPENDS)
    if(${depends})
        set(${depends} "${${depends}}, ${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${depends} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    endif()
endfunction()

kdsprint_add_shlibdeps(LIB ${kdsprint_lib_binaries})
kdsprint_add_shlibdeps(STANDINS ${kdsprint_standins_binaries})
kdsprint_add_shlibdeps(CMD ${kdsprint_cmd_binaries})
