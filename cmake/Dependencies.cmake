# Every dependency comes from Debian's packages; nothing is vendored.
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

add_library(tr_deps_core INTERFACE)
target_link_libraries(tr_deps_core INTERFACE SQLite::SQLite3 glm::glm)
target_compile_definitions(tr_deps_core INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

add_library(tr_deps_json INTERFACE)
target_link_libraries(tr_deps_json INTERFACE nlohmann_json::nlohmann_json)
