# Builds the web page with Debian's emscripten (package emscripten).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The handlers' exceptions reach Dispatch only when the compiled code supports them.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# Compiled at -Os and linked at -Oz: of the combinations the smallest site here. Set in the cache,
# as CMake appends its own -O3 to a _INIT value, which then wins.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-Oz")

# Debian's emscripten finds its JavaScript tools' modules where Debian's node does; a node of the
# machine's own (another vendor's) needs to be told.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Test programs run under node; emscripten's own setting adds an option node 20 refuses.
find_program(ZARVEL_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZARVEL_NODE} CACHE FILEPATH "" FORCE)
