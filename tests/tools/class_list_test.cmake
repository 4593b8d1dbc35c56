# The class list made from tests/fixtures/classes/game/: every registered class of the folder, in path
# order, and nothing else (nested types, comments, plain classes and headers without classes stay out).
#   cmake -DROOT=<repo> -DOUT=<scratch file> -P class_list_test.cmake
set(fixtures ${ROOT}/tests/fixtures/classes)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${fixtures} -DFOLDER=game -DFUNCTION=RegisterGameFixture
                        -DOUT=${OUT} -P ${ROOT}/tools/classes/class_list.cmake
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "class_list.cmake failed: ${rc}")
endif()
file(READ ${OUT} made)
set(expected "\
#include \"game/Two.h\"
#include \"game/sub/Deep.h\"

void RegisterGameFixture() {
    First::Register();
    Second::Register();
    Deep::Register();
}
")
string(FIND "${made}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "unexpected class list:\n${made}\nexpected it to end with:\n${expected}")
endif()
