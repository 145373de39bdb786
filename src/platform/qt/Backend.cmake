# The Qt back end, included from src/CMakeLists.txt: paths are relative to src/.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET GLOBAL xcb)

# The peers of the core's controls over Qt Widgets, and the toolkit's services.
add_library(platform_gui STATIC
  platform/qt/Accessibility.cpp
  platform/qt/Accessibility.h
  platform/qt/BoxWindow.cpp
  platform/qt/ButtonWidget.cpp
  platform/qt/ButtonWidget.h
  platform/qt/EditField.cpp
  platform/qt/EditField.h
  platform/qt/FormWindow.cpp
  platform/qt/FormWindow.h
  platform/qt/Keyboard.cpp
  platform/qt/Keyboard.h
  platform/qt/KeyStroke.cpp
  platform/qt/KeyStroke.h
  platform/qt/PeerWidget.cpp
  platform/qt/PeerWidget.h
  platform/qt/QtBackend.cpp
  platform/qt/StartupFailure.cpp
  platform/qt/StartupFailure.h
  platform/qt/TextWidgets.cpp
  platform/qt/TextWidgets.h
  platform/qt/WaylandWindow.cpp
  platform/qt/WaylandWindow.h
  platform/qt/WindowFrame.cpp
  platform/qt/WindowFrame.h
)
set_target_properties(platform_gui PROPERTIES AUTOMOC ON)
target_compile_definitions(platform_gui PRIVATE DESKTOP_FILE_NAME="${ZARVEL_APP_ID}")
target_include_directories(platform_gui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(platform_gui
  PUBLIC Qt6::Widgets platform_core
  PRIVATE PkgConfig::XCB zarvel_warnings)

# The window's pictures, compiled in.
target_sources(zarvel_window PRIVATE ${PROJECT_SOURCE_DIR}/res/zarvel.qrc)
set_target_properties(zarvel_window PROPERTIES AUTORCC ON AUTOUIC OFF AUTOMOC OFF)

# The window icon at every drawn size as the window manager takes it, made from the renditions at
# build time and stored uncompressed: no picture is decoded or unpacked for it at start.
find_program(IMAGEMAGICK_CONVERT convert REQUIRED)
set(icon_renditions
  ${PROJECT_SOURCE_DIR}/res/icons/MAINICON.png
  ${PROJECT_SOURCE_DIR}/res/icons/hicolor/48x48/apps/zarvel.png
  ${PROJECT_SOURCE_DIR}/res/icons/hicolor/64x64/apps/zarvel.png
  ${PROJECT_SOURCE_DIR}/res/icons/hicolor/128x128/apps/zarvel.png)
set(icon_pixels ${CMAKE_CURRENT_BINARY_DIR}/icons/MAINICON.argb)
string(REGEX REPLACE "_ENDIAN$" "" icon_byte_order "${CMAKE_CXX_BYTE_ORDER}")
string(TOLOWER "${icon_byte_order}" icon_byte_order)
add_custom_command(
  OUTPUT ${icon_pixels}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/iconpixels.py
          --convert ${IMAGEMAGICK_CONVERT} --byte-order ${icon_byte_order} ${icon_pixels}
          ${icon_renditions}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/iconpixels.py ${icon_renditions}
  COMMENT "Converting the window icon's renditions to pixels"
  VERBATIM)
qt_add_resources(zarvel_window icon_pixels PREFIX / BASE ${CMAKE_CURRENT_BINARY_DIR}
  FILES ${icon_pixels} OPTIONS --no-compress OUTPUT_TARGETS icon_pixels_targets)
foreach(target IN LISTS icon_pixels_targets)
  target_link_libraries(${target} PRIVATE zarvel_warnings)
endforeach()

qt_add_executable(pZarvel pZarvel.cpp)
# Resources in a static library are registered by an object file that must be linked whole.
target_link_libraries(pZarvel PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zarvel_window>" zarvel_warnings)
