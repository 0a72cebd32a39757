# Cross-builds for Linux on another processor with Debian's cross compiler for
# the GNU triplet TRIPLET (aarch64-linux-gnu, s390x-linux-gnu, i686-linux-gnu),
# and runs what it builds under qemu-user:
#   cmake --toolchain cmake/linux-gnu.cmake -DTRIPLET=s390x-linux-gnu ...
set(TRIPLET "" CACHE STRING "The target's GNU triplet, such as aarch64-linux-gnu")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TRIPLET)
if(NOT TRIPLET MATCHES "^[a-z0-9_]+-linux-gnu")
  message(FATAL_ERROR "cmake/linux-gnu.cmake needs the target's triplet: -DTRIPLET=aarch64-linux-gnu")
endif()
string(REGEX REPLACE "-.*" "" processor "${TRIPLET}")
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR "${processor}")
set(CMAKE_C_COMPILER "${TRIPLET}-gcc")
set(CMAKE_CXX_COMPILER "${TRIPLET}-g++")

# Debian's folders and qemu name 32-bit x86 i386.
string(REGEX REPLACE "^i[3-6]86-" "i386-" multiarch "${TRIPLET}")
string(REGEX REPLACE "-.*" "" qemu "${multiarch}")
# Where the target's own C library is installed (libc6:arm64, say), programs
# load it and its kin from the system's folders; elsewhere the cross compiler's,
# under their own root. A loader of one build never meets a library of the
# other. The loader's path would not tell: amd64's libc6-i386 has /lib/ld-linux.so.2.
if(EXISTS "/usr/lib/${multiarch}/libc.so.6")
  set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/qemu-${qemu}-static")
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/qemu-${qemu}-static" -L "/usr/${TRIPLET}")
endif()

# Libraries, headers and packages come from the target's tree alone; programs
# from this machine.
set(CMAKE_FIND_ROOT_PATH "/usr/${TRIPLET}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
