# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64).
# The posix thread model gives std::thread; everything is linked statically so that
# the programs run without the compiler's DLLs beside them (under Wine as well).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KIVORA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KIVORA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KIVORA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KIVORA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KIVORA_MINGW_PREFIX})
# The Qt built for Windows (scripts/windows-qt.sh) lives outside the sysroot: its prefix,
# given as -DKIVORA_WINDOWS_QT=..., is searched as a root of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KIVORA_WINDOWS_QT)
if(KIVORA_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${KIVORA_WINDOWS_QT})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs are run through Wine (gtest_discover_tests, ctest).
find_program(KIVORA_WINE_PROGRAM NAMES wine wine64)
if(KIVORA_WINE_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KIVORA_WINE_PROGRAM})
endif()
