// What a program tells of itself before its run: its usage and its version.
//
// Both programs answer --help (or -h) with their usage text and --version
// with their name and version, on the standard output, in place of a run.
// A request counts only where an option may stand, so a file or priority
// named "--help" is not one; where that is depends on how the program lays
// out its command line.
#pragma once

// Where a program's options stand on its command line.
enum class OptionLayout {
  // Options first, each a '-' and at least one more character, up to the
  // first argument that is not one (where the selections begin); only the
  // `value_options` are followed by a value.
  kLeading,
  // Option and value in turn: every argument in an option's place (the
  // first, then the one after the option's value) is taken as an option,
  // whatever it holds; only the `lone_option` has no value after it.
  kPairs,
};

// A program as --help and --version show it. Every text is a literal that
// outlives the call.
struct ProgramInfo {
  const char* name;     // the program's name, as --version shows it
  const char* version;  // its version
  const char* usage;    // the whole --help text, its last newline included
  OptionLayout layout;
  const char* value_options = nullptr;  // with kLeading: the options followed
                                        // by a value, blank-separated ("-o -m"),
                                        // or null for none
  const char* lone_option = nullptr;   // with kPairs: the option that stands
                                       // alone ("-u"), or null for none
};

// Looks for --help, -h or --version among the options of `argv` (its first
// `argc` entries, the program's own name first). For the first found, writes
// `usage` (--help, -h) or "name version\n" (--version) to the standard
// output and returns true; returns false, writing nothing, when no option
// asks.
bool answered_request(int argc, char** argv, const ProgramInfo& program);
