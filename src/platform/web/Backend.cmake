# The browser back end, included from src/CMakeLists.txt: paths are relative to src/. It writes a
# static site to build/<preset>/site: the page, the program's .js and .wasm, the stylesheets and
# the pictures, which any web server serves as plain files.
set(ZARVEL_SITE ${PROJECT_BINARY_DIR}/site CACHE INTERNAL "")
set(web ${CMAKE_CURRENT_SOURCE_DIR}/platform/web)
file(MAKE_DIRECTORY ${ZARVEL_SITE})

# The peers of the core's controls: the page's own form controls.
add_library(platform_gui STATIC
  platform/web/Dom.cpp
  platform/web/Dom.h
  platform/web/Elements.cpp
  platform/web/Elements.h
  platform/web/EntryPoints.cpp
  platform/web/Page.cpp
)
target_include_directories(platform_gui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(platform_gui PUBLIC platform_core PRIVATE zarvel_warnings)

# The page with the form already in it, and one stylesheet: the controls' look, then the form's
# geometry and fonts (a second stylesheet would be a second request the first paint waits for).
# The page names the module as the module's step below puts it into the site.
set(design_css ${CMAKE_CURRENT_BINARY_DIR}/design.css)
set(page_html ${CMAKE_CURRENT_BINARY_DIR}/index.html)
add_custom_command(
  OUTPUT ${page_html} ${design_css}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/formgen.py
          ${CMAKE_CURRENT_SOURCE_DIR}/uZarvel.ui
          --page ${web}/index.html.in ${page_html} ${design_css} pZarvel.js
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/formgen.py uZarvel.ui ${web}/index.html.in
  COMMENT "Writing the page with the window's form from uZarvel.ui"
  VERBATIM)
add_custom_command(
  OUTPUT ${ZARVEL_SITE}/zarvel.css
  COMMAND ${CMAKE_COMMAND} -E cat ${web}/platform.css ${design_css} > ${ZARVEL_SITE}/zarvel.css
  DEPENDS ${web}/platform.css ${design_css})

# The boxes' icons, the buttons' pictures (every rendition, platform/Glyphs.h), the program's icon,
# the manifest with the icons an install takes, and the headers a host is to send.
set(install_icons icons/zarvel-192.png icons/zarvel-512.png icons/zarvel-maskable-512.png
  icons/zarvel.svg)
set(site_files ${ZARVEL_SITE}/zarvel.css)
foreach(pair
    "${web}/icons/error.svg|icons/error.svg"
    "${web}/icons/information.svg|icons/information.svg"
    "${PROJECT_SOURCE_DIR}/res/icons/MAINICON.png|favicon.png"
    "${web}/manifest.webmanifest|manifest.webmanifest"
    "${PROJECT_SOURCE_DIR}/res/icons/web/zarvel-192.png|icons/zarvel-192.png"
    "${PROJECT_SOURCE_DIR}/res/icons/web/zarvel-512.png|icons/zarvel-512.png"
    "${PROJECT_SOURCE_DIR}/res/icons/web/zarvel-maskable-512.png|icons/zarvel-maskable-512.png"
    "${PROJECT_SOURCE_DIR}/res/src/zarvel.svg|icons/zarvel.svg"
    "${web}/headers|_headers")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${ZARVEL_SITE}/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${ZARVEL_SITE}/${to} DEPENDS ${from} VERBATIM)
  list(APPEND site_files ${ZARVEL_SITE}/${to})
endforeach()
foreach(kind bkOK bkRetry bkHelp bkClose)
  foreach(size 18 23 27 32 36)
    set(picture bitbtn/${kind}-${size}.png)
    add_custom_command(OUTPUT ${ZARVEL_SITE}/${picture}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/${picture} ${ZARVEL_SITE}/${picture}
      DEPENDS ${PROJECT_SOURCE_DIR}/res/${picture} VERBATIM)
    list(APPEND site_files ${ZARVEL_SITE}/${picture})
  endforeach()
endforeach()
add_custom_target(site ALL DEPENDS ${site_files})

# The program. MessageDlg returns only once its box is dismissed, through Asyncify; which
# functions it instruments is worked out from the program itself (scripts/asyncifylist.py) on a
# probe linked alike with names and nothing instrumented: emscripten's own choice, every function
# an indirect call might reach, nearly doubles the module (the handlers are reached through a
# function pointer, so indirect calls cannot be ignored altogether). The entry points page.js calls
# (EntryPoints.cpp) are named here, as nothing else in the program refers to them.
set(web_link_options
  -sASYNCIFY -sENVIRONMENT=web -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_WebKeyDown,_WebEndsComposition,_WebTypedChar,_WebClick,_WebClickFocuses,_WebFocusChanged,_WebActivated,_WebPictureLoaded,_WebScreenChanged
  -sTOTAL_STACK=1MB -sALLOW_MEMORY_GROWTH -sMALLOC=emmalloc -sFILESYSTEM=0
  -sDYNAMIC_EXECUTION=0 -sINCOMING_MODULE_JS_API=[preRun] --pre-js ${web}/page.js)
