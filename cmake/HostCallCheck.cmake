# quilldex_check_host_calls(DIRECTORIES dir...): the libraries and programs built in these
# source directories (and their subdirectories) may reach the host only through platform/.
# Once each is built, check_host_calls.sh reads its object files' undefined symbols and the
# build stops on any direct file, environment, process, clock, terminal or SDL call, naming
# the file, the call and the platform service to use. Call it after the directories are added.
# A target's QUILLDEX_HOST_CALLS_ALLOWED property (a regular expression over symbol names) lets
# through what a library it uses leaves behind but the target never reaches.
function(_quilldex_targets_below directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    _quilldex_targets_below(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(quilldex_check_host_calls)
  cmake_parse_arguments(C "" "" "DIRECTORIES" ${ARGN})
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_host_calls.sh)
  foreach(directory ${C_DIRECTORIES})
    _quilldex_targets_below(${CMAKE_SOURCE_DIR}/${directory} targets)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      # The stamp is made only when the check passes, so a failed check runs again next build.
      set(stamp ${CMAKE_BINARY_DIR}/host_calls/${target}.checked)
      get_target_property(allowed ${target} QUILLDEX_HOST_CALLS_ALLOWED)
      set(allow_option)
      if(allowed)
        set(allow_option "--allow=${allowed}")
      endif()
      add_custom_command(OUTPUT ${stamp}
        COMMAND ${script} ${allow_option} ${CMAKE_NM} $<TARGET_OBJECTS:${target}>
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${target} ${script}
        COMMENT "Checking ${target} for host calls outside platform/"
        COMMAND_EXPAND_LISTS VERBATIM)
      add_custom_target(${target}_host_calls ALL DEPENDS ${stamp})
    endforeach()
  endforeach()
endfunction()
