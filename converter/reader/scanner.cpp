#include "converter/reader/scanner.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "converter/music/tempo.h"
#include "converter/music/voice_definition.h"
#include "converter/reader/element_table.h"
#include "converter/reader/other_voices.h"
#include "converter/reader/symbols.h"
#include "converter/reader/tokenizer.h"
#include "converter/tune/abc_text.h"

namespace {

// Copies a whole line unchanged to the transposed text while the tune is
// transposed.
void copy_whole_line(TuneReader& r, const std::string& line) {
  r.syntax.token_ptr = line.c_str();
  r.syntax.token_length = static_cast<int>(line.size());
  output_transpose(r);
}

// Sets up the tune: the melody's symbol 0, key, meter, tempo.
void start_tune(TuneReader& r) {
  r.tune().clear();
  // The strict reading holds a tune to its bound of symbols; the lenient
  // one takes a band score of any length.
  r.tune().set_limited(!r.settings().lenient);
  r.voice = &r.tune().melody();
  new_symbol(r, BAR);
  r.bars.bar_start = r.last_bar;
  r.key().staves = Staves{0, 0};

  const TuneHeader& header = r.header();
  Tune& t = r.tune();
  t.key_field.string = "K:" + header.field('K');
  sharps_flats(&t.key_field, r.key(), r.transposition(), r.trans_out(), r.diagnostics());
  r.write_trans(header.key_comment);
  // Leniently, a meter may be written after blanks ("M: C|").
  t.meter_field.string =
      "M:" + (r.settings().lenient ? left_trimmed(header.field('M')) : header.field('M'));
  set_base(&t.meter_field, r.meter(), r.diagnostics());
  if (!header.field('L').empty()) set_dnl(header.field('L'), r.meter(), r.diagnostics());
  if (!header.field('Q').empty()) {
    t.tempo_field.string = "Q:" + header.field('Q');
    t.tempo_field.info1 = r.meter().dnl;
    read_tempo_field(t.tempo_field);
  }
}

// Ends the tune: closes the last beam, completes the last note, marks the
// end of the piece, counts the beam groups and keeps the staves.
void finish_tune(TuneReader& r) {
  end_beam(r);
  complete_last_note(r);
  Symbol* last = r.current();
  last->newline = END_OF_PIECE;
  if (r.settings().justification) last->justify = true;
  Voice& melody = r.tune().melody();
  keep_loose_decorations(r);
  process_beams(melody.symbols.size(), melody.symbols.first());
  melody.staves = r.key().staves;
  if (r.other_voices) r.other_voices->finish();
  r.tune().opening_bars = opening_bars(r);
}

// A field line or a backslash line of the body.
void read_field_line(TuneReader& r, const std::string& line) {
  Element e;
  e.kind = ElementKind::kFieldLine;
  e.text = line.c_str();
  e.length = static_cast<int>(line.size());
  e.inner = line;
  take_element(r, e);
  if (r.nbars != 0 && line.size() >= 2 && line[1] == ':') {
    if (line[0] == 'L') r.tune().body_length = stripcpy(line).substr(2);
    if (line[0] == 'M') r.tune().body_meter = stripcpy(line).substr(2);
  }
}

// Leniently read: a "V:" line. The first voice named is the one converted;
// the lines of every other voice go to its voice of the tune (one warning
// a tune says they are not converted).
void voice_line(TuneReader& r, const std::string& line) {
  const VoiceDefinition definition = read_voice_definition(std::string_view(line).substr(2));
  const std::string& name = definition.id;
  // The first voice named is the melody; until one is named, it has none.
  std::string& first_voice = r.tune().melody().id;
  if (first_voice.empty()) first_voice = name;
  const bool other = name != first_voice;
  if (other && !r.other_voice_warned && r.kind != OutputKind::kTex) {
    r.diagnostics().warning("voice %s skipped: only the first voice is converted",
                name.c_str());
    r.other_voice_warned = true;
  }
  const size_t voices = r.tune().voices.size();
  r.line_voice = other ? &r.tune().voice(name, definition) : &r.tune().melody();
  if (r.tune().voices.size() > voices) {
    // A voice first met after music of the first may enter with the first
    // voice's line before it.
    r.line_voice->entry_after = r.melody_line_after;
  }
  if (!other && r.line_voice->definition.empty()) r.line_voice->definition = definition;
}

// Leniently read, transposed: a line of another voice, read by the reader
// of the other voices into its voice.
void other_voice_line(TuneReader& r, const std::string& line) {
  if (!r.other_voices) r.other_voices = std::make_unique<OtherVoices>(r);
  TuneReader& voice = r.other_voices->reader_for(*r.line_voice);
  voice.bars.fbar_total = frac{0, 1};
  voice.bars.bar_no = 0;
  if (line[0] == '\\' || is_field(line)) {
    read_field_line(voice, line);
  } else {
    scan_music_line(voice, line);
  }
}

// Leniently read: a words line "w:" (`text` after "w:") of voice `v`: its
// syllables go to the notes of the voice's music since its last words
// lines, a verse under the verses before it. A line with more syllables
// than there are notes is cut there with a warning. A voice that is not
// read (another voice, untransposed) has no notes to give words to.
void words_line(TuneReader& r, Voice& v, std::string_view text) {
  if (v.symbols.size() <= 1) return;
  const Symbol* first = v.words_from != nullptr ? v.words_from->next : v.symbols.first()->next;
  v.verse = static_cast<int16_t>(v.verse < 32767 ? v.verse + 1 : v.verse);
  v.verses = std::max(v.verses, v.verse);
  std::vector<const Symbol*> notes;
  const std::vector<WordSlot> slots = word_slots(first, nullptr, &notes);
  bool overflow = false;
  const std::vector<Syllable> syllables = align_words(text, slots, overflow);
  if (overflow) {
    r.diagnostics().warning("%s",
                "words line longer than its music: the syllables past the last note left out");
  }
  const size_t first_new = v.note_words.size();
  for (size_t i = 0; i < syllables.size(); ++i) {
    const bool hold_ends =
        syllables[i].held && (i + 1 == syllables.size() || !syllables[i + 1].held);
    if (syllables[i].text.empty() && !syllables[i].hyphen && !hold_ends) continue;
    v.note_words.push_back(NoteWord{notes[i], v.verse, syllables[i], hold_ends});
  }
  // The hyphen after the last syllable given runs on to the next words
  // line, but not past syllables that were left out.
  if (overflow && v.note_words.size() > first_new) v.note_words.back().syllable.hyphen = false;
  // A hyphen whose next syllable is on a later line of music stands at the
  // end of its own line.
  for (size_t i = first_new; i < v.note_words.size(); ++i) {
    NoteWord& nw = v.note_words[i];
    if (!nw.syllable.hyphen || nw.syllable.text.empty()) continue;
    size_t next = i + 1;
    while (next < v.note_words.size() && v.note_words[next].syllable.text.empty()) ++next;
    const Symbol* until = next < v.note_words.size() ? v.note_words[next].note : nullptr;
    for (const Symbol* s = nw.note; s != nullptr && s != until; s = s->next) {
      if (s->newline != NO_LINE_END) {
        nw.hyphen_at_end = true;
        break;
      }
    }
  }
}

// Leniently read: lines of the body that the melody's reading passes over,
// copied to the transposed text as they stand: words lines "w:" (kept with
// their voice), voice lines "V:", and every line of a voice after the
// first, which in a transposed tune is read for its transposed copy.
// Returns false for a line of the melody.
bool lenient_line(TuneReader& r, const std::string& line) {
  if (line.starts_with("[V:") && line.find(']') != std::string::npos) {
    // "[V:id]" before a line's music names its voice, as a V: line would.
    const size_t close = line.find(']');
    voice_line(r, "V:" + line.substr(3, close - 3) + "\n");
    r.write_trans(line.substr(0, close + 1));
    const std::string rest = line.substr(close + 1);
    if (is_blank_line(rest)) {
      r.write_trans(rest);
    } else if (!lenient_line(r, rest)) {
      scan_music_line(r, rest);
    }
    return true;
  }
  const bool other = r.line_voice != nullptr && r.line_voice != &r.tune().melody();
  if (line.size() >= 2 && line[1] == ':' && std::strchr("rms+", line[0]) != nullptr) {
    // A remark "r:", a macro "m:", a symbol line "s:" or a field's
    // continuation "+:": passed over.
    copy_whole_line(r, line);
    return true;
  }
  if (score_line(line, r.tune().header.score)) {
    // The voices' layout, given in the body.
    copy_whole_line(r, line);
    return true;
  }
  if (line.starts_with("V:")) {
    voice_line(r, line);
  } else if (line.starts_with("w:")) {
    Voice& v = r.line_voice != nullptr ? *r.line_voice : r.tune().melody();
    v.words.push_back(stripcpy(std::string_view(line).substr(2)));
    words_line(r, v, v.words.back());
  } else if (!other) {
    return false;
  } else if (r.kind == OutputKind::kTex) {
    other_voice_line(r, line);
    return true;
  }
  copy_whole_line(r, line);
  return true;
}

}  // namespace

