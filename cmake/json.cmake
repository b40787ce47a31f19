# nlohmann-json from Debian's package (header only), for native and cross builds.
# The cross compiler must not see the host's /usr/include, so the cross build
# gets a folder of its own that holds only the library's headers.
find_path(TAGWRIGHT_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH)
if(NOT TAGWRIGHT_JSON_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install Debian's nlohmann-json3-dev")
endif()
add_library(tagwright_json INTERFACE)
if(CMAKE_CROSSCOMPILING)
  set(json_dir ${CMAKE_BINARY_DIR}/json-include)
  file(MAKE_DIRECTORY ${json_dir})
  file(CREATE_LINK ${TAGWRIGHT_JSON_INCLUDE}/nlohmann ${json_dir}/nlohmann SYMBOLIC)
  target_include_directories(tagwright_json SYSTEM INTERFACE ${json_dir})
else()
  target_include_directories(tagwright_json SYSTEM INTERFACE ${TAGWRIGHT_JSON_INCLUDE})
endif()
