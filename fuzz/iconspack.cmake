vn_fuzz(iconspack ${CMAKE_CURRENT_SOURCE_DIR}/iconspack.cpp VNCore)
