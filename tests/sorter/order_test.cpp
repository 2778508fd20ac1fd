#include "sorter/order.h"

#include <gtest/gtest.h>

#include <string>

#include "common/error.h"
#include "sorter/tessaly.h"
#include "tests/sorter/index_order.h"

namespace {

Record titled(const char* title, const char* number = "") {
  Record entry;
  entry.field('T') = title;
  entry.field('X') = number;
  return entry;
}

// The order that the sort gives two records of the format letters "TX|":
// -1 when `a` comes first, 1 when `b` does, 0 when they are equal (each
// then keeps its reading order); under -u with `mode` kUtf8.
int order_of(std::string_view priority, const Record& a, const Record& b,
             TextMode mode = TextMode::kBytes) {
  bool a_first = index_order::sorted("TX|", {a, b}, priority, mode)[0] == 0;
  bool a_first_again = index_order::sorted("TX|", {b, a}, priority, mode)[0] == 1;
  if (a_first && a_first_again) return -1;
  if (!a_first && !a_first_again) return 1;
  return 0;
}

}  // namespace

TEST(TextOrder, OfTitles) {
  struct Case {
    const char* s;
    const char* t;
    int order;  // -1: s first, 0: equal, 1: t first
  } cases[] = {
      {"Reel, The", "reel of tulloch", 1},  // after "reel " the t meets the o
      {"O'Brien", "OBrien", 0},
      {"Abc", "abc", 0},
      {"A-B", "AB", 0},
      {"10", "9", -1},
      {"Reel", "Reel.", 0},
      {"Reel", "Reel X", -1},
      {"   Jig", "Jig", 0},
      {"Jig  ", "Jig", 1},        // blanks inside or after the text count
      {"a b", "a1", -1},          // blanks before digits
      {"a1", "ab", -1},           // digits before letters
      {"a\tb", "a b", -1},        // a tab before a blank
      {"Caf\xc3\xa9", "Caf", 0},  // bytes above 127 are passed over
      {"\xe9t\xe9", "T", 0},
      {"", "...", 0},
      {"", "a", -1},
      {"Zed", "apple", 1},
      {"[Reel]", "reel", 0},
      {", Reel", " Reel", -1},  // leading blanks are skipped, not those after punctuation
      {", Reel", "Reel", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(order_of("T", titled(c.s), titled(c.t)), c.order) << c.s << " | " << c.t;
  }
}

// Under -u, text order reads Latin letters by their base letters, and
// keeps the rest of its rules: case, punctuation and letters of other
// scripts count as before; texts alike but for their accents come in one
// order, the one without first, whatever their reading order.
TEST(TextOrder, Utf8FoldsAccentsToBaseLetters) {
  struct Case {
    const char* s;
    const char* t;
    int order;  // under -u; -1: s first, 0: equal, 1: t first
    int bytes;  // without it
  } cases[] = {
      {"\xc3\x84ppelbo", "Apple", -1, 1},  // Äppelbo: "appe" before "appl"
      {"\xc3\x96stg\xc3\xb6tasverpen", "Polska", -1, 1},  // Östgötasverpen under O
      {"\xc3\x96ver sj\xc3\xb6", "Oxdansen", -1, 1},      // Över sjö: "ov" before "ox"
      {"\xc3\x98resund", "Oslo", -1, 1},  // Øresund: ø has no decomposition
      {"Deireadh F\xc3\xb3mhair", "Deireadh Fnas", 1, -1},  // Fómhair as "fomhair"
      {"Stra\xc3\x9f"
       "e",
       "Strassburg", 1, -1},  // Straße as "strasse"
      {"\xc5\x81\xc3\xb3"
       "d\xc5\xba",
       "Lodz", 1, -1},  // Łódź; then by its accents
      // Alike but for accents: the text without comes first, then by the accents.
      {"\xc3\x9c"
       "ber",
       "Uber", 1, -1},
      {"Caf\xc3\xa9", "Cafe", 1, -1},
      {"\xc3\x81gua", "\xc3\x84gua", -1, 0},  // Água before Ägua: U+00E1 before U+00E4
      // Composed and decomposed é are one text.
      {"Caf\xc3\xa9", "Cafe\xcc\x81", 0, -1},
      // Case, punctuation and leading blanks are passed over as ever.
      {"\xc3\x84pple", "\xc3\xa4pple", 0, 0},
      {"\xc3\x93'Briain",
       "\xc3\x93"
       "Briain",
       0, 0},
      {"  \xc3\x85ke", "\xc3\x85ke", 0, 0},
      {"\xc3\x85 1", "A1", -1, -1},  // a blank before a digit
      // Other scripts stay outside text order; an invalid byte is passed over.
      {"\xce\xa9mega", "mega", 1, 0},
      {"\xffZed", "Zed", 0, 0},
      {"Zed\xc3", "Zed", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " | " + c.t);
    EXPECT_EQ(order_of("T", titled(c.s), titled(c.t), TextMode::kUtf8), c.order);
    EXPECT_EQ(order_of("T", titled(c.s), titled(c.t)), c.bytes);
  }
  // Keys past the 16 bytes carried through the sort are folded too.
  EXPECT_EQ(order_of("T", titled("\xc3\x84ppelbo g\xc3\xa5ngl\xc3\xa5t fr\xc3\xa5n Orsa"),
                     titled("Appelbo ganglat fran Mora"), TextMode::kUtf8),
            1);
  EXPECT_EQ(order_of("T", titled("\xc3\x84ppelbo g\xc3\xa5ngl\xc3\xa5t fr\xc3\xa5n Orsa"),
                     titled("Appelbo ganglat fran Orsa"), TextMode::kUtf8),
            1);
  // The accents decide only after every key of the list: here the number.
  EXPECT_EQ(order_of("TX",
                     titled("\xc3\x9c"
                            "ber",
                            "1"),
                     titled("Uber", "2"), TextMode::kUtf8),
            -1);
  // A character that is no key is reached by texts alike but for accents.
  try {
    order_of("TZ",
             titled("\xc3\x9c"
                    "ber"),
             titled("Uber"), TextMode::kUtf8);
    ADD_FAILURE() << "no error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.text(), "ERROR: in priority format\n");
  }
}

TEST(Next, StopsAtLettersDigitsBlanksTabsAndTheEnd) {
  EXPECT_EQ(next("..a", 0), 2u);
  EXPECT_EQ(next("a.b", 1), 2u);
  EXPECT_EQ(next("-\t", 0), 1u);
  EXPECT_EQ(next("-' ", 0), 2u);
  EXPECT_EQ(next("\xc3\xa9"
                 "9",
                 0),
            2u);
  EXPECT_EQ(next("!?", 0), 2u);
}

TEST(ReferenceNumber, AsTheStandardConversionWrappedToSixteenBits) {
  EXPECT_EQ(reference_number("  12"), 12);
  EXPECT_EQ(reference_number(" -3x"), -3);
  EXPECT_EQ(reference_number("abc"), 0);
  EXPECT_EQ(reference_number(""), 0);
  EXPECT_EQ(reference_number("40000"), -25536);
}

TEST(Order, ByThePriorityList) {
  EXPECT_EQ(order_of("T", titled("10", "10"), titled("9", "9")), -1);
  EXPECT_EQ(order_of("X", titled("10", "10"), titled("9", "9")), 1);
  EXPECT_EQ(order_of("XT", titled("Reel", "3"), titled("Jig", "12")), -1);
  EXPECT_EQ(order_of("XT", titled("Jig", "3"), titled("Reel", "3")), -1);
  // Reference numbers compare as the 16-bit values they wrap to, without a
  // wrapping subtraction.
  EXPECT_EQ(order_of("X", titled("", "40000"), titled("", "1")), -1);
  EXPECT_EQ(order_of("X", titled("", "-30000"), titled("", "30000")), -1);
  // A letter the format lacks (here the key) orders nothing.
  EXPECT_EQ(order_of("K", titled("A"), titled("B")), 0);
  Record a = titled("A"), b = titled("A");
  a.bars = "ABc";
  b.bars = "abd";
  EXPECT_EQ(order_of("T|", a, b), -1);
  // A list far longer than 98 keys is followed to its end.
  EXPECT_EQ(
      order_of(std::string(300, 'T') + "X", titled("Reel", "7"), titled("reel", "5")), 1);
}

TEST(Order, InvalidKeyIsFatalOnlyWhenReached) {
  auto fatal_of = [](std::string_view priority, const Record& a, const Record& b) {
    try {
      order_of(priority, a, b);
    } catch (const FatalError& e) {
      return e.text();
    }
    return std::string();
  };
  EXPECT_EQ(fatal_of("TZ", titled("Jig"), titled("Reel")), "");
  EXPECT_EQ(fatal_of("TZ", titled("Reel"), titled("reel.")),
            "ERROR: in priority format\n");
  EXPECT_EQ(fatal_of("t", titled("Reel"), titled("Jig")), "ERROR: in priority format\n");
  EXPECT_EQ(fatal_of("", titled("Reel"), titled("Jig")), "");
}

TEST(Options, PairsInAnyOrder) {
  struct Case {
    std::vector<const char*> args;
    const char* file;
    const char* priority;
    const char* error;
    bool utf8 = false;
  } cases[] = {
      {{}, "index", "T", ""},
      // -u stands alone, anywhere an option may.
      {{"-u"}, "index", "T", "", true},
      {{"-p", "K", "-u", "-f", "x"}, "x", "K", "", true},
      {{"-f", "-u"}, "-u", "T", ""},  // a file named -u
      {{"-u", "-f"}, "", "", "ERROR: missing argument\n"},
      {{"-f", "tunes", "-p", "XT"}, "tunes", "XT", ""},
      {{"-p", "C", "-f", "-", "-p", "R"}, "-", "R", ""},
      {{"-f"}, "", "", "ERROR: missing argument\n"},
      {{"stray"}, "", "", "ERROR: missing argument\n"},
      {{"-f", "a", "-p"}, "", "", "ERROR: missing argument\n"},
      {{"-q", "x"}, "", "", "ERROR: unrecognised argument -q\n"},
      {{"-f", "a", "f", "b"}, "", "", "ERROR: unrecognised argument f\n"},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("tessaly")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    SorterState state;
    std::string error;
    try {
      parse_options(static_cast<int>(argv.size()), argv.data(), state);
    } catch (const FatalError& e) {
      error = e.text();
    }
    EXPECT_EQ(error, c.error);
    if (error.empty()) {
      EXPECT_EQ(state.file, c.file);
      EXPECT_EQ(state.priority, c.priority);
      EXPECT_EQ(state.utf8, c.utf8);
    }
  }
}
