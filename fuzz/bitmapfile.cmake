vn_fuzz(bitmapfile ${CMAKE_CURRENT_SOURCE_DIR}/bitmapfile.cpp VNCore)
