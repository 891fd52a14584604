# Copies the program data into the program folder, all but the XML parts of
# the word templates (which are zipped into their .dotx files instead).
file(COPY ${SOURCE}/ DESTINATION ${DESTINATION} REGEX "/Template/[^/]+$" EXCLUDE)
