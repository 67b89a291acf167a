vn_fuzz(storedrecords ${CMAKE_CURRENT_SOURCE_DIR}/storedrecords.cpp VNCore platgui)
