# Libraries for the browser build, without the host's include folder (it would bring the host's libc).
# web/build.sh passes SIDETHINK_WEB_DEPS: a folder with include/nlohmann (a link to Debian's headers) and
# box2d/ (Box2D built with Emscripten from Debian's source package).
set(SIDETHINK_WEB_DEPS "" CACHE PATH "Folder with the web build's include/ and box2d/ (web/build.sh makes it)")
if(NOT EXISTS "${SIDETHINK_WEB_DEPS}/include/nlohmann/json.hpp" OR
   NOT EXISTS "${SIDETHINK_WEB_DEPS}/box2d/lib/libbox2d.a")
  message(FATAL_ERROR "SIDETHINK_WEB needs SIDETHINK_WEB_DEPS prepared by web/build.sh")
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${SIDETHINK_WEB_DEPS}/include")
add_library(box2d::box2d STATIC IMPORTED)
set_target_properties(box2d::box2d PROPERTIES
  IMPORTED_LOCATION "${SIDETHINK_WEB_DEPS}/box2d/lib/libbox2d.a"
  INTERFACE_INCLUDE_DIRECTORIES "${SIDETHINK_WEB_DEPS}/box2d/include")
# The content loader reports bad data by throwing inside itself.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
