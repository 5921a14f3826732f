# Debian packages, one per install component (scripts/package builds them and runs lintian):
#   libkdsprint0     the print library
#   libkdsprint-dev  kdsprint.h, dtblib.h, the link library, the CMake package and kdsprint.pc
#   kdsprint         the command and its man page, with the stand-ins of the two platform libraries
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kdsprint)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "kdsprint developers <kdsprint@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "printout of a PBX customer database")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL lib dev cmd)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the libraries of this build here; the dependencies between the packages
# themselves are stated below (the stand-ins' unversioned sonames cannot carry shlibs information).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/dtblib
                                                ${PROJECT_BINARY_DIR}/langtab)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_LIB_PACKAGE_NAME libkdsprint0)
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
# The two platform libraries it imports by soname: the stand-ins in kdsprint, or the platform's own.
set(CPACK_DEBIAN_LIB_PACKAGE_DEPENDS "libdtblib, liblangtab")
set(CPACK_COMPONENT_LIB_DESCRIPTION "printout of a PBX customer database - library
 libkdsprint turns a customer database of a telephone system (a KDS: every
 configuration table of an installation) into a plain-text printout, and two
 KDS into a difference printout.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libkdsprint-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libkdsprint0 (= ${PROJECT_VERSION}), kdsprint (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEV_DESCRIPTION "printout of a PBX customer database - development files
 The header kdsprint.h, the header of the database access library, the link
 library, a CMake package (find_package(kdsprint CONFIG)) and a pkg-config
 file, for hosts of libkdsprint.")

set(CPACK_DEBIAN_CMD_PACKAGE_NAME kdsprint)
set(CPACK_DEBIAN_CMD_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_CMD_PACKAGE_DEPENDS "libkdsprint0 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_CMD_PACKAGE_PROVIDES "libdtblib, liblangtab")
set(CPACK_COMPONENT_CMD_DESCRIPTION "printout of a PBX customer database - command
 kdsprint prints a KDS file, or the difference of two, in the language and code
 page the KDS names. The package holds the stand-ins of the database access and
 language text libraries.")

# Packages with shared libraries in the library folder let ldconfig run once, by trigger.
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_DEBIAN_CMD_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Every package carries the copyright notice and the changelog, as Debian asks.
set(kdsprint_changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${kdsprint_changelog}
                   COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/doc/changelog > ${kdsprint_changelog}
                   DEPENDS doc/changelog VERBATIM)
add_custom_target(kdsprint_changelog ALL DEPENDS ${kdsprint_changelog})
foreach(component lib dev cmd)
    string(TOUPPER ${component} upper)
    install(FILES doc/copyright ${kdsprint_changelog}
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component})
endforeach()

include(CPack)
