#include "converter/tex/voice_merge.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "converter/music/key.h"
#include "converter/music/length.h"
#include "converter/tex/voices.h"

namespace {

// One bar of a voice: the bar's notes and fields, and the bar line that
// closes it.
struct VoiceBar {
  std::vector<const Symbol*> items;   // notes and fields in order
  std::vector<const Symbol*> before;  // bar lines before its notes that close no bar
  const Symbol* close = nullptr;      // the bar line after its notes, if any
  LineEnd newline = NO_LINE_END;      // a line or piece of the score ends in it
  bool justify = false;               // that line is justified
  bool timed = false;                 // it holds a note or rest
};

// The bars of `voice` that hold notes or rests, and the bar lines after
// the last of them (`trailing`). `entry`, when given, is set to the number
// of bars that end at or before the symbol `entry_after`.
std::vector<VoiceBar> bars_of(const Voice& voice, std::vector<const Symbol*>& trailing,
                              const Symbol* entry_after = nullptr, int* entry = nullptr) {
  std::vector<VoiceBar> bars;
  VoiceBar bar;
  bool seen_entry = entry_after == nullptr;
  const Symbol* head = voice.symbols.first();
  if (entry != nullptr) *entry = 0;
  if (head == entry_after) seen_entry = true;
  for (const Symbol* s = head != nullptr ? head->next : nullptr; s != nullptr; s = s->next) {
    const bool mark_line = s->newline != NO_LINE_END;
    if (s->type == BAR) {
      if (bar.timed) {
        bar.close = s;
        if (mark_line) {
          bar.newline = s->newline;
          bar.justify = s->justify;
        }
        bars.push_back(std::move(bar));
        bar = VoiceBar();
        if (!seen_entry && entry != nullptr) *entry = static_cast<int>(bars.size());
      } else {
        bar.before.push_back(s);
        // A line that ends at a bar line closing no bar ends after the bar before.
        if (mark_line && !bars.empty()) {
          bars.back().newline = s->newline;
          bars.back().justify = s->justify;
        }
      }
    } else if (s->type == NOTE || s->type == FIELD) {
      bar.items.push_back(s);
      bar.timed = bar.timed || is_timed(s);
      if (mark_line) {
        bar.newline = s->newline;
        bar.justify = s->justify;
      }
    }
    if (s == entry_after) seen_entry = true;
  }
  if (bar.timed) {
    bars.push_back(std::move(bar));
  } else {
    trailing = bar.before;
  }
  return bars;
}

// The time a note or rest takes, in 32nds.
int time_of(const Symbol* s) { return s->u.note.length; }

// Times in a bar are counted in 64ths of a 32nd: a grace note takes a note
// space of its own just before the note it leads to, and so the graces
// before a note stand at the times just before it.
constexpr int kGraceTime = 64;

// A symbol that takes a note space of its own (a note or rest, or a grace
// note: not a chord's later notes), and when it begins and ends.
struct Spaced {
  const Symbol* symbol;
  int start;
  int end;
};

// Whether `s` is a grace note that begins a note space: not a grace
// chord's later note.
bool is_grace_unit(const Symbol* s) {
  return s->type == NOTE && s->u.note.type == GRACE_NOTE && s->u.note.pitch > 0;
}

// The symbols of `items` that take note spaces, in order.
std::vector<Spaced> spaced_of(const std::vector<const Symbol*>& items) {
  std::vector<Spaced> spaced;
  std::vector<const Symbol*> graces;  // waiting for the note after them
  int t = 0;
  const auto place_graces = [&](int at) {
    const int k = static_cast<int>(graces.size());
    for (int j = 0; j < k; ++j) spaced.push_back({graces[static_cast<size_t>(j)], at - k + j, at - k + j + 1});
    graces.clear();
  };
  for (const Symbol* s : items) {
    if (is_grace_unit(s)) {
      graces.push_back(s);
    } else if (is_timed(s)) {
      place_graces(t * kGraceTime);
      const int end = t + time_of(s);
      spaced.push_back({s, t * kGraceTime, end * kGraceTime});
      t = end;
    }
  }
  place_graces(t * kGraceTime);
  return spaced;
}

// The places in a bar where a note space begins: each spaced symbol's
// start, and the starts of the shorter rests that stand for a rest's dots.
void add_starts(const VoiceBar& bar, std::set<int>& starts) {
  for (const Spaced& sp : spaced_of(bar.items)) {
    starts.insert(sp.start);
    const Note& n = sp.symbol->u.note;
    if (n.pitch == REST) {
      int part = 1 << abclog2(n.length);
      int at = sp.start / kGraceTime + part;
      for (int k = 0; k < dots(n.length); ++k) {
        starts.insert(at * kGraceTime);
        part /= 2;
        at += part;
      }
    }
  }
}

// The lengths of the rests that fill `length` 32nds, the longest first.
std::vector<int> fill_parts(int length) {
  std::vector<int> parts;
  while (length > 0) {
    int part = 1 << std::min(abclog2(length), 5);
    while (part > length) part /= 2;
    parts.push_back(part);
    length -= part;
  }
  return parts;
}

class Merger {
 public:
  Merger(TexWriter& w, SymbolList& score, std::unordered_map<const Symbol*, const Symbol*>& copies)
      : w_(w), score_(score), copies_(copies) {}

