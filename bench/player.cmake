# The player control opening and walking a big project, and the soak run of the tour example,
# through the servers the build registers.
if(TARGET player AND TARGET teskpack_source AND TARGET VNCore)
  vn_bench(bench_player SOURCES ${CMAKE_CURRENT_LIST_DIR}/player/PlayerWalkBench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/player/PlayerSoakBench.cpp
    LIBS teskpack_source VNCore player platcom platgui)
  target_compile_definitions(bench_player PRIVATE VN_BUILD_REGISTRY="${CMAKE_BINARY_DIR}/registry.vnreg"
    VN_EXAMPLES_BINARY_DIR="${CMAKE_BINARY_DIR}/examples")
  if(TARGET register_servers)
    add_dependencies(bench_player register_servers)
  endif()
  if(TARGET examples)
    add_dependencies(bench_player examples)
  endif()
endif()
