/*
 * Works out which voices print and how they sit on staves, then writes the staff declarations and
 * the per-note slice and spacing macros that keep the voices lined up. printed_voices keeps the
 * voices that hold a timed note. voice_layout either reads the score text through read_score or
 * gives each voice its own staff. staff_instruments folds braced staves into one instrument
 * numbered from the bottom, and draw_voice_staves uses those numbers for the instrument, clef,
 * name and bracket lines. note_pads, draw_slice and draw_pads only read the pads map in the
 * writer's state, and they do nothing while it is empty.
 */
#include "converter/tex/voices.h"

#include <algorithm>
#include <string>

#include "converter/music/length.h"
#include "converter/tex/tune.h"
#include "converter/tune/abc_text.h"

namespace {

// The name a voice prints with: its name= (or nm=), or with `short_form`
// its sname= (or snm=), from its V: line in the body or in the header.
std::string voice_name(const Tune& tune, const Voice& voice, bool short_form) {
  // A name on the voice's own V: line wins; the header is consulted only when that name is empty,
  // and the first header definition with the same id is returned even if its name is empty too.
  const std::string& own = short_form ? voice.definition.short_name : voice.definition.name;
  if (!own.empty()) return own;
  for (const VoiceDefinition& definition : tune.header.voices) {
    if (definition.id == voice.id) return short_form ? definition.short_name : definition.name;
  }
  return std::string();
}

// The names of the voices on the staves `own` of `layout` (the lowest
// first), the top staff's first, apart by commas.
std::string staves_name(const Tune& tune, const VoiceLayout& layout,
                        const std::vector<size_t>& own, bool short_form) {
  std::string name;
  // own lists staves lowest first, so walking it backwards gives the top staff's names first;
  // within a staff the voices keep their layout order, and nameless ones are skipped without
  // leaving an empty comma slot.
  for (auto k = own.rbegin(); k != own.rend(); ++k) {
    for (const Voice* voice : layout.staves[*k]) {
      const std::string one = voice_name(tune, *voice, short_form);
      if (one.empty()) continue;
      if (!name.empty()) name += ", ";
      name += one;
    }
  }
  return name;
}

// Writes "`macro`{\abcvoicename{name}...}" for `names`, when there are any.
void draw_name_room(TexWriter& w, const char* macro, const std::vector<std::string>& names) {
  if (names.empty()) return;
  w.write(macro, '{');
  for (const std::string& name : names) {
    w.put("\\abcvoicename{");
    put_text(w, name);
    w.put('}');
  }
  // The trailing % keeps the line end from adding a space in TeX.
  w.put("}%\n");
}

}  // namespace

std::vector<const Voice*> VoiceLayout::voices() const {
  std::vector<const Voice*> all;
  for (const auto& staff : staves) all.insert(all.end(), staff.begin(), staff.end());
  return all;
}

// Only normal notes count: a rest or a positive pitch, with a positive length; notes of any other
// type, or of zero length, never make a voice print.
bool is_timed(const Symbol* s) {
  if (s->type != NOTE) return false;
  const Note& n = s->u.note;
  return n.type == NORMAL_NOTE && (n.pitch == REST || n.pitch > 0) && n.length > 0;
}

std::vector<const Voice*> printed_voices(const Tune& tune) {
  std::vector<const Voice*> voices;
  for (const Voice& v : tune.voices) {
    // The voice with id "&" is skipped whatever it holds.
    if (v.id == "&") continue;
    const Symbol* head = v.symbols.first();
    // The walk starts after the list's first symbol, so that symbol never counts; one timed symbol
    // is enough to keep the voice.
    for (const Symbol* s = head != nullptr ? head->next : nullptr; s != nullptr; s = s->next) {
      if (is_timed(s)) {
        voices.push_back(&v);
        break;
      }
    }
  }
  return voices;
}

