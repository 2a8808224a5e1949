# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening that Debian builds its packages with (dpkg-buildflags with
# hardening=+all): position-independent executables, stack protection,
# glibc's checked string and memory functions, and a relocation table that
# the loader resolves at start and then makes read-only. On for the release
# preset, which is the build to install and package from.
option(TUBRIX_HARDENING "Build with Debian's hardening flags (the release preset)" OFF)

if(TUBRIX_HARDENING)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # These two exist on some processors only (-fcf-protection on x86).
  include(CheckCXXCompilerFlag)
  foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "TUBRIX_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      add_compile_options(${flag})
    endif()
  endforeach()
  # glibc checks only optimised code and warns otherwise; a toolchain may
  # define its own level already.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
