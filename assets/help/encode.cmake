# cmake -DICONV=... -DSOURCE=... -DTARGET=... -P encode.cmake
# Writes one help source (kept in UTF-8) in GB18030 for the compiled help: the help file
# declares Chinese (code page 936), and viewers read its contents, index and pages in
# that code page, so the pages' own charset line is made to say so too.
file(READ ${SOURCE} text)
string(REPLACE "charset=utf-8" "charset=gb2312" text "${text}")
set(utf8 ${TARGET}.utf8)
file(WRITE ${utf8} "${text}")
execute_process(COMMAND ${ICONV} -f UTF-8 -t GB18030 -o ${TARGET} ${utf8} RESULT_VARIABLE failed)
file(REMOVE ${utf8})
if(failed)
    message(FATAL_ERROR "${SOURCE} could not be written in GB18030")
endif()