  // A copy of `s` at the end of the score; its line end is left to the bar.
  Symbol* copy(const Symbol* s) {
    Symbol* c = score_.append(s->type);
    c->u = s->u;
    c->newline = NO_LINE_END;
    c->justify = false;
    copies_[s] = c;
    return c;
  }

  // The notes and fields of `bar`, from its item `from` on, for a voice
  // that gives its fields or not.
  void copy_items(const VoiceBar& bar, bool fields, size_t from = 0) {
    for (size_t i = from; i < bar.items.size(); ++i) {
      const Symbol* s = bar.items[i];
      if (s->type == FIELD && !fields) continue;
      copy(s);
    }
  }

  // Rests that fill `length` 32nds (see `fill_parts`).
  void fill(int length) {
    for (int part : fill_parts(length)) {
      Symbol* r = score_.append(NOTE);
      r->u.note.pitch = REST;
      r->u.note.length = static_cast<int16_t>(part);
      r->u.note.n_notes = 1;
    }
  }

  // Records the note spaces after each timed symbol of `symbols` (copies,
  // in order) for the bar's `starts`.
  // Returns the note spaces the symbols take in all. `first_slice`: the
  // slice number of the bar's first start.
  int pad(const std::vector<const Symbol*>& symbols, const std::set<int>& starts,
          int first_slice) {
    int spaces = 0;
    for (const Spaced& sp : spaced_of(symbols)) {
      int inner = 0;
      for (auto it = starts.upper_bound(sp.start); it != starts.end() && *it < sp.end; ++it) {
        ++inner;
      }
      const Note& n = sp.symbol->u.note;
      if (n.pitch == REST) inner -= dots(n.length);
      const int slice = first_slice + static_cast<int>(std::distance(
                                          starts.begin(), starts.find(sp.start)));
      w_.state.pads[&n] = TexState::Spacing{static_cast<int16_t>(std::clamp(inner, 0, 32767)),
                                            slice};
      spaces += 1 + std::max(inner, 0) + (n.pitch == REST ? dots(n.length) : 0);
    }
    return spaces;
  }


 private:
  TexWriter& w_;
  SymbolList& score_;
  std::unordered_map<const Symbol*, const Symbol*>& copies_;
};

// Whether a K: field of a voice's body changes its key (not its clef
// alone).
bool is_key_change(const Field& f) {
  if (f.string.size() < 2 || f.string[0] != 'K') return false;
  return f.value == nullptr || f.value->key.names_key;
}

// The length of a bar of `bars` in 32nds: its notes' time.
int bar_time(const VoiceBar& bar) {
  int t = 0;
  for (const Symbol* s : bar.items) t += is_timed(s) ? time_of(s) : 0;
  return t;
}

}  // namespace

namespace {

// One merge of a tune's voices into the score, bar by bar: the bars of each
// voice, where each voice starts among the tune's bars, and where each staff
// and instrument is.
class VoiceMerge {
 public:
  VoiceMerge(TexWriter& w, const VoiceLayout& layout, SymbolList& score,
             std::unordered_map<const Symbol*, const Symbol*>& copies)
      : w_(w), layout_(layout), score_(score), merger_(w, score, copies),
        voices_(layout.voices()), n_(voices_.size()) {}

