vn_fuzz(dico ${CMAKE_CURRENT_SOURCE_DIR}/dico.cpp VNCore)
