# The browser build's dependencies: libraries built with emcc by scripts/web.sh under one prefix
# (GAME_WEB_DEPS), given the same target names as the desktop's find_package results so the
# folders' CMake files stay the same. OpenAL and GLES come with emscripten itself.
set(GAME_WEB_DEPS "" CACHE PATH "Prefix of the emcc-built libraries (scripts/web.sh makes it)")
if(NOT GAME_WEB_DEPS OR NOT EXISTS ${GAME_WEB_DEPS}/lib/libSDL2.a)
    message(FATAL_ERROR "GAME_WEB_DEPS must name the prefix scripts/web.sh builds (build-web/deps)")
endif()
set(W ${GAME_WEB_DEPS})
# Fills the floating-point std::to_chars/from_chars this C++ library lacks (see the header).
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web/compat/charconv_floats.h")

function(web_library name)
    cmake_parse_arguments(WL "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    if(WL_INCLUDES)
        set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WL_INCLUDES}")
        set_target_properties(${name} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${WL_INCLUDES}")
    endif()
    if(WL_LIBS)
        set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${WL_LIBS}")
    endif()
    if(WL_OPTIONS)
        set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${WL_OPTIONS}")
    endif()
endfunction()

# SDL2 built outside emscripten's ports: its audio callback needs these runtime helpers kept.
web_library(SDL2::SDL2 INCLUDES ${W}/include/SDL2 LIBS ${W}/lib/libSDL2.a
    OPTIONS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/library_funcs.json")
web_library(OpenAL::OpenAL OPTIONS -lopenal)
web_library(nlohmann_json::nlohmann_json INCLUDES ${W}/include)
web_library(glm::glm INCLUDES ${W}/include)
web_library(PkgConfig::GLES OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
web_library(PkgConfig::EGL)
web_library(PkgConfig::IMGUI INCLUDES ${W}/include/imgui ${W}/include/imgui/backends LIBS ${W}/lib/libimgui.a)
web_library(PkgConfig::STB INCLUDES ${W}/include/stb LIBS ${W}/lib/libstb.a)

add_library(recast_detour INTERFACE)
target_include_directories(recast_detour SYSTEM INTERFACE ${W}/include/recastnavigation)
target_link_libraries(recast_detour INTERFACE ${W}/lib/libDetourCrowd.a ${W}/lib/libDetour.a ${W}/lib/libRecast.a)

add_library(bullet INTERFACE)
target_include_directories(bullet SYSTEM INTERFACE ${W}/include/bullet)
target_link_libraries(bullet INTERFACE ${W}/lib/libBulletDynamics.a ${W}/lib/libBulletCollision.a ${W}/lib/libLinearMath.a)
