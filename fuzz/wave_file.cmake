vn_fuzz(wave_file ${CMAKE_CURRENT_SOURCE_DIR}/wave_file.cpp platsys)
