# What the cross builds for Windows share; korvan_mingw names the compilers'
# prefix, set by the toolchain file that includes this.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${korvan_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${korvan_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${korvan_mingw}-windres)
set(CMAKE_STRIP ${korvan_mingw}-strip)

set(CMAKE_FIND_ROOT_PATH /usr/${korvan_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