set(probe ${CMAKE_CURRENT_BINARY_DIR}/asyncify-probe)
# The padding first, so that its functions take the start of the table (TablePadding.cpp).
add_executable(pZarvel_probe platform/web/TablePadding.cpp pZarvel.cpp)
target_link_libraries(pZarvel_probe PRIVATE zarvel_window zarvel_warnings)
set_target_properties(pZarvel_probe PROPERTIES OUTPUT_NAME pZarvel SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${probe} LINK_DEPENDS ${web}/page.js)
target_link_options(pZarvel_probe PRIVATE ${web_link_options} --profiling-funcs
  -sASYNCIFY_REMOVE=*)

find_program(ZARVEL_WASM_DIS wasm-dis REQUIRED)
set(asyncify_list ${CMAKE_CURRENT_BINARY_DIR}/asyncify-only.txt)
add_custom_command(OUTPUT ${asyncify_list}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/asyncifylist.py
          ${probe}/pZarvel.wasm ${probe}/pZarvel.js ${asyncify_list} --wasm-dis ${ZARVEL_WASM_DIS}
  DEPENDS pZarvel_probe ${PROJECT_SOURCE_DIR}/scripts/asyncifylist.py
  COMMENT "Finding the functions that can wait for a box"
  VERBATIM)
add_custom_target(asyncify_list DEPENDS ${asyncify_list})

add_executable(pZarvel pZarvel.cpp)
target_link_libraries(pZarvel PRIVATE zarvel_window zarvel_warnings)
set(module_dir ${CMAKE_CURRENT_BINARY_DIR}/module)
set_target_properties(pZarvel PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${module_dir}
  LINK_DEPENDS "${web}/page.js;${asyncify_list};${PROJECT_SOURCE_DIR}/scripts/minifyjs.mjs")
target_link_options(pZarvel PRIVATE ${web_link_options} -sASYNCIFY_ONLY=@${asyncify_list})
add_dependencies(pZarvel site asyncify_list)
# The module optimised once more after emscripten's last passes (which rename the imports and
# drop what the JavaScript does not use), and the script's own names shortened (emscripten can
# do that only with the Closure Compiler, which Debian does not bring): together about 14 KB less
# to send, which a slow connection without compression waits for before the form takes input.
find_program(ZARVEL_WASM_OPT wasm-opt REQUIRED)
add_custom_command(TARGET pZarvel POST_BUILD
  COMMAND ${ZARVEL_WASM_OPT} -Oz ${module_dir}/pZarvel.wasm -o ${module_dir}/pZarvel.wasm
  COMMAND ${ZARVEL_NODE} ${PROJECT_SOURCE_DIR}/scripts/minifyjs.mjs ${module_dir}/pZarvel.js
          ${module_dir}/pZarvel.js
  VERBATIM)
# Into the site under its hash, with the page that preloads it.
add_custom_command(
  OUTPUT ${ZARVEL_SITE}/pZarvel.js ${ZARVEL_SITE}/index.html
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/hashmodule.py
          ${module_dir} pZarvel ${page_html} ${ZARVEL_SITE}
  DEPENDS pZarvel ${page_html} ${PROJECT_SOURCE_DIR}/scripts/hashmodule.py
  COMMENT "Putting the module into the site under its hash"
  VERBATIM)

# The service worker that keeps the site for offline use, versioned by a hash of every file it
# keeps: written once all of them are.
add_custom_command(
  OUTPUT ${ZARVEL_SITE}/sw.js
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/sitecache.py
          ${ZARVEL_SITE} ${web}/sw.js.in ${ZARVEL_SITE}/sw.js --leave _headers ${install_icons}
  DEPENDS ${ZARVEL_SITE}/pZarvel.js ${ZARVEL_SITE}/index.html ${site_files} ${web}/sw.js.in
          ${PROJECT_SOURCE_DIR}/scripts/sitecache.py
  COMMENT "Writing the service worker for the site's files"
  VERBATIM)
add_custom_target(site_worker ALL DEPENDS ${ZARVEL_SITE}/sw.js)
