# The two typefaces embedded in the plug-in, made from Debian's DejaVu fonts by our fontforge
# script. Results land in ${RYX_FONTS_DIR} (build tree) so that other tools, such as the skin
# maker, can copy the same files: ${RYX_FONT_FILES} lists them, ryx_fonts builds them.

find_program(RYX_FONTFORGE fontforge REQUIRED)
find_path(RYX_DEJAVU_DIR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)

set(RYX_FONTS_DIR ${CMAKE_BINARY_DIR}/fonts)
set(RYX_FONT_FILES ${RYX_FONTS_DIR}/VireloFuture.ttf ${RYX_FONTS_DIR}/PFTempestaFive.ttf)
set(RYX_FONT_LICENSE ${CMAKE_CURRENT_LIST_DIR}/../../resources/fonts/LICENSE)
set(_ryx_font_script ${CMAKE_CURRENT_LIST_DIR}/make_fonts.py)
set(_ryx_font_sources ${_ryx_font_script} ${CMAKE_CURRENT_LIST_DIR}/PixelGlyphs.py)
set(_ryx_font_command ${RYX_FONTFORGE} -quiet -lang=py -script ${_ryx_font_script}
    ${RYX_DEJAVU_DIR} ${RYX_FONTS_DIR})

# juce_add_binary_data wants its inputs at configure time: make them once now, then again at
# build time whenever the script or the glyph table changes.
foreach(_font IN LISTS RYX_FONT_FILES)
    if(NOT EXISTS ${_font})
        execute_process(COMMAND ${_ryx_font_command} RESULT_VARIABLE _ryx_font_result
            OUTPUT_QUIET ERROR_QUIET)
        if(NOT _ryx_font_result EQUAL 0)
            message(FATAL_ERROR "making the embedded fonts failed")
        endif()
        break()
    endif()
endforeach()

add_custom_command(OUTPUT ${RYX_FONT_FILES}
    COMMAND ${_ryx_font_command} > /dev/null 2>&1
    COMMAND ${CMAKE_COMMAND} -E copy ${RYX_FONT_LICENSE} ${RYX_FONTS_DIR}/LICENSE
    DEPENDS ${_ryx_font_sources} ${RYX_FONT_LICENSE}
    COMMENT "Making the embedded fonts")
add_custom_target(ryx_fonts DEPENDS ${RYX_FONT_FILES})

juce_add_binary_data(ryx_fonts_data
    NAMESPACE RyxFontData
    HEADER_NAME RyxFontData.h
    SOURCES ${RYX_FONT_FILES})
# Rebuild the embedded data when the fonts change (the JUCE rule only watches its file list);
# the touch marks the rule done, as the tool leaves an unchanged file alone.
set(_ryx_font_data_first ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_ryx_fonts_data/JuceLibraryCode/BinaryData1.cpp)
add_custom_command(OUTPUT ${_ryx_font_data_first}
    APPEND COMMAND ${CMAKE_COMMAND} -E touch ${_ryx_font_data_first}
    DEPENDS ${RYX_FONT_FILES})
set_target_properties(ryx_fonts_data PROPERTIES POSITION_INDEPENDENT_CODE ON)
