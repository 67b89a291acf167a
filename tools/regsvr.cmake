# regsvr: loads a server library and calls its registration entry.
if(TARGET platcom)
  add_executable(regsvr ${CMAKE_CURRENT_LIST_DIR}/regsvr/main.cpp)
  target_link_libraries(regsvr PRIVATE platcom)
  target_include_directories(regsvr PRIVATE ${PROJECT_SOURCE_DIR})
endif()

# The build registers the system's servers into the build tree's registry (the file that
# `./run` points VN_REGISTRY at), again whenever a server is rebuilt. A server that fails to
# register is reported and does not fail the build, so one half-done server does not stop
# the others; a registration that hangs is cut after a minute.
if(TARGET regsvr)
  set(vn_server_stamps)
  foreach(server VNCore player VNMain platscript)
    if(TARGET ${server})
      set(stamp ${CMAKE_BINARY_DIR}/registered-${server}.stamp)
      add_custom_command(OUTPUT ${stamp}
        COMMAND sh -c "VN_REGISTRY='${CMAKE_BINARY_DIR}/registry.vnreg' timeout 60 '$<TARGET_FILE:regsvr>' -s '$<TARGET_FILE:${server}>' || echo 'regsvr: ${server} was not registered' >&2"
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS regsvr ${server}
        COMMENT "Registering ${server}"
        VERBATIM)
      list(APPEND vn_server_stamps ${stamp})
    endif()
  endforeach()
  if(vn_server_stamps)
    add_custom_target(register_servers ALL DEPENDS ${vn_server_stamps})
  endif()
endif()
