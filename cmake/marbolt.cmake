# Helpers shared by every module of the tree.

# Precompiled headers: the standard library's headers (and GoogleTest's, for
# the tests) are parsed once for each group of targets that share their
# compile flags instead of once in every source. The fuzz build goes
# without: clang refuses a header precompiled under other macro definitions.
if(MARBOLT_FUZZ)
  set(marbolt_pch_default OFF)
else()
  set(marbolt_pch_default ON)
endif()
option(MARBOLT_PCH "Precompile the standard (and test framework) headers" ${marbolt_pch_default})
set(MARBOLT_PCH_code
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
  <map> <memory> <mutex> <optional> <set> <string> <thread> <utility> <vector>)
set(MARBOLT_PCH_test ${MARBOLT_PCH_code}
  <filesystem> <fstream> <regex> <sstream> <unordered_map> <variant> <gtest/gtest.h> <gmock/gmock.h>
  ${CMAKE_SOURCE_DIR}/tests/support/test_dirs.h)

# marbolt_precompile(<target> <code|test>)
# Gives the target the precompiled headers of its group: the group's first
# target builds them, the others reuse them (their flags are the same).
function(marbolt_precompile target group)
  if(NOT MARBOLT_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY MARBOLT_PCH_OWNER_${group})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${MARBOLT_PCH_${group}})
    set_property(GLOBAL PROPERTY MARBOLT_PCH_OWNER_${group} ${target})
  endif()
endfunction()

# marbolt_plugin(NAME <name> SOURCES ... [LINK ...] [FAMILY 00000001])
# Builds a plug-in shared library with hidden visibility (only the extern "C"
# entry points marked MARBOLT_EXPORT are visible) and stages it into the
# program folder's Driver/<family>/ directory.
function(marbolt_plugin)
  cmake_parse_arguments(P "" "NAME;FAMILY" "SOURCES;LINK" ${ARGN})
  if(NOT P_FAMILY)
    set(P_FAMILY 00000001)
  endif()
  add_library(${P_NAME} SHARED ${P_SOURCES})
  set_target_properties(${P_NAME} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${P_NAME}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${MARBOLT_APP_DIR}/Driver/${P_FAMILY}
    BUILD_RPATH "$ORIGIN/../.."
    INSTALL_RPATH "$ORIGIN/../..")
  target_link_libraries(${P_NAME} PRIVATE ${P_LINK} platform marbolt_common)
  target_link_options(${P_NAME} PRIVATE -Wl,--no-undefined -Wl,--exclude-libs,ALL)
  marbolt_precompile(${P_NAME} code)
endfunction()

# marbolt_model_library(NAME <name> [LINK ...])
# Builds a model's code (model/src and model/include of the calling plug-in
# directory) as a static library with hidden visibility that its plug-in and
# the later plug-ins built on the model link; LINK names the libraries it
# builds on.
function(marbolt_model_library)
  cmake_parse_arguments(M "" "NAME" "LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/model/src/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/model/src/*.h ${CMAKE_CURRENT_SOURCE_DIR}/model/include/*.h)
  add_library(${M_NAME} STATIC ${sources})
  target_include_directories(${M_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/model/include)
  target_link_libraries(${M_NAME} PUBLIC ${M_LINK})
  set_target_properties(${M_NAME} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  marbolt_precompile(${M_NAME} code)
endfunction()
