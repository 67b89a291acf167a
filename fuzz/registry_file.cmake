vn_fuzz(registry_file ${CMAKE_CURRENT_SOURCE_DIR}/registry_file.cpp platsys)
