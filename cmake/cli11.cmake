# CLI11 from Debian's package (header only), for native and cross builds: the
# option parser of every tagwright-cli command. As with nlohmann-json, the
# cross build gets a folder of its own that holds only the library's headers.
find_path(TAGWRIGHT_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH)
if(NOT TAGWRIGHT_CLI11_INCLUDE)
  message(FATAL_ERROR "CLI/CLI.hpp not found: install Debian's libcli11-dev")
endif()
add_library(tagwright_cli11 INTERFACE)
if(CMAKE_CROSSCOMPILING)
  set(cli11_dir ${CMAKE_BINARY_DIR}/cli11-include)
  file(MAKE_DIRECTORY ${cli11_dir})
  file(CREATE_LINK ${TAGWRIGHT_CLI11_INCLUDE}/CLI ${cli11_dir}/CLI SYMBOLIC)
  target_include_directories(tagwright_cli11 SYSTEM INTERFACE ${cli11_dir})
else()
  target_include_directories(tagwright_cli11 SYSTEM INTERFACE ${TAGWRIGHT_CLI11_INCLUDE})
endif()
