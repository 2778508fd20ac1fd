#include "converter/reader/input.h"

#include <sys/stat.h>

#include "common/int16.h"
#include "common/line_input.h"

namespace {

// What a name names, as far as opening it as an input goes.
enum class Found { kNothing, kFolder, kFile };

Found look_up(const std::string& name) {
  struct stat st;
  if (stat(name.c_str(), &st) != 0) return Found::kNothing;
  return S_ISDIR(st.st_mode) ? Found::kFolder : Found::kFile;
}

// Opens `name` when it is a file that can be read.
std::FILE* open_file(const std::string& name) {
  if (look_up(name) != Found::kFile) return nullptr;
  return std::fopen(name.c_str(), "r");
}

}  // namespace

bool AbcInput::open(std::string& filename, Diagnostics& diagnostics) {
  close();
  std::FILE* in = nullptr;
  if (filename == "stdin") {
    in = stdin;
  } else {
    in = open_file(filename);
    if (in == nullptr) {
      std::string with_suffix = filename + ".abc";
      in = open_file(with_suffix);
      if (in != nullptr) {
        filename = with_suffix;
      } else {
        // Say why about the first of the two names that exists.
        const std::string& named =
            look_up(filename) != Found::kNothing ? filename : with_suffix;
        switch (look_up(named)) {
          case Found::kNothing:
            diagnostics.progress("file \"%s\" does not exist\n", filename.c_str());
            break;
          case Found::kFolder:
            diagnostics.progress("file \"%s\" is a directory\n", named.c_str());
            break;
          case Found::kFile:
            diagnostics.progress("file \"%s\" cannot be read\n", named.c_str());
            break;
        }
      }
    }
  }
  start(in, filename);
  return in != nullptr;
}

std::optional<FileIdentity> AbcInput::identity_to_open(const std::string& filename) {
  if (filename == "stdin") return identity_of_descriptor(fileno(stdin));
  if (look_up(filename) == Found::kFile) return identity_of(filename);
  return identity_of(filename + ".abc");
}

std::optional<FileIdentity> AbcInput::identity() const {
  if (in_ == nullptr) return std::nullopt;
  return identity_of_descriptor(fileno(in_));
}

bool AbcInput::read_failed() const {
  return in_ != nullptr && std::ferror(in_) != 0;
}

void AbcInput::open_text(std::string text, const std::string& name) {
  close();
  start(nullptr, name);
  text_ = std::move(text);
  text_pos_ = 0;
  from_text_ = true;
}

void AbcInput::start(std::FILE* in, const std::string& name) {
  in_ = in;
  file_lines_.reset(in);
  position_ = InputPosition{name, 0};
  just_comment_ = false;
  last_line_.clear();
  lines_read_ = 0;
}

bool AbcInput::next_line(std::string& s) {
  bool got = false;
  if (from_text_) {
    got = read_line(text_, text_pos_, s, WHOLE_LINE);
  } else if (in_ == stdin) {
    got = read_line(in_, s, WHOLE_LINE);
  } else if (in_ != nullptr) {
    got = file_lines_.read(s, WHOLE_LINE);
  }
  if (!got) return false;
  // A UTF-8 byte-order mark, which some editors write at a file's start,
  // is no text of the file.
  if (lines_read_ == 0 && s.starts_with("\xEF\xBB\xBF")) s.erase(0, 3);
  ++position_.line;
  last_line_ = s;
  ++lines_read_;
  if (recording_ != nullptr) *recording_ += s;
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
