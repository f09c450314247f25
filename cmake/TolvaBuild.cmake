# Compiler set-up shared by every target: C++20, warnings, ccache, sanitizers.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER   ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(GTest)
include(GoogleTest)
find_library(ZSTD_LIBRARY zstd REQUIRED)

# Flags every target of ours gets (not the third-party code).
add_library(tolva_build_flags INTERFACE)
target_include_directories(tolva_build_flags INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(tolva_build_flags INTERFACE
  -Wall -Wextra -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(tolva_build_flags INTERFACE -Wno-unused-private-field)
endif()

if(TOLVA_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(tolva_build_flags INTERFACE ${_san} -O1)
  target_link_options(tolva_build_flags INTERFACE ${_san})
  target_compile_definitions(tolva_build_flags INTERFACE TOLVA_SANITIZED=1)
elseif(TOLVA_TSAN)
  target_compile_options(tolva_build_flags INTERFACE -fsanitize=thread -O1 -g)
  target_link_options(tolva_build_flags INTERFACE -fsanitize=thread)
  target_compile_definitions(tolva_build_flags INTERFACE TOLVA_SANITIZED=1)
endif()

# tolva_layer(name folder...): a static library of every .cpp below the
# folders. Nothing is made while a layer has no sources yet.
function(tolva_layer name)
  set(_src "")
  foreach(dir ${ARGN})
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND _src ${_found})
  endforeach()
  # The process entry is not part of any library.
  list(FILTER _src EXCLUDE REGEX "/Tolva/Apple/Main/Tolva_Apple_Entry\\.cpp$")
  if(NOT _src)
    # An empty layer still exists as a target so others can link it.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tolva_build_flags)
    return()
  endif()
  add_library(${name} STATIC ${_src})
  target_link_libraries(${name} PUBLIC tolva_build_flags)
  if(TOLVA_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
  endif()
endfunction()

# tolva_test(name folder libs...): one GoogleTest executable of every .cpp
# below the folder, registered with ctest test by test.
function(tolva_test name dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "TOLVA_TEST_DATA=${PROJECT_SOURCE_DIR}/Tests/Data")
endfunction()

# tolva_link(layer deps...): links a layer whether or not it has sources yet.
function(tolva_link name)
  get_target_property(_type ${name} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
