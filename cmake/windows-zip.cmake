# The Windows zip: both programs, a README for Windows users, the manual
# page as plain text, the license and a sample log with its session record,
# the texts with DOS line ends.
if(korvan_windows_bits EQUAL 32)
  set(korvan_windows "Windows XP SP3 and every later Windows, 32-bit or 64-bit")
  set(korvan_other_zip "On 64-bit Windows, korvan-${PROJECT_VERSION}-win64.zip holds 64-bit programs.")
else()
  set(korvan_windows "64-bit Windows: Windows XP x64 Edition and every later one")
  set(korvan_other_zip "For 32-bit Windows, or Windows XP, take korvan-${PROJECT_VERSION}-win32.zip.")
endif()
set(korvan_folder korvan-${PROJECT_VERSION}-win${korvan_windows_bits})
configure_file(packaging/README-windows.txt.in ${CMAKE_CURRENT_BINARY_DIR}/README-windows.txt @ONLY)

set(korvan_texts ${CMAKE_CURRENT_BINARY_DIR}/texts)
add_custom_command(
  OUTPUT ${korvan_texts}/README.txt ${korvan_texts}/korvan.txt ${korvan_texts}/LICENSE.txt
  COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/windows-texts.sh ${PROJECT_SOURCE_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/README-windows.txt ${korvan_texts}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/README-windows.txt man/korvan.8 LICENSE packaging/windows-texts.sh
  VERBATIM)
add_custom_target(korvan_texts ALL DEPENDS ${korvan_texts}/README.txt)

install(TARGETS korvan korvanip RUNTIME DESTINATION .)
install(FILES ${korvan_texts}/README.txt ${korvan_texts}/korvan.txt ${korvan_texts}/LICENSE.txt
        DESTINATION .)
install(FILES examples/line_1.log DESTINATION . RENAME LINE_1.LOG)
# The mailer's record of the sample's sessions, beside it as beside its logs.
install(FILES examples/binary_log DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME korvan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${korvan_folder})
set(CPACK_STRIP_FILES ON)
include(CPack)
