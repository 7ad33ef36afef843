# Cross-builds the Windows programs with Debian's mingw-w64 (posix threads):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(korvan_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${korvan_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${korvan_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${korvan_mingw}-windres)
set(CMAKE_STRIP ${korvan_mingw}-strip)

set(CMAKE_FIND_ROOT_PATH /usr/${korvan_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
