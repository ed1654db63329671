# nlohmann-json for the web build (cmake/Web.cmake): header-only, from the copy of its
# headers in the build folder.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${TAVRIN_WEB_INCLUDE}")
endif()
set(nlohmann_json_FOUND TRUE)
