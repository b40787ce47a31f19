# The one version number of the project is project(VERSION) in the top
# CMakeLists.txt. The programs read it from a generated header (version/);
# the VS Code extension's package.json must carry the same number, as npm and
# vsce read it from there: a build with two different numbers stops here.
if(NOT PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "project(VERSION) must be MAJOR.MINOR.PATCH, not '${PROJECT_VERSION}'")
endif()
file(READ ${PROJECT_SOURCE_DIR}/editors/vscode/package.json tagwright_package_json)
string(JSON tagwright_extension_version GET "${tagwright_package_json}" version)
if(NOT tagwright_extension_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "editors/vscode/package.json has version ${tagwright_extension_version}, "
                      "CMakeLists.txt ${PROJECT_VERSION}: give both the same number")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/editors/vscode/package.json)
configure_file(${PROJECT_SOURCE_DIR}/version/version.h.in
               ${PROJECT_BINARY_DIR}/generated/version/version.h @ONLY)
# #include "version/version.h", for the compiler and the resource compiler.
include_directories(${PROJECT_BINARY_DIR}/generated)
# What a resource script that embeds the version reads (windres reports no
# dependencies of its own).
set(TAGWRIGHT_VERSION_FILES ${PROJECT_BINARY_DIR}/generated/version/version.h
                            ${PROJECT_SOURCE_DIR}/version/version_info.rc)
