// Reads every tune of an ABC file through the tune reader and reports the
// time taken: the header lines up to K: are taken as they come, the body is
// read into the symbol list, its beams counted, and the list released.
//
// Usage: reader_bench file.abc
#include <chrono>
#include <cstdio>
#include <string>

#include "common/error.h"
#include "converter/tune/header.h"
#include "converter/reader/input.h"
#include "converter/reader/scanner.h"
#include "converter/reader/tune_reader.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reader_bench file.abc\n");
    return 2;
  }
  std::string name = argv[1];
  AbcInput input;
  Diagnostics diagnostics;
  diagnostics.watch(&input.position());
  if (!input.open(name, diagnostics)) return 2;
  Settings settings;
  CarriedMusic carried;
  Transposition none;
  Tune tune;
  auto begin = std::chrono::steady_clock::now();
  long tunes = 0;
  long symbols_read = 0;
  std::string line;
  TuneHeader entry;
  try {
    while (input.next_line(line)) {
      if (line.size() < 2 || line[1] != ':') continue;
      std::string text = line.substr(2);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      if (line[0] == 'M' || line[0] == 'L' || line[0] == 'Q') entry.field(line[0]) = text;
      if (line[0] != 'K') continue;
      entry.field('K') = text;
      tune.header = entry;
      TuneReader reader(ReaderSetup{tune, input, settings, carried, none, nullptr,
                                    OutputKind::kTex, 0, diagnostics});
      read_tune(reader);
      symbols_read += tune.melody().symbols.size();
      ++tunes;
      entry = TuneHeader();
    }
  } catch (const InputError& e) {
    std::fputs(diagnostics.error_text(e.message()).c_str(), stderr);
    return 1;
  } catch (const FatalError& e) {
    std::fputs(e.text().c_str(), stderr);
    return 1;
  }
  auto end = std::chrono::steady_clock::now();
  double ms = std::chrono::duration<double, std::milli>(end - begin).count();
  std::printf("%s: %ld tunes, %ld symbols, %.1f ms (%.3f us per symbol)\n", argv[1],
              tunes, symbols_read, ms, symbols_read ? 1000.0 * ms / symbols_read : 0.0);
  return 0;
}
