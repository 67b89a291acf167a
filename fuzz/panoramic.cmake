vn_fuzz(panoramic ${CMAKE_CURRENT_SOURCE_DIR}/panoramic.cpp VNCore)
