# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the page's files from SOURCE into SITE, beside the module, and
# writes the service worker with its cache named after a hash of every file
# it keeps: a new build is a new cache, and the old one is dropped.
file(GLOB sources RELATIVE ${SOURCE} ${SOURCE}/*)
list(REMOVE_ITEM sources sw.js app.js)
foreach(name IN LISTS sources)
  configure_file(${SOURCE}/${name} ${SITE}/${name} COPYONLY)
endforeach()

# The page's script, page.js: the module's loader (tubrix.mjs), core.js and
# app.js in one file, in the order they import one another, without those
# imports, so that the page has it in one request. core.js and tubrix.mjs
# stay beside it for the tests, which load the module in node.
function(take_out text what name)
  string(FIND "${${text}}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name} no longer has \"${what}\": page.js cannot be put together")
  endif()
  string(REPLACE "${what}" "" taken "${${text}}")
  set(${text} "${taken}" PARENT_SCOPE)
endfunction()
file(READ ${SITE}/tubrix.mjs loader)
take_out(loader "export default createTubrix;" tubrix.mjs)
file(READ ${SOURCE}/core.js core)
take_out(core "import createTubrix from './tubrix.mjs';\n" core.js)
take_out(core "export " core.js)
file(READ ${SOURCE}/app.js app)
take_out(app "import { loadCore } from './core.js';\n" app.js)
file(WRITE ${SITE}/page.js "// SPDX-License-Identifier: GPL-3.0-or-later\n"
                          "// Made by web/make_site.cmake from tubrix.mjs, core.js and app.js.\n"
                          "${loader}\n${core}\n${app}")
# The icons a phone puts on its home screen, drawn from the page's own.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
foreach(size IN ITEMS 192 512)
  execute_process(COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${SITE}/icon-${size}.png
                          ${SOURCE}/icon.svg COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# The maskable icon, which a phone cuts to its own shape (circle, squircle).
execute_process(COMMAND ${RSVG_CONVERT} -w 512 -h 512 -o ${SITE}/icon-maskable-512.png
                        ${SOURCE}/../icon-maskable.svg COMMAND_ERROR_IS_FATAL ANY)
# What the service worker keeps is exactly what the page loads: the page
# itself as "./" (never as index.html), its style, script, manifest and
# icons, the first module, and the worker of the long jobs with the scripts
# and the drawing module it loads.
list(REMOVE_ITEM sources index.html)
set(files ${sources} icon-192.png icon-512.png icon-maskable-512.png page.js tubrix.mjs tubrix.wasm
          tubrix-drawing.mjs tubrix-drawing.wasm)
list(SORT files)
set(contents "")
set(list "")
foreach(name IN LISTS files)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND contents "${name} ${hash}\n")
  string(APPEND list "  './${name}',\n")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${SOURCE}/sw.js worker)
string(REPLACE "@CACHE_VERSION@" "${version}" worker "${worker}")
string(REPLACE "  '@FILES@',\n" "${list}" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
