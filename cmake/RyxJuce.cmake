# JUCE set-up shared by the plug-in and the hosting library.

# Debian's JUCE ships without the bundled codec and image libraries: link the system ones. The
# web requests (the update check) go through libcurl, which brings HTTPS.
pkg_check_modules(RYX_SYSLIBS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisfile vorbisenc ogg libpng libjpeg zlib libcurl)
add_library(ryx_system_libs INTERFACE)
target_link_libraries(ryx_system_libs INTERFACE PkgConfig::RYX_SYSLIBS)

set(RYX_JUCE_DEFINITIONS
    JUCE_INCLUDE_FLAC_CODE=0
    JUCE_INCLUDE_OGGVORBIS_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# The warnings our own code builds without; RYX_WERROR makes each an error (the test command).
add_library(ryx_warnings INTERFACE)
target_link_libraries(ryx_warnings INTERFACE juce::juce_recommended_warning_flags)
if(RYX_WERROR)
    target_compile_options(ryx_warnings INTERFACE -Werror)
endif()

# ryx_add_module_sources(<target> <module>...): the given JUCE modules' own sources compiled into
# <target>, with the libraries and header paths they need but without the modules they depend on
# (linking a module's target would compile those into <target> as well).
function(ryx_add_module_sources target)
    foreach(module ${ARGN})
        get_target_property(sources juce::${module} INTERFACE_SOURCES)
        target_sources(${target} PRIVATE ${sources})
        set_source_files_properties(${sources} DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS -w)
        get_target_property(definitions juce::${module} INTERFACE_COMPILE_DEFINITIONS)
        target_compile_definitions(${target} PUBLIC ${definitions})
        get_target_property(includes juce::${module} INTERFACE_INCLUDE_DIRECTORIES)
        target_include_directories(${target} SYSTEM PUBLIC ${includes})
        get_target_property(dependencies juce::${module} INTERFACE_LINK_LIBRARIES)
        foreach(dependency ${dependencies})
            set(isModule FALSE)
            if(TARGET ${dependency})
                get_target_property(dependencySources ${dependency} INTERFACE_SOURCES)
                if(dependencySources)
                    set(isModule TRUE)
                endif()
            endif()
            if(NOT isModule)
                target_link_libraries(${target} PUBLIC ${dependency})
            endif()
        endforeach()
    endforeach()
    target_link_libraries(${target} PUBLIC ryx_system_libs juce::juce_recommended_config_flags)
    # Linked into a shared plug-in: nothing of it is exported.
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# The JUCE modules, each compiled once per tree. Those whose code does not read the plug-in's
# settings (JucePlugin_*, hosting) are shared by the plug-in's code and the hosting library
# (ryx_juce_base); the others are compiled once for each: the plug-in's ryx_juce_engine holds the
# audio modules and what juce_audio_processors needs (its AudioProcessor brings the editor's base
# class, so juce_gui_basics comes along), ryx_juce_editor adds what only the editor and the
# stand-alone app use: OpenGL, audio devices and the audio utilities.
function(ryx_add_juce_modules)
    add_library(ryx_juce_base STATIC)
    ryx_add_module_sources(ryx_juce_base juce_core juce_events juce_data_structures juce_graphics
        juce_gui_extra juce_audio_basics juce_audio_formats)
    target_compile_definitions(ryx_juce_base
        PUBLIC ${RYX_JUCE_DEFINITIONS}
        PRIVATE $<TARGET_PROPERTY:ryx_juce_config,INTERFACE_COMPILE_DEFINITIONS>)

    add_library(ryx_juce_engine STATIC)
    ryx_add_module_sources(ryx_juce_engine juce_gui_basics juce_audio_processors juce_dsp)
    target_link_libraries(ryx_juce_engine PUBLIC ryx_juce_base ryx_juce_config)

    add_library(ryx_juce_editor STATIC)
    ryx_add_module_sources(ryx_juce_editor juce_audio_devices juce_audio_utils juce_opengl)
    target_link_libraries(ryx_juce_editor PUBLIC ryx_juce_engine)
endfunction()

# A static library of JUCE modules built with VST3 hosting on, for the tools and tests that load
# the built bundle as a DAW would. Targets that link it see the same definitions and include
# paths the modules were compiled with.
function(ryx_add_host_library target)
    add_library(${target} STATIC)
    ryx_add_module_sources(${target} juce_gui_basics juce_audio_processors juce_audio_devices juce_audio_utils)
    target_link_libraries(${target} PUBLIC ryx_juce_base PRIVATE ryx_warnings)
    target_compile_definitions(${target} PUBLIC
        ${RYX_JUCE_DEFINITIONS}
        JUCE_PLUGINHOST_VST3=1
        JUCE_STANDALONE_APPLICATION=1)
endfunction()

# Each source folder's headers are reached through an include root of its own, a folder in the
# build tree that holds links to that folder's headers only. A target sees the roots of the
# layers it links and no other: an engine source that names gui/ or plugin/ does not compile.
set(RYX_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)
function(ryx_include_root folder out)
    set(root ${RYX_INCLUDE_ROOTS}/${folder})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
        ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.hpp
        ${PROJECT_SOURCE_DIR}/${folder}/*.hh ${PROJECT_SOURCE_DIR}/${folder}/*.inl
        ${PROJECT_SOURCE_DIR}/${folder}/*.ipp)
    foreach(header ${headers})
        get_filename_component(dir ${root}/${header} DIRECTORY)
        file(MAKE_DIRECTORY ${dir})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
    endforeach()
    file(MAKE_DIRECTORY ${root})
    set(${out} ${root} PARENT_SCOPE)
endfunction()

# ryx_add_layer(<target> FOLDERS <folder>... [EXCLUDE <regex>] LINKS <targets>...): a static
# library of our own code from the given folders, seeing only the include roots of these
# folders and of the layers it links.
function(ryx_add_layer target)
    cmake_parse_arguments(ARG "" "EXCLUDE" "FOLDERS;LINKS" ${ARGN})
    set(sources "")
    set(roots "")
    foreach(folder ${ARG_FOLDERS})
        file(GLOB_RECURSE folderSources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
            ${PROJECT_SOURCE_DIR}/${folder}/*.cc ${PROJECT_SOURCE_DIR}/${folder}/*.cxx)
        list(APPEND sources ${folderSources})
        ryx_include_root(${folder} root)
        list(APPEND roots ${root})
    endforeach()
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${roots})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE ryx_warnings)
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    set(${target}_SOURCES ${sources} PARENT_SCOPE)
endfunction()

# Libraries and test objects of the engine's level (tools, tests): the processor without the
# editor.
function(ryx_link_engine target)
    target_link_libraries(${target} PRIVATE ryx_processor ryx_warnings)
    target_include_directories(${target} PRIVATE ${RYX_TOP_INCLUDE_ROOTS})
endfunction()

# Programs that run the whole plug-in's code (tools, benchmarks): the processor with its editor.
function(ryx_link_plugin target)
    target_link_libraries(${target} PRIVATE Ryx2 ryx_warnings)
    target_include_directories(${target} PRIVATE ${RYX_TOP_INCLUDE_ROOTS})
endfunction()

# ryx_precompile(<target> <header>...): the framework's headers that nearly every source of
# <target> includes, parsed once for the target. ccache caches sources built this way only when
# told that the precompiled header's definitions and time macros may be trusted.
function(ryx_precompile target)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    ryx_trust_precompiled(${target})
endfunction()

# ryx_reuse_precompiled(<target> <from>): <target> compiles with <from>'s precompiled header; both
# must compile with the same flags and definitions.
function(ryx_reuse_precompiled target from)
    target_precompile_headers(${target} REUSE_FROM ${from})
    ryx_trust_precompiled(${target})
endfunction()

function(ryx_trust_precompiled target)
    if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
        set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
            "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CMAKE_CXX_COMPILER_LAUNCHER}")
    endif()
endfunction()
