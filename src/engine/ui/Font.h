#pragma once
// TrueType/OpenType fonts through SDL_ttf, opened once per file and pixel size. The default face
// is a rounded, friendly one for young readers when installed, else DejaVu Sans.
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Font {
 public:
  // name: "" for the default face, a file path, or a file under <assets>/Fonts/. Null (logged
  // once per name) when no font can be opened.
  static TTF_Font* Get(const std::string& name, int pixelSize, bool bold);
  // The file the default face comes from, empty when none was found.
  static const std::string& DefaultFile(bool bold);
};

}  // namespace engine
