# Lists an assembled bundle and fails when it holds a file a tool reads (their outputs are what the
# game reads) or two entries whose names differ only in case (the game matches names without
# regard to case, so such twins hide each other). Run as a script:
#   cmake -DBUNDLE_DIR=build/bundle -DTOOL_INPUTS=build/bundle-tool-inputs.txt -P CheckBundle.cmake
# TOOL_INPUTS lists the tools' input files, one a line, relative to data/.

if(NOT EXISTS "${BUNDLE_DIR}/Info.plist")
  message(FATAL_ERROR "${BUNDLE_DIR}: not an assembled bundle (no Info.plist)")
endif()
file(STRINGS "${TOOL_INPUTS}" tool_inputs)
if(NOT tool_inputs)
  message(FATAL_ERROR "${TOOL_INPUTS}: lists no tool inputs")
endif()

set(problems)
foreach(input IN LISTS tool_inputs)
  if(EXISTS "${BUNDLE_DIR}/${input}")
    list(APPEND problems "a tool's source: ${input}")
  endif()
endforeach()

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${BUNDLE_DIR}" "${BUNDLE_DIR}/*")
list(SORT entries)
set(seen)
foreach(entry IN LISTS entries)
  string(TOLOWER "${entry}" folded)
  list(FIND seen "${folded}" index)
  if(index GREATER -1)
    list(APPEND problems "names that differ only in case: ${entry}")
  endif()
  list(APPEND seen "${folded}")
endforeach()

list(LENGTH entries count)
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${BUNDLE_DIR} (${count} entries):\n  ${text}")
endif()
message(STATUS "${BUNDLE_DIR}: ${count} entries, no tool sources, no case twins")
