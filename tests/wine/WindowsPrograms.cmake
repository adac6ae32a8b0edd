# Windows test programs: cross-compiled with MinGW-w64 and run under Wine in a
# prefix that belongs to the build folder and is made once, by the
# wine_prefix fixture, before the first test that needs it.
find_program(OMBREL_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(OMBREL_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine)
set(OMBREL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(OMBREL_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/wine-run)

add_test(NAME wine_prefix COMMAND ${OMBREL_WINE_RUN} --create ${OMBREL_WINE_PREFIX})
set_tests_properties(wine_prefix PROPERTIES
    FIXTURES_SETUP wine_prefix
    ENVIRONMENT "OMBREL_WINE64=${OMBREL_WINE64}"
    TIMEOUT 300)

# ombrel_add_windows_program(<name> SOURCES <files…> [LIBS <-lxyz…>])
# Builds <name>.exe in the current binary folder with warnings as errors; the
# sources may include the project's src/ and tests/ headers. Nothing is built
# without the cross compiler (the tests then say they were skipped).
function(ombrel_add_windows_program name)
    cmake_parse_arguments(arg "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT OMBREL_MINGW_CXX)
        return()
    endif()
    set(exe ${CMAKE_CURRENT_BINARY_DIR}/${name}.exe)
    set(sources)
    foreach(source IN LISTS arg_SOURCES)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND sources ${source})
    endforeach()
    add_custom_command(OUTPUT ${exe}
        COMMAND ${OMBREL_MINGW_CXX} -std=c++20 -O1 -Wall -Wextra -Werror
            -I${CMAKE_SOURCE_DIR}/src -I${CMAKE_SOURCE_DIR}/tests
            -MD -MF ${exe}.d
            ${sources} -o ${exe}
            -static ${arg_LIBS}
        DEPENDS ${sources}
        DEPFILE ${exe}.d
        COMMENT "Cross-compiling ${name}.exe"
        VERBATIM)
    add_custom_target(${name} ALL DEPENDS ${exe})
endfunction()

# ombrel_add_wine_test(<test> PROGRAM <name> [VERSION <wine version name>] [ARGS <args…>])
# Runs <name>.exe (from ombrel_add_windows_program in the same folder) under
# Wine; its exit code is the test's result, and 77 marks it skipped.
function(ombrel_add_wine_test test)
    cmake_parse_arguments(arg "" "PROGRAM;VERSION" "ARGS" ${ARGN})
    set(version_args)
    if(arg_VERSION)
        set(version_args --version ${arg_VERSION})
    endif()
    add_test(NAME ${test} COMMAND ${OMBREL_WINE_RUN} ${version_args} ${OMBREL_WINE_PREFIX}
        ${CMAKE_CURRENT_BINARY_DIR}/${arg_PROGRAM}.exe ${arg_ARGS})
    set_tests_properties(${test} PROPERTIES
        FIXTURES_REQUIRED wine_prefix
        SKIP_RETURN_CODE 77
        ENVIRONMENT "OMBREL_WINE64=${OMBREL_WINE64}"
        TIMEOUT 300)
endfunction()

# ombrel_add_wine_compare_test(<test> PROGRAM <name> PROGRAM_MACRO <macro>
#                              SOURCES <files…> LIBS <libs…>)
# A Qt test that runs <name>.exe under Wine itself (through wine-run, in the
# build folder's prefix) and compares what it prints with the Linux side; the
# program's path is compiled in as <macro>. Its initTestCase skips with
# "Wine cannot run here" when Wine cannot run, which CTest shows as skipped.
function(ombrel_add_wine_compare_test test)
    cmake_parse_arguments(arg "" "PROGRAM;PROGRAM_MACRO" "SOURCES;LIBS" ${ARGN})
    ombrel_add_test(${test} SOURCES ${arg_SOURCES} LIBS ${arg_LIBS} ENV "OMBREL_WINE64=${OMBREL_WINE64}")
    target_compile_definitions(${test} PRIVATE
        OMBREL_WINE_RUN="${OMBREL_WINE_RUN}"
        OMBREL_WINE_PREFIX="${OMBREL_WINE_PREFIX}"
        ${arg_PROGRAM_MACRO}="${CMAKE_CURRENT_BINARY_DIR}/${arg_PROGRAM}.exe")
    if(TARGET ${arg_PROGRAM})
        add_dependencies(${test} ${arg_PROGRAM})
    endif()
    set_tests_properties(${test} PROPERTIES
        FIXTURES_REQUIRED wine_prefix
        SKIP_REGULAR_EXPRESSION "SKIP +: [^\n]*initTestCase\\(\\) Wine cannot run here")
endfunction()
