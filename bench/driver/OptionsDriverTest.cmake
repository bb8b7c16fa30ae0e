# The driver's one option parser: the help of the driver and of each command,
# unknown options refused with the command's options, options without their
# value, and numbers that are not numbers named with their option.
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata> -P OptionsDriverTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DriverCommon.cmake)
set(weather ${DATA}/weather.nominal.arff)

run(--help)
expect("^usage: varnel-bench COMMAND ARGS\\.\\.\\.")
expect("\n  varnel-bench assoc FILE --support S --confidence C \\[--attributes A,B,\\.\\.\\.\\] \\[--length K\\]")
expect("\n  varnel-bench learn FILE --class NAME --method CLASSNAME \\[--set KEY=VALUE \\.\\.\\.\\]")
expect("\n  varnel-bench stem \n")
expect("\nFILE formats by extension: ")
foreach(command load dump convert assoc export-assoc learn roc select ols sur stem text)
  run(${command} --help)
  expect("^usage: varnel-bench ${command} ")
endforeach()
run(assoc --help)
expect("\noptions:\n  --attributes A,B,\\.\\.\\. +the attributes taking part")
expect("\n  --support S +the minimum support, a fraction \\(required\\)\n")
run(text FOLDER --help OUT)
expect("\n  --classes \"NAME = OR \\( category \\.\\.\\. \\)\" \\.\\.\\. +a class of texts")

refused("unknown argument \"--bogus\"; the options of assoc: --attributes A,B,\\.\\.\\., --support S, --confidence C,"
        assoc ${weather} --bogus --support 0.1 --confidence 0.8 --length 4 --consequent 1)
refused("unknown argument \"--pmml\"; the options of sur: --y NAME, --x A,B,\\.\\.\\., --blocks B, --no-constant\n$"
        sur ${DATA}/regression/sur.arff --y y --x x1 --blocks 2 --pmml x)
refused("unknown argument \"--x\"; the options of load: none" load ${weather} --x)
refused("--y needs a value \\(--y NAME\\)" ols ${DATA}/regression/cpu.arff --x MYCT --y)
refused("--support S and --confidence C are required" assoc ${weather} --length 4 --consequent 1)
refused("--format sas\\|spad\\|transactions is required" export-assoc ${weather} out.sas)
execute_process(COMMAND ${BENCH} learn ${weather} ${weather} --class play --method TNaiveBayes RESULT_VARIABLE rc
                OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "^usage: varnel-bench learn FILE --class NAME")
  message(FATAL_ERROR "two files for learn were not refused with its usage (${rc}): ${err}")
endif()

# Numbers that are not numbers, named with their option.
refused("--blocks needs a whole number, not \"two\"" sur ${DATA}/regression/sur.arff --y y --x x1 --blocks two)
refused("--digits needs a whole number from 1 to 21, not \"1e3\"" ols ${DATA}/regression/cpu.arff --y class --x MYCT --digits 1e3)
refused("--gq-size needs a whole number from 0 to 2147483647, not \"12abc\"" ols ${DATA}/regression/cpu.arff --y class --x MYCT --gq-size 12abc)
refused("--criterion needs a whole number from 0 to 9, not \"chi2\"" text ${DATA} --criterion chi2 --classes "A = OR ( a )" out.fvm)
refused("--cv needs a whole number from 2 to 2147483647, not \"9999999999999999999999\"" learn ${weather} --class play --method TNaiveBayes
        --cv 9999999999999999999999)

# A setting that the learner could not read, or out of its range, is refused
# with its key and value instead of falling back or being clamped in silence.
refused("TArbreDecisionC45's setting \"Leaf size\" needs a whole number, not \"-9223372036854775808\""
        learn ${weather} --class play --method TArbreDecisionC45 --set "Leaf size=-9223372036854775808")
refused("TArbreDecisionC45's setting \"Confidence level\" needs a whole number from 1 to 100, not \"0.25\""
        learn ${weather} --class play --method TArbreDecisionC45 --set "Confidence level=0.25")
refused("T1NN's setting \"k\" needs a whole number from 1 to 10, not \"0\"" learn ${DATA}/regression/glass.arff
        --class Type --method T1NN --set k=0)
# A confidence is a share.
foreach(confidence 1.5 -0.1)
  refused("--confidence needs a number from 0 to 1, not \"${confidence}\""
          assoc ${weather} --support 0.1 --confidence ${confidence} --length 4 --consequent 1)
endforeach()

# Every number is read by the option table, with one message whatever the
# command: its kind and its range as far as it is bounded.
set(cpu ${DATA}/regression/cpu.arff)
set(learn_weather learn ${weather} --class play --method TNaiveBayes)
set(assoc_weather assoc ${weather} --support 0.1 --confidence 0.8 --length 4 --consequent 1)
foreach(case
    "--threads needs a whole number from 1 to 16, not \"0\"|${learn_weather}|--threads|0"
    "--threads needs a whole number from 1 to 16, not \"2.5\"|${learn_weather}|--threads|2.5"
    "--seed needs a whole number from 0 on, not \"-1\"|${learn_weather}|--seed|-1"
    "--seed needs a whole number from 0 on, not \"x\"|select|${weather}|--class|play|--method|podbut|--seed|x"
    "--seed needs a whole number from 0 on, not \"-1\"|select|${weather}|--class|play|--method|podbut|--seed|-1"
    "--set needs KEY=VALUE, not \"folds\"|select|${weather}|--class|play|--method|podbut|--set|folds"
    "--set needs KEY=VALUE, not \"=3\"|${learn_weather}|--set|=3"
    "folds needs a whole number from -2147483648 to 2147483647, not \"2.5\"|select|${weather}|--class|play|--method|wrapper-forward|--set|folds=2.5"
    "beta needs a number, not \"much\"|select|${weather}|--class|play|--method|mifs|--set|beta=much"
    "--support needs a number, not \"x\"|${assoc_weather}|--support|x"
    "--support needs a number, not \"nan\"|${assoc_weather}|--support|nan"
    "--beta needs a number, not \"inf\"|${assoc_weather}|--beta|inf"
    "--length needs a whole number from 1 to 2147483647, not \"4.5\"|${assoc_weather}|--length|4.5"
    "--memory-budget needs a whole number from 0 on, not \"-1\"|${assoc_weather}|--memory-budget|-1"
    "--digits needs a whole number from 1 to 21, not \"22\"|ols|${cpu}|--y|class|--x|MYCT|--digits|22")
  string(REPLACE "|" ";" words "${case}")
  list(POP_FRONT words expected)
  refused("^varnel-bench [a-z]+: ${expected}\n$" ${words})
endforeach()
