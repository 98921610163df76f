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

# How CTest runs a test program (RC_TEST_PROCESSES):
#   case   each GoogleTest case is a CTest test of its own, <program>.<Suite>.<Case> (the tree of
#          day-to-day work: `ctest -R <case>` picks one);
#   shard  each program is a few CTest tests, <program>.shard<i>of<n>, each one process running
#          every n-th case (GoogleTest's GTEST_TOTAL_SHARDS / GTEST_SHARD_INDEX), some
#          RC_TEST_SHARD_CASES cases a shard, so `ctest -j` still keeps every core busy. The
#          sanitizer tree's preset: there a process pays some 0.7 s and 800 MB to load the game's
#          instrumented library, which one process per case paid for each of some 1,900 cases.
#          A failing shard's log names its failing cases ("[  FAILED  ] Suite.Case", and the
#          "[ RUN      ]" line of a case a sanitizer stopped); one case alone runs with
#          `<program> --gtest_filter=Suite.Case`.
# The journeys are always one CTest test a case: each plays a whole game against its own realm
# and is tried once more on its own (`--repeat until-pass:2`) when it runs out of time.
set(RC_TEST_PROCESSES case CACHE STRING "How CTest runs test programs: case or shard")
set_property(CACHE RC_TEST_PROCESSES PROPERTY STRINGS case shard)
set(RC_TEST_SHARD_CASES 24 CACHE STRING "Cases of a shard (RC_TEST_PROCESSES=shard)")

# Programs whose cases each take long, with the shards they run as (one or two cases a shard),
# their shards started first: every screen over hostile numbers (a case takes minutes in the
# sanitizer tree), the login road's fault matrix (a road a case), the fuzz targets' kept
# inputs (the screen targets replay for half a minute).
set(RC_TEST_SHARDS_game_ui_hostile_numbers_tests 5)
set(RC_TEST_SHARDS_game_login_faults_integration_tests 5)
set(RC_TEST_SHARDS_fuzz_replay_tests 4)

# rc_add_test_folder(<name> <folder> <label> <libs...>): one test binary from every .cpp in
# <folder> (not recursive); its cases become CTest tests with <label> (see RC_TEST_PROCESSES).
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
  if(RC_TEST_PROCESSES STREQUAL "shard" AND NOT label STREQUAL "journey")
    rc_add_test_shards(${name} ${label} ${srcs})
  else()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS ${label}
      TEST_PREFIX "${name}.")
  endif()
endfunction()

# rc_add_test_shards(<program> <label> <sources...>): the program as ceil(cases /
# RC_TEST_SHARD_CASES) CTest tests, the cases counted from the TEST macros of its sources (a
# parameterised or typed case counts once: the count only sizes the shards, GoogleTest deals
# the real cases), or RC_TEST_SHARDS_<program> where set. A shard's COST is its share of the
# cases, so on a first run, before CTest has timings of its own, the larger programs start
# first.
function(rc_add_test_shards name label)
  set(cases 0)
  foreach(src ${ARGN})
    file(STRINGS ${src} lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    list(LENGTH lines n)
    math(EXPR cases "${cases} + ${n}")
  endforeach()
  math(EXPR shards "(${cases} + ${RC_TEST_SHARD_CASES} - 1) / ${RC_TEST_SHARD_CASES}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR cost "(${cases} + ${shards} - 1) / ${shards}")
  if(DEFINED RC_TEST_SHARDS_${name})
    set(shards ${RC_TEST_SHARDS_${name}})
    set(cost 1000)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${name}.shard${i}of${shards} COMMAND ${name})
    set_tests_properties(${name}.shard${i}of${shards} PROPERTIES
      LABELS ${label} COST ${cost}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()
