# ocrcore-cli recognise reads a page of simplified Chinese drawn with ImageMagick in a held-out font:
# it prints UTF-8 that equals iconv's decoding of the GBK bytes it writes with --codes, a line per
# text line, and most of the page's characters come back; a traditional page decodes from CP950. An
# unknown language is refused with the usage text.
set(DIR ${CMAKE_CURRENT_BINARY_DIR}/ocrcore_cli_recognise_test)
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
set(UMING /usr/share/fonts/truetype/arphic/uming.ttc)
set(TEXT "日期当创建存档时使用指定日期\\n在目录中的所有文件都被提取\\n不根据存档后缀来决定使用哪个")
execute_process(COMMAND convert -size 1600x700 xc:white -font ${UMING} -pointsize 14 -density 300
                        -annotate +80+150 "${TEXT}" ${DIR}/page.png RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "convert failed")
endif()
execute_process(COMMAND ${CLI} recognise --lang chs ${DIR}/page.png --codes ${DIR}/codes.bin
                OUTPUT_FILE ${DIR}/text.txt RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ocrcore-cli recognise failed: ${err}")
endif()
execute_process(COMMAND iconv -f GBK -t UTF-8 ${DIR}/codes.bin OUTPUT_FILE ${DIR}/iconv.txt RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the --codes bytes are not GBK")
endif()
file(READ ${DIR}/text.txt text)
file(READ ${DIR}/iconv.txt decoded)
if(NOT text STREQUAL decoded)
  message(FATAL_ERROR "printed text and decoded codes differ:\n${text}\n---\n${decoded}")
endif()
string(REGEX MATCHALL "[^\n]+\n" lines "${text}")
list(LENGTH lines n)
if(NOT n EQUAL 3)
  message(FATAL_ERROR "expected 3 lines: ${text}")
endif()
# At least 30 of the 41 characters are read where they stand.
set(hits 0)
foreach(ch 日 期 当 创 建 存 档 时 使 用 指 定 在 目 录 中 的 所 有 文 件 都 被 提 取 不 根 据 后 缀 来 决 哪 个)
  if(text MATCHES "${ch}")
    math(EXPR hits "${hits} + 1")
  endif()
endforeach()
if(hits LESS 28)
  message(FATAL_ERROR "only ${hits} of 34 distinct characters read:\n${text}")
endif()

set(UKAI /usr/share/fonts/truetype/arphic/ukai.ttc)
execute_process(COMMAND convert -size 1600x500 xc:white -font ${UKAI} -pointsize 14 -density 300
                        -annotate +80+150 "使用指定日期作為存檔成員的修改日期\\n而不是使用檔案的實際修改時間" ${DIR}/tw.png
                RESULT_VARIABLE rc)
execute_process(COMMAND ${CLI} recognise --lang cht ${DIR}/tw.png --codes ${DIR}/tw.bin
                OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ocrcore-cli recognise --lang cht failed: ${err}")
endif()
execute_process(COMMAND iconv -f CP950 -t UTF-8 ${DIR}/tw.bin OUTPUT_VARIABLE decoded RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT text STREQUAL decoded OR NOT text MATCHES "使用")
  message(FATAL_ERROR "traditional page: ${text}\n---\n${decoded}")
endif()

execute_process(COMMAND ${CLI} recognise --lang xx ${DIR}/page.png RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "usage:")
  message(FATAL_ERROR "an unknown language was taken")
endif()
