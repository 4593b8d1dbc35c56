# The shared atlas cache (tools/atlas/cached_atlas.cmake) on two small pictures in a scratch folder: the
# first build packs, a second build with the same pictures copies the same files, a changed picture
# packs anew, and refreshing one atlas leaves the pages of an atlas whose name extends it alone.
#   cmake -DROOT=<repo> -DWORK=<scratch folder> -DATLAS_TOOL=<sidethink_atlas> -DRSVG=<rsvg-convert>
#         -P cached_atlas_test.cmake
file(REMOVE_RECURSE ${WORK})
set(art ${WORK}/art)
file(WRITE ${art}/dot.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
  "<circle cx=\"50\" cy=\"50\" r=\"40\" fill=\"#3a86ff\"/></svg>\n")
file(WRITE ${art}/bar.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"50\" viewBox=\"0 0 200 50\">"
  "<rect x=\"5\" y=\"5\" width=\"190\" height=\"40\" fill=\"#ff9f1c\"/></svg>\n")
file(WRITE ${WORK}/lv.svgs "${art}/bar.svg\n${art}/dot.svg\n")
file(WRITE ${WORK}/lv.keys "${ROOT}/tools/atlas/cached_atlas.cmake\n")

function(pack out expect_cached)
  execute_process(COMMAND ${CMAKE_COMMAND} -DNAME=lv -DOUT=${out} -DCACHE=${WORK}/cache -DATLAS_TOOL=${ATLAS_TOOL}
                          -DRSVG=${RSVG} -DZOOM=1.28 -DINPUTS=${WORK}/lv.svgs -DKEYS=${WORK}/lv.keys -DSALT=test
                          -DART_DIR=${art} -P ${ROOT}/tools/atlas/cached_atlas.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "packing into ${out} failed: ${said}")
  endif()
  string(FIND "${said}" "from the art cache" at)
  if(expect_cached AND at EQUAL -1)
    message(FATAL_ERROR "${out}: packed again though the cache held the atlas:\n${said}")
  elseif(NOT expect_cached AND NOT at EQUAL -1)
    message(FATAL_ERROR "${out}: taken from the cache though a picture changed:\n${said}")
  endif()
  foreach(f lv.json lv_0.png)
    if(NOT EXISTS ${out}/${f})
      message(FATAL_ERROR "${out}/${f} was not made")
    endif()
  endforeach()
endfunction()

function(entries out)
  file(GLOB found LIST_DIRECTORIES true ${WORK}/cache/lv-*)
  list(LENGTH found n)
  set(${out} ${n} PARENT_SCOPE)
endfunction()

# Two builds, one packing.
pack(${WORK}/first OFF)
pack(${WORK}/second ON)
foreach(f lv.json lv_0.png)
  file(SHA256 ${WORK}/first/${f} a)
  file(SHA256 ${WORK}/second/${f} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "the cached ${f} differs from the packed one")
  endif()
endforeach()
entries(n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one cache entry, found ${n}")
endif()

# A changed picture is a new entry; an older, larger atlas's extra page goes, another atlas's page stays.
file(WRITE ${WORK}/second/lv_1.png "stale page")
file(WRITE ${WORK}/second/lv_2_0.png "the page of atlas lv_2")
file(WRITE ${art}/dot.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
  "<circle cx=\"50\" cy=\"50\" r=\"30\" fill=\"#e63946\"/></svg>\n")
pack(${WORK}/second OFF)
entries(n)
if(NOT n EQUAL 2)
  message(FATAL_ERROR "expected a second cache entry, found ${n}")
endif()
if(EXISTS ${WORK}/second/lv_1.png)
  message(FATAL_ERROR "the stale page lv_1.png was left beside the new atlas")
endif()
if(NOT EXISTS ${WORK}/second/lv_2_0.png)
  message(FATAL_ERROR "refreshing atlas lv removed the page of atlas lv_2")
endif()
file(GLOB work_left ${WORK}/cache/.work-*)
if(work_left)
  message(FATAL_ERROR "scratch folders left in the cache: ${work_left}")
endif()
file(REMOVE_RECURSE ${WORK})
