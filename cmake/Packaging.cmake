# What `cmake --install` puts where, and the Debian package CPack builds from it.
include(GNUInstallDirs)

set(ZARVEL_ICONS ${PROJECT_SOURCE_DIR}/res/icons)

# It links only system libraries; no run path to look elsewhere.
set_target_properties(pZarvel PROPERTIES INSTALL_RPATH "")
install(TARGETS pZarvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/res/${ZARVEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/res/${ZARVEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Where Debian looks for a package's licence.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zarvel
        RENAME copyright)

# The window's own 32x32 picture, and larger renderings of the same design.
set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${ZARVEL_ICONS}/MAINICON.png DESTINATION ${hicolor}/32x32/apps RENAME zarvel.png)
foreach(size 48 64 128)
  install(FILES ${ZARVEL_ICONS}/hicolor/${size}x${size}/apps/zarvel.png
          DESTINATION ${hicolor}/${size}x${size}/apps)
endforeach()
install(FILES ${ZARVEL_ICONS}/hicolor/scalable/apps/zarvel.svg DESTINATION ${hicolor}/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarvel)
set(CPACK_PACKAGE_VENDOR "the Zarvel developers")
set(CPACK_PACKAGE_CONTACT "the Zarvel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "German demonstration program: is a number even or odd?")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Zarvel is a small German desktop program with one window. It evaluates a whole\n"
    "number from 0 to 100 as even or odd and shows how a program checks what a user\n"
    "enters.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The libraries come from dpkg-shlibdeps; what is loaded at run time without being linked is named
# here: the X11 platform plugin and the font that stands in for Arial.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
# Qt's own German texts (the field's context menu), without which those read English, and the
# Wayland platform plugin, without which a Wayland desktop runs the program through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
include(CPack)
