#include "converter/reader/syntax.h"

#include "converter/reader/tune_reader.h"

const char* const token_names[N_TOKENS + 1] = {
    "gchord",      "accent",     "accidental",   "note",
    "octaver",     "length",     "divisor",      "broken",
    "bar",         "repeat",     "space",        "tie",
    "tuplet",      "macro",      "continuation", "justification",
    "newline",     "open grace", "close grace",  "open chord",
    "close chord", "open slur",  "close slur",   "ampersand",
    "comment",     "",
};

// Rows: the previous element; columns: the next one, abbreviated as
// gchord, accent, accidental, note, octaver, length, divisor, broken, bar,
// repeat, space, tie, tuplet, macro, continuation, justification, newline,
// open grace, close grace, open chord, close chord, open slur, close slur,
// ampersand, comment and the unused last code.
// clang-format off
const int16_t syntax_table[N_TOKENS + 1][N_TOKENS + 1] = {
  // gc ac ad no oc le di br ba re sp ti tu ma co ju nl og cg oh ch os cs am cm --
    {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0},  // gchord
    {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},  // accent
    {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // accidental
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // note
    {1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // octaver
    {1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0},  // length
    {1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0},  // divisor
    {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0},  // broken
    {1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1, 0},  // bar
    {1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0},  // repeat
    {1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0},  // space
    {1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 1, 0},  // tie
    {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0},  // tuplet
    {1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0},  // macro
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // continuation
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // justification
    {1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 0},  // newline
    {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // open grace
    {1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0},  // close grace
    {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},  // open chord
    {1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0},  // close chord
    {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},  // open slur
    {1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 0},  // close slur
    {1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0},  // ampersand
    {1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 0},  // comment
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // (none)
};

const int16_t env_table[N_ENVS][N_TOKENS + 1] = {
  // gc ac ad no oc le di br ba re sp ti tu ma co ju nl og cg oh ch os cs am cm --
    {0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0},  // in grace
    {0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0},  // in chord
    {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0},  // in broken
    {1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 0},  // in tie
    {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0},  // in tuplet
};
// clang-format on

namespace {

// What the lenient reading lets follow, or appear inside, beyond the strict
// tables: {previous, next} and {environment, token}.
struct Pair {
  int16_t first;
  int16_t second;
};
constexpr Pair LENIENT_SUCCESSIONS[] = {
    {TOK_OCTAVER, TOK_OCTAVER},         // "C,," "c''"
    {TOK_CLOSE_CHORD, TOK_LENGTH},      // "[ac]4"
    {TOK_CLOSE_CHORD, TOK_DIVISOR},     // "[ac]/"
    {TOK_CLOSE_CHORD, TOK_BROKEN},      // "[ac]>b"
    {TOK_CLOSE_CHORD, TOK_TIE},         // "[ac]-[ac]"
    {TOK_CLOSE_CHORD, TOK_CLOSE_SLUR},  // "([ce][df])"
    {TOK_OPEN_SLUR, TOK_OPEN_GRACE},    // "({g}f)"
    {TOK_OPEN_SLUR, TOK_OPEN_CHORD},    // "([df]e)"
    {TOK_CLOSE_GRACE, TOK_CLOSE_SLUR},  // "(c4{Bc})"
    {TOK_ACCENT, TOK_OPEN_CHORD},       // ".[ce]"
    {TOK_MACRO, TOK_OPEN_CHORD},        // "T[ce]"
    {TOK_ACCENT, TOK_TUPLET},           // ".(3abc"
    {TOK_MACRO, TOK_TUPLET},            // "!trill!(3abc"
    {TOK_BROKEN, TOK_CLOSE_SLUR},       // "(f>)g"
    {TOK_BROKEN, TOK_OPEN_CHORD},       // "a>[ce]"
    {TOK_CLOSE_GRACE, TOK_BROKEN},      // "B2{cB}>A2"
    {TOK_TIE, TOK_CLOSE_SLUR},          // "(ab-)b"
    {TOK_ACCENT, TOK_OPEN_GRACE},       // "~{g}a"
    {TOK_MACRO, TOK_OPEN_GRACE},        // "T{g}a"
    {TOK_SPACE, TOK_NEWLINE},           // blanks before a sign with nothing to draw
};
constexpr Pair LENIENT_ENVIRONMENTS[] = {
    {IN_BROKEN, TOK_CLOSE_SLUR},  // "(f>)g"
    {IN_BROKEN, TOK_OPEN_CHORD},  // "a>[ce]"
    {IN_TIE, TOK_OPEN_CHORD},     // "a-[ac]"
    {IN_TUPLET, TOK_TIE},         // "(3a-ab"
    {IN_TUPLET, TOK_BROKEN},      // "(3a>ab"
};

SyntaxTables make_lenient_syntax() {
  SyntaxTables t{};
  for (int i = 0; i <= N_TOKENS; ++i) {
    for (int j = 0; j <= N_TOKENS; ++j) t.succession[i][j] = syntax_table[i][j];
  }
  for (int e = 0; e < N_ENVS; ++e) {
    for (int j = 0; j <= N_TOKENS; ++j) t.environment[e][j] = env_table[e][j];
  }
  for (const Pair& p : LENIENT_SUCCESSIONS) t.succession[p.first][p.second] = 1;
  for (const Pair& p : LENIENT_ENVIRONMENTS) t.environment[p.first][p.second] = 1;
  return t;
}

}  // namespace

const SyntaxTables lenient_syntax = make_lenient_syntax();

namespace {

const char* const env_names[N_ENVS + 1] = {"in grace", "in chord",  "in broken",
                                           "in tie",   "in tuplet", ""};

}  // namespace

void check_syntax(SyntaxState& s, int new_token) {
  s.prev_token = s.token;
  s.token = static_cast<int16_t>(new_token);
  const int16_t(*succession)[N_TOKENS + 1] = s.lenient ? lenient_syntax.succession : syntax_table;
  const int16_t(*environment)[N_TOKENS + 1] = s.lenient ? lenient_syntax.environment : env_table;
  for (int e = IN_GRACE; e <= IN_TUPLET; ++e) {
    if (s.env[e] != 0 && environment[e][s.token] == 0) {
      abc_error("syntax error - %s cannot be used %s", token_names[s.token],
                env_names[e]);
    }
  }
  if (succession[s.prev_token][s.token] == 0) {
    abc_error("syntax error - %s cannot follow %s", token_names[s.token],
              token_names[s.prev_token]);
  }
}

void save_two_bars(TuneReader& r) {
  if (r.nbars == 0) return;
  SyntaxState& s = r.syntax;
  if (s.token == TOK_SPACE) {
    s.current_bar += ' ';
  } else if (s.token_ptr != nullptr) {
    s.current_bar.append(s.token_ptr, static_cast<size_t>(s.token_length));
  }
}
