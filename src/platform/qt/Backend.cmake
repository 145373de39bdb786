# The Qt back end, included from src/CMakeLists.txt: paths are relative to src/.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET GLOBAL xcb)

# The platform's window classes over Qt Widgets.
add_library(platform_gui STATIC
  platform/qt/Accessibility.cpp
  platform/qt/Accessibility.h
  platform/qt/Application.cpp
  platform/qt/Buttons.cpp
  platform/qt/Buttons.h
  platform/qt/Controls.cpp
  platform/qt/Controls.h
  platform/qt/Events.h
  platform/qt/ExtCtrls.cpp
  platform/qt/ExtCtrls.h
  platform/qt/Forms.cpp
  platform/qt/Forms.h
  platform/qt/Keyboard.cpp
  platform/qt/Keyboard.h
  platform/qt/KeyStroke.cpp
  platform/qt/KeyStroke.h
  platform/qt/MessageBox.cpp
  platform/qt/StartupFailure.cpp
  platform/qt/StartupFailure.h
  platform/qt/StdCtrls.cpp
  platform/qt/StdCtrls.h
  platform/qt/WaylandWindow.cpp
  platform/qt/WaylandWindow.h
  platform/qt/WindowFrame.cpp
)
set_target_properties(platform_gui PROPERTIES AUTOMOC ON)
target_compile_definitions(platform_gui PRIVATE DESKTOP_FILE_NAME="${ZARVEL_APP_ID}")
target_include_directories(platform_gui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${backend_include})
target_link_libraries(platform_gui
  PUBLIC Qt6::Widgets platform_core
  PRIVATE PkgConfig::XCB zarvel_warnings)

# The window, its design and its pictures: the generated header builds the controls and binds
# their events to the handlers.
add_library(zarvel_window STATIC
  uZarvel.cpp uZarvel.h ${design_header} ${PROJECT_SOURCE_DIR}/res/zarvel.qrc)
set_target_properties(zarvel_window PROPERTIES AUTORCC ON AUTOUIC OFF AUTOMOC OFF)
target_include_directories(zarvel_window PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(zarvel_window PUBLIC platform_gui PRIVATE zarvel_warnings)

qt_add_executable(pZarvel pZarvel.cpp)
# Resources in a static library are registered by an object file that must be linked whole.
target_link_libraries(pZarvel PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zarvel_window>" zarvel_warnings)
