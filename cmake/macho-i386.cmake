# Cross-compiles the Mac plugin's units on Linux with Debian's clang into Mach-O
# i386 objects, for scripts/macho-check.sh: the CMakeLists' Apple branch, with the
# C++ library's headers from libc++, the C library's from i386 Debian, and the
# frameworks' from the declarations in cmake/macos/include. Nothing is linked
# (Debian's Mach-O linker has no i386), so try-compiles make static libraries.
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_OSX_ARCHITECTURES i386)
set(CMAKE_OSX_DEPLOYMENT_TARGET 10.7)
set(CMAKE_OSX_SYSROOT "")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(target i386-apple-macosx10.7)
foreach(lang C CXX OBJC OBJCXX)
  set(CMAKE_${lang}_COMPILER_TARGET ${target})
endforeach()
set(CMAKE_C_COMPILER /usr/bin/clang)
set(CMAKE_OBJC_COMPILER /usr/bin/clang)
set(CMAKE_CXX_COMPILER /usr/bin/clang++)
set(CMAKE_OBJCXX_COMPILER /usr/bin/clang++)
set(CMAKE_AR llvm-ar CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib CACHE FILEPATH "")
set(CMAKE_INSTALL_NAME_TOOL /usr/lib/llvm-14/bin/llvm-install-name-tool CACHE FILEPATH "")

get_filename_component(macos_include ${CMAKE_CURRENT_LIST_DIR}/macos/include ABSOLUTE)
set(common "-msse2 -mfpmath=sse -isystem ${macos_include} -isystem /usr/include/i386-linux-gnu \
-D_GNU_SOURCE -U__nonnull '-D__nonnull(x)='")
# The fragile runtime is 32-bit macOS's own; said here so that no default hides it.
# The exception frame's -fexceptions is the CMakeLists' own (COCOA_EXCEPTION_FRAME_FLAGS),
# as on a Mac, so that the check sees what a Mac build compiles.
set(objc "-fobjc-runtime=macosx-fragile -fobjc-exceptions")
# Debian's libc++ is configured without the markup that says which of its features
# need a newer macOS than the deployment target. An overlay of its __config_site
# without that setting, found before libc++'s own headers, turns the markup back on:
# a unit that uses such a feature (optional::value, variant, shared_mutex, aligned
# new, ...) does not compile. Written at configure time into the build directory.
set(libcxx /usr/lib/llvm-14/include/c++/v1)
set(libcxx_overlay ${CMAKE_BINARY_DIR}/libcxx-availability)
file(STRINGS ${libcxx}/__config_site config_site_lines)
set(config_site "// ${libcxx}/__config_site without _LIBCPP_HAS_NO_VENDOR_AVAILABILITY_ANNOTATIONS\n")
foreach(line IN LISTS config_site_lines)
  if(NOT line MATCHES "^#define _LIBCPP_HAS_NO_VENDOR_AVAILABILITY_ANNOTATIONS")
    string(APPEND config_site "${line}\n")
  endif()
endforeach()
if(EXISTS ${libcxx_overlay}/__config_site)
  file(READ ${libcxx_overlay}/__config_site config_site_written)
endif()
if(NOT config_site STREQUAL "${config_site_written}")
  file(WRITE ${libcxx_overlay}/__config_site "${config_site}")
endif()
set(cxx "-nostdinc++ -isystem ${libcxx_overlay} -isystem ${libcxx}")
set(CMAKE_C_FLAGS_INIT "${common}")
set(CMAKE_OBJC_FLAGS_INIT "${objc} ${common}")
set(CMAKE_CXX_FLAGS_INIT "${cxx} ${common}")
set(CMAKE_OBJCXX_FLAGS_INIT "${cxx} ${objc} ${common}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
