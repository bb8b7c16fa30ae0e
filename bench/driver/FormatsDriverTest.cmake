# Runs varnel-bench on every data format by extension: the nominal weather
# data goes from ARFF through delimited text, the older ".dat" files, the
# block-compressed native file and back to ARFF, dumping the same dataset at
# each step; a sparse text file is read; an HTML table is written; a read-only
# or write-only format is refused the other way; names and labels longer than
# the dataset keeps are cut apart, with a warning.
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata> -DWORK=<scratch folder> -P FormatsDriverTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DriverCommon.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

run(dump ${DATA}/weather.nominal.arff)
set(expected "${out}")
if(NOT expected MATCHES "^\toutlook\ttemperature\thumidity\twindy\tplay\n1\tsunny\thot\thigh\tFALSE\tno\n")
  message(FATAL_ERROR "the ARFF file reads wrong:\n${expected}")
endif()

set(previous ${DATA}/weather.nominal.arff)
foreach(name a.txt b.dat c.FVZ d.arff e.TXT)
  run(convert ${previous} ${WORK}/${name})
  run(dump ${WORK}/${name})
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "dump of ${name} differs:\n${out}")
  endif()
  set(previous ${WORK}/${name})
endforeach()
if(NOT EXISTS ${WORK}/b.par)
  message(FATAL_ERROR "no description file beside b.dat")
endif()

file(WRITE ${WORK}/s.data "2 3:1.5 1:4\n7\n")
run(dump ${WORK}/s.data)
if(NOT out STREQUAL "\tclasse\tV1\tV2\tV3\n1\t2\t4\t0\t1.5\n2\t7\t0\t0\t0\n")
  message(FATAL_ERROR "the sparse text reads wrong:\n${out}")
endif()

run(convert ${DATA}/weather.nominal.arff ${WORK}/w.html)
file(READ ${WORK}/w.html html)
if(NOT html MATCHES "^<HTML>.*<TH>ID</TH><TH>outlook</TH>.*</TABLE></BODY></HTML>$")
  message(FATAL_ERROR "the HTML table is wrong:\n${html}")
endif()

# Names and labels outside Windows-1252: a save to a Windows-1252 format
# warns on standard error, naming them, and goes on; ARFF holds them.
file(WRITE ${WORK}/g.arff "@attribute c {αβ,γδ}\n@data\nαβ\nγδ\n")
foreach(name g.fvm g.dat g.TXT)
  execute_process(COMMAND ${BENCH} convert ${WORK}/g.arff ${WORK}/${name} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/${name} OR NOT err MATCHES
     "^varnel-bench: warning: Some names or labels cannot be stored in \"[^\n]*${name}\".*\n  category \"αβ\" of attribute \"c\"\n  category \"γδ\" of attribute \"c\"\n$")
    message(FATAL_ERROR "convert to ${name} did not warn (${rc}): ${err}")
  endif()
endforeach()
execute_process(COMMAND ${BENCH} convert ${WORK}/g.arff ${WORK}/h.arff RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "convert to ARFF warned (${rc}): ${err}")
endif()

# Names longer than 25 characters: a read tells on standard error which were
# cut and how each is kept; two that meet in their first 25 characters keep
# apart, and so do two long labels of an attribute.
run(dump ${DATA}/vote.arff)
if(NOT err MATCHES "^varnel-bench: warning: Some names or labels of \"[^\n]*vote.arff\" are longer than 25 characters and were cut[^\n]*\n  attribute name \"water-project-cost-sharing\" kept as \"water-project-cost-sharin\"\n  attribute name [^\n]*\n  attribute name [^\n]*\n  attribute name [^\n]*\n  attribute name \"export-administration-act-south-africa\" kept as \"export-administration-act\"\n$")
  message(FATAL_ERROR "reading vote.arff did not warn of the names cut: ${err}")
endif()
file(WRITE ${WORK}/long.txt "\tsynfuels-corporation-cutback-1\tsynfuels-corporation-cutback-2\n1\ta label longer than twenty-five 1\t1\n2\ta label longer than twenty-five 2\t2\n")
run(dump ${WORK}/long.txt)
if(NOT out MATCHES "^\tsynfuels-corporation-cu~1\tsynfuels-corporation-cu~2\n1\ta label longer than twe~1\t1\n2\ta label longer than twe~2\t2\n$"
   OR NOT err MATCHES "kept as \"a label longer than twe~2\" in attribute \"synfuels-corporation-cu~1\"\n$")
  message(FATAL_ERROR "the long names and labels of a text file did not keep apart:\n${out}${err}")
endif()
file(WRITE ${WORK}/long.dat "e1 1 2\r\ne2 2 3\r\n")
file(WRITE ${WORK}/long.par "TITRE : t;\r\n\r\nVARIABLE\r\nsynfuels-corporation-cutback-1 : MINI=0,MAXI=2\r\nsynfuels-corporation-cutback-2 : label-longer-than-twenty-five-1=2,label-longer-than-twenty-five-2=3;\r\n")
run(dump ${WORK}/long.dat)
if(NOT out MATCHES "^\tsynfuels-corporation-cu~1\tsynfuels-corporation-cu~2\ne1\t1\tlabel-longer-than-twent~1\ne2\t2\tlabel-longer-than-twent~2\n$"
   OR NOT err MATCHES "^varnel-bench: warning: Some names or labels of \"[^\n]*long.dat\" [^\n]*\n  attribute name [^\n]*\n  attribute name [^\n]*\n  category [^\n]*\n  category \"label-longer-than-twenty-five-2\" kept as \"label-longer-than-twent~2\" in attribute \"synfuels-corporation-cu~2\"\n$")
  message(FATAL_ERROR "the long names and labels of an older data file did not keep apart:\n${out}${err}")
endif()
run(dump ${DATA}/weather.nominal.arff)
if(NOT err STREQUAL "")
  message(FATAL_ERROR "a file without long names warned: ${err}")
endif()

refused("is not written" convert ${DATA}/weather.nominal.arff ${WORK}/x.data)
refused("is not read" dump ${WORK}/w.html)
file(WRITE ${WORK}/bad.arff "@attribute a numeric\n@data\n1,2\n")
refused("line 3: 2 values, 1 attribute declared" dump ${WORK}/bad.arff)
