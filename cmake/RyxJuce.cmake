# JUCE set-up shared by the plug-in and the hosting library.

# Debian's JUCE ships without the bundled codec and image libraries: link the system ones. The
# web requests (the update check) go through libcurl, which brings HTTPS.
pkg_check_modules(RYX_SYSLIBS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisfile vorbisenc ogg libpng libjpeg zlib libcurl)
add_library(ryx_system_libs INTERFACE)
target_link_libraries(ryx_system_libs INTERFACE PkgConfig::RYX_SYSLIBS)

set(RYX_JUCE_MODULES
    juce::juce_audio_basics
    juce::juce_audio_devices
    juce::juce_audio_formats
    juce::juce_audio_processors
    juce::juce_audio_utils
    juce::juce_core
    juce::juce_data_structures
    juce::juce_dsp
    juce::juce_events
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_opengl)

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

# A static library of JUCE modules built with VST3 hosting on. Targets that link it see the
# same definitions and include paths the modules were compiled with.
function(ryx_add_host_library target)
    add_library(${target} STATIC)
    target_link_libraries(${target}
        PRIVATE
            juce::juce_audio_basics
            juce::juce_audio_formats
            juce::juce_audio_processors
            juce::juce_audio_utils
            juce::juce_core
            juce::juce_data_structures
            juce::juce_events
            juce::juce_graphics
            juce::juce_gui_basics
            juce::juce_gui_extra
        PUBLIC
            ryx_system_libs
            juce::juce_recommended_config_flags
            juce::juce_recommended_warning_flags)
    target_compile_definitions(${target}
        PUBLIC
            ${RYX_JUCE_DEFINITIONS}
            JUCE_PLUGINHOST_VST3=1
            JUCE_STANDALONE_APPLICATION=1
        INTERFACE
            $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_include_directories(${target}
        INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
endfunction()

# Engine test and benchmark executables link the plug-in's shared code and need its view of JUCE.
function(ryx_link_engine target)
    target_link_libraries(${target} PRIVATE Ryx2)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Ryx2,INCLUDE_DIRECTORIES>)
endfunction()
