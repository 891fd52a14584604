# Stages the program data into the program folder, all but the XML parts of
# the word templates (which are zipped into their .dotx files instead).
#
#   cmake -DSOURCE=<data> -DDESTINATION=<program folder> -DWORK=<dir> -P stage.cmake
#
# The program folder is its user's: the program writes its settings into the
# files shipped here (the port settings into com.ini, the mode into
# config.ini, ...) and its user edits them (the language, the port map). So a
# file is staged as a package manager treats a configuration file. WORK/shipped
# keeps each file as it was last staged; for each shipped file:
#   - the folder lacks it: it is put in;
#   - the shipped file did not change since it was last staged: the folder's
#     copy stays, whatever it holds;
#   - the shipped file changed and the folder's copy is the one staged before:
#     the new one replaces it;
#   - both changed: the folder's copy stays, and one line says so, naming the
#     file and where the new shipped one is.
# Files the program makes there itself (databases, clone, trim-point and
# report files) are never shipped, so never touched.

foreach(var SOURCE DESTINATION WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "stage.cmake needs -D${var}=...")
  endif()
endforeach()
set(SHIPPED ${WORK}/shipped)
set(GENERATED ${WORK}/generated)

# write_if_changed(FILE TEXT): writes through a temporary file, so that no
# reader ever finds the file half-written.
function(write_if_changed file text)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${file}.staging "${text}")
  file(RENAME ${file}.staging ${file})
endfunction()

# copy_over(FROM TO): replaces TO with a copy of FROM the same way.
function(copy_over from to)
  get_filename_component(dir ${to} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${from} ${to}.staging)
  file(RENAME ${to}.staging ${to})
endfunction()

function(same_content a b result)
  set(${result} FALSE PARENT_SCOPE)
  if(EXISTS ${a} AND EXISTS ${b})
    file(SHA256 ${a} ha)
    file(SHA256 ${b} hb)
    if(ha STREQUAL hb)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

# The shipped files, as "relative path=source file".
set(entries)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(rel ${files})
  if(rel MATCHES "^Template/" OR rel MATCHES "\\.own\\.dct$")
    continue()
  endif()
  list(APPEND entries "${rel}=${SOURCE}/${rel}")
endforeach()

# A later firmware's dictionary (NAME=BASE): the base model's dictionary
# followed by the keys of Dict/NAME.own.dct, which the base lacks.
foreach(entry "ZomilV30=ZomilV50")
  string(REPLACE "=" ";" pair ${entry})
  list(GET pair 0 name)
  list(GET pair 1 base)
  file(READ ${SOURCE}/Dict/${base}.dct base_text)
  file(READ ${SOURCE}/Dict/${name}.own.dct own_text)
  file(MAKE_DIRECTORY ${GENERATED}/Dict)
  write_if_changed(${GENERATED}/Dict/${name}.dct "${base_text}\n${own_text}")
  list(APPEND entries "Dict/${name}.dct=${GENERATED}/Dict/${name}.dct")
endforeach()

foreach(entry ${entries})
  string(FIND "${entry}" "=" at)
  string(SUBSTRING "${entry}" 0 ${at} rel)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${entry}" ${at} -1 from)
  set(to ${DESTINATION}/${rel})
  set(last ${SHIPPED}/${rel})
  if(NOT EXISTS ${to})
    copy_over(${from} ${to})
    copy_over(${from} ${last})
    continue()
  endif()
  same_content(${from} ${to} folder_is_shipped)
  same_content(${from} ${last} shipped_unchanged)
  if(folder_is_shipped)
    if(NOT shipped_unchanged)
      copy_over(${from} ${last})
    endif()
  elseif(shipped_unchanged)
    # Changed in the folder alone: the folder's copy stays.
  else()
    same_content(${to} ${last} folder_unchanged)
    if(folder_unchanged)
      copy_over(${from} ${to})
    else()
      # Both changed (or the folder's copy predates this record).
      message(STATUS "Kept ${to}: changed in the program folder, and the shipped one changed too (now ${last})")
    endif()
    copy_over(${from} ${last})
  endif()
endforeach()
