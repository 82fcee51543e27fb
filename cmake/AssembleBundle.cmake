# Copies the bundle's sources (data/) into the application bundle, leaving out what only the
# build's tools read: their outputs are what the game reads. Run as a script:
#   cmake -DDATA_DIR=data -DBUNDLE_DIR=build/bundle -P AssembleBundle.cmake
# A file is copied only when it differs. Tool sources an earlier build copied in, and folders it
# wrote under an old spelling, are removed, so an old build tree ends up with the bundle a new one
# gets.

# Paths relative to data/ of the tools' sources: models, sounds and light probes, the particle
# effects, the string tables, the locale data, the XML screens, the window frames' list, the
# sprite sheets' list and the segment atlas's, the skeletons' page pictures, the maker's mark and the
# store's icon sheet, the dialogue speakers' pictures, the missions' picture, the sprite editor's reference picture.
set(tool_sources
  "^models/(models|skinned)\\.txt$"
  "^models/sources(/|$)"
  "^sounds(/|$)"
  "^lightmaps(/|$)"
  "^particles/particles\\.json$"
  "^StringTables/[^/]*\\.json$"
  "^locale/[^/]*\\.json$"
  "^ui/screens/[^/]*\\.xml$"
  "^ui/frames/frames\\.txt$"
  "^sprites/sheets\\.txt$"
  "^sprites/segmentAtlas\\.txt$"
  "^sprites/testScreen\\.png$"
  "^skeletons/[^/]*\\.png$"
  "^ui/logo/[^/]*\\.png$"
  "^ui/icons/[^/]*\\.png$"
  "^ui/cameo/[^/]*\\.png$"
  "^ui/mission/[^/]*\\.png$")
# Folders earlier builds wrote under another spelling of a folder the bundle holds: the UI's
# models now go into ui/.
set(old_spellings "^UI(/|$)")

if(NOT IS_DIRECTORY "${DATA_DIR}" OR NOT BUNDLE_DIR)
  message(FATAL_ERROR "AssembleBundle.cmake needs DATA_DIR (a folder) and BUNDLE_DIR")
endif()

function(matches_any path result)
  foreach(pattern IN LISTS ARGN)
    if(path MATCHES "${pattern}")
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

# Removes first, deepest entries first, so a file never blocks a folder of the same name.
file(GLOB_RECURSE present LIST_DIRECTORIES true RELATIVE "${BUNDLE_DIR}" "${BUNDLE_DIR}/*")
list(SORT present ORDER DESCENDING)
foreach(path IN LISTS present)
  matches_any("${path}" stale ${tool_sources} ${old_spellings})
  if(stale)
    file(REMOVE_RECURSE "${BUNDLE_DIR}/${path}")
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${DATA_DIR}" "${DATA_DIR}/*")
foreach(path IN LISTS sources)
  matches_any("${path}" skipped ${tool_sources})
  if(NOT skipped)
    get_filename_component(folder "${BUNDLE_DIR}/${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${DATA_DIR}/${path}" "${BUNDLE_DIR}/${path}" ONLY_IF_DIFFERENT)
  endif()
endforeach()
