# SPDX-License-Identifier: GPL-3.0-or-later
# Clipper (Debian's libpolyclipping-dev), the nester's polygon library,
# through its pkg-config file, as clipper::clipper.
find_package(PkgConfig REQUIRED)
pkg_check_modules(POLYCLIPPING QUIET IMPORTED_TARGET polyclipping)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(clipper REQUIRED_VARS POLYCLIPPING_FOUND)
if(clipper_FOUND AND NOT TARGET clipper::clipper)
  add_library(clipper::clipper INTERFACE IMPORTED)
  target_link_libraries(clipper::clipper INTERFACE PkgConfig::POLYCLIPPING)
endif()
