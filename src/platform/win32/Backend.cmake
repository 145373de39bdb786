# The Win32 back end, included from src/CMakeLists.txt: paths are relative to src/.
enable_language(C RC)

# The peers of the platform's controls over Win32, with the core's objects.
add_library(platform_gui STATIC
  platform/win32/ButtonWindow.cpp
  platform/win32/ControlWindows.cpp
  platform/win32/FormWindow.cpp
  platform/win32/FormWindow.h
  platform/win32/KeyStroke.cpp
  platform/win32/KeyStroke.h
  platform/win32/MessageBox.cpp
  platform/win32/Toolkit.cpp
  platform/win32/Win32.cpp
  platform/win32/Win32.h
  platform/win32/Window.cpp
  platform/win32/Window.h
)
target_link_libraries(platform_gui PUBLIC platform_core PRIVATE zarvel_warnings)

# A 64-bit GUI program, linked statically, with address space layout randomisation (high
# entropy) and data execution prevention.
add_executable(pZarvel WIN32 pZarvel.cpp platform/win32/WinMain.c ${PROJECT_SOURCE_DIR}/res/zarvel.rc)
target_link_libraries(pZarvel PRIVATE zarvel_window zarvel_warnings)
# windres finds the pictures and the manifest relative to res/.
target_include_directories(pZarvel PRIVATE ${PROJECT_SOURCE_DIR}/res)
target_link_options(pZarvel PRIVATE
  -municode -static -s -Wl,--dynamicbase,--high-entropy-va,--nxcompat)
set_source_files_properties(${PROJECT_SOURCE_DIR}/res/zarvel.rc PROPERTIES
  OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/res/zarvel.manifest")
