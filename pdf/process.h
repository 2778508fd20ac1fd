// Other programs run by the PDF command: TeX, its helpers, the converter
// and the sorter.
//
// A program is started from an argument vector, never through a shell, so
// no file or tune name can change what is run. Its output goes to a file of
// the caller's choice or to the command's own streams. Every program runs
// with TeX's walls up, whatever the user's environment says: no shell
// escape, and files read and written only by a name within the folder it
// runs in (or found in TeX's own tree), since the tunes TeX reads may come
// from strangers.
#pragma once

#include <string>
#include <vector>

// One program to run.
struct Command {
  std::vector<std::string> argv;  // the program (a path, or a name looked up
                                  // on the PATH) and its arguments
  std::string folder;             // the folder it runs in; empty for ours
  std::string output;             // a file for its standard output and error; empty to
                                  // share ours
  bool null_input = true;         // its standard input is /dev/null, not ours
};

// Runs `command` to its end: its exit status (0 to 255 as it exited, 128 +
// the signal's number when a signal ended it), or -1 when it cannot run.
// Only this child is waited for, so that other threads may run programs at
// the same time.
int run_command(const Command& command);

// The folder that holds the running program, from /proc/self/exe; empty
// when it cannot be told.
std::string own_folder();

// The program `name` to run: the one in `beside` (the PDF command's own
// folder) when there is one, else the one found on the PATH; empty when
// there is none.
std::string find_program(const std::string& name, const std::string& beside);

// Whether `name` is a program on the PATH.
bool on_path(const std::string& name);
