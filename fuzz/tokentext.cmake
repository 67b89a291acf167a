vn_fuzz(tokentext ${CMAKE_CURRENT_SOURCE_DIR}/tokentext.cpp VNCore)