  void run() {
    read_bars();
    place_staves();
    for (size_t b = 0; b < total_; ++b) merge_bar(b);
    for (const Symbol* s : trailing_) merger_.copy(s)->newline = s->newline;
  }

 private:
  // Whether voice `v` has a bar `b` of the tune.
  bool has_bar(size_t v, size_t b) const {
    return b >= static_cast<size_t>(offset_[v]) && b < offset_[v] + bars_[v].size();
  }
  const VoiceBar& bar(size_t v, size_t b) const { return bars_[v][b - offset_[v]]; }

  // The bars of every voice and where each begins among the tune's bars.
  void read_bars() {
    bars_.resize(n_);
    offset_.assign(n_, 0);
    std::vector<const Symbol*> unused;
    bars_[0] = bars_of(*voices_[0], trailing_);
    for (size_t v = 1; v < n_; ++v) {
      // The first voice's bars read before this voice was first met.
      int entry = 0;
      bars_of(*voices_[0], unused, voices_[v]->entry_after, &entry);
      bars_[v] = bars_of(*voices_[v], unused);
      // A voice written in a block after the first's music starts with it;
      // one that enters later and fits there starts where it entered.
      if (voices_[v]->entry_after != nullptr && entry + bars_[v].size() <= bars_[0].size()) {
        offset_[v] = entry;
      }
    }
    for (size_t v = 0; v < n_; ++v) total_ = std::max(total_, offset_[v] + bars_[v].size());
  }

  // Where each staff's voices are in `voices_`, each staff's instrument and
  // each voice's staff.
  void place_staves() {
    size_t at = 0;
    for (const auto& staff : layout_.staves) {
      staff_first_.push_back(at);
      at += staff.size();
    }
    instrument_ = staff_instruments(w_, layout_);
    for (size_t k = 0; k < layout_.staves.size(); ++k) {
      voice_staff_.insert(voice_staff_.end(), layout_.staves[k].size(), k);
    }
  }

  // The starts of bar `b` over the voices that have it, and in `length`
  // its length for the voices without it, whose rests begin where they do.
  std::set<int> starts_of(size_t b, int& length) const {
    std::set<int> starts;
    length = 0;
    bool filled = false;
    for (size_t v = 0; v < n_; ++v) {
      if (!has_bar(v, b)) {
        filled = true;
        continue;
      }
      add_starts(bar(v, b), starts);
      length = std::max(length, bar_time(bar(v, b)));
    }
    if (filled) {
      int t = 0;
      for (int part : fill_parts(length)) {
        starts.insert(t * kGraceTime);
        t += part;
      }
    }
    return starts;
  }

  // What stands before the first voice's bar `first` and the fields before
  // its first note, which stand before every staff's notes. Returns how
  // many of its items were copied.
  size_t copy_lead(const VoiceBar* first) {
    size_t lead = 0;
    if (first == nullptr) return lead;
    for (const Symbol* s : first->before) merger_.copy(s);
    while (lead < first->items.size() && first->items[lead]->type == FIELD) {
      merger_.copy(first->items[lead++]);
    }
    return lead;
  }

  // The other voices' keys in bar `b`, each on its own staff, from the
  // bar's start.
  void copy_staff_keys(size_t b) {
    for (size_t v = 1; v < n_; ++v) {
      if (!has_bar(v, b)) continue;
      for (const Symbol* s : bar(v, b).items) {
        if (s->type != FIELD || !is_key_change(s->u.field)) continue;
        Symbol* key = score_.append(MISC);
        key->u.misc.level = STAFF_KEY;
        key->u.misc.instrument = static_cast<int16_t>(instrument_[voice_staff_[v]]);
        key->u.misc.sharps = s->u.field.info1;
      }
    }
  }

