# Helpers that register test executables with ctest.
#
#   zeb_add_gtest(name SOURCES a.cpp b.cpp LIBS zeb_engine)   plain C++ tests (GoogleTest)
#   zeb_add_qtest(name SOURCES a.cpp LIBS zeb_output)        widget tests (Qt Test, offscreen)
#
# Both put the runner in build/bin; tests that touch files work in a fresh temporary folder
# (tests/support/TempDir.h).

include(GoogleTest)

# Registers a test runner with ctest; every runner gets the offscreen platform and the folders
# of the programs and sources.
function(zeb_register_test name timeout)
  if(NOT timeout)
    set(timeout 300)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZEB_BIN_DIR=${CMAKE_BINARY_DIR}/bin;ZEB_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

function(zeb_add_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zeb_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  zeb_register_test(${name} "${ARG_TIMEOUT}")
endfunction()

function(zeb_add_qtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zeb_test_support Qt6::Test Qt6::Widgets)
  zeb_register_test(${name} "${ARG_TIMEOUT}")
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt, so that each
# layer or tool owns its own build file and nobody edits a shared list to add one.
function(zeb_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
