# Runs CMD with ARGS (one string, split as a shell would) and fails unless it exits with EXPECT: a crash,
# a sanitizer abort or any other code fails the test.
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${CMD}" ${args} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL "${EXPECT}")
  message(FATAL_ERROR "${CMD} ${ARGS}: exit status \"${status}\", expected ${EXPECT}\n${out}${err}")
endif()
