vn_fuzz(dib_pixels ${CMAKE_CURRENT_SOURCE_DIR}/dib_pixels.cpp platgui)
