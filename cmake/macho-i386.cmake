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
set(cxx "-nostdinc++ -isystem /usr/lib/llvm-14/include/c++/v1")
set(CMAKE_C_FLAGS_INIT "${common}")
set(CMAKE_OBJC_FLAGS_INIT "${objc} ${common}")
set(CMAKE_CXX_FLAGS_INIT "${cxx} ${common}")
set(CMAKE_OBJCXX_FLAGS_INIT "${cxx} ${objc} ${common}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