void scan_music_line(TuneReader& r, const std::string& line) {
  r.bars.continuation = false;
  Voice& v = *r.voice;
  if (&v == &r.tune().melody()) r.melody_line_after = v.symbols.last();
  if (v.verse != 0) {
    // Music after words: the next words lines go under it.
    v.words_from = v.symbols.last();
    v.verse = 0;
  }
  const char* start = line.c_str();
  const char* p = start;
  // The lenient reading's messages name the column of the element being
  // read (its text, where each element's step puts it); an error leaves
  // the line with its column kept, since the line is gone when the error
  // is told.
  Diagnostics& diagnostics = r.diagnostics();
  // A line read within a line (a voice overlay's) gives the outer one back.
  const Diagnostics::WatchedLine outer = diagnostics.watched_line();
  diagnostics.watch_line({start, start + line.size(), &r.syntax.token_ptr});
  try {
    while (*p != '\0') {
      if (r.nbars == 0 && r.nbars_wanted != 0) break;
      const Element e = next_element(r, p, start);
      take_element(r, e);
      p += e.length;
    }
  } catch (...) {
    diagnostics.set_column(p - start + 1);
    diagnostics.watch_line(outer);
    throw;
  }
  diagnostics.watch_line(outer);
  if (!r.input().just_comment()) {
    SyntaxState& sx = r.syntax;
    if (r.nbars != 0 && !sx.current_bar.empty() && r.bars.bar_no < 3) {
      sx.bar[r.bars.bar_no] = sx.current_bar;
    }
    r.nbars = 0;
  }
}

void read_tune(TuneReader& r) {
  start_tune(r);
  std::string line;
  // A header that ended without a K: line leaves no body to read.
  while (!r.header().no_body && r.input().next_line(line)) {
    r.bars.fbar_total = frac{0, 1};
    r.bars.bar_no = 0;
    if (is_blank_line(line)) {
      copy_whole_line(r, line);
      if (r.transposed() != nullptr) r.transposed()->nblanks = 1;
      break;
    }
    if (r.settings().lenient && line.starts_with("X:")) {
      r.ended_at_next_tune = true;
      break;
    }
    if (r.kind == OutputKind::kIndex && r.nbars == 0) continue;
    if (r.settings().lenient && lenient_line(r, line)) continue;
    if (line[0] == '\\' || is_field(line)) {
      read_field_line(r, line);
      continue;
    }
    scan_music_line(r, line);
  }
  finish_tune(r);
}

std::string opening_bars(const TuneReader& r) {
  const std::string* bar = r.syntax.bar;
  switch (r.nbars_wanted) {
    case 1:
      return bar[1];
    case 2:
      return bar[1] + bar[2];
    case 3:
      return bar[0] + bar[1];
    case 4:
      return bar[0] + bar[1] + bar[2];
    default:
      return std::string();
  }
}
