# Turns the 2,048-byte character set into a C++ array.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" len)
if(NOT len EQUAL 4096)
  message(FATAL_ERROR "${INPUT} must hold 2048 bytes")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "// Generated from pc-font-8x8.bin; do not edit.\n#include \"display/font.h\"\nnamespace display {\nconst std::array<uint8_t, kFontBytes> kRomFont = {${bytes}};\n}\n")
