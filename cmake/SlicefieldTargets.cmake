# Helpers that keep every target's flags in one place.

function(slicefield_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # Shadowed names, silent narrowing and sign changes, C casts and base
  # classes that cannot be deleted through are mistakes here, not style.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wshadow -Wconversion -Wsign-conversion
    -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual>)
  # GCC 12 reports std::string concatenation inlined at -O2/-O3 as an
  # overlapping memcpy (GCC bug 105329), a false positive in the library.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # A unity build compiles a target's sources as #includes of a few batch
  # files, so GCC takes every source for a header and reports the types of
  # their anonymous namespaces used in a class or coroutine frame. Builds of
  # one file at a time (the debug and asan presets) still check it.
  get_target_property(unity ${target} UNITY_BUILD)
  if(unity AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(EMSCRIPTEN)
    # The browser build's libc++ has only the experimental coroutine header
    # (engine/core/coroutine.h takes it), which clang 14 calls deprecated;
    # the physics checks combine booleans with `&` on purpose (no branches).
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine -Wno-bitwise-instead-of-logical)
  endif()
  if(SLICEFIELD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library made of every source file in the listed folders (relative to the
# calling CMakeLists), so adding a file needs no edit here; EXCLUDE names
# files (relative too) that this build leaves out.
function(slicefield_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(NOT sources)
    # A layer whose sources are not written yet still links as a dependency.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  slicefield_warnings(${name})
endfunction()

# One test program per test folder; each test case shows up in ctest.
function(slicefield_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  slicefield_warnings(${name})
  # The tests check the release build of the code they link (optimised in
  # full); their own code runs briefly and is compiled unoptimised, in three
  # quarters of the time -O1 takes. Test code is half of what a build compiles.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O0>)
  # One unity file a test program: its files share the headers they parse
  # (the test framework's above all), and the build on two cores is mostly
  # compile work, not waiting on the longest file.
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 0)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                       # Tests that open SDL's audio pick the dummy driver themselves.
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()
