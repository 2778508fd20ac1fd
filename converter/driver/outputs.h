// The outputs of a run behind one interface: the TeX, the index, the
// transposed copy, the log and the manifest. The run hands each finished
// tune to its main output (the TeX or the index) and tells the manifest
// what became of it; under -k it marks, keeps or withdraws a tune's part in
// every output alike; at its end it finishes them in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/index_io.h"
#include "common/record.h"
#include "common/text_sink.h"
#include "converter/driver/header.h"
#include "converter/driver/log.h"
#include "converter/driver/manifest.h"
#include "converter/driver/selection.h"
#include "converter/music/meter.h"
#include "converter/music/transpose.h"
#include "converter/tex/writer.h"
#include "converter/tune/diagnostics.h"
#include "converter/tune/settings.h"
#include "converter/tune/tune.h"

class TuneOutput {
 public:
  virtual ~TuneOutput() = default;

  // Starts a part (a tune) that `withdraw` drops whole, the output's state
  // put back as it was here; `keep` keeps it.
  virtual void mark() = 0;
  virtual void keep() = 0;
  virtual void withdraw() = 0;
  // Writes the run's end and closes the file; fatal "cannot write file %s"
  // when it could not be written whole.
  virtual void finish() = 0;
  // Closes the file on any way out; false when it could not be written
  // whole.
  virtual bool close() = 0;
};

// An output that takes each finished tune: the TeX or the index.
class MainOutput : public TuneOutput {
 public:
  // Writes `tune`; returns whether anything of it was written (a tune
  // without music prints nothing under the lenient reading).
  virtual bool write_tune(const Tune& tune) = 0;
  // A line of TeX given among the selections or the file's lines.
  virtual void tex_line(const std::string& text) = 0;
  // The lines written so far, a withdrawn part's not counted, by an output
  // made to count them (for the manifest); else 0.
  virtual size_t lines() const = 0;
  // What takes the header's first title and Z: texts as they are read, or
  // null.
  virtual HeaderWatcher* header_watcher() { return nullptr; }
};

// The TeX output.
class TexOutput : public MainOutput, public HeaderWatcher {
 public:
  // Writes for `package` under `settings` (which must outlive it), its
  // warnings to `diagnostics`; into `name`, or into memory (a trial's)
  // when `name` is empty; `counted`: it counts its lines.
  TexOutput(TexPackage package, const Settings& settings, Diagnostics& diagnostics,
            const std::string& name, bool counted = false);

  bool write_tune(const Tune& tune) override;
  void tex_line(const std::string& text) override;
  size_t lines() const override { return writer_.lines(); }
  HeaderWatcher* header_watcher() override { return this; }
  // A banner with the tune's first title, a TeX message.
  void title_read(const std::string& title) override;
  // The Z: text, a TeX message.
  void z_field(const std::string& text) override;
  void mark() override { writer_.mark(); }
  void keep() override { writer_.keep(); }
  void withdraw() override { writer_.withdraw(); }
  void finish() override { writer_.close(); }
  bool close() override { return writer_.close_quietly(); }

 private:
  TexWriter writer_;
  Tune printed_;  // a tune whose notes its clefs move, as printed; its storage kept
};

// The index (-i): one record per title in the layout of a format file.
class IndexOutput : public MainOutput {
 public:
  // Writes into `name` in the layout of `format` under `settings`; the
  // joint numbers are counted by `selection`, the default lengths derived
  // from the time base `meter`; the messages go to `diagnostics`;
  // `counted`: it counts its lines.
  IndexOutput(const std::string& format, const Settings& settings, SelectionState& selection,
              MeterState& meter, Diagnostics& diagnostics, const std::string& name,
              bool counted = false);

  bool write_tune(const Tune& tune) override;
  void tex_line(const std::string&) override {}
  size_t lines() const override { return sink_.lines(); }
  void mark() override { sink_.mark(); }
  void keep() override { sink_.keep(); }
  void withdraw() override { sink_.withdraw(); }
  void finish() override { sink_.finish(); }
  bool close() override { return sink_.close(); }

 private:
  const Settings& settings_;
  SelectionState& selection_;
  MeterState& meter_;
  Diagnostics& diagnostics_;
  RecordWriter writer_;
  TextSink sink_;
  Record record_;  // the record being written, its storage kept from tune to tune
};

// The transposed copy (-t), written as the tune is read.
class TransposedOutput : public TuneOutput {
 public:
  // Opens "transpose.abc"; fatal "cannot open file %s".
  void open();
  TransposedText& copy() { return copy_; }
  void mark() override;
  void keep() override { copy_.sink().keep(); }
  void withdraw() override;
  void finish() override { copy_.sink().finish(); }
  bool close() override { return copy_.close(); }

 private:
  TransposedText copy_;
  int16_t nblanks_marked_ = 0;  // the copy's blank-line state at the mark
};

// The log "morvalen.log": titles and tunes converted from each file.
class LogOutput : public TuneOutput {
 public:
  // Opens "morvalen.log"; fatal "cannot open file %s".
  void open();
  LogCounts& counts() { return counts_; }
  // Ends a file of the run: its line of titles and tunes.
  void end_file(const std::string& basename) { write_file_log_line(sink_, basename, counts_); }
  void mark() override { marked_ = counts_; }
  void keep() override {}
  void withdraw() override { counts_ = marked_; }
  void finish() override;
  bool close() override { return sink_.close(); }

 private:
  TextSink sink_;
  LogCounts counts_;
  LogCounts marked_;  // the counts at the mark
};

// The manifest (-m): a line per selected tune, written once its tune is
// finished, so that a withdrawn tune leaves only the line that says so.
class ManifestOutput : public TuneOutput {
 public:
  // Opens `name` when it is not empty; fatal "cannot open file %s".
  void open(const std::string& name) { manifest_.open(name); }
  void write(const ManifestEntry& entry) { manifest_.write(entry); }
  void mark() override {}
  void keep() override {}
  void withdraw() override {}
  void finish() override { manifest_.finish(); }
  bool close() override { return manifest_.close(); }

 private:
  Manifest manifest_;
};
