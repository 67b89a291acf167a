if(TARGET platcom)
  vn_fuzz(archive ${CMAKE_CURRENT_SOURCE_DIR}/archive.cpp platcom)
endif()
