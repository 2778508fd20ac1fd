/*
 * Places a voice's lyric syllables under its notes. start_words files each syllable under the note
 * that carries it, or under that note's copy, in the writer's words map. It then writes the level
 * that words_level gives: the lowest point that any note, chord name or lower annotation of the
 * voice reaches. make_room_for_words and draw_words later look each note up in that map, so
 * start_words must run for a voice before its notes are written, and notes that are not in the map
 * write nothing.
 */
#include "converter/tex/words.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "converter/tex/attributes.h"

namespace {

// The place of a letter of the package's pitch table.
int letter_place(char letter) {
  return static_cast<int>(std::string_view(pitch_letters).find(letter));
}

// Whether the annotations of a note hold one below it.
bool has_annotation_below(const Note& note) {
  // Annotations are newline-separated entries; only an entry whose first character is '_' counts,
  // so an underscore further inside an entry is ignored.
  const std::string_view list = note.annotations;
  for (size_t at = 0; at < list.size();) {
    if (list[at] == '_') return true;
    const size_t end = list.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return false;
}

}  // namespace

int words_level(const Voice& voice, StaffClef clef, bool chords_below, bool stems_down) {
  // Clear of stems down from the middle of the stave.
  int level = -7;
  const Symbol* head = voice.symbols.first();
  for (const Symbol* s = head != nullptr ? head->next : nullptr; s != nullptr; s = s->next) {
    if (s->type == FIELD && !s->u.field.string.empty() && s->u.field.string[0] == 'K') {
      // A K: field can change the clef partway through the voice, so the notes after it are
      // measured against the new clef's lines.
      clef = field_clef(s->u.field, clef);
      continue;
    }
    if (s->type != NOTE || s->u.note.pitch <= 0) continue;
    const Note& note = s->u.note;
    const int base = clef.middle_line() - 4;  // the pitch on the lowest line
    // A head takes a step below its place; a text's letters three more.
    level = std::min(level, note.pitch - base - (stems_down ? 11 : 5));
    if (chords_below && note.has_gchord) {
      // The lower of the places a chord name takes (see draw_gchord).
      const int place = std::min(letter_place(L_minus(note.pitch, 0)),
                                 letter_place(L_minus(note.pitch, 1)));
      // When an annotation also sits below, the chord name is taken five steps lower still.
      level = std::min(level, place - base - (has_annotation_below(note) ? 10 : 5));
    } else if (has_annotation_below(note)) {
      level = std::min(level, letter_place(L_minus(note.pitch, 1)) - base - 5);
    }
  }
  // However low the notes go, the level stops at 60 steps below the lowest line.
  return std::max(level, -60);
}

void start_words(TexWriter& w, const Voice& voice, int instrument, const StaffClef& clef,
                 const std::unordered_map<const Symbol*, const Symbol*>* copies,
                 const std::vector<const Voice*>& below) {
  // A voice without words writes no \abcwords line and leaves the map untouched.
  if (voice.note_words.empty()) return;
  for (const NoteWord& nw : voice.note_words) {
    const Symbol* note = nw.note;
    if (copies != nullptr) {
      const auto found = copies->find(note);
      // With copies given, a note that has no copy is dropped, so its syllables are never written.
      if (found == copies->end()) continue;
      note = found->second;
    }
    w.state.words[&note->u.note].push_back(&nw);
  }
  // chords_below is the opposite of the gchords_above setting. The voice's own notes are measured
  // with their stems as they are, while voices below that share the staff are measured with stems
  // down and can only lower the level.
  int level = words_level(voice, clef, !w.settings().gchords_above);
  for (const Voice* other : below) {
    level = std::min(level, words_level(*other, clef, !w.settings().gchords_above, true));
  }
  w.write("\\abcwords{", instrument, "}{", level, "}{", static_cast<int>(voice.verses),
          "}%\n");
}

void make_room_for_words(TexWriter& w, const Note& note) {
  const auto found = w.state.words.find(&note);
  if (found == w.state.words.end()) return;
  for (const NoteWord* nw : found->second) {
    // A syllable with empty text asks for no room, although draw_words may still write its hold
    // end.
    if (nw->syllable.text.empty()) continue;
    w.write("\\abcroom{", static_cast<int>(nw->verse), "}{");
    put_text(w, nw->syllable.text);
    w.put('}');
  }
}

void draw_words(TexWriter& w, const Note& note) {
  const auto found = w.state.words.find(&note);
  if (found == w.state.words.end()) return;
  for (const NoteWord* nw : found->second) {
    const Syllable& syl = nw->syllable;
    if (!syl.text.empty()) {
      w.write("\\abcsyl{", static_cast<int>(nw->verse), "}{");
      put_text(w, syl.text);
      w.put('}');
      if (syl.hyphen) {
        w.write(nw->hyphen_at_end ? "\\abcendhyphen{" : "\\abchyphen{",
                static_cast<int>(nw->verse), '}');
      }
    }
    // A hold end is written even for an empty syllable, after the text and hyphen of the same
    // entry.
    if (nw->hold_ends) w.write("\\abcheld{", static_cast<int>(nw->verse), '}');
  }
}
