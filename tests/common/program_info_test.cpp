// --help, -h and --version are answered only where an option may stand:
// before the selections of a program with leading options (not as the value
// of its value option), and in an option's place of one that takes option
// and value in turn.
#include "common/program_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char USAGE[] = "usage: prog [-q] [-m name] [-o name] [file ...]\n";
constexpr char kVersion[] = "prog 2.5.1\n";

// What `answered_request` writes for the arguments `args` (after the
// program's name), or "(none)" when it answers nothing; an answer that
// returns false, or silence that returns true, fails.
std::string answer(const ProgramInfo& program, std::vector<std::string> args) {
  std::vector<char*> argv = {const_cast<char*>("prog")};
  for (std::string& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  bool answered = answered_request(static_cast<int>(argv.size()), argv.data(), program);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(answered, !out.empty());
  return answered ? out : "(none)";
}

struct Case {
  std::vector<std::string> args;
  std::string expected;
};

TEST(AnsweredRequest, LeadingOptionsUpToTheFirstOtherArgument) {
  const ProgramInfo program{"prog", "2.5.1", USAGE, OptionLayout::kLeading, "-o -m"};
  const Case cases[] = {
      {{}, "(none)"},
      {{"--help"}, USAGE},
      {{"-h"}, USAGE},
      {{"--version"}, kVersion},
      {{"-q", "--version"}, kVersion},
      {{"--version", "--help"}, kVersion},  // the first request found
      {{"-o", "--help"}, "(none)"},         // a file named --help
      {{"-o", "out.tex", "-h"}, USAGE},
      {{"-m", "--version"}, "(none)"},  // each value option takes its value
      {{"-m", "list", "-o", "-h", "--version"}, kVersion},
      {{"-mo", "--help"}, USAGE},  // no value option
      {{"tunes.abc", "--help"}, "(none)"},  // the selections have begun
      {{"-", "--version"}, "(none)"},       // "-" is no option
      {{"--helpme", "-hx", "-H"}, "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(answer(program, c.args), c.expected);
  }
}

TEST(AnsweredRequest, OptionAndValueInTurn) {
  const ProgramInfo program{"prog", "2.5.1", USAGE, OptionLayout::kPairs};
  const Case cases[] = {
      {{"--help"}, USAGE},
      {{"-f", "--help"}, "(none)"},  // the value of -f
      {{"-f", "index", "--version"}, kVersion},
      {{"x", "y", "-h"}, USAGE},  // every argument in an option's place counts
      {{"x", "-h"}, "(none)"},    // in a value's place
      {{"-p", "T", "--helpme"}, "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(answer(program, c.args), c.expected);
  }
}

TEST(AnsweredRequest, PairsWithAnOptionThatStandsAlone) {
  const ProgramInfo program{"prog", "2.5.1", USAGE, OptionLayout::kPairs, nullptr, "-u"};
  const Case cases[] = {
      {{"-u", "--help"}, USAGE},
      {{"-u", "-u", "-f", "x", "--version"}, kVersion},
      {{"-f", "-u", "--help"}, USAGE},  // -u as the value of -f
      {{"-f", "-u", "x", "--help"}, "(none)"},
      {{"-u", "-p", "--help"}, "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(answer(program, c.args), c.expected);
  }
}

}  // namespace
