# rc_add_lib(<target> <folder> <deps...>): one static library (a shared one with
# RC_SHARED_LAYERS) from every .cpp below <folder> (an interface library while the folder has
# none), with tests beside it:
#   tests/<folder>/*.cpp              -> <target>_tests, label unit
#   tests/<folder>/integration/*.cpp  -> <target>_integration_tests, label integration
# Adding a source or test file never needs an edit of the build. A subfolder that is a library
# of its own is left out with EXCLUDE <subfolder>... after the deps.
set(RC_LIBS "" CACHE INTERNAL "")

function(rc_add_lib target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  set(deps ${arg_UNPARSED_ARGUMENTS})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(sub ${arg_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${folder}/${sub}/")
  endforeach()
  if(srcs)
    if(RC_SHARED_LAYERS)
      add_library(${target} SHARED ${srcs})
    else()
      add_library(${target} STATIC ${srcs})
    endif()
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${deps})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${deps})
  endif()
  set_property(TARGET ${target} PROPERTY RC_FOLDER ${folder})
  set(RC_LIBS ${RC_LIBS} ${target} CACHE INTERNAL "")
endfunction()

# rc_add_test_folder(<name> <folder> <label> <libs...>): one test binary from every .cpp in
# <folder> (not recursive); each GoogleTest case becomes a CTest test with <label>.
function(rc_add_test_folder name folder label)
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  # rc_test_main brings main() (tests/support/main/test_main.cpp).
  target_link_libraries(${name} PRIVATE ${ARGN} rc_test_main GTest::gtest GTest::gmock)
  # RC_TEST_DIR is the folder below RC_SOURCE_DIR (rc_paths.h), spelt relative so the command
  # line stays the same in every checkout.
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${folder})
  target_compile_definitions(${name} PRIVATE "RC_TEST_DIR=RC_SOURCE_DIR\"/${rel}\"")
  if(TARGET rc_resources)
    add_dependencies(${name} rc_resources)  # the generated art and animations the tests load
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label}
    TEST_PREFIX "${name}.")
endfunction()
