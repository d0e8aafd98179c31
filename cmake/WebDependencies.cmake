# The browser build (emscripten): the libraries come from Debian's source
# packages, built for WebAssembly by scripts/web-deps.sh into TR_WEB_DEPS;
# the header-only ones (glm, nlohmann-json, stb) are Debian's installed
# headers; OpenAL and WebGL2 are emscripten's own.
set(TR_WEB_DEPS "" CACHE PATH "Install prefix of the libraries built by scripts/web-deps.sh")
if(NOT EXISTS "${TR_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "TR_WEB_DEPS does not hold the web libraries; ./web.sh builds them")
endif()

# Only these three from /usr/include: the whole folder would put the
# machine's own C library in front of emscripten's.
set(TR_WEB_SYSINC ${CMAKE_BINARY_DIR}/sysinc)
foreach(dir glm nlohmann stb)
  if(NOT EXISTS ${TR_WEB_SYSINC}/${dir})
    file(MAKE_DIRECTORY ${TR_WEB_SYSINC})
    file(CREATE_LINK /usr/include/${dir} ${TR_WEB_SYSINC}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(tr_bullet INTERFACE)
target_include_directories(tr_bullet SYSTEM INTERFACE ${TR_WEB_DEPS}/include/bullet)
target_link_libraries(tr_bullet INTERFACE ${TR_WEB_DEPS}/lib/libBulletDynamics.a
  ${TR_WEB_DEPS}/lib/libBulletCollision.a ${TR_WEB_DEPS}/lib/libLinearMath.a)

# WebGL2 needs no loader; cmake/web/include has the loader's stand-in and
# the OpenAL extension names emscripten's headers lack.
add_library(tr_glad INTERFACE)
target_include_directories(tr_glad SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/cmake/web/include)

add_library(tr_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/web/stb_image_write.c)
target_include_directories(tr_stb SYSTEM PRIVATE ${TR_WEB_SYSINC}/stb)

add_library(tr_deps_core INTERFACE)
target_include_directories(tr_deps_core SYSTEM INTERFACE ${TR_WEB_DEPS}/include/SDL2 ${TR_WEB_DEPS}/include
  ${TR_WEB_SYSINC} ${TR_WEB_SYSINC}/stb)
target_link_libraries(tr_deps_core INTERFACE tr_bullet tr_glad tr_stb
  ${TR_WEB_DEPS}/lib/libSDL2_ttf.a ${TR_WEB_DEPS}/lib/libharfbuzz.a ${TR_WEB_DEPS}/lib/libfreetype.a
  ${TR_WEB_DEPS}/lib/libSDL2.a ${TR_WEB_DEPS}/lib/libsqlite3.a -lopenal)
target_compile_definitions(tr_deps_core INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
# nlohmann-json throws; native WebAssembly exceptions are the cheap kind.
target_compile_options(tr_deps_core INTERFACE -fwasm-exceptions)
target_link_options(tr_deps_core INTERFACE -fwasm-exceptions)

add_library(tr_deps_json INTERFACE)
target_include_directories(tr_deps_json SYSTEM INTERFACE ${TR_WEB_SYSINC})
