# A page's script sending N values into a script sink, played by kestrun headless through the
# servers the build registers: every value delivered, the time in step with N.
if(TARGET kestrun AND TARGET teskpack_source AND TARGET player)
  vn_bench(bench_sends SOURCES ${CMAKE_CURRENT_LIST_DIR}/sends/ScriptSendsBench.cpp LIBS teskpack_source)
  target_compile_definitions(bench_sends PRIVATE VN_BUILD_REGISTRY="${CMAKE_BINARY_DIR}/registry.vnreg"
    VN_KESTRUN="$<TARGET_FILE:kestrun>")
  add_dependencies(bench_sends kestrun player)
  if(TARGET register_servers)
    add_dependencies(bench_sends register_servers)
  endif()
endif()
