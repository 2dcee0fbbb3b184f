# ocrcore-cli lays out a page of two text columns drawn with ImageMagick and writes a PNG that
# ImageMagick's identify reads back with the page's size. With --lines it also finds the text lines of
# that page and of vertical columns, prints them per block and draws them (green lines, orange
# components); a repeated or unknown option is refused with the usage text.
set(DIR ${CMAKE_CURRENT_BINARY_DIR}/ocrcore_cli_layout_test)
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
set(TEXT "the quick brown fox\\njumps over the lazy\\ndog while layout\\nanalysis finds the\\ntext blocks of a page\\nand orders them for\\nreading left to right")
execute_process(COMMAND convert -size 1400x900 xc:white -font DejaVu-Sans -pointsize 11 -density 300
                        -annotate +60+120 "${TEXT}" -annotate +760+120 "${TEXT}" ${DIR}/page.png RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "convert failed")
endif()
execute_process(COMMAND ${CLI} layout ${DIR}/page.png ${DIR}/layout.png OUTPUT_VARIABLE out RESULT_VARIABLE rc)
# Without --lines no lines are printed.
if(NOT rc EQUAL 0 OR NOT out MATCHES "2 text blocks" OR out MATCHES "\nblock [0-9]+:")
  message(FATAL_ERROR "ocrcore-cli layout: ${out}")
endif()
string(REGEX MATCH "\n0 horizontal ([0-9]+)" first "${out}")
if(NOT CMAKE_MATCH_1 LESS 700)
  message(FATAL_ERROR "the left column is not first: ${out}")
endif()
execute_process(COMMAND identify -format "%w %h" ${DIR}/layout.png OUTPUT_VARIABLE size RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT size STREQUAL "1400 900")
  message(FATAL_ERROR "identify: ${size}")
endif()

# Each column of the same page gives seven lines.
execute_process(COMMAND ${CLI} layout --lines ${DIR}/page.png ${DIR}/lines.png OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "2 text blocks")
  message(FATAL_ERROR "ocrcore-cli layout --lines: ${out}")
endif()
if(NOT out MATCHES "\nblock 0: 7 lines\n" OR NOT out MATCHES "\nblock 1: 7 lines\n")
  message(FATAL_ERROR "each column should give 7 lines: ${out}")
endif()
# Lines print top to bottom, each with its component rectangles counted.
string(REGEX MATCHALL "\n  [0-6] [0-9]+ [0-9]+ [0-9]+ [0-9]+, [1-9][0-9]* rectangles" rows "${out}")
list(LENGTH rows n)
if(NOT n EQUAL 14)
  message(FATAL_ERROR "expected 14 line rows: ${out}")
endif()
# The drawn lines are there: the green of line outlines and the orange of components.
execute_process(COMMAND convert ${DIR}/lines.png -format %c histogram:info:- OUTPUT_VARIABLE colours RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT colours MATCHES "#00A000" OR NOT colours MATCHES "#FF8C00")
  message(FATAL_ERROR "no line or component outlines drawn: ${colours}")
endif()

# Three vertical columns, set right to left: one column per vertical block.
set(CJK /usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc)
execute_process(COMMAND convert -size 900x1300 xc:white -font ${CJK} -pointsize 12 -density 300
                        -annotate +700+120 "竖\\n排\\n的\\n文\\n字\\n从\\n右\\n向\\n左\\n读"
                        -annotate +540+120 "一\\n列\\n是\\n一\\n行\\n文\\n字\\n沿\\n着\\n列"
                        -annotate +380+120 "划\\n分\\n每\\n个\\n字\\n符\\n交\\n给\\n分\\n类"
                        ${DIR}/vertical.png RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "convert failed")
endif()
execute_process(COMMAND ${CLI} layout --deskew --lines ${DIR}/vertical.png ${DIR}/vlines.png OUTPUT_VARIABLE out
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "3 text blocks")
  message(FATAL_ERROR "ocrcore-cli layout --deskew --lines: ${out}")
endif()
foreach(b 0 1 2)
  if(NOT out MATCHES "\n${b} vertical" OR NOT out MATCHES "\nblock ${b}: 1 columns\n")
    message(FATAL_ERROR "block ${b} should be one vertical column: ${out}")
  endif()
endforeach()

foreach(args "layout;--lines;--lines;${DIR}/page.png;${DIR}/x.png" "layout;--rows;${DIR}/page.png;${DIR}/x.png")
  execute_process(COMMAND ${CLI} ${args} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "usage")
    message(FATAL_ERROR "ocrcore-cli ${args} should be refused: ${rc} ${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${DIR})
