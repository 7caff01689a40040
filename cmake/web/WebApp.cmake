# The browser page: the game linked to index.html with our own full-screen shell, the levels and
# assets packed beside it, settings kept in IndexedDB (see engine/core/Paths.cpp).
set(WEB_SHELL ${PROJECT_SOURCE_DIR}/cmake/web/shell.html)
set_target_properties(fourtowers PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_link_options(fourtowers PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sMINIFY_HTML=0 -sEXIT_RUNTIME=0 -lidbfs.js
    "SHELL:-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"addRunDependency\",\"removeRunDependency\",\"ccall\",\"UTF8ToString\"]"
    --shell-file ${WEB_SHELL}
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/levels@/levels"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
# The labels' font, where the game looks for it on Debian (fonts-dejavu-core); ImGui's own otherwise.
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(EXISTS ${WEB_FONT})
    target_link_options(fourtowers PRIVATE "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT}")
endif()
set_property(TARGET fourtowers APPEND PROPERTY LINK_DEPENDS ${WEB_SHELL})
