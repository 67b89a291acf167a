vn_fuzz(fileheader ${CMAKE_CURRENT_SOURCE_DIR}/fileheader.cpp VNCore)
