# The folders of src/ are floors: each may include its own folder, the platform layers and the
# folders its row below names, nothing else. A feature reaches another feature's screen through
# the shell's registries and seams, never by its header; the composition root in app/ is the
# one place that includes them all.
#   cmake -DSRC_DIR=<src folder> [-DEXPECTED=<file>] -P IncludeFloors.cmake
# Every #include "..." of every header and source is resolved as the compiler resolves it (the
# including file's folder, then src/, then src/platform/); one that lands in a folder not allowed
# to the includer is named, and the check fails. An include found nowhere (a generated or a
# system file) is no floor's business. With EXPECTED (the check's own test, on a small tree), the
# check passes when it names exactly the lines of that file, in order.

cmake_minimum_required(VERSION 3.20)

# Folder: the folders it may include besides itself and the platform layers.
set(floors
  "platform:"
  "models:"
  "api: models"
  "shell: models api"
  "widgets: models api shell"
  "live: models api shell widgets"
  "browse: models api shell widgets"
  "tasks: models api shell widgets"
  "wallet: models api shell widgets"
  "profile: models api shell widgets"
  "app: models api shell widgets live browse tasks wallet profile")

if(NOT IS_DIRECTORY "${SRC_DIR}")
  message(FATAL_ERROR "no source folder: '${SRC_DIR}'")
endif()

set(known "")
foreach(row IN LISTS floors)
  string(REGEX MATCH "^([a-z]+):(.*)$" _ "${row}")
  set(folder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" below)
  separate_arguments(below)
  set(allowed_${folder} ${folder} platform ${below})
  list(APPEND known ${folder})
endforeach()

# The floor of a file under SRC_DIR: its first folder.
function(floor_of path out)
  file(RELATIVE_PATH rel "${SRC_DIR}" "${path}")
  string(REGEX MATCH "^[^/]+" top "${rel}")
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

set(violations "")
file(GLOB_RECURSE sources LIST_DIRECTORIES false "${SRC_DIR}/*.h" "${SRC_DIR}/*.cpp")
list(SORT sources)
foreach(source IN LISTS sources)
  floor_of("${source}" from)
  if(NOT from IN_LIST known)
    file(RELATIVE_PATH rel "${SRC_DIR}" "${source}")
    list(APPEND violations "${rel}: the folder '${from}' has no floor in the table")
    continue()
  endif()
  get_filename_component(here "${source}" DIRECTORY)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
    set(included "${CMAKE_MATCH_1}")
    set(target "")
    foreach(dir IN ITEMS "${here}" "${SRC_DIR}" "${SRC_DIR}/platform")
      if(EXISTS "${dir}/${included}")
        set(target "${dir}/${included}")
        break()
      endif()
    endforeach()
    if(target STREQUAL "")
      continue()
    endif()
    floor_of("${target}" to)
    if(NOT to IN_LIST allowed_${from})
      file(RELATIVE_PATH rel "${SRC_DIR}" "${source}")
      list(APPEND violations "${rel}: includes \"${included}\" (${from} may not include ${to})")
    endif()
  endforeach()
endforeach()

if(DEFINED EXPECTED)
  file(STRINGS "${EXPECTED}" expected)
  if(NOT violations STREQUAL expected)
    list(JOIN violations "\n" text)
    message(FATAL_ERROR "the check named:\n${text}\ninstead of the lines of ${EXPECTED}")
  endif()
elseif(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "${count} include(s) outside their floors:\n${text}")
endif()
