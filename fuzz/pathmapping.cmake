vn_fuzz(pathmapping ${CMAKE_CURRENT_SOURCE_DIR}/pathmapping.cpp platsys)
