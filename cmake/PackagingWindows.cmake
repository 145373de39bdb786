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

# The NSIS snippets below hold quotes and backslashes, which reach makensis as written only when
# CPack passes its variables on verbatim.
set(CPACK_VERBATIM_VARIABLES ON)

# makensis makes a 32-bit installer unless told otherwise, and a 32-bit one installs under
# "Program Files (x86)" and needs a 32-bit Windows layer (under wine: wine32). FileFunc brings
# GetSize, for the size the Apps list shows.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\n!include \"FileFunc.nsh\"")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Zarvel)
set(CPACK_NSIS_DISPLAY_NAME Zarvel)
set(CPACK_PACKAGE_EXECUTABLES pZarvel Zarvel)
set(CPACK_NSIS_INSTALLED_ICON_NAME pZarvel.exe)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN pZarvel.exe)

# The uninstall entry's size, in KiB of the installed folder (the uninstaller included), for the
# Apps list.
set(zarvel_uninstall_key
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  \${GetSize} \"$INSTDIR\" \"/S=0K\" $0 $1 $2
  IntFmt $0 \"0x%08X\" $0
  WriteRegDWORD SHCTX \"${zarvel_uninstall_key}\" \"EstimatedSize\" \"$0\"")
# CPack's uninstaller removes the key of the installation folder but leaves the publisher's key
# above it, empty. It goes too, once no other program of ours keeps a key in it. (CPack's own
# removal of the installation folder's key, later, then finds nothing to do.)
set(zarvel_vendor_key "Software\\${CPACK_PACKAGE_VENDOR}")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegKey SHCTX \"${zarvel_vendor_key}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"
  DeleteRegKey /ifempty SHCTX \"${zarvel_vendor_key}\"")

set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
