# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings are set per target and kept private, so that a consumer of a
# library target does not inherit our flags.
#
# The chamber arithmetic must round every operation on its own: no fused
# multiply-add and no value-changing optimisations anywhere in the project.
function(tubrix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -ffp-contract=off)
  if(TUBRIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 inlines std::string's copies at -O3 and then warns that memcpy
  # ranges of 2^63 bytes may overlap (GCC bug 105329, a false alarm of the
  # 12 series); the release build stays -Werror for every other warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
  endif()
endfunction()
