/*
 * Splits marked-up text into pieces, each a whole tag or one UTF-8 character, so a prefix can be
 * cut by letter count. The constructor does the splitting once; Shown then rebuilds a prefix from
 * the pieces on each call and changes nothing.
 */
#include "common/tween/TypedText.h"

namespace VXO::Common {

namespace {
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray continuation byte counts on its own
}

// "color" for "<color=#fff>", "/color" for "</color>".
std::string TagName(const std::string& tag) {
  size_t end = tag.find_first_of("=> ", 1);
  return tag.substr(1, (end == std::string::npos ? tag.size() : end) - 1);
}
}  // namespace

TypedText::TypedText(const std::string& full) {
  for (size_t i = 0; i < full.size();) {
    if (full[i] == '<') {
      // A '<' with no '>' after it falls through and counts as an ordinary letter.
      size_t close = full.find('>', i);
      if (close != std::string::npos) {
        pieces_.push_back({full.substr(i, close - i + 1), true});
        i = close + 1;
        continue;
      }
    }
    // The minimum keeps a character cut off at the end of the text from running past it.
    size_t n = std::min(Utf8Length(static_cast<unsigned char>(full[i])), full.size() - i);
    pieces_.push_back({full.substr(i, n), false});
    ++letters_;
    i += n;
  }
}

std::string TypedText::Shown(size_t count) const {
  std::string out;
  std::vector<std::string> open;
  size_t shown = 0, i = 0;
  for (; i < pieces_.size(); ++i) {
    const Piece& p = pieces_[i];
    if (!p.tag) {
      // Stopping only at the next letter lets tags right after the last shown letter through. For
      // "<b>Hi</b>", a count of 1 stops at "i" with "<b>H", and the loop below adds "</b>".
      if (shown == count) break;
      ++shown;
    } else {
      std::string name = TagName(p.text);
      if (!name.empty() && name[0] == '/') {
        // Only a tag matching the innermost open one closes it.
        if (!open.empty() && open.back() == name.substr(1)) open.pop_back();
      } else if (!name.empty()) {
        open.push_back(name);
      }
    }
    out += p.text;
  }
  // Close what the rest of the text would have closed; tags that are never closed stay as written.
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    const std::string closing = "</" + *it + ">";
    for (size_t j = i; j < pieces_.size(); ++j)
      if (pieces_[j].tag && pieces_[j].text == closing) {
        out += closing;
        break;
      }
  }
  return out;
}

size_t TypedText::CharacterCount(const std::string& text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); i += Utf8Length(static_cast<unsigned char>(text[i]))) ++n;
  return n;
}

}  // namespace VXO::Common
