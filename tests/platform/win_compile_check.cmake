# Compiles and links the Windows implementation of the platform layer with the
# MinGW-w64 cross compiler, warnings as errors. Run with cmake -P and:
#   COMPILER    the cross compiler (empty when it was not found)
#   SOURCE_DIR  the project's src/ folder
#   MAIN        the file with main() that calls every function
#   OUTPUT      the .exe to write
if(NOT COMPILER)
    message(FATAL_ERROR
        "x86_64-w64-mingw32-g++-posix was not found, so the Windows platform code "
        "cannot be checked. Install the MinGW-w64 cross compiler "
        "(Debian package g++-mingw-w64-x86-64-posix) and configure again.")
endif()

execute_process(
    COMMAND "${COMPILER}" -std=c++20 -Wall -Wextra -Werror
        "-I${SOURCE_DIR}"
        "${SOURCE_DIR}/platform/platform_common.cpp"
        "${SOURCE_DIR}/platform/win/platform_win.cpp"
        "${SOURCE_DIR}/platform/registry_common.cpp"
        "${SOURCE_DIR}/platform/win/registry_win.cpp"
        "${SOURCE_DIR}/platform/win/process_tree_win.cpp"
        "${MAIN}"
        -o "${OUTPUT}"
        -static-libgcc -static-libstdc++ -lshell32 -ladvapi32 -luser32
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The Windows platform code does not build (${result}).")
endif()
message(STATUS "Built ${OUTPUT}")
