# Runs CheckLayers.cmake over the tree whenever a source changes, before the
# core libraries build, so that an include of a higher layer fails the build.
file(GLOB QUENBAR_LAYER_CHECK_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/*/*.h
     ${PROJECT_SOURCE_DIR}/*/*.cpp ${PROJECT_SOURCE_DIR}/*/*/*.h ${PROJECT_SOURCE_DIR}/*/*/*.cpp)
set(QUENBAR_LAYER_CHECK_STAMP ${CMAKE_BINARY_DIR}/layer-check.stamp)
add_custom_command(
    OUTPUT ${QUENBAR_LAYER_CHECK_STAMP}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${QUENBAR_LAYER_CHECK_STAMP}
    DEPENDS ${QUENBAR_LAYER_CHECK_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that no source includes a header of a higher layer"
    VERBATIM)
add_custom_target(quenbar_layer_check ALL DEPENDS ${QUENBAR_LAYER_CHECK_STAMP})
foreach(layer text scale tunfile scala)
    add_dependencies(quenbar_${layer} quenbar_layer_check)
endforeach()
