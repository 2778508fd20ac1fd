// Reads a tune body from a string into the symbol list, in-process, for the
// reader's tests: the body goes to a temporary file that is opened as the
// ABC input, and `read_tune` reads it up to its blank line.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/record.h"
#include "converter/music/key.h"
#include "converter/music/meter.h"
#include "converter/music/transpose.h"
#include "converter/reader/input.h"
#include "converter/reader/output.h"
#include "converter/reader/scanner.h"
#include "converter/reader/symbols.h"

namespace reader_test {

// The header fields a test tune starts from.
struct Header {
  std::string K = "C";
  std::string M = "4/4";
  std::string L = "1/8";
  std::string Q = "";
};

// What reading a body left behind.
struct ReadResult {
  int count = 0;                 // symbols in the list (0 after an error)
  std::vector<Symbol*> symbols;  // the list in order; valid until the next read
  std::string error;             // the fatal error's text, or empty
  std::string out;               // what was printed on the standard output
  std::string bars;              // the opening bars for the mode read with
  TuneFields fields;             // the tune's key, meter and tempo

  const Note& note(size_t i) const { return symbols.at(i)->u.note; }
  const Barline& bar(size_t i) const { return symbols.at(i)->u.bar; }
  // The NOTE symbols with a pitch, in order.
  std::vector<const Note*> notes() const {
    std::vector<const Note*> v;
    for (Symbol* s : symbols) {
      if (s->type == NOTE && s->u.note.pitch != NO_PITCH) v.push_back(&s->u.note);
    }
    return v;
  }
};

// A file in the temporary folder, removed again by the destructor.
class TempFile {
 public:
  explicit TempFile(const std::string& text) {
    std::string pattern = testing::TempDir() + "reader_test_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    path_ = name.data();
    if (fd >= 0) {
      ssize_t written = write(fd, text.data(), text.size());
      (void)written;
      close(fd);
    }
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Reads `body` as the body of a tune with `header`, for `output_type` with
// opening-bars mode `nbars`.
inline ReadResult read_body(const std::string& body, const Header& header = Header(),
                            int output_type = TEX_OUTPUT, int nbars = 0) {
  ReadResult r;
  TempFile file(body);
  std::string name = file.path();
  Record entry;
  entry.field('K') = header.K;
  entry.field('M') = header.M;
  entry.field('L') = header.L;
  entry.field('Q') = header.Q;
  openIn(name);
  testing::internal::CaptureStdout();
  try {
    r.count = read_tune(&entry, "", output_type, nbars, &r.fields);
    for (Symbol* s = first_symbol(); s != nullptr; s = s->next) r.symbols.push_back(s);
    r.bars = opening_bars(nbars);
  } catch (const FatalError& e) {
    r.error = e.text();
  }
  r.out = testing::internal::GetCapturedStdout();
  closeIn();
  return r;
}

// The message of an input error without its file-and-line prefix and its
// newline; a general error keeps its "ERROR: " prefix.
inline std::string message_of(const std::string& error) {
  std::string text = error;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.rfind("error in input file ", 0) == 0) {
    size_t dash = text.find(" - ", text.find(": line no. "));
    if (dash != std::string::npos) return text.substr(dash + 3);
  }
  return text;
}

// Resets the run-wide switches that tests change.
inline void reset_run_state() {
  settings = Setting();
  trans_state.offset = 0;
  trans_state.transpose = 0;
  trans_state.tnote = 0;
  reset_reader();
}

// A test that reads tune bodies with a transposition in force and looks at
// what reached the transposed output.
class TransposedOutputTest : public testing::Test {
 protected:
  void SetUp() override { reset_run_state(); }
  void TearDown() override {
    trans_state.Trans.close();
    std::remove(path_.c_str());
    reset_run_state();
  }

  // Reads `body` under the transposition `transpose`/`offset`; returns what
  // reached the transposed output, the key line included.
  std::string transposed(const std::string& body, int transpose, int offset,
                         const Header& header = Header(), ReadResult* result = nullptr) {
    trans_state.transpose = static_cast<int16_t>(transpose);
    trans_state.offset = static_cast<int16_t>(offset);
    EXPECT_TRUE(trans_state.Trans.open(path_));
    ReadResult r = read_body(body, header);
    trans_state.Trans.close();
    if (result != nullptr) *result = r;
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // One file per process: ctest runs tests side by side.
  std::string path_ =
      testing::TempDir() + "transposed_" + std::to_string(getpid()) + ".abc";
};

}  // namespace reader_test
