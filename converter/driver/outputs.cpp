#include "converter/driver/outputs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/error.h"
#include "converter/driver/index_output.h"
#include "converter/music/key.h"
#include "converter/tex/tune.h"

namespace {

constexpr int BANNER_WIDTH = 79;

// The length of the longest start of `text` that leaves no brace open and
// does not end in a backslash that would take what follows it; a brace
// after a backslash is no group brace.
size_t balanced_length(const std::string& text) {
  std::vector<size_t> open;  // where the braces still open begin
  size_t end = text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      if (i + 1 == text.size()) end = i;
      ++i;
    } else if (text[i] == '{') {
      open.push_back(i);
    } else if (text[i] == '}' && !open.empty()) {
      open.pop_back();
    }
  }
  return open.empty() ? end : std::min(end, open.front());
}

// The banner: ten asterisks, a blank, the title and a blank, then asterisks,
// all within 79 characters. It goes into TeX as the argument of \message: a
// title cut to the width must not leave a brace open there, nor end in a
// backslash that takes the closing brace, or TeX reads on past the line; so
// the cut then falls before the first brace left open or that backslash.
std::string banner(const std::string& title) {
  std::string head(BANNER_WIDTH, '*');
  head[10] = ' ';
  std::string middle = (title + " ").substr(0, BANNER_WIDTH - 11);
  if (middle.size() < title.size() + 1) middle.resize(balanced_length(middle));
  head.replace(11, middle.size(), middle);
  return head;
}

// Whether the melody holds a note or a rest.
bool has_music(const Tune& tune) {
  const Symbol* head = tune.melody().symbols.first();
  for (const Symbol* s = head != nullptr ? head->next : nullptr; s != nullptr; s = s->next) {
    if (s->type == NOTE && s->u.note.pitch != NO_PITCH) return true;
  }
  return false;
}

}  // namespace

TexOutput::TexOutput(TexPackage package, const Settings& settings, Diagnostics& diagnostics,
                     const std::string& name, bool counted)
    : writer_(package, settings) {
  writer_.set_diagnostics(diagnostics);
  if (counted) writer_.count_lines();
  if (!name.empty()) writer_.open(name);
}

bool TexOutput::write_tune(const Tune& tune) {
  if (writer_.settings().lenient) {
    // A tune without music is reported and left out, rather than printed
    // as a heading over nothing.
    if (!has_music(tune)) {
      writer_.diagnostics().tune_warning("no music: nothing of it is printed");
      return false;
    }
    // The notes printed where their clefs put them: in a copy of the tune,
    // which stays as it was read.
    if (notes_move_for_clefs(tune)) {
      printed_.copy_from(tune);
      place_notes_for_clefs(printed_);
      for (size_t v = 1; v < printed_.voices.size(); ++v) {
        place_voice_for_clefs(printed_, printed_.voices[v]);
      }
      tune2tex(writer_, printed_);
      return true;
    }
  }
  tune2tex(writer_, tune);
  return true;
}

void TexOutput::tex_line(const std::string& text) { draw_text(writer_, nullptr, text); }

void TexOutput::title_read(const std::string& title) { draw_text(writer_, "Z", banner(title)); }

void TexOutput::z_field(const std::string& text) { draw_text(writer_, "Z", text); }

IndexOutput::IndexOutput(const std::string& format, const Settings& settings,
                         SelectionState& selection, MeterState& meter, Diagnostics& diagnostics,
                         const std::string& name, bool counted)
    : settings_(settings),
      selection_(selection),
      meter_(meter),
      diagnostics_(diagnostics),
      writer_(format, settings.utf8 ? TextMode::kUtf8 : TextMode::kBytes) {
  if (counted) sink_.count_lines();
  if (!sink_.open(name)) g_error("cannot open file %s", name.c_str());
}

bool IndexOutput::write_tune(const Tune& tune) {
  const TuneHeader& header = tune.header;
  fill_index_record(record_, header, tune.body_length, tune.body_meter, tune.opening_bars);
  const int16_t joint = header.titles.size() > 1 ? selection_.next_joint() : 0;
  write_index_records(header, record_, joint, settings_, meter_, writer_, sink_, diagnostics_);
  return true;
}

void TransposedOutput::open() {
  if (!copy_.open("transpose.abc")) g_error("cannot open file %s", "transpose.abc");
}

void TransposedOutput::mark() {
  copy_.sink().mark();
  nblanks_marked_ = copy_.nblanks;
}

void TransposedOutput::withdraw() {
  copy_.sink().withdraw();
  copy_.nblanks = nblanks_marked_;
}

void LogOutput::open() {
  if (!sink_.open("morvalen.log")) g_error("cannot open file %s", "morvalen.log");
}

void LogOutput::finish() {
  write_total_log_line(sink_, counts_);
  sink_.finish();
}
