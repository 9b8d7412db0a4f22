#include "wing/tomlnesting.h"

#include <algorithm>

namespace filtrac::wing {

namespace {

bool IsBareKeyByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  // Beyond ASCII too: a parser that takes Unicode keys nests them just the same.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || u >= 0x80;
}

class Scanner {
 public:
  Scanner(std::string_view text, int limit) : text_(text), limit_(limit) {}

  std::optional<TextPosition> Run() {
    while (!AtEnd()) {
      SkipBlanks();
      const TextPosition start = at_;
      if (Peek() == '[') {
        Advance();
        if (Peek() == '[') {
          Advance();
          ++array_tables_;
        }
        // Any part may name an array of tables, a level more for the table in it; there are
        // no more such parts than "[[...]]" headers so far.
        const long parts = KeyParts();
        const long depth = parts + std::min(parts, array_tables_);
        if (depth > limit_) return start;
        header_ = static_cast<int>(depth);
      } else if (IsBareKeyByte(Peek()) || Peek() == '"' || Peek() == '\'') {
        const long parts = KeyParts();
        if (header_ + parts > limit_) return start;
        SkipBlanks();
        if (Peek() == '=') {
          Advance();
          if (!Value(header_ + static_cast<int>(parts))) return too_deep_;
        }
      }
      SkipToNextLine();
    }
    return std::nullopt;
  }

 private:
  bool AtEnd() const { return i_ >= text_.size(); }
  char Peek(std::size_t ahead = 0) const {
    return i_ + ahead < text_.size() ? text_[i_ + ahead] : '\0';
  }
  bool LookingAt(std::string_view s) const { return text_.substr(i_).starts_with(s); }
  void Advance() {
    if (AtEnd()) return;
    const char c = text_[i_++];
    if (c == '\n') {
      ++at_.line;
      at_.column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++at_.column;
    }
  }
  void Advance(std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) Advance();
  }

  void SkipBlanks() {
    while (Peek() == ' ' || Peek() == '\t') Advance();
  }
  // Inside arrays and inline tables: blanks, line ends and comments.
  void SkipSpace() {
    while (!AtEnd()) {
      const char c = Peek();
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        Advance();
      } else if (c == '#') {
        while (!AtEnd() && Peek() != '\n') Advance();
      } else {
        return;
      }
    }
  }
  void SkipToNextLine() {
    while (!AtEnd() && Peek() != '\n') Advance();
    Advance();
  }

  // A string of any of the four kinds, from its opening quote.
  void SkipString() {
    const char quote = Peek();
    const bool escapes = quote == '"';
    const std::string_view triple = escapes ? "\"\"\"" : "'''";
    if (LookingAt(triple)) {
      Advance(3);
      while (!AtEnd()) {
        if (escapes && Peek() == '\\') {
          Advance(2);
        } else if (LookingAt(triple)) {
          Advance(3);
          // Up to two quotes before the closing three belong to the string.
          for (int extra = 0; extra < 2 && Peek() == quote; ++extra) Advance();
          return;
        } else {
          Advance();
        }
      }
      return;
    }
    Advance();
    while (!AtEnd() && Peek() != '\n') {
      if (escapes && Peek() == '\\') {
        Advance(2);
      } else if (Peek() == quote) {
        Advance();
        return;
      } else {
        Advance();
      }
    }
  }

  // The number of parts of the dotted key or name that starts here (0 when none does).
  long KeyParts() {
    long parts = 0;
    while (true) {
      SkipBlanks();
      if (Peek() == '"' || Peek() == '\'') {
        SkipString();
      } else if (IsBareKeyByte(Peek())) {
        while (IsBareKeyByte(Peek())) Advance();
      } else {
        return parts;
      }
      ++parts;
      SkipBlanks();
      if (Peek() != '.') return parts;
      Advance();
    }
  }

  // Skips the value that starts here, at `depth`; false when it goes deeper than the limit
  // (`too_deep_` says where). Each nested call is at least one deeper, so the calls nest no
  // deeper than the limit.
  bool Value(int depth) {
    SkipBlanks();
    if (depth > limit_) {
      too_deep_ = at_;
      return false;
    }
    const char c = Peek();
    if (c == '"' || c == '\'') {
      SkipString();
    } else if (c == '[') {
      Advance();
      while (true) {
        SkipSpace();
        if (AtEnd() || Peek() == ']') break;
        if (!Value(depth + 1)) return false;
        SkipSpace();
        if (Peek() != ',') break;
        Advance();
      }
      if (Peek() == ']') Advance();
    } else if (c == '{') {
      Advance();
      while (true) {
        SkipSpace();
        const TextPosition key = at_;
        const long parts = KeyParts();
        if (parts == 0) break;
        if (depth + parts > limit_) {
          too_deep_ = key;
          return false;
        }
        SkipBlanks();
        if (Peek() != '=') break;
        Advance();
        if (!Value(depth + static_cast<int>(parts))) return false;
        SkipSpace();
        if (Peek() != ',') break;
        Advance();
      }
      if (Peek() == '}') Advance();
    } else {
      // A number, a date, a boolean: up to what ends a value.
      while (!AtEnd() && std::string_view(",]}#\r\n").find(Peek()) == std::string_view::npos)
        Advance();
    }
    return true;
  }

  std::string_view text_;
  long limit_;
  std::size_t i_ = 0;
  TextPosition at_{1, 1};
  int header_ = 0;         // the depth of the table the keys go into
  long array_tables_ = 0;  // the "[[...]]" headers read so far
  TextPosition too_deep_{1, 1};
};

}  // namespace

std::optional<TextPosition> TooDeepAt(std::string_view text, int limit) {
  return Scanner(text, limit).Run();
}

}  // namespace filtrac::wing
