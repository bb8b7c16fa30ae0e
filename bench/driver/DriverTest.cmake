# Runs varnel-bench on the sample native file: converts it through the three
# variants and back, and checks the dump and the load summary of each.
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata/native> -DWORK=<scratch folder> -P DriverTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${BENCH} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "varnel-bench ${ARGN} failed (${rc}): ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(READ ${DATA}/sample.dump.txt expected_dump)
set(expected_load "examples 4
attributes 3
attribute 1 Temp continuous 0 1
attribute 2 Colour discrete 3 1
attribute 3 Size discrete 2 0
")

set(previous ${DATA}/sample.FVM)
foreach(name a.fvm b.FVZ c.zvm d.fvm)
  run(convert ${previous} ${WORK}/${name})
  run(dump ${WORK}/${name})
  if(NOT out STREQUAL expected_dump)
    message(FATAL_ERROR "dump of ${name} differs:\n${out}")
  endif()
  run(load ${WORK}/${name})
  string(REGEX REPLACE "load_ms [0-9.]+\n$" "" summary "${out}")
  if(NOT summary STREQUAL expected_load OR NOT out MATCHES "load_ms [0-9.]+\n$")
    message(FATAL_ERROR "load of ${name} differs:\n${out}")
  endif()
  set(previous ${WORK}/${name})
endforeach()

# through both compressed variants and back, the plain file is the same bytes
# (the sample stores categories out of code order: the first write sorts them)
file(SHA256 ${WORK}/a.fvm original)
file(SHA256 ${WORK}/d.fvm converted)
if(NOT original STREQUAL converted)
  message(FATAL_ERROR "the plain file changed on its way through the compressed variants")
endif()

execute_process(COMMAND ${BENCH} convert ${DATA}/sample.FVM ${WORK}/x.unknown RESULT_VARIABLE rc
                OUTPUT_QUIET ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "unknown data format")
  message(FATAL_ERROR "an unknown output format was not refused: ${err}")
endif()
execute_process(COMMAND ${BENCH} load ${WORK}/none.fvm RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "a missing file was loaded")
endif()
