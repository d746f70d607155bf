# The hardening a Debian maintainer expects of a binary (what dpkg-buildflags turns on):
# position-independent executables, read-only relocations bound at start-up, stack
# protection, and fortified libc calls wherever the compiler optimises (_FORTIFY_SOURCE does
# nothing at -O0, and it hides calls from AddressSanitizer, so neither Debug nor the
# sanitizer build gets it).
option(PTS_HARDENING "Build with the usual hardening flags" ON)
if(NOT PTS_HARDENING)
  return()
endif()

include(CheckPIESupported)
include(CheckCXXCompilerFlag)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

target_compile_options(pts_options INTERFACE -fstack-protector-strong)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "PTS_HAS${flag}" has_flag)
  check_cxx_compiler_flag(${flag} ${has_flag})
  if(${has_flag})
    target_compile_options(pts_options INTERFACE ${flag})
  endif()
endforeach()
if(NOT PTS_SANITIZE)
  target_compile_options(pts_options INTERFACE
      "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
target_link_options(pts_options INTERFACE LINKER:-z,relro LINKER:-z,now)
