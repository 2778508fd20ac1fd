// Reads tune bodies from strings in-process, for the reader's tests.
//
// `ReaderTest` holds what a run lends to each tune it reads (the settings,
// the transposition, its copy, the key and time base that carry from tune
// to tune), so that a test sets them as a run would and reads one body
// after another with `read_body`.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "converter/tune/header.h"
#include "converter/music/key.h"
#include "converter/music/meter.h"
#include "converter/music/transpose.h"
#include "converter/reader/input.h"
#include "converter/reader/scanner.h"
#include "converter/reader/tune_reader.h"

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
  std::shared_ptr<Tune> tune;    // the tune read
  int count = 0;                 // symbols in the list (0 after an error)
  std::vector<Symbol*> symbols;  // the list in order, owned by `tune`
  std::string error;             // the fatal error's text, or empty
  std::string out;               // what was printed on the standard output
  std::string bars;              // the opening bars for the mode read with
  std::string rest;              // what the input held after the tune
  ChordSlurState chords;         // the reader's chord and tuplet state at the end
  std::optional<std::string> index_length;  // body L: and M: met while capturing
  std::optional<std::string> index_meter;
  int16_t env[N_ENVS] = {};      // the environments open at the end

  const Field& key_field() const { return tune->key_field; }
  const Field& meter_field() const { return tune->meter_field; }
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

class ReaderTest : public testing::Test {
 protected:
  // Reads `body` as the body of a tune with `header`, for `kind` with
  // opening-bars mode `nbars`; `key_comment` is what the K: line's comment
  // was. The tune is read into `into` when given (storage that may hold an
  // earlier tune), else into a new tune. Input errors come back finished, naming the input "body".
  ReadResult read_body(const std::string& body, const Header& header = Header(),
                       OutputKind kind = OutputKind::kTex, int nbars = 0,
                       const std::string& key_comment = "",
                       std::shared_ptr<Tune> into = nullptr) {
    ReadResult r;
    entry = TuneHeader();
    entry.key_comment = key_comment;
    entry.field('K') = header.K;
    entry.field('M') = header.M;
    entry.field('L') = header.L;
    entry.field('Q') = header.Q;
    AbcInput input;
    input.open_text(body, "body");
    testing::internal::CaptureStdout();
    r.tune = into ? into : std::make_shared<Tune>();
    r.tune->header = entry;
    diagnostics.watch(&input.position());
    diagnostics.set_lenient(settings.lenient);
    TuneReader reader(ReaderSetup{*r.tune, input, settings, carried, transposition,
                                  &transposed, kind, static_cast<int16_t>(nbars), diagnostics});
    try {
      read_tune(reader);
    } catch (const InputError& e) {
      r.error = diagnostics.error_text(e.message());
    } catch (const FatalError& e) {
      r.error = e.text();
    }
    r.out = testing::internal::GetCapturedStdout();
    r.chords = reader.chords;
    r.index_length = r.tune->body_length;
    r.index_meter = r.tune->body_meter;
    std::copy(std::begin(reader.syntax.env), std::end(reader.syntax.env), r.env);
    if (r.error.empty()) {
      r.bars = r.tune->opening_bars;
      r.count = r.tune->melody().symbols.size();
      for (Symbol* s = r.tune->melody().symbols.first(); s != nullptr; s = s->next) {
        r.symbols.push_back(s);
      }
    }
    std::string line;
    while (input.next_line(line)) r.rest += line;
    return r;
  }

  // Reads `body` under the transposition `transpose`/`offset`; returns what
  // reached the transposed copy, the key line included.
  std::string transposed_text(const std::string& body, int transpose, int offset,
                              const Header& header = Header(),
                              ReadResult* result = nullptr) {
    transposition.transpose = static_cast<int16_t>(transpose);
    transposition.offset = static_cast<int16_t>(offset);
    size_t start = transposed.text().size();
    ReadResult r = read_body(body, header);
    if (result != nullptr) *result = r;
    return std::string(transposed.text().substr(start));
  }

  Settings settings;
  CarriedMusic carried;
  KeyState& key_state = carried.key;
  MeterState& meter_state = carried.meter;
  Transposition transposition;
  TransposedText transposed;  // collects the transposed copy
  TuneHeader entry;           // the header of the tune read last
  Diagnostics diagnostics;    // the messages of the tunes read
};

}  // namespace reader_test
