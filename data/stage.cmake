# Copies the program data into the program folder, all but the XML parts of
# the word templates (which are zipped into their .dotx files instead).
file(COPY ${SOURCE}/ DESTINATION ${DESTINATION} REGEX "/Template/[^/]+$" EXCLUDE REGEX "\\.own\\.dct$" EXCLUDE)

# A later firmware's dictionary (NAME=BASE): the base model's dictionary
# followed by the keys of Dict/NAME.own.dct, which the base lacks.
foreach(entry "ZomilV30=ZomilV50")
  string(REPLACE "=" ";" pair ${entry})
  list(GET pair 0 name)
  list(GET pair 1 base)
  file(READ ${SOURCE}/Dict/${base}.dct base_text)
  file(READ ${SOURCE}/Dict/${name}.own.dct own_text)
  set(out ${DESTINATION}/Dict/${name}.dct)
  set(text "${base_text}\n${own_text}")
  set(old_text "")
  if(EXISTS ${out})
    file(READ ${out} old_text)
  endif()
  if(NOT old_text STREQUAL text)
    file(WRITE ${out} "${text}")
  endif()
endforeach()
