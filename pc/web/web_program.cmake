# A program on a browser page: name.js + name.wasm + name.data (the shipped
# sheet and sample boards), for the pages of scripts/build-web.sh.
#   quobble_add_web_program(name sources... LIBS libs...)
set(QUOBBLE_WEB_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "the web host's folder")

function(quobble_add_web_program name)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  quobble_add_executable(${name} ${P_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${P_LIBS} pc_web)
  set(content ${PROJECT_SOURCE_DIR}/content)
  target_link_options(${name} PRIVATE
    # The programs' blocking waits give the browser its turn.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
    # Files live in the browser's storage; every committed file and every
    # removal is written back there (the host's file calls, stored_files.cpp).
    -lidbfs.js -sFORCE_FILESYSTEM=1
    "SHELL:-sEXPORTED_RUNTIME_METHODS=[FS,ENV,addRunDependency,removeRunDependency,lengthBytesUTF8,stringToUTF8,UTF8ToString]"
    # The file panel asks the editors' own rule for the names of uploads.
    "SHELL:-sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_quobble_folder_entry]"
    "SHELL:--pre-js ${QUOBBLE_WEB_DIR}/touch.js"
    "SHELL:--pre-js ${QUOBBLE_WEB_DIR}/host.js"
    "SHELL:--preload-file ${content}/default.pix@/shipped/default.pix"
    "SHELL:--preload-file ${content}/dat@/shipped/dat")
  set_target_properties(${name} PROPERTIES SUFFIX .js LINK_DEPENDS "${QUOBBLE_WEB_DIR}/host.js;${QUOBBLE_WEB_DIR}/touch.js")
endfunction()
