# Install to sbin with the manual pages, and the Debian package of it.
include(GNUInstallDirs)
install(TARGETS korvan korvanip RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR})

# Manual pages go in compressed, korvanip's as a link to korvan's.
find_program(GZIP gzip REQUIRED)
set(korvan_manpage ${CMAKE_CURRENT_BINARY_DIR}/korvan.8.gz)
add_custom_command(OUTPUT ${korvan_manpage}
  COMMAND ${GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/man/korvan.8 > ${korvan_manpage}
  DEPENDS man/korvan.8 VERBATIM)
# The package's changelog, compressed, from the one users read.
set(korvan_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${korvan_changelog}
  COMMAND ${GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/CHANGELOG > ${korvan_changelog}
  DEPENDS CHANGELOG VERBATIM)
add_custom_target(korvan_docs ALL DEPENDS ${korvan_manpage} ${korvan_changelog})
file(CREATE_LINK korvan.8.gz ${CMAKE_CURRENT_BINARY_DIR}/korvanip.8.gz SYMBOLIC)
install(FILES ${korvan_manpage} ${CMAKE_CURRENT_BINARY_DIR}/korvanip.8.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
install(FILES ${korvan_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(KORVAN_MAINTAINER "korvan developers <korvan@korvan.invalid>" CACHE STRING
    "Maintainer of the Debian package, as Name <mail>")
set(CPACK_PACKAGE_NAME korvan)
set(CPACK_PACKAGE_CONTACT "${KORVAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVAN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "set the clock from a FidoNet node's, as an Argus log shows it")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "korvan and korvanip are for FidoNet sysops who run the Argus mailer and
want their node's clock to follow a hub or another node they trust.
They read the session log of a modem line (korvan) or an IP line
(korvanip), find the sessions of one remote node, take the clock
difference from its last session and step the system clock by it,
printing a short report. Setting the clock needs root or CAP_SYS_TIME.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

