#include "converter/tune/words.h"

#include <utility>

namespace {

// Shares syllables out among the note slots, in order.
class Sharer {
 public:
  Sharer(const std::vector<WordSlot>& slots, std::vector<Syllable>& out)
      : slots_(slots), out_(out) {}

  // Gives the next note `s`; false when no note is left.
  bool give(Syllable s) {
    while (pos_ < slots_.size() && slots_[pos_] != WordSlot::kNote) ++pos_;
    if (pos_ == slots_.size()) return false;
    ++pos_;
    out_.push_back(std::move(s));
    return true;
  }

  // Moves on to the first slot after the next bar line.
  void next_bar() {
    while (pos_ < slots_.size() && slots_[pos_] != WordSlot::kBar) {
      if (slots_[pos_] == WordSlot::kNote) out_.emplace_back();
      ++pos_;
    }
    if (pos_ < slots_.size()) ++pos_;
  }

 private:
  const std::vector<WordSlot>& slots_;
  std::vector<Syllable>& out_;
  size_t pos_ = 0;  // the next slot to look at
};

}  // namespace

std::vector<WordSlot> word_slots(const Symbol* first, const Symbol* end,
                                 std::vector<const Symbol*>* notes) {
  std::vector<WordSlot> slots;
  for (const Symbol* s = first; s != nullptr && s != end; s = s->next) {
    if (s->type == BAR) {
      slots.push_back(WordSlot::kBar);
      continue;
    }
    if (s->type != NOTE) continue;
    const Note& n = s->u.note;
    if (n.pitch == NO_PITCH || n.pitch == REST || n.type != NORMAL_NOTE) continue;
    if (n.end.has(TIE_MARK)) continue;  // tied into: the syllable before goes on
    slots.push_back(WordSlot::kNote);
    if (notes != nullptr) notes->push_back(s);
  }
  return slots;
}

std::vector<Syllable> align_words(std::string_view words, const std::vector<WordSlot>& slots,
                                  bool& overflow) {
  std::vector<Syllable> out;
  Sharer sharer(slots, out);
  overflow = false;
  std::string syllable;
  bool pending = false;  // a syllable has begun
  // Gives the syllable begun (with `hyphen` after it), if any; false when
  // the notes ran out.
  const auto flush = [&](bool hyphen) {
    if (!pending) return true;
    pending = false;
    return sharer.give(Syllable{std::exchange(syllable, std::string()), hyphen, false});
  };
  bool room = true;
  for (size_t i = 0; i < words.size() && room; ++i) {
    const char c = words[i];
    switch (c) {
      case ' ':
      case '\t':
      case '\n':
        room = flush(false);
        break;
      case '-':
        // After a syllable, the hyphen ends it; alone, it is a note of its own.
        room = pending ? flush(true) : sharer.give(Syllable{"", true, false});
        break;
      case '_':
        room = flush(false) && sharer.give(Syllable{"", false, true});
        break;
      case '*':
        room = flush(false) && sharer.give(Syllable{});
        break;
      case '|':
        room = flush(false);
        if (room) sharer.next_bar();
        break;
      case '~':
        syllable += ' ';
        pending = true;
        break;
      case '\\':
        if (i + 1 < words.size() && words[i + 1] == '-') {
          syllable += '-';
          pending = true;
          ++i;
          break;
        }
        // Any other escape ("\~n", "\'e") is kept whole for the text's
        // reader: its second character is no sign of the words line.
        syllable += c;
        if (i + 1 < words.size() && words[i + 1] != ' ' && words[i + 1] != '\t') {
          syllable += words[++i];
        }
        pending = true;
        break;
      default:
        syllable += c;
        pending = true;
        break;
    }
  }
  if (room) room = flush(false);
  overflow = !room;
  // Every note slot has its entry: the notes after the last syllable none.
  size_t notes = 0;
  for (WordSlot s : slots) notes += s == WordSlot::kNote ? 1 : 0;
  out.resize(notes);
  return out;
}
