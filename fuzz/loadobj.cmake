vn_fuzz(loadobj ${CMAKE_CURRENT_SOURCE_DIR}/loadobj.cpp VNCore)