  // Voice `v`'s bar `b` (the `j`-th voice of a staff of `count`), or the
  // rests that fill its missing bar, with the note spaces that keep it with
  // the other voices.
  void copy_voice_bar(size_t v, size_t b, size_t j, size_t count, const std::set<int>& starts,
                      int length, size_t lead) {
    Symbol* before = score_.last();
    if (has_bar(v, b)) {
      merger_.copy_items(bar(v, b), v == 0, v == 0 ? lead : 0);
    } else {
      merger_.fill(length);
      if (b == offset_[v] + bars_[v].size()) {
        w_.diagnostics().tune_warning("voice %s has %d bars fewer than the tune: rests fill them",
                                      voices_[v]->id.c_str(), static_cast<int>(total_ - b));
      }
    }
    std::vector<const Symbol*> written;
    for (const Symbol* s = before->next; s != nullptr; s = s->next) written.push_back(s);
    const int spaces = merger_.pad(written, starts, slices_);
    if (count <= 1) return;
    // Voices that share a staff: stems up for the first, down for the others.
    for (const Symbol* s : written) {
      if (s->type == NOTE) w_.state.stems[&s->u.note] = static_cast<int16_t>(j == 0 ? -1 : 1);
    }
    Symbol* move = score_.append(MISC);
    if (j + 1 < count) {
      move->u.misc.level = SAME_STAFF;
      move->u.misc.back = static_cast<int16_t>(std::min(spaces, 32767));
    } else {
      move->u.misc.level = STAFF_AHEAD;
    }
  }

  // Every staff's voices in bar `b`, the lowest staff first.
  void copy_staves(size_t b, const std::set<int>& starts, int length, size_t lead) {
    const size_t staves = layout_.staves.size();
    for (size_t k = 0; k < staves; ++k) {
      const size_t staff = staves - 1 - k;
      if (k > 0) {
        const bool same = instrument_[staff] == instrument_[staff + 1];
        score_.append(MISC)->u.misc.level = same ? NEXT_STAFF : NEXT_STAVE;
      }
      const size_t count = layout_.staves[staff].size();
      if (count > 1) score_.append(MISC)->u.misc.level = STAFF_VOICES;
      for (size_t j = 0; j < count; ++j) {
        copy_voice_bar(staff_first_[staff] + j, b, j, count, starts, length, lead);
      }
    }
  }

  // The bar line that ends bar `b` of the tune (`first`: the first voice's).
  void close_bar(size_t b, const VoiceBar* first) {
    Symbol* end = nullptr;
    if (first != nullptr && first->close != nullptr) {
      end = merger_.copy(first->close);
    } else if (b + 1 < total_) {
      end = score_.append(BAR);
    } else {
      end = score_.last();
    }
    if (first != nullptr) {
      end->newline = first->newline;
      end->justify = first->justify;
    }
  }

  void merge_bar(size_t b) {
    const VoiceBar* first = b < bars_[0].size() ? &bars_[0][b] : nullptr;
    int length = 0;
    const std::set<int> starts = starts_of(b, length);
    const size_t lead = copy_lead(first);
    copy_staff_keys(b);
    copy_staves(b, starts, length, lead);
    slices_ += static_cast<int>(starts.size());
    close_bar(b, first);
  }

  TexWriter& w_;
  const VoiceLayout& layout_;
  SymbolList& score_;
  Merger merger_;
  const std::vector<const Voice*> voices_;
  const size_t n_;                           // voices
  std::vector<std::vector<VoiceBar>> bars_;  // each voice's bars
  std::vector<int> offset_;                  // the tune's bar where each voice begins
  size_t total_ = 0;                         // the tune's bars
  std::vector<const Symbol*> trailing_;      // the first voice's symbols after its last bar
  std::vector<size_t> staff_first_;          // each staff's first voice
  std::vector<int> instrument_;              // each staff's instrument
  std::vector<size_t> voice_staff_;          // each voice's staff
  int slices_ = 0;                           // the slices of the bars before
};

}  // namespace

void merge_voices(TexWriter& w, const VoiceLayout& layout, SymbolList& score,
                  std::unordered_map<const Symbol*, const Symbol*>& copies) {
  score.clear();
  score.append(BAR);  // the start of the tune
  if (layout.voices().empty()) return;
  VoiceMerge(w, layout, score, copies).run();
}
