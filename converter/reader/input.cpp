#include "converter/reader/input.h"

#include "common/int16.h"
#include "common/line_input.h"

bool AbcInput::open(std::string& filename) {
  close();
  std::FILE* in = nullptr;
  if (filename == "stdin") {
    in = stdin;
  } else {
    in = std::fopen(filename.c_str(), "r");
    if (in == nullptr) {
      std::string with_suffix = filename + ".abc";
      in = std::fopen(with_suffix.c_str(), "r");
      if (in == nullptr) {
        std::printf("file \"%s\" does not exist\n", filename.c_str());
      } else {
        filename = with_suffix;
      }
    }
  }
  in_ = in;
  position_ = InputPosition{filename, 0};
  just_comment_ = false;
  return in != nullptr;
}

void AbcInput::open_text(std::string text, const std::string& name) {
  close();
  text_ = std::move(text);
  text_pos_ = 0;
  from_text_ = true;
  position_ = InputPosition{name, 0};
  just_comment_ = false;
}

bool AbcInput::next_line(std::string& s) {
  bool got = false;
  if (from_text_) {
    got = read_line(text_, text_pos_, s, MAX_LINE);
  } else if (in_ != nullptr) {
    got = read_line(in_, s, MAX_LINE);
  }
  if (!got) return false;
  position_.line = wrap16(position_.line + 1);
  just_comment_ = !s.empty() && s[0] == '%';
  // Every text of a line is handled up to its end, which a NUL byte would
  // cut short unseen.
  if (s.find('\0') != std::string::npos) abc_error("NUL character in input");
  return true;
}

void AbcInput::close() {
  if (in_ != nullptr && in_ != stdin) std::fclose(in_);
  in_ = nullptr;
  from_text_ = false;
  text_.clear();
}
