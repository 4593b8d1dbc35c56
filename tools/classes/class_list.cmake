# Writes OUT, a source file defining FUNCTION(), which registers every component class declared in the
# headers under ROOT/FOLDER: each class or struct at the top level of a header (written at the start of
# its line, with a base class) whose body declares `static void Register();` as a member (four spaces in). Headers go in path order.
# A level's class is then registered by writing it, with no shared list to edit.
#   cmake -DROOT=<repo> -DFOLDER=levels -DFUNCTION=RegisterLevelsClasses -DOUT=<file.cpp> -P class_list.cmake
foreach(var ROOT FOLDER FUNCTION OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "class_list.cmake: ${var} is not set")
  endif()
endforeach()

file(GLOB_RECURSE headers RELATIVE ${ROOT} ${ROOT}/${FOLDER}/*.h)
list(SORT headers)
set(includes "")
set(calls "")
foreach(header IN LISTS headers)
  # Only the lines that matter; a line's own semicolon splits it, which leaves the match intact.
  file(STRINGS ${ROOT}/${header} lines REGEX "^(class|struct) [A-Za-z_0-9]+( final)? *:|static void Register\\(\\)")
  set(current "")
  set(found "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(class|struct) ([A-Za-z_0-9]+)")
      set(current ${CMAKE_MATCH_2})
    elseif(line MATCHES "^    static void Register\\(\\)" AND NOT current STREQUAL "")
      list(APPEND found ${current})
      set(current "")
    endif()
  endforeach()
  if(found)
    string(APPEND includes "#include \"${header}\"\n")
    foreach(class IN LISTS found)
      string(APPEND calls "    ${class}::Register();\n")
    endforeach()
  endif()
endforeach()

file(WRITE ${OUT} "// Made by tools/classes/class_list.cmake from the headers of ${FOLDER}/; not to be edited.\n"
                  "${includes}\nvoid ${FUNCTION}() {\n${calls}}\n")
