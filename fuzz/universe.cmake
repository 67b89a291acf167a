vn_fuzz(universe ${CMAKE_CURRENT_SOURCE_DIR}/universe.cpp VNCore)
