# The Windows build's packages: an installer (NSIS, run by Debian's makensis) that installs
# pZarvel.exe per machine under Program Files with a Start-menu entry "Zarvel" and an
# uninstaller, both of which also run silently (/S); and a portable zip of the executable with
# the licence.
install(TARGETS pZarvel RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_PACKAGE_NAME Zarvel)
set(CPACK_PACKAGE_VENDOR "the Zarvel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "German demonstration program: is a number even or odd?")
set(CPACK_PACKAGE_FILE_NAME zarvel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Zarvel)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Zarvel)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# makensis makes a 32-bit installer unless told otherwise, and a 32-bit one installs under
# "Program Files (x86)" and needs a 32-bit Windows layer (under wine: wine32).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Zarvel)
set(CPACK_NSIS_DISPLAY_NAME Zarvel)
set(CPACK_PACKAGE_EXECUTABLES pZarvel Zarvel)
set(CPACK_NSIS_INSTALLED_ICON_NAME pZarvel.exe)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN pZarvel.exe)

set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
