vn_bench(bench_ui_widgets SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_widgets/WidgetBench.cpp LIBS VNCore platgui)
