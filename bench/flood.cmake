# The user-interface thread's cost on a page of many processors: a wait after N adders, and a
# 1 ms timer flooding four chains of N adders, run by vnnet's own interpreter.
if(TARGET VNCore AND TARGET vnnet)
  vn_bench(bench_flood SOURCES ${CMAKE_CURRENT_LIST_DIR}/flood/WaitAndFloodBench.cpp
    ${PROJECT_SOURCE_DIR}/tools/vnnet/ScriptPage.cpp
    ${PROJECT_SOURCE_DIR}/tools/vnnet/ScriptRunner.cpp
    LIBS VNCore platcom platgui tool_words tool_netcheck)
endif()
