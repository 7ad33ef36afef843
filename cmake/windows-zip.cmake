# The Windows zip: both programs, the README, the manual page as plain text
# and the license, all three with DOS line ends.
set(korvan_texts ${CMAKE_CURRENT_BINARY_DIR}/texts)
add_custom_command(
  OUTPUT ${korvan_texts}/README.txt ${korvan_texts}/korvan.txt ${korvan_texts}/LICENSE.txt
  COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/windows-texts.sh ${PROJECT_SOURCE_DIR} ${korvan_texts}
  DEPENDS README.md man/korvan.8 LICENSE packaging/windows-texts.sh VERBATIM)
add_custom_target(korvan_texts ALL DEPENDS ${korvan_texts}/README.txt)

install(TARGETS korvan korvanip RUNTIME DESTINATION .)
install(FILES ${korvan_texts}/README.txt ${korvan_texts}/korvan.txt ${korvan_texts}/LICENSE.txt
        DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME korvan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME korvan-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
