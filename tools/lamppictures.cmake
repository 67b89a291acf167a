# lamppictures: draws the lamps' two pictures into the picture package "vandra.ipk"
# (tools/lamppictures). The lamps read it from the working folder, else from beside the program:
# a copy goes beside each program that plays lamps (kestrun, vnnet) and beside the built
# examples (vn_place_lamp_package).
if(TARGET VNCore)
  add_executable(lamppictures
    ${CMAKE_CURRENT_LIST_DIR}/lamppictures/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lamppictures/LampPictures.cpp)
  target_link_libraries(lamppictures PRIVATE VNCore)
  target_include_directories(lamppictures PRIVATE ${PROJECT_SOURCE_DIR})

  set_property(GLOBAL PROPERTY VN_LAMP_PACKAGE ${CMAKE_CURRENT_BINARY_DIR}/lamp-package/vandra.ipk)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/lamp-package/vandra.ipk
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/lamp-package
    COMMAND lamppictures ${CMAKE_CURRENT_BINARY_DIR}/lamp-package/vandra.ipk
    DEPENDS lamppictures
    COMMENT "Drawing the lamps' picture package"
    VERBATIM)
  add_custom_target(lamp_package ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/lamp-package/vandra.ipk)
endif()

# vn_place_lamp_package(TARGET FOLDER): a copy of the lamps' package in FOLDER, made whenever
# TARGET is built.
function(vn_place_lamp_package target folder)
  get_property(package GLOBAL PROPERTY VN_LAMP_PACKAGE)
  if(NOT package OR NOT TARGET ${target})
    return()
  endif()
  add_custom_command(OUTPUT ${folder}/vandra.ipk
    COMMAND ${CMAKE_COMMAND} -E copy ${package} ${folder}/vandra.ipk
    DEPENDS ${package} lamp_package
    COMMENT "Placing the lamps' picture package beside ${target}"
    VERBATIM)
  add_custom_target(${target}_lamp_package ALL DEPENDS ${folder}/vandra.ipk)
  add_dependencies(${target} ${target}_lamp_package)
endfunction()

# Beside the programs, once every folder has made its targets.
function(vn_place_lamp_package_beside_programs)
  foreach(program kestrun vnnet)
    if(TARGET ${program})
      get_target_property(folder ${program} RUNTIME_OUTPUT_DIRECTORY)
      if(NOT folder)
        get_target_property(folder ${program} BINARY_DIR)
      endif()
      vn_place_lamp_package(${program} ${folder})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vn_place_lamp_package_beside_programs)
