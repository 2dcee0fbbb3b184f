# Cross build for 64-bit little-endian MIPS (Debian's mips64el-linux-gnuabi64 toolchain) against a
# sysroot of Debian's mips64el packages that scripts/cross-mips64el.sh extracts.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(WEXA_MIPS_TRIPLE mips64el-linux-gnuabi64)
if(NOT WEXA_MIPS_SYSROOT)
  set(WEXA_MIPS_SYSROOT "$ENV{WEXA_MIPS_SYSROOT}")
endif()
if(NOT WEXA_MIPS_SYSROOT)
  message(FATAL_ERROR "Set WEXA_MIPS_SYSROOT to the mips64el sysroot (scripts/cross-mips64el.sh makes it)")
endif()
# Try-compile projects see the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WEXA_MIPS_SYSROOT)

set(CMAKE_C_COMPILER ${WEXA_MIPS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${WEXA_MIPS_TRIPLE}-g++)
set(CMAKE_SYSROOT ${WEXA_MIPS_SYSROOT})
set(CMAKE_LIBRARY_ARCHITECTURE ${WEXA_MIPS_TRIPLE})

# Libraries and headers come from the sysroot only; programs that run during the build (moc, uic,
# rcc, lrelease, the image generators of the tree) are the host's.
set(CMAKE_FIND_ROOT_PATH ${WEXA_MIPS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR} "${WEXA_MIPS_SYSROOT}/usr/lib/${WEXA_MIPS_TRIPLE}/pkgconfig:${WEXA_MIPS_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${WEXA_MIPS_SYSROOT}")

# The libraries of the sysroot find each other at link time as they do on the target.
# A cross linker does not follow -rpath to find the dependencies of the libraries it links, so the
# build's own library folder is named too.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${WEXA_MIPS_SYSROOT}/usr/lib/${WEXA_MIPS_TRIPLE} -Wl,-rpath-link,${WEXA_MIPS_SYSROOT}/lib/${WEXA_MIPS_TRIPLE} -Wl,-rpath-link,${CMAKE_BINARY_DIR}/lib")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")

# Tests and test discovery run the mips64el programs under qemu-user with the sysroot's loader.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mips64el -L ${WEXA_MIPS_SYSROOT})
