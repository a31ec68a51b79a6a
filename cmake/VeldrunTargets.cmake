# Helpers that give every Veldrun target the same flags and layout.

set(VELDRUN_SOURCE_ROOT "${PROJECT_SOURCE_DIR}/src")

# Flags shared by every target of ours (not by third-party code).
add_library(veldrun_flags INTERFACE)
target_compile_options(veldrun_flags INTERFACE
  -Wall -Wextra -Wpedantic
  # The simulation's numbers must be the same on every machine: no fused multiply-add.
  -ffp-contract=off)
# GCC 12 at -O3 reports inlined std::vector and std::string code (comparing,
# inserting, "literal" + string) as reads beyond the object, out-of-bounds
# copies or overlapping memcpy: known false positives of its range analysis.
# The sanitizer build checks those accesses for real.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(veldrun_flags INTERFACE
    $<$<CONFIG:Release>:-Wno-stringop-overread -Wno-restrict -Wno-array-bounds>)
endif()
if(VELDRUN_WERROR)
  target_compile_options(veldrun_flags INTERFACE -Werror)
endif()
if(VELDRUN_SANITIZE)
  target_compile_options(veldrun_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(veldrun_flags INTERFACE -fsanitize=address,undefined)
endif()
if(VELDRUN_FUZZ)
  # Coverage for the fuzzer in every library; the fuzz programs link libFuzzer itself.
  target_compile_options(veldrun_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()
target_include_directories(veldrun_flags INTERFACE "${VELDRUN_SOURCE_ROOT}")

# veldrun_library(NAME DIR <folder under src> [DEPS <public deps>...] [PRIVATE_DEPS <deps>...])
# One static library per source folder; every .cpp below the folder belongs to it.
function(veldrun_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${VELDRUN_SOURCE_ROOT}/${ARG_DIR}/*.cpp")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${VELDRUN_SOURCE_ROOT}/${ARG_DIR}/*.h")
  add_library(${name} STATIC ${sources} ${headers})
  target_link_libraries(${name} PUBLIC veldrun_flags ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# veldrun_test(NAME DIR <folder under tests> DEPS <libraries>...)
# One test program per test folder; each GoogleTest case becomes a CTest test.
function(veldrun_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE veldrun_flags veldrun_test_support ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "VELDRUN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
