# Every dependency comes from Debian's packages (scripts/deps.sh); nothing is vendored.
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Bullet REQUIRED)  # CMake's own module: Debian's Bullet config file is broken
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_program(GLAD_EXECUTABLE glad REQUIRED)

# Bullet ships no imported target; include it as SYSTEM to keep its warnings out.
add_library(tr_bullet INTERFACE)
target_include_directories(tr_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(tr_bullet INTERFACE ${BULLET_LIBRARIES})

# OpenGL loader, generated at build time (offline) for the 3.3 core profile.
# The renderer keeps to what OpenGL ES 3.0 / WebGL2 also offers.
set(TR_GLAD_DIR ${CMAKE_BINARY_DIR}/glad)
add_custom_command(
  OUTPUT ${TR_GLAD_DIR}/src/gl.c ${TR_GLAD_DIR}/include/glad/gl.h
  COMMAND ${GLAD_EXECUTABLE} --quiet --reproducible --api gl:core=3.3 --extensions= --out-path ${TR_GLAD_DIR} c
  COMMENT "Generating the OpenGL loader")
add_library(tr_glad STATIC ${TR_GLAD_DIR}/src/gl.c)
target_include_directories(tr_glad SYSTEM PUBLIC ${TR_GLAD_DIR}/include)
set_target_properties(tr_glad PROPERTIES POSITION_INDEPENDENT_CODE ON)

# Every module sees glm the same way; each links the rest of what it uses itself
# (src/platform/CMakeLists.txt).
add_library(tr_deps_glm INTERFACE)
target_link_libraries(tr_deps_glm INTERFACE glm::glm)
target_compile_definitions(tr_deps_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

add_library(tr_deps_json INTERFACE)
target_link_libraries(tr_deps_json INTERFACE nlohmann_json::nlohmann_json)
