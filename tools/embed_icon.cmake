# cmake -DPNG=icon.png -DOUT=file.cpp -P embed_icon.cmake: writes the source holding the window's
# icon as PNG bytes; without PNG (a build that makes no media) the icon is empty.
set(bytes "0")
set(size 0)
if(PNG)
  file(READ ${PNG} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
endif()
file(WRITE ${OUT}
  "// The window's icon as PNG bytes, written by the build from the desktop icon set.\n"
  "#include \"resources/icon.h\"\n\n"
  "extern const unsigned char game_icon_png[] = {${bytes}};\n"
  "extern const unsigned long game_icon_png_size = ${size};\n")
