# Warnings as errors on our own code only; generated and third-party code is left alone. Every
# target of ours links zarvel_warnings, whichever compiler builds it (g++, clang++, mingw-w64);
# the check at the end of the configuration fails on any target that does not.
add_library(zarvel_warnings INTERFACE)
target_compile_options(zarvel_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra -Wpedantic -Werror>)

# Our targets: those of the folders in our source tree, not of third-party sources added with
# add_subdirectory (GoogleTest's, for one).
function(zarvel_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${sub}" NORMALIZE ours)
    if(ours)
      zarvel_targets_in(${sub} more)
      list(APPEND targets ${more})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(zarvel_require_warnings)
  zarvel_targets_in(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(NOT "zarvel_warnings" IN_LIST libraries)
      message(FATAL_ERROR "${target} does not link zarvel_warnings: its warnings would not be errors")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zarvel_require_warnings)
