# Debian packages, one per install component (scripts/package builds them, checks them and runs
# lintian):
#   libkdsprint0       the print library; depends on the virtual packages libdtblib and liblangtab
#   libkdsprint-dev    kdsprint.h, dtblib.h, the link library, the CMake package and kdsprint.pc;
#                      depends on libkdsprint0 only, not on the command
#   kdsprint           the command, its man page and the sample KDS files
#   kdsprint-standins  the stand-ins of the two platform libraries; provides libdtblib and
#                      liblangtab, as a platform package with the real libraries can
# No package has maintainer scripts: the ldconfig trigger does their only job, and a removed
# package leaves nothing behind (no state "rc").
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kdsprint)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "kdsprint developers <kdsprint@example.org>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL lib dev cmd standins)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Each description: the summary line, what the project is, what the package holds; the lines are
# wrapped at 72 columns, as apt shows them.
set(kdsprint_summary "printout of a PBX customer database")
set(kdsprint_about "kdsprint turns a KDS, the customer database of a telephone system (PBX)
with every configuration table of an installation, into a plain-text
printout, and two KDS into a printout of what changed.
")

set(CPACK_DEBIAN_LIB_PACKAGE_NAME libkdsprint0)
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
# The two platform libraries it imports by soname: the stand-ins, or the platform's own.
set(CPACK_DEBIAN_LIB_PACKAGE_DEPENDS "libdtblib, liblangtab")
set(CPACK_DEBIAN_LIB_DESCRIPTION "${kdsprint_summary} - shared library
${kdsprint_about}
This package holds the print library, libkdsprint.so.0. It loads a KDS
through the database access library (libdtblib) and takes its texts from
the language text library (liblangtab): the stand-ins of
kdsprint-standins, or a platform's own libraries under the same sonames.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libkdsprint-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# A host links the database access library too (kdsprint.pc, kdsprint::dtblib).
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libkdsprint0 (= ${PROJECT_VERSION}), libdtblib")
set(CPACK_DEBIAN_DEV_DESCRIPTION "${kdsprint_summary} - development files
${kdsprint_about}
This package holds what a host program needs to build against the print
library: the headers kdsprint.h and dtblib.h, the link library, a CMake
package (find_package(kdsprint CONFIG)) and a pkg-config file. It does
not install the kdsprint command.")

set(CPACK_DEBIAN_CMD_PACKAGE_NAME kdsprint)
set(CPACK_DEBIAN_CMD_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_CMD_PACKAGE_DEPENDS "libkdsprint0 (= ${PROJECT_VERSION}), libdtblib, liblangtab")
set(CPACK_DEBIAN_CMD_DESCRIPTION "${kdsprint_summary} - command
${kdsprint_about}
This package holds the kdsprint command: it prints a KDS, or the
difference of two, as text or as an HTML page, exports its values as
records and checks KDS files for errors. The man page explains a
printout; sample KDS files are in /usr/share/doc/kdsprint/examples.")

set(CPACK_DEBIAN_STANDINS_PACKAGE_NAME kdsprint-standins)
set(CPACK_DEBIAN_STANDINS_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_STANDINS_PACKAGE_PROVIDES "libdtblib, liblangtab")
set(CPACK_DEBIAN_STANDINS_DESCRIPTION "${kdsprint_summary} - platform library stand-ins
${kdsprint_about}
This package holds stand-ins of the two platform libraries that the
print library imports under their unversioned sonames: libdtblib.so
loads a KDS from a text file, liblangtab.so holds the texts of every
language. It provides the virtual packages libdtblib and liblangtab; a
platform package that provides them with the real libraries can take
its place.")
# The stand-ins' names and sonames are the platform's, not Debian's: lintian is told so (in the
# package only, not in a plain cmake --install).
install(FILES cmake/debian/kdsprint-standins.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME kdsprint-standins
        COMPONENT standins EXCLUDE_FROM_ALL)

# Shared libraries in the library folder let ldconfig run once, by trigger; libkdsprint0 tells
# dpkg-shlibdeps of its hosts what to depend on.
configure_file(cmake/debian/shlibs.in ${PROJECT_BINARY_DIR}/debian/shlibs @ONLY)
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers ${PROJECT_BINARY_DIR}/debian/shlibs)
set(CPACK_DEBIAN_STANDINS_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)

# What the programs and libraries need of the system (libc6, libstdc++6, ...) comes from
# dpkg-shlibdeps, run by cpack in cmake/debian/depends.cmake. CPack's own
# CPACK_DEBIAN_PACKAGE_SHLIBDEPS and CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS stay off: either makes it
# add postinst and postrm scripts that run ldconfig to every package with a shared library in the
# library folder, and a postrm keeps a removed package in state "rc".
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackDepends.cmake)
file(GENERATE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT "\
set(kdsprint_shlibdeps_dir \"${PROJECT_BINARY_DIR}/shlibdeps\")
set(kdsprint_library_dirs \"$<TARGET_FILE_DIR:kdsprint_lib>;$<TARGET_FILE_DIR:dtblib>;$<TARGET_FILE_DIR:langtab>\")
set(kdsprint_lib_binaries \"$<TARGET_FILE:kdsprint_lib>\")
set(kdsprint_standins_binaries \"$<TARGET_FILE:dtblib>;$<TARGET_FILE:langtab>\")
set(kdsprint_cmd_binaries \"$<TARGET_FILE:kdsprint>\")
include(\"${PROJECT_SOURCE_DIR}/cmake/debian/depends.cmake\")
")

# Every package carries the copyright notice and the changelog, as Debian asks.
set(kdsprint_changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${kdsprint_changelog}
                   COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/doc/changelog > ${kdsprint_changelog}
                   DEPENDS doc/changelog VERBATIM)
add_custom_target(kdsprint_changelog ALL DEPENDS ${kdsprint_changelog})
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER ${component} upper)
    install(FILES doc/copyright ${kdsprint_changelog}
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component})
endforeach()

include(CPack)
