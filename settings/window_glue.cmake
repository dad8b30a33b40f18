# The settings buttons of the main window are methods of TForm1 and show Qt
# message boxes, so their sources join the window's library kn330_ui rather
# than the pure kn330_settings. app/ defines kn330_ui after this folder has
# been read, hence the call deferred to the end of the whole tree. The methods
# join only when TForm1 declares them (its "BEGIN settings files" block).
function(kn330_settings_join_ui)
  set(window_header ${CMAKE_SOURCE_DIR}/app/test.h)
  if(NOT TARGET kn330_ui OR NOT EXISTS ${window_header})
    return()
  endif()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${window_header})
  file(READ ${window_header} window_text)
  string(FIND "${window_text}" "BEGIN settings files" block_at)
  if(block_at EQUAL -1)
    return()
  endif()
  set(dir ${CMAKE_SOURCE_DIR}/settings)
  target_sources(kn330_ui PRIVATE
    ${dir}/form_settings.cpp
    ${dir}/settings_messages.cpp
    ${dir}/settings_messages.h
  )
  target_link_libraries(kn330_ui PUBLIC kn330_settings)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kn330_settings_join_ui)