VoiceLayout read_score(const ScoreLayout& score, const std::vector<const Voice*>& voices) {
  using Sign = ScoreLayout::Sign;
  VoiceLayout layout;
  std::vector<std::pair<char, int>> open;  // brackets and braces open, and their first staff
  bool in_staff = false;                   // inside "( )": the voices share a staff
  bool staff_open = false;                 // that staff has been begun
  for (const ScoreLayout::Item& item : score.items) {
    switch (item.sign) {
      case Sign::kOpenStaff:
        in_staff = true;
        staff_open = false;
        break;
      case Sign::kCloseStaff:
        in_staff = false;
        break;
      case Sign::kOpenGroup:
        // A group records the index the next staff will get, so a group that gains no staff has
        // first beyond last and is dropped when it closes.
        open.emplace_back(item.group, static_cast<int>(layout.staves.size()));
        break;
      case Sign::kCloseGroup:
        // A close with no matching open is ignored.
        if (!open.empty()) {
          const int last = static_cast<int>(layout.staves.size()) - 1;
          // Example: "[A B]" opens when staves.size() is 0 and adds staves 0 and 1, so last is 1
          // and the group spans 0..1; "[]" gives last -1, below first, and no group.
          if (last >= open.back().second) {
            layout.groups.push_back({open.back().first, open.back().second, last});
          }
          open.pop_back();
        }
        break;
      case Sign::kVoice: {
        const auto found = std::find_if(voices.begin(), voices.end(),
                                        [&](const Voice* v) { return v->id == item.id; });
        // Ids that are not among the printing voices are dropped, and staff_open is not touched,
        // so the next voice found inside "( )" still begins the shared staff.
        if (found == voices.end()) break;
        // Inside "( )" the first voice found starts a staff and later ones join it; outside,
        // staff_open becomes false, so every voice gets a staff of its own. Example: "(A B) C"
        // gives staves {A,B} and {C}.
        if (in_staff && staff_open) {
          layout.staves.back().push_back(*found);
        } else {
          layout.staves.push_back({*found});
          staff_open = in_staff;
        }
        break;
      }
    }
  }
  return layout;
}

VoiceLayout voice_layout(const Tune& tune) {
  const std::vector<const Voice*> voices = printed_voices(tune);
  // A score that names none of the printing voices yields no staves, and the layout then falls
  // back to one staff per voice, as if there were no score.
  if (!tune.header.score.empty()) {
    VoiceLayout layout = read_score(tune.header.score, voices);
    if (!layout.staves.empty()) return layout;
  }
  VoiceLayout layout;
  for (const Voice* v : voices) layout.staves.push_back({v});
  return layout;
}

std::vector<int> staff_instruments(const TexWriter& w, const VoiceLayout& layout) {
  const int n = static_cast<int>(layout.staves.size());
  // The brace each staff is under, if any (but for MusicTeX's output).
  std::vector<int> brace(static_cast<size_t>(n), -1);
  if (!w.musictex()) {
    for (size_t g = 0; g < layout.groups.size(); ++g) {
      const VoiceLayout::Group& group = layout.groups[g];
      if (group.kind != '{') continue;
      for (int k = group.first; k <= group.last; ++k) brace[static_cast<size_t>(k)] = static_cast<int>(g);
    }
  }
  std::vector<int> instrument(static_cast<size_t>(n), 0);
  int number = 0;
  // Numbers are handed out from the bottom staff up, so the lowest staff is 1. A staff shares the
  // number of the staff below only when both are under the same brace. Example: three staves with
  // a brace over 1..2 give brace {-1,0,0}; k=2 gets 1, k=1 keeps 1, k=0 gets 2.
  for (int k = n - 1; k >= 0; --k) {
    const bool same = k < n - 1 && brace[static_cast<size_t>(k)] >= 0 &&
                      brace[static_cast<size_t>(k)] == brace[static_cast<size_t>(k + 1)];
    if (!same) ++number;
    instrument[static_cast<size_t>(k)] = number;
  }
  return instrument;
}

