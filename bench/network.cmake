# Networks of 1,000 to 8,000 processors made, linked and torn down: a vnnet script of adders run
# by vnnet's own interpreter, and a page of constant -> adder pairs played by the player control.
if(TARGET player AND TARGET teskpack_source AND TARGET VNCore AND TARGET vnnet)
  vn_bench(bench_network SOURCES ${CMAKE_CURRENT_LIST_DIR}/network/NetworkScaleBench.cpp
    ${PROJECT_SOURCE_DIR}/tools/vnnet/ScriptPage.cpp
    ${PROJECT_SOURCE_DIR}/tools/vnnet/ScriptRunner.cpp
    LIBS teskpack_source VNCore player platcom platgui tool_words tool_netcheck)
  target_compile_definitions(bench_network PRIVATE VN_BUILD_REGISTRY="${CMAKE_BINARY_DIR}/registry.vnreg")
  if(TARGET register_servers)
    add_dependencies(bench_network register_servers)
  endif()
endif()
