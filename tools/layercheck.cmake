# layercheck: the check of the folder order of includes (tests/layering runs it under ./run test).
add_library(layercheck_lib STATIC ${CMAKE_CURRENT_LIST_DIR}/layercheck/LayerCheck.cpp)
target_include_directories(layercheck_lib PUBLIC ${PROJECT_SOURCE_DIR})
add_executable(layercheck ${CMAKE_CURRENT_LIST_DIR}/layercheck/main.cpp)
target_link_libraries(layercheck PRIVATE layercheck_lib)
