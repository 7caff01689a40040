# One static library per source folder. Sources are globbed so that adding a class never means
# editing a shared build file; CONFIGURE_DEPENDS re-runs the glob when files come or go.
function(game_module target)
    cmake_parse_arguments(GM "FLAT" "DIR" "DEPS" ${ARGN})
    if(NOT GM_DIR)
        set(GM_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    if(GM_FLAT)
        file(GLOB sources CONFIGURE_DEPENDS ${GM_DIR}/*.cpp)
    else()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${GM_DIR}/*.cpp)
    endif()
    if(NOT sources)
        # A folder that has no classes yet still gives a (empty) library to link.
        set(sources ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
        file(WRITE ${sources} "")
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${GM_DEPS} PRIVATE project_warnings)
endfunction()

# One test executable per tests/ folder, labelled after its top folder, discovered by CTest.
function(game_tests target label)
    cmake_parse_arguments(GT "" "DIR;HARNESS" "DEPS" ${ARGN})
    if(NOT GT_HARNESS)
        set(GT_HARNESS test_harness)
    endif()
    if(NOT GT_DIR)
        set(GT_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${GT_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${GT_DEPS} ${GT_HARNESS} GTest::gtest GTest::gtest_main project_warnings)
    gtest_discover_tests(${target}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        PROPERTIES LABELS ${label} ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;FOURTOWERS_ROOT=${PROJECT_SOURCE_DIR}"
        DISCOVERY_TIMEOUT 60)
endfunction()
