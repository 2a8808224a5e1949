# SPDX-License-Identifier: GPL-3.0-or-later
# Clipper (Debian's libpolyclipping-dev), as libnest2d's package asks for it
# by the name "clipper": the module Debian ships with libnest2d reports it
# under another name and so never finds it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(POLYCLIPPING QUIET IMPORTED_TARGET polyclipping)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(clipper REQUIRED_VARS POLYCLIPPING_FOUND)
if(clipper_FOUND AND NOT TARGET clipper::clipper)
  add_library(clipper::clipper INTERFACE IMPORTED)
  target_link_libraries(clipper::clipper INTERFACE PkgConfig::POLYCLIPPING)
endif()
