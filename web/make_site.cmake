# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the page's files from SOURCE into SITE, beside the module, and
# writes the service worker with its cache named after a hash of every file
# it keeps: a new build is a new cache, and the old one is dropped.
file(GLOB sources RELATIVE ${SOURCE} ${SOURCE}/*)
list(REMOVE_ITEM sources sw.js)
foreach(name IN LISTS sources)
  configure_file(${SOURCE}/${name} ${SITE}/${name} COPYONLY)
endforeach()
# The icons a phone puts on its home screen, drawn from the page's own.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
foreach(size IN ITEMS 192 512)
  execute_process(COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${SITE}/icon-${size}.png
                          ${SOURCE}/icon.svg COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(files ${sources} icon-192.png icon-512.png tubrix.mjs tubrix.wasm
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
