# Fails when a .ts file holds an entry without a finished translation, or one whose source
# text is gone from the code. Usage: cmake -DTS_FILE=<file.ts> -P check_finished.cmake
file(READ ${TS_FILE} ts)
foreach(state unfinished vanished obsolete)
  string(REGEX MATCHALL "<message[^>]*>[^<]*<source>[^<]*</source>[^<]*<translation type=\"${state}\""
         found "${ts}")
  if(found)
    string(REGEX MATCHALL "<source>[^<]*" texts "${found}")
    string(REPLACE "<source>" "\n  " texts "${texts}")
    message(FATAL_ERROR "${TS_FILE}: ${state} entries:${texts}")
  endif()
endforeach()
string(REGEX MATCHALL "<translation>[ \n]*</translation>" empty "${ts}")
if(empty)
  message(FATAL_ERROR "${TS_FILE}: entries with an empty translation")
endif()
