// Faults from outside the programs: a full disk, a file-size limit, a kill
// at any moment. No run reports success after losing data; an output cut
// short never looks whole; tessaly's index is always the old one or the
// sorted one, and no temporary file remains.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

// A collection of `n` tunes, each with a few bars.
std::string collection(int n) {
  std::string text;
  for (int k = 1; k <= n; ++k) {
    text += "X:" + std::to_string(k) + "\nT:Tune " + std::to_string(k) +
            "\nM:4/4\nL:1/8\nK:G\n|:GABc dedB|dedB dedB|c2ec B2dB|c2A2 A2BA:|\n\n";
  }
  return text;
}

// An index of `n` records in the layout "X>6 T<20 K:4", in reverse order.
std::string reversed_index(int n) {
  std::string text;
  for (int k = n; k > 0; --k) {
    char line[64];
    std::snprintf(line, sizeof line, "%6d Tune %-15d G\n", k, k);
    text += line;
  }
  return text;
}

const char kIndexFormat[] = "X>6 T<20 K:4\n";

// Runs the shell command `command` in a fresh folder holding `files`, after
// `setup` (limits, say); returns its exit status, with the folder's files in
// `after`.
int run_in_folder(const std::string& setup, const std::string& command, const Files& files,
                  Files& after) {
  const std::string dir = make_temp_dir("faults");
  for (const auto& [name, text] : files) write_file(dir + "/" + name, text);
  // The commands go to sh in a file of their own, so no quoting of theirs
  // meets the quoting of a command line.
  const std::string script = dir + ".sh", list = dir + ".list";
  write_file(script, "cd '" + dir + "' || exit 99\n" + setup + "\n" + command + "\n");
  const int status = std::system(("sh '" + script + "'").c_str());
  std::system(("ls -A '" + dir + "' >'" + list + "'").c_str());
  after.clear();
  const std::string names = read_file(list);
  for (size_t from = 0; from < names.size();) {
    const size_t end = names.find('\n', from);
    const std::string name = names.substr(from, end - from);
    after[name] = read_file(dir + "/" + name);
    from = end + 1;
  }
  std::system(("rm -rf '" + dir + "' '" + list + "' '" + script + "'").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The command that runs `inner` with a folder `mnt` of `kilobytes` on a
// file system of its own, through a mount namespace; empty when this
// machine allows none.
std::string on_small_disk(int kilobytes, const std::string& inner) {
  const std::string mount = "mkdir mnt && mount -t tmpfs -o size=" + std::to_string(kilobytes) +
                            "k none mnt && " + inner;
  for (const char* unshare : {"unshare -rm", "unshare -m"}) {
    if (std::system((std::string(unshare) + " true 2>/dev/null").c_str()) == 0) {
      return std::string(unshare) + " sh -c '" + mount + "'";
    }
  }
  return "";
}

}  // namespace

// A file-size limit stops the first write beyond it: the run fails naming
// the file, and the TeX file, cut short, lacks the closing lines that a
// finished one has, with -k as without.
TEST(Faults, AFileSizeLimitEndsTheRunAtTheFirstFailedWrite) {
  const Files files{{"tunes.abc", collection(2000)}, {"index.fmt", kIndexFormat}};
  struct Case {
    const char* options;
    const char* file;  // the file that cannot be written whole
  } cases[] = {{"-x", "music.tex"}, {"-k -x", "music.tex"}, {"", "music.tex"},
               {"-i", "index"},     {"-k -i", "index"}};
  const std::string morvalen = MORVALEN_PATH;
  for (const Case& c : cases) {
    Files after;
    const int status = run_in_folder("ulimit -f 100", morvalen + " " + c.options +
                                                          " tunes.abc >out.txt 2>err.txt",
                                     files, after);
    EXPECT_EQ(status, 1) << c.options;
    EXPECT_EQ(after["err.txt"], std::string("ERROR: cannot write file ") + c.file + "\n")
        << c.options;
    EXPECT_LE(after[c.file].size(), 100u * 512) << c.options;
    EXPECT_FALSE(ends_with(after["music.tex"], "\\end%\n")) << c.options;
  }
}

// On a full disk alike, for the TeX, the transposed copy and the index.
TEST(Faults, AFullDiskEndsTheRunAtTheFirstFailedWrite) {
  const std::string morvalen = MORVALEN_PATH;
  if (on_small_disk(64, "true").empty()) GTEST_SKIP() << "no mount namespace here";
  struct Case {
    const char* options;
    const char* file;
  } cases[] = {{"-x", "music.tex"}, {"-t:^2", "music.tex"}, {"-i", "index"}};
  for (const Case& c : cases) {
    Files after;
    const std::string inner = "cp tunes.abc index.fmt mnt/ && cd mnt && " + morvalen + " " +
                              c.options + " tunes.abc >../out.txt 2>../err.txt; " +
                              "echo $? >../status; cp " + c.file + " ../written";
    const int status = run_in_folder(
        "true", on_small_disk(64, inner),
        {{"tunes.abc", collection(300)}, {"index.fmt", "T<300\n"}}, after);
    EXPECT_EQ(status, 0) << c.options;
    EXPECT_EQ(after["status"], "1\n") << c.options;
    EXPECT_EQ(after["err.txt"], std::string("ERROR: cannot write file ") + c.file + "\n")
        << c.options;
    EXPECT_FALSE(ends_with(after["written"], "\\end%\n")) << c.options;
  }
}

// tessaly on a disk with no room for the sorted copy, and under a file-size
// limit: the index stays as it was and nothing else is left.
TEST(Faults, TessalyWithoutRoomLeavesTheIndexAndNothingElse) {
  const std::string tessaly = TESSALY_PATH;
  const std::string index = reversed_index(3000);  // about 96 KB
  const Files files{{"index", index}, {"index.fmt", kIndexFormat}};
  Files after;
  EXPECT_EQ(run_in_folder("ulimit -f 64", tessaly + " 2>err.txt", files, after), 1);
  EXPECT_EQ(after["err.txt"], "ERROR: cannot write file index\n");
  after.erase("err.txt");
  EXPECT_EQ(after, files);

  const std::string inner = "cp index index.fmt mnt/ && cd mnt && " + tessaly +
                            " 2>../err.txt; echo $? >../status; ls -A >../left";
  const std::string command = on_small_disk(160, inner);
  if (command.empty()) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(run_in_folder("true", command, files, after), 0);
  EXPECT_EQ(after["status"], "1\n");
  EXPECT_EQ(after["err.txt"], "ERROR: cannot write file index\n");
  EXPECT_EQ(after["left"], "index\nindex.fmt\n");
}

// tessaly killed with SIGKILL at moments spread over its run: the index is
// the old one or the sorted one, never anything else, and no temporary
// file remains.
TEST(Faults, TessalyKilledAtAnyMomentLeavesTheOldOrTheSortedIndex) {
  const std::string index = reversed_index(100000);
  const Files files{{"index", index}, {"index.fmt", kIndexFormat}};
  const RunResult sorted = run_program(TESSALY_PATH, {}, files);
  ASSERT_EQ(sorted.status, 0) << sorted.err;
  ASSERT_NE(sorted.files.at("index"), index);

  // How long a whole run takes here, to spread the kills over it.
  const std::string dir = make_temp_dir("killed");
  const auto run_once = [&](double kill_after_ms) {
    for (const auto& [name, text] : files) write_file(dir + "/" + name, text);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      execl(TESSALY_PATH, TESSALY_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
    if (kill_after_ms >= 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(kill_after_ms * 1000)));
      kill(pid, SIGKILL);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  const double whole = run_once(-1);
  for (int k = 0; k <= 20; ++k) {
    run_once(whole * k / 20.0);
    const std::string text = read_file(dir + "/index");
    EXPECT_TRUE(text == index || text == sorted.files.at("index")) << "kill " << k << "/20";
    Files after;
    const std::string list = dir + ".list";
    std::system(("ls -A '" + dir + "' >'" + list + "'").c_str());
    EXPECT_EQ(read_file(list), "index\nindex.fmt\n") << "kill " << k << "/20";
    std::remove(list.c_str());
  }
  std::system(("rm -rf '" + dir + "'").c_str());
}
