# One atlas from its pictures, through a cache shared by every build of the tree: the presets and the web
# build's host tools each ask for the same atlases, and the first to ask rasterises and packs them; the
# rest copy. An entry is keyed by what makes it: the pictures (path and content), the zoom, the
# rasteriser's version, the fonts the pictures set text in and the atlas tool's sources.
#   cmake -DNAME=<atlas> -DOUT=<asset atlas dir> -DCACHE=<cache dir> -DATLAS_TOOL=<exe> -DRSVG=<exe>
#         -DZOOM=<zoom> -DINPUTS=<list file: one SVG a line> -DKEYS=<list file: more files the key covers>
#         -DSALT=<text the key covers> -DART_DIR=<data/art> -P cached_atlas.cmake
foreach(var NAME OUT CACHE ATLAS_TOOL RSVG ZOOM INPUTS KEYS SALT ART_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "cached_atlas.cmake: ${var} is not set")
  endif()
endforeach()

file(STRINGS ${INPUTS} svgs)
file(STRINGS ${KEYS} keys)
set(key_text "${NAME}\n${ZOOM}\n${SALT}\n")
foreach(svg IN LISTS svgs)
  file(SHA256 ${svg} sum)
  file(RELATIVE_PATH rel ${ART_DIR} ${svg})
  string(APPEND key_text "${rel} ${sum}\n")
endforeach()
foreach(file IN LISTS keys)
  file(SHA256 ${file} sum)
  get_filename_component(base ${file} NAME)
  string(APPEND key_text "${base} ${sum}\n")
endforeach()
string(SHA256 key "${key_text}")
set(entry ${CACHE}/${NAME}-${key})

if(NOT EXISTS ${entry}/${NAME}.json)
  # Made aside and renamed into place whole, so a failed or concurrent run never leaves half an entry.
  string(RANDOM LENGTH 12 token)
  set(work ${CACHE}/.work-${NAME}-${token})
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work}/png ${work}/atlas)
  set(args "")
  foreach(svg IN LISTS svgs)
    get_filename_component(stem ${svg} NAME_WLE)
    execute_process(COMMAND ${RSVG} --zoom=${ZOOM} --format=png --output=${work}/png/${stem}.png ${svg}
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      file(REMOVE_RECURSE ${work})
      message(FATAL_ERROR "rasterising ${svg} failed: ${rc}")
    endif()
    list(APPEND args --svg ${svg} ${work}/png/${stem}.png)
  endforeach()
  execute_process(COMMAND ${ATLAS_TOOL} --name ${NAME} --out ${work}/atlas ${args} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(REMOVE_RECURSE ${work})
    message(FATAL_ERROR "packing atlas ${NAME} failed: ${rc}")
  endif()
  # Another build may have put the same entry in place meanwhile: its copy is as good.
  file(RENAME ${work}/atlas ${entry} RESULT moved)
  file(REMOVE_RECURSE ${work})
  if(NOT EXISTS ${entry}/${NAME}.json)
    message(FATAL_ERROR "atlas ${NAME}: no cache entry after packing (${moved})")
  endif()
else()
  message(STATUS "atlas ${NAME}: from the art cache")
endif()

# Pages first and the manifest last, which stands for the step; pages of an earlier, larger atlas go.
file(MAKE_DIRECTORY ${OUT})
# A page is NAME_<number>.png exactly: bg_play_2_0.png belongs to bg_play_2, not to bg_play.
file(GLOB old ${OUT}/${NAME}_*.png)
list(FILTER old INCLUDE REGEX "/${NAME}_[0-9]+\\.png$")
file(REMOVE ${OUT}/${NAME}.json ${old})
file(GLOB pages ${entry}/${NAME}_*.png)
file(COPY ${pages} DESTINATION ${OUT})
file(COPY ${entry}/${NAME}.json DESTINATION ${OUT})
# A copy keeps the entry's time; the step's output must be newer than what it was made from.
file(TOUCH ${OUT}/${NAME}.json)
