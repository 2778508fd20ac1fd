/*
 * Marks where beams end while a body is read, then groups the finished symbols into beams.
 * `end_beam` also advances an open tuplet, so it has to run while the tuplet state still belongs
 * to the note it marks.
 */
#include "converter/reader/beam.h"

#include <string>

#include "common/error.h"
#include "converter/reader/symbols.h"
#include "converter/reader/tune_reader.h"

namespace {

bool is_pitched_note(const Symbol* s) {
  return s != nullptr && s->type == NOTE && s->u.note.pitch != NO_PITCH;
}

// Whether `next` may join the group that begins with `beam` and whose last
// unit (a note, or a chord from `unit_first` to `last`) has just ended.
bool group_goes_on(const Note* beam, const Symbol* unit_first, const Symbol* last,
                   const Symbol* next) {
  if (!is_pitched_note(next)) return false;
  if (last->u.note.end.has(BEAM_END_MARK)) return false;
  if (unit_first->u.note.end.has(BEAM_END_MARK)) return false;
  return next->u.note.pitch == REST || (beam->length < 8 && next->u.note.length < 8);
}

}  // namespace

void end_beam(TuneReader& r) {
  BeamState& b = r.beam;
  if (Note* n = r.note) {
    // Notes inside a grace group are not counted as notes of the tuplet.
    if (r.syntax.env[IN_GRACE] == 0 && r.syntax.env[IN_TUPLET] != 0) {
      if (r.chords.tuplet_note_no == 0) abc_error("empty tuplet");
      count_tuplet_note(r, n);
    }
    b.n_notes = 0;
    n->end.add(BEAM_END_MARK);
  } else if (b.n_notes != 0) {
    g_error("no note");
  }
  b.beam_length = 0;
}

void process_beams(int n, Symbol* s) {
  Note* grace = nullptr;
  int i = 0;
  while (i < n && s != nullptr) {
    if (is_pitched_note(s)) {
      Note* beam = &s->u.note;
      beam->n_notes = 1;
      const Symbol* unit_first = s;
      // A rest that does not start a tie stands alone: the inner loop breaks before anything but
      // the later notes of its chord can join.
      bool lone_rest = beam->pitch == REST && !beam->start.has(TIE_MARK);
      while (i + 1 < n && s->next != nullptr) {
        Symbol* next = s->next;
        const Note& nn = next->u.note;
        if (next->type == NOTE && nn.type == CHORD_NOTE && nn.pitch != NO_PITCH) {
          // A chord is one unit: its later notes always join.
          grace = nullptr;
        } else {
          // Three eighth notes, the last carrying the end mark: the first gets 1, then 2 and 3 as
          // each joins, and the mark on the third stops the loop.
          if (lone_rest || !group_goes_on(beam, unit_first, s, next)) break;
          if (nn.pitch == REST && !beam->start.has(TIE_MARK)) break;
          if (beam->type == GRACE_NOTE) {
            if (nn.type != GRACE_NOTE) break;
          } else if (nn.type == GRACE_NOTE) {
            if (grace == nullptr) grace = &next->u.note;
            ++grace->n_notes;
          } else {
            grace = nullptr;
          }
          unit_first = next;
        }
        ++beam->n_notes;
        s = next;
        ++i;
      }
      // A run of grace notes reached at the group's end keeps its own count, which is taken out of
      // the main note's count so that the two do not overlap.
      if (grace != nullptr) {
        beam->n_notes = static_cast<int16_t>(beam->n_notes - grace->n_notes);
        grace = nullptr;
      }
    }
    // Steps past the group's last symbol, which the inner loop left in `s`.
    s = s->next;
    ++i;
  }
}
