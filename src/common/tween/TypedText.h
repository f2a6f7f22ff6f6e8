#pragma once
// A text being typed in letter by letter. Markup tags ("<color=#FF0000>", "</b>") are not letters:
// they appear whole with the text around them, and tags still open at the cut are closed (where the
// full text closes them) so the part shown is well formed. Letters are UTF-8 characters.
#include <string>
#include <vector>

namespace VXO::Common {

class TypedText {
 public:
  explicit TypedText(const std::string& full);
  size_t letters() const { return letters_; }
  // The text with its first `count` letters (all of it when count is at least letters()).
  std::string Shown(size_t count) const;
  // Characters of the whole text, tags included.
  static size_t CharacterCount(const std::string& text);

 private:
  struct Piece {
    std::string text;
    bool tag = false;
  };
  std::vector<Piece> pieces_;
  size_t letters_ = 0;
};

}  // namespace VXO::Common
