if(TARGET platscript)
  vn_fuzz(vbscript ${CMAKE_CURRENT_SOURCE_DIR}/vbscript.cpp platscript)
endif()
