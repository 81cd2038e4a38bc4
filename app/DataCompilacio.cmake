# Writes the build's date into a header, touching it only when the day changes, so that the
# program's version is the day it was built.
string(TIMESTAMP _data "%d/%m/%y")
set(_text "#pragma once\n#define QUORVA_DATA_COMPILACIO \"${_data}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" _anterior)
else()
  set(_anterior "")
endif()
if(NOT _anterior STREQUAL _text)
  file(WRITE "${OUT}" "${_text}")
endif()
