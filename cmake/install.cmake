# What `cmake --install` puts in place, in four components that the Debian packages follow:
#   lib       libkdsprint.so.0 (the print library)
#   dev       kdsprint.h, dtblib.h, libkdsprint.so, the CMake package and kdsprint.pc
#   cmd       the kdsprint command, its man page and the sample KDS files
#   standins  libdtblib.so and liblangtab.so, the stand-ins of the two platform libraries
include(CMakePackageConfigHelpers)

# The command and the library find their libraries through the standard folder, or, installed
# elsewhere, next to themselves: no LD_LIBRARY_PATH needed.
list(FIND CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES "${CMAKE_INSTALL_FULL_LIBDIR}" kdsprint_system_libdir)
if(kdsprint_system_libdir EQUAL -1)
    file(RELATIVE_PATH kdsprint_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
    set_target_properties(kdsprint PROPERTIES INSTALL_RPATH "$ORIGIN/${kdsprint_bin_to_lib}")
    set_target_properties(kdsprint_lib PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

install(TARGETS kdsprint_lib EXPORT kdsprintTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT lib NAMELINK_COMPONENT dev)
# The stand-ins keep the unversioned sonames the print library imports, so that the platform's
# own libraries can take their place.
install(TARGETS dtblib langtab EXPORT kdsprintTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT standins)
install(TARGETS kdsprint RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cmd)
# The sample KDS the man page points to.
install(FILES examples/sample.kds examples/sample-changed.kds
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kdsprint/examples COMPONENT cmd)
install(FILES include/kdsprint.h dtblib/dtblib.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)

# find_package(kdsprint CONFIG): kdsprint::kdsprint, kdsprint::dtblib (and kdsprint::langtab, which
# the library imports).
set(kdsprint_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/kdsprint)
install(EXPORT kdsprintTargets NAMESPACE kdsprint:: DESTINATION ${kdsprint_cmake_dir} COMPONENT dev)
configure_package_config_file(cmake/kdsprintConfig.cmake.in ${PROJECT_BINARY_DIR}/kdsprintConfig.cmake
                              INSTALL_DESTINATION ${kdsprint_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kdsprintConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kdsprintConfig.cmake ${PROJECT_BINARY_DIR}/kdsprintConfigVersion.cmake
        DESTINATION ${kdsprint_cmake_dir} COMPONENT dev)

# kdsprint.pc names the prefix given at install time (cmake --install --prefix), not at configure time.
set(KDSPRINT_PC_PREFIX "@prefix@")
configure_file(cmake/kdsprint.pc.in ${PROJECT_BINARY_DIR}/kdsprint.pc.in @ONLY)
install(CODE "set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
configure_file(\"${PROJECT_BINARY_DIR}/kdsprint.pc.in\"
               \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/kdsprint.pc\" @ONLY)"
        COMPONENT dev)

# The man page, compressed as Debian keeps man pages.
find_program(GZIP gzip REQUIRED)
set(kdsprint_man ${PROJECT_BINARY_DIR}/kdsprint.1.gz)
add_custom_command(OUTPUT ${kdsprint_man}
                   COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/doc/kdsprint.1 > ${kdsprint_man}
                   DEPENDS doc/kdsprint.1 VERBATIM)
add_custom_target(kdsprint_man ALL DEPENDS ${kdsprint_man})
install(FILES ${kdsprint_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT cmd)
