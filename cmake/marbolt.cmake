# Helpers shared by every module of the tree.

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
endfunction()
