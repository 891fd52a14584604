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
