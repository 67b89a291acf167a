if(TARGET platscript)
  if(VN_FUZZ)
    # The interpreter's sources are built into the fuzzer itself so that its coverage guides
    # the search (the shared library is not instrumented).
    file(GLOB vbscript_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/script/*.cpp)
    vn_fuzz(vbscript ${CMAKE_CURRENT_SOURCE_DIR}/vbscript.cpp platcom)
    target_sources(fuzz_vbscript PRIVATE ${vbscript_sources})
    target_link_libraries(fuzz_vbscript PRIVATE PkgConfig::PCRE2)
  else()
    vn_fuzz(vbscript ${CMAKE_CURRENT_SOURCE_DIR}/vbscript.cpp platscript)
  endif()
endif()
