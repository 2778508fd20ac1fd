// The token syntax table: which element may follow which, and which may
// appear inside an open grace group, chord, broken rhythm, tie or tuplet.
// Also the capture of the opening bars' text for the index.
#pragma once

#include <cstdint>
#include <string>

// Element kinds of the syntax check.
enum : int16_t {
  TOK_GCHORD = 0,
  TOK_ACCENT = 1,
  TOK_ACCIDENTAL = 2,
  TOK_NOTE = 3,
  TOK_OCTAVER = 4,
  TOK_LENGTH = 5,
  TOK_DIVISOR = 6,
  TOK_BROKEN = 7,
  TOK_BAR = 8,
  TOK_REPEAT = 9,
  TOK_SPACE = 10,
  TOK_TIE = 11,
  TOK_TUPLET = 12,
  TOK_MACRO = 13,
  TOK_CONTINUATION = 14,
  TOK_JUSTIFICATION = 15,
  TOK_NEWLINE = 16,
  TOK_OPEN_GRACE = 17,
  TOK_CLOSE_GRACE = 18,
  TOK_OPEN_CHORD = 19,
  TOK_CLOSE_CHORD = 20,
  TOK_OPEN_SLUR = 21,
  TOK_CLOSE_SLUR = 22,
  TOK_AMPERSAND = 23,
  TOK_COMMENT = 24,
  N_TOKENS = 25,
};

// Environments, the indexes of `env`.
enum : int16_t { IN_GRACE = 0, IN_CHORD = 1, IN_BROKEN = 2, IN_TIE = 3, IN_TUPLET = 4 };
constexpr int N_ENVS = 5;

// Names of the tokens in messages; entry N_TOKENS is empty.
extern const char* const token_names[N_TOKENS + 1];

// The succession table: syntax_table[previous][next] is 1 when `next` may
// follow `previous`. Row and column N_TOKENS are all 0.
extern const int16_t syntax_table[N_TOKENS + 1][N_TOKENS + 1];

// The environment table: env_table[e][t] is 1 when token t may appear while
// environment e is open.
extern const int16_t env_table[N_ENVS][N_TOKENS + 1];

// The same two tables as the lenient reading has them: the strict ones and
// the successions today's files write, each read by its handler as what it
// means (a length after a chord lengthens the chord, a slur may begin or
// end on a grace group, ...).
struct SyntaxTables {
  int16_t succession[N_TOKENS + 1][N_TOKENS + 1];
  int16_t environment[N_ENVS][N_TOKENS + 1];
};
extern const SyntaxTables lenient_syntax;

class TuneReader;

// State of the syntax check and of the opening-bars capture of one tune.
struct SyntaxState {
  int16_t token = TOK_NEWLINE;       // the element being handled
  int16_t prev_token = TOK_NEWLINE;  // the element handled before it
  const char* token_ptr = nullptr;   // start of the element's text in the line
  int token_length = 0;              // length of the element's text
  int16_t env[N_ENVS] = {};          // open environments; IN_TUPLET holds the tuplet's p
  bool lenient = false;              // checked against `lenient_syntax`
  std::string current_bar;           // captured text of the bar being read
  std::string bar[3];                // captured bars 0 (pick-up), 1 and 2
};

// Records `new_token` as the current element and checks it against every
// open environment, then against the element before it. A violation ends the
// run with "syntax error - %s cannot be used %s" or
// "syntax error - %s cannot follow %s".
void check_syntax(SyntaxState& s, int new_token);

// While opening bars are captured (`r.nbars` set), appends the current
// element's text to `current_bar`: one blank for a run of blanks.
void save_two_bars(TuneReader& r);
