# One static library per top-level folder; every .cpp under the folder belongs to it, so adding a
# file needs no edit here. Back-end folders (platform/render/gles, platform/audio/openal, ...) are part of
# platform. DEPS are the folders (and libraries) below, passed on to users; PRIVATE_DEPS are libraries
# only this folder's sources may include (the platform's SDL, GL, Box2D, OpenAL and FreeType).
function(kelvane_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    kelvane_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

function(kelvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wno-missing-field-initializers)
endfunction()

# A test executable per folder of tests/, discovered by CTest test by test.
# OPENS_GL: the folder's tests draw through the system's GL driver. Mesa's software renderer keeps
# allocations it never frees, so under the sanitizers their leak check is off (the other checks stay).
function(kelvane_test_folder name)
  cmake_parse_arguments(ARG "OPENS_GL" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kelvane_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  kelvane_warnings(${name})
  # Headless drivers for every test. The environment goes through `cmake -E env` because the
  # ENVIRONMENT property of discovered tests keeps only the first of several variables.
  set(environment "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
  if(ARG_OPENS_GL AND CMAKE_BUILD_TYPE STREQUAL "Sanitize")
    list(APPEND environment "ASAN_OPTIONS=detect_leaks=0")
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${environment}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# Every folder below the calling one that has a CMakeLists.txt: one tool, benchmark or test folder each,
# so a new folder needs no edit here.
function(kelvane_add_subfolders)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(folder IN LISTS folders)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()
