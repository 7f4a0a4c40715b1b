# Shared build settings and helpers for every target of the project.

add_library(lumora_options INTERFACE)
target_compile_options(lumora_options INTERFACE -Wall -Wextra)
# GCC 12 reports false -Wrestrict errors inside std::string at -O3 (GCC bug 105329), and
# false -Wmaybe-uninitialized errors for strings inside a std::variant copied out of an
# initializer list (GCC bugs 105593, 107138).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(lumora_options INTERFACE -Wno-restrict -Wno-maybe-uninitialized)
endif()
if(LUMORA_WERROR)
  target_compile_options(lumora_options INTERFACE -Werror)
endif()
if(LUMORA_SANITIZE)
  target_compile_options(lumora_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(lumora_options INTERFACE -fsanitize=address,undefined)
endif()
# ThreadSanitizer, for a build tree of its own (it cannot be combined with the address
# sanitizer): scripts/test.sh builds the threaded tests there (the ad plugin's callbacks).
option(LUMORA_TSAN "Build with ThreadSanitizer" OFF)
if(LUMORA_TSAN)
  if(LUMORA_SANITIZE)
    message(FATAL_ERROR "LUMORA_TSAN and LUMORA_SANITIZE cannot be on in one build tree")
  endif()
  target_compile_options(lumora_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(lumora_options INTERFACE -fsanitize=thread)
endif()
target_include_directories(lumora_options INTERFACE ${PROJECT_SOURCE_DIR}/src)

# lumora_library(NAME SOURCES ... DEPS ...)
# One static library per layer or game subsystem, named lumora_<NAME>.
function(lumora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(lumora_${name} STATIC ${ARG_SOURCES})
  target_link_libraries(lumora_${name} PUBLIC lumora_options ${ARG_DEPS})
endfunction()

# lumora_test(NAME SOURCES ... DEPS ...)
# One GoogleTest program per folder of tests/; each test case is registered with CTest.
function(lumora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE lumora_options lumora_testsupport ${ARG_DEPS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "LUMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
