# Makes the user manual: the editor's pictures from the snapshot tool, each as a PDF page, then
# the text typeset around them by groff. Run by the build (tools/CMakeLists.txt) with SNAPSHOT,
# PICTURES, GROFF, XVFB_RUN (may be empty), SKINS, SOURCE (the manual's groff text) and OUT.
# The pictures are the ones the text names in its ".PIC name" lines.
if(NOT GROFF)
    message(FATAL_ERROR "the manual needs groff with its PDF output (Debian package groff)")
endif()

file(STRINGS ${SOURCE} picture_lines REGEX "^\\.PIC ")
set(pictures "")
foreach(line IN LISTS picture_lines)
    string(REGEX REPLACE "^\\.PIC +([^ ]+).*" "\\1" name "${line}")
    list(APPEND pictures ${name})
endforeach()
list(REMOVE_DUPLICATES pictures)

# The snapshot tool draws the editor in a window of its own: it needs a display. xvfb-run gives
# it a virtual one; -a picks a free display number, and a second try covers a race for one with
# another X client starting at the same moment.
set(snapshots ${OUT}/snapshots)
set(snapshot ${SNAPSHOT} --skins ${SKINS} --out ${snapshots} --scales 100 --presets --arp-chords
    --fx-display --oscillators --sections)
if(XVFB_RUN)
    set(snapshot ${XVFB_RUN} -a -s "-screen 0 1920x1080x24 -noreset" ${snapshot})
elseif(NOT DEFINED ENV{DISPLAY})
    message(FATAL_ERROR "the manual's pictures need xvfb-run (Debian package xvfb) or a display")
endif()
foreach(attempt 1 2)
    file(REMOVE_RECURSE ${snapshots})
    execute_process(COMMAND ${snapshot} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
    if(status EQUAL 0)
        break()
    endif()
endforeach()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the snapshot tool failed (${status}): ${errors}")
endif()

execute_process(COMMAND ${PICTURES} --from ${snapshots} --out ${OUT}/pictures ${pictures}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the manual's pictures could not be made")
endif()

# -k: the text is UTF-8; -t: its tables; A4 paper. Written aside first, so a failed run leaves no half a manual.
execute_process(COMMAND ${GROFF} -k -t -ms -Tpdf -dpaper=a4 -P-pa4 -ww ${OUT}/pictures/pictures.tr ${SOURCE}
                OUTPUT_FILE ${OUT}/manual.pdf.part RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "groff could not typeset the manual (${status}): ${errors}")
endif()
file(RENAME ${OUT}/manual.pdf.part ${OUT}/manual.pdf)