void draw_voice_staves(TexWriter& w, const Tune& tune, const VoiceLayout& layout,
                       const std::vector<StaffClef>& clefs) {
  const std::vector<int> instrument = staff_instruments(w, layout);
  // The top staff carries the highest number, so its value is the instrument count; with no staves
  // the count is zero.
  const int n = instrument.empty() ? 0 : instrument.front();
  if (!w.musictex()) {
    w.write("\\instrumentnumber{", n, "}%\n");
  } else {
    w.write("\\def\\nbinstruments{", n, "}%\n");
  }
  std::vector<std::string> names, short_names;
  for (int i = 1; i <= n; ++i) {
    // The instrument's staves, the lowest first.
    std::vector<size_t> own;
    // Scanning from the bottom keeps own lowest first, which the clef line and staves_name rely
    // on.
    for (size_t k = instrument.size(); k-- > 0;) {
      if (instrument[k] == i) own.push_back(k);
    }
    if (own.size() > 1) w.write("\\setstaffs{", i, "}{", static_cast<int>(own.size()), "}%\n");
    if (!w.musictex()) {
      w.write("\\setclef{", i, "}{");
      // Outside MusicTeX one clef is listed for each staff of the instrument, lowest first. The
      // MusicTeX branch writes only the lowest staff's clef, as a number, under \cleftoks followed
      // by one i per instrument number, so instrument 2 uses \cleftoksii.
      for (size_t k : own) w.put(clef_name(clefs[k].clef));
      w.put("}%\n");
    } else {
      w.put("\\cleftoks");
      for (int j = 0; j < i; ++j) w.put("i");
      w.write('{', static_cast<int>(clefs[own.front()].clef), "}%\n");
    }
    // The names of the instrument's voices, and their short names.
    for (const bool short_form : {false, true}) {
      // Full names and short names are collected apart, for the two room macros written below.
      const std::string name = staves_name(tune, layout, own, short_form);
      if (name.empty()) continue;
      w.write(short_form ? "\\abcshortname{" : "\\setname{", i, "}{\\abcvoicename{");
      put_text(w, name);
      w.put("}}%\n");
      (short_form ? short_names : names).push_back(name);
    }
  }
  // The short-name room is written before the brackets and the full-name room after them; only
  // instruments with a non-empty name add to either.
  draw_name_room(w, "\\abcshortroom", short_names);
  // Brackets, by the instruments of their staves.
  int groups = 0;
  if (!w.musictex()) {
    for (const VoiceLayout::Group& g : layout.groups) {
      // Only brackets are drawn here, numbered from 1 in layout order. A bracket's bottom is the
      // instrument of its last (lowest) staff, and its top is the instrument of its first.
      if (g.kind != '[') continue;
      ++groups;
      w.write("\\groupbottom{", groups, "}{", instrument[static_cast<size_t>(g.last)],
              "}\\grouptop{", groups, "}{", instrument[static_cast<size_t>(g.first)], "}%\n");
    }
  }
  draw_name_room(w, "\\abcnameroom", names);
}

int note_pads(const TexWriter& w, const Note& note) {
  // No lookup is made while no note spaces are recorded; a note without an entry has no pads.
  if (w.state.pads.empty()) return 0;
  const auto found = w.state.pads.find(&note);
  return found == w.state.pads.end() ? 0 : found->second.pads;
}

void draw_slice(TexWriter& w, const Note& note) {
  if (w.state.pads.empty()) return;
  const auto found = w.state.pads.find(&note);
  if (found != w.state.pads.end()) w.write("\\abcslice{", found->second.slice, '}');
}

void draw_pads(TexWriter& w, const Note& note) {
  if (w.state.pads.empty()) return;
  const auto found = w.state.pads.find(&note);
  if (found == w.state.pads.end()) return;
  // The spaces after a rest's dots come after the shorter rests written
  // for them.
  int slice = found->second.slice + 1 + (note.pitch == REST ? dots(note.length) : 0);
  for (int k = 0; k < found->second.pads; ++k) w.write("\\abcslice{", slice++, "}\\sk");
}
