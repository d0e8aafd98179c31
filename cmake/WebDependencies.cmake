# The browser build (emscripten): the libraries come from Debian's source
# packages, built for WebAssembly by scripts/web-deps.sh into TR_WEB_DEPS;
# the header-only ones (glm, nlohmann-json, stb) are Debian's installed
# headers; OpenAL and WebGL2 are emscripten's own. The targets and variables
# carry the names the native build gets from find_package and pkg-config, so
# the modules link them the same way.
set(TR_WEB_DEPS "" CACHE PATH "Install prefix of the libraries built by scripts/web-deps.sh")
if(NOT EXISTS "${TR_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "TR_WEB_DEPS does not hold the web libraries; ./web.sh builds them")
endif()
set(lib ${TR_WEB_DEPS}/lib)

# nlohmann-json throws; native WebAssembly exceptions are the cheap kind.
add_compile_options(-fwasm-exceptions)
# Coroutines come from <experimental/coroutine> in libc++ 13 (platform/core/Coro.h);
# clang 14 warns that it will drop them, which it does not do here.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

# Only these three from /usr/include: the whole folder would put the
# machine's own C library in front of emscripten's.
set(TR_WEB_SYSINC ${CMAKE_BINARY_DIR}/sysinc)
foreach(dir glm nlohmann stb)
  if(NOT EXISTS ${TR_WEB_SYSINC}/${dir})
    file(MAKE_DIRECTORY ${TR_WEB_SYSINC})
    file(CREATE_LINK /usr/include/${dir} ${TR_WEB_SYSINC}/${dir} SYMBOLIC)
  endif()
endforeach()

function(tr_web_library name includes libs)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

# Debian's libstb holds the PNG writer's code for the native build; here it
# is compiled from the same header.
add_library(tr_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/web/stb_image_write.c)
target_include_directories(tr_stb SYSTEM PRIVATE ${TR_WEB_SYSINC}/stb)

set(BULLET_LIBRARIES ${lib}/libBulletDynamics.a ${lib}/libBulletCollision.a ${lib}/libLinearMath.a)
set(SDL2_LINK_LIBRARIES ${lib}/libSDL2.a)
set(SDL2TTF_LINK_LIBRARIES ${lib}/libSDL2_ttf.a ${lib}/libharfbuzz.a ${lib}/libfreetype.a)
set(OPENAL_LINK_LIBRARIES -lopenal)
set(STB_LINK_LIBRARIES tr_stb)
tr_web_library(SQLite::SQLite3 "${TR_WEB_DEPS}/include" "${lib}/libsqlite3.a")
tr_web_library(PkgConfig::SDL2 "${TR_WEB_DEPS}/include/SDL2;${TR_WEB_DEPS}/include" "${SDL2_LINK_LIBRARIES}")
tr_web_library(PkgConfig::SDL2TTF "${TR_WEB_DEPS}/include/SDL2;${TR_WEB_DEPS}/include"
  "${SDL2TTF_LINK_LIBRARIES};${SDL2_LINK_LIBRARIES}")
set(FRIBIDI_LINK_LIBRARIES ${lib}/libfribidi.a)
tr_web_library(PkgConfig::FRIBIDI "${TR_WEB_DEPS}/include/fribidi" "${FRIBIDI_LINK_LIBRARIES}")
tr_web_library(PkgConfig::OPENAL "${CMAKE_CURRENT_LIST_DIR}/web/al" "${OPENAL_LINK_LIBRARIES}")
tr_web_library(PkgConfig::STB "${TR_WEB_SYSINC}/stb" "tr_stb")

add_library(tr_bullet INTERFACE)
target_include_directories(tr_bullet SYSTEM INTERFACE ${TR_WEB_DEPS}/include/bullet)
target_link_libraries(tr_bullet INTERFACE ${BULLET_LIBRARIES})

# WebGL2 needs no loader: cmake/web/gl has the loader's stand-in (and
# cmake/web/al the OpenAL extension names emscripten's headers lack).
add_library(tr_glad INTERFACE)
target_include_directories(tr_glad SYSTEM INTERFACE ${CMAKE_CURRENT_LIST_DIR}/web/gl)

add_library(tr_deps_glm INTERFACE)
target_include_directories(tr_deps_glm SYSTEM INTERFACE ${TR_WEB_SYSINC})
target_compile_definitions(tr_deps_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

add_library(tr_deps_json INTERFACE)
target_include_directories(tr_deps_json SYSTEM INTERFACE ${TR_WEB_SYSINC})
