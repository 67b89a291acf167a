if(TARGET platcom)
  vn_fuzz(compoundfile ${CMAKE_CURRENT_SOURCE_DIR}/compoundfile.cpp platcom)
endif()
