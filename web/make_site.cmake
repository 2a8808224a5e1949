# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the page's files from SOURCE into SITE, beside the module, and
# writes the service worker with its cache named after a hash of every file
# it keeps: a new build is a new cache, and the old one is dropped.
file(GLOB sources RELATIVE ${SOURCE} ${SOURCE}/*)
list(REMOVE_ITEM sources sw.js)
foreach(name IN LISTS sources)
  configure_file(${SOURCE}/${name} ${SITE}/${name} COPYONLY)
endforeach()
set(files ${sources} tubrix.mjs tubrix.wasm)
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
