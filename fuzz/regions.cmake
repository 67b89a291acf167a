vn_fuzz(regions ${CMAKE_CURRENT_SOURCE_DIR}/regions.cpp VNCore platgui)
