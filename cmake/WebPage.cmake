# The browser build's page: build-web/index.html with its .js, .wasm and
# .data (the fonts), and fonts/ with the CJK font the page fetches only when
# a language needs it.
set_target_properties(tarmac-run PROPERTIES OUTPUT_NAME index SUFFIX .html)

# Every Noto file the text engine names, bar the CJK one, packed at the path
# it looks in: the game finds its fonts as it does on Debian.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/platform/ui/TextRaster.cpp tr_font_lines REGEX "\"NotoSans[A-Za-z]*-(Regular|Bold)\\.ttf\"")
string(REGEX MATCHALL "NotoSans[A-Za-z]*-(Regular|Bold)\\.ttf" tr_fonts "${tr_font_lines}")
list(REMOVE_DUPLICATES tr_fonts)
set(tr_noto /usr/share/fonts/truetype/noto)
set(tr_packed)
foreach(f ${tr_fonts})
  if(NOT EXISTS ${tr_noto}/${f})
    message(FATAL_ERROR "${tr_noto}/${f} is missing (Debian's fonts-noto-core)")
  endif()
  list(APPEND tr_packed "SHELL:--preload-file ${tr_noto}/${f}@${tr_noto}/${f}")
endforeach()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fonts)
foreach(f NotoSansCJK-Regular.ttc NotoSansCJK-Bold.ttc)
  file(CREATE_LINK /usr/share/fonts/opentype/noto/${f} ${CMAKE_BINARY_DIR}/fonts/${f} SYMBOLIC)
endforeach()

target_link_options(tarmac-run PRIVATE
  -sENVIRONMENT=web
  -sMINIFY_HTML=0  # emscripten 3.1.6 breaks the page when it minifies it
  -sALLOW_MEMORY_GROWTH=1
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lidbfs.js
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_tr_web_state,_tr_web_rect,_tr_web_command"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js"
  ${tr_packed})
set_property(TARGET tarmac-run APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/page.js)
