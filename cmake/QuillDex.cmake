# Helpers shared by every subsystem's CMakeLists.

# quilldex_test(NAME SOURCES... [FAULT_SOURCES...] LIBS ...): a GoogleTest binary registered
# with CTest. FAULT_SOURCES need the DOS layer's fault layer and are built only with it
# (QUILLDEX_FAULT_LAYER). Every test runs headless and never waits on a terminal. Tests find the
# built programs through QUILLDEX_BUILD_BIN_DIR and the source tree through QUILLDEX_SOURCE_DIR
# (compile definitions).
function(quilldex_test name)
  cmake_parse_arguments(T "" "" "SOURCES;FAULT_SOURCES;LIBS" ${ARGN})
  if(QUILLDEX_FAULT_LAYER)
    list(APPEND T_SOURCES ${T_FAULT_SOURCES})
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Where the programs and sources are, also for tests run outside CTest.
  target_compile_definitions(${name} PRIVATE
    QUILLDEX_BUILD_BIN_DIR="${CMAKE_BINARY_DIR}/bin" QUILLDEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Discovered tests take one environment entry only (a list does not survive the generated
  # script), so the paths travel as the compile definitions above.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QUILLDEX_VIDEO=headless" TIMEOUT 300)
endfunction()

# quilldex_bench(NAME SOURCES... LIBS ...): a Google Benchmark binary (not run by ./test).
function(quilldex_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(benchmarks ${name})
endfunction()

# quilldex_window_program(TARGET): a program that opens a window. The window is the module
# quilldex-sdl.so (platform/video), loaded only when asked for; the program exports to it the
# device's shared parts, which the module does not hold.
function(quilldex_window_program target)
  set(_list ${CMAKE_SOURCE_DIR}/platform/video/window_module.exports)
  target_link_options(${target} PRIVATE "LINKER:--dynamic-list=${_list}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_list})
  add_dependencies(${target} quilldex-sdl)
endfunction()
