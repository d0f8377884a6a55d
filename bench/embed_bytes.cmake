# cmake -DOUTPUT=header.h -DLEFT=left.gif -DRIGHT=right.gif -P embed_bytes.cmake
# Writes the two pictures as byte arrays leftGif and rightGif into a header.
set(text "// Made by bench/embed_bytes.cmake.\n#pragma once\n")
foreach(name IN ITEMS LEFT RIGHT)
  file(READ "${${name}}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(TOLOWER "${name}" variable)
  string(APPEND text "inline constexpr unsigned char ${variable}Gif[] = {${bytes}};\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
