# Included by the top-level project when LANTROVE_FUZZ is on (make test): the
# fuzz targets are built as a clang project of their own beside the build, and
# each runs over its seeds and a bounded number of new inputs.
include(ExternalProject)
find_program(LANTROVE_CLANGXX NAMES clang++ clang++-14 REQUIRED)

set(FUZZ_BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz)
set(FUZZ_TARGETS favorites settings capturelist namesfile extraireurl endpointreply endpointanswer
                 chromiumsession mozlz4 firefoxsession outsidedrop bookmarkfile chromiumbookmarks)
ExternalProject_Add(fuzz_targets
  SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
  BINARY_DIR ${FUZZ_BINARY_DIR}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${LANTROVE_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DLANTROVE_PRECOMPILED_HEADERS=${LANTROVE_PRECOMPILED_HEADERS}
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

# Fixed seed, fixed number of new inputs: the same inputs on every run. The
# file targets write and read a real file per input, hence fewer.
set(LANTROVE_FUZZ_RUNS 20000 CACHE STRING "New inputs per fuzz target in the test suite")
set(LANTROVE_FUZZ_FILE_RUNS 2000 CACHE STRING "New inputs per file fuzz target in the test suite")
foreach(target IN LISTS FUZZ_TARGETS)
  set(runs ${LANTROVE_FUZZ_RUNS})
  if(target MATCHES "^(favorites|capturelist|namesfile)$")
    set(runs ${LANTROVE_FUZZ_FILE_RUNS})
  endif()
  add_test(NAME fuzz_${target}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/run.sh ${FUZZ_BINARY_DIR}/fuzz_${target}
            ${CMAKE_CURRENT_LIST_DIR}/corpus/${target} ${runs})
  set_tests_properties(fuzz_${target} PROPERTIES TIMEOUT 300)
endforeach()

# The bookmark readers again, on inputs of several megabytes (seeds made at
# each run, mutated up to 8 MB): a cost that grows faster than the size shows
# as a timeout there. Bounded in time, as each input takes a while.
set(LANTROVE_FUZZ_LARGE_SECONDS 20 CACHE STRING "Seconds of new large inputs per bookmark reader in the test suite")
foreach(target bookmarkfile chromiumbookmarks)
  add_test(NAME fuzz_${target}_large
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_large.sh ${FUZZ_BINARY_DIR}/fuzz_${target}
            ${CMAKE_CURRENT_LIST_DIR}/corpus/${target} ${LANTROVE_FUZZ_LARGE_SECONDS})
  set_tests_properties(fuzz_${target}_large PROPERTIES TIMEOUT 300)
endforeach()
