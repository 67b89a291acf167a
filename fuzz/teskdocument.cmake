if(TARGET player)
  vn_fuzz(teskdocument ${CMAKE_CURRENT_SOURCE_DIR}/teskdocument.cpp player platcom)
endif()
