# Shared build settings and the helpers every module's CMakeLists.txt uses.

# Language level and warnings for all of the project's own code.
add_library(pim_options INTERFACE)
add_library(pim::options ALIAS pim_options)
target_compile_features(pim_options INTERFACE cxx_std_20)
target_compile_options(pim_options INTERFACE -Wall -Wextra -Wpedantic)
# g++ 12 at -O2 reports a false -Wrestrict inside libstdc++ for `"literal" + std::string`
# (GCC bug 105329); it says nothing about our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(pim_options INTERFACE -Wno-restrict)
endif()
if(PIM_WERROR)
  target_compile_options(pim_options INTERFACE -Werror)
endif()
if(PIM_DEVELOPMENT)
  target_compile_definitions(pim_options INTERFACE PIM_DEVELOPMENT=1)
else()
  target_compile_definitions(pim_options INTERFACE PIM_DEVELOPMENT=0)
endif()
# Unity builds: CMake compiles each target's sources in batches of eight, each batch one
# translation unit, so the standard library, glm, JSON and the test framework are parsed, and
# their templates compiled, once a batch rather than once a file. This nearly halves the CPU time of
# a cold build. Files of one batch share a translation unit, so two files of a target must not
# define the same name in their anonymous namespaces; a file that cannot be made to fit is left
# out of its batch with the source property SKIP_UNITY_BUILD_INCLUSION. The debug build compiles
# every file on its own, so it still proves that each file includes what it uses.
if(PIM_UNITY_BUILD)
  # Inside a batch every source is an included file, so a class defined in a source file whose
  # member has a type from that file's anonymous namespace looks to g++ like a header's class
  # leaking one. The debug build keeps the warning for real headers.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(pim_options INTERFACE -Wno-subobject-linkage)
  endif()
endif()
# The fastest linker at hand: lld, else gold, else the compiler's default. A test binary under the
# sanitizers links in half the time with lld.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld PIM_HAS_LLD)
if(PIM_HAS_LLD)
  target_link_options(pim_options INTERFACE -fuse-ld=lld)
else()
  check_linker_flag(CXX -fuse-ld=gold PIM_HAS_GOLD)
  if(PIM_HAS_GOLD)
    target_link_options(pim_options INTERFACE -fuse-ld=gold)
  endif()
endif()
# Every include is written from the repository root: "engine/core/GameObject.h".
target_include_directories(pim_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)

function(pim_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# pim_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# Builds the static library pim_<name> with the alias pim::<name>.
function(pim_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(pim_${name} STATIC ${ARG_SOURCES})
  add_library(pim::${name} ALIAS pim_${name})
  target_link_libraries(pim_${name} PUBLIC pim::options ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# pim_add_test(<name> SOURCES ... [LIBS ...])
# One test binary per area, its cases registered with CTest one by one.
function(pim_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(test_${name} ${ARG_SOURCES})
  target_link_libraries(test_${name} PRIVATE pim::options ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # A test body is a short run of calls into the libraries it checks, which keep their build's
  # optimisation; optimising the bodies themselves buys no speed worth having and costs more than
  # half of each test batch's compile time (the test framework's and JSON's templates), so they
  # compile at -O0 in every build.
  target_compile_options(test_${name} PRIVATE -O0)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# pim_add_bench(<name> SOURCES ... [LIBS ...])
function(pim_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE pim::options ${ARG_LIBS} benchmark::benchmark)
endfunction()
