// Keeping going past a tune with an error (-k): the tune's part withdrawn
// from every output, the error reported, and, without the lenient reading,
// a quiet trial of the tune with it.
#include <string>

#include "common/error.h"
#include "converter/driver/run.h"

// Under -k: processes the selected tune so that, when it ends with an
// error, nothing of it remains in any output or in what carries to the
// next tune, and the run goes on as if it had not been selected.
void Run::process_tune_or_leave_out() {
  const CarriedMusic carried_before = carried_;
  const size_t lines_before = input_.lines_read();
  // Without the lenient reading, the tune's lines are kept to try it with
  // that reading should it fail.
  std::string tune_text;
  if (!settings_.lenient) {
    tune_text = xline_;
    input_.record(&tune_text);
  }
  for (TuneOutput* output : outputs()) output->mark();
  std::string message;
  try {
    convert_tune();
  } catch (const InputError& e) {
    message = diagnostics_.error_text(e.message());
  } catch (const FatalError& e) {
    message = e.text();
  }
  diagnostics_.end_tune();
  input_.record(nullptr);
  if (message.empty()) {
    for (TuneOutput* output : outputs()) output->keep();
    return;
  }
  for (TuneOutput* output : outputs()) output->withdraw();
  manifest_.write({TuneOutcome::kError, file_name_, tune_.header, options_.kind,
                   settings_.lenient, 0, 0, message});
  carried_ = carried_before;
  // The lines after the X: line belong to a tune not selected; the one the
  // tune ended on is the file's next line to treat.
  in_tune_ = true;
  treat_again_ = input_.lines_read() != lines_before;
  leave_out(message);
  if (!settings_.lenient) try_leniently(tune_text, carried_before);
}

// Under -k without the lenient reading: reads the rest of the tune left out
// (the lines the run would pass over as a tune not selected, up to an empty
// line or an X: line, which is left to treat) and counts it when it
// converts with the lenient reading.
void Run::try_leniently(std::string& tune_text, const CarriedMusic& carried_before) {
  const auto ends_tune = [](const std::string& line) {
    return line.empty() || line[0] == '\n' || line.starts_with("X:");
  };
  if (!treat_again_ || !ends_tune(input_.last_line())) {
    const size_t lines_before = input_.lines_read();
    input_.record(&tune_text);
    std::string line;
    try {
      while (input_.next_line(line) && !ends_tune(line)) {
      }
    } catch (const InputError&) {
      // The line that cannot be read ends the run, as it would have.
      input_.record(nullptr);
      throw;
    }
    input_.record(nullptr);
    if (input_.lines_read() != lines_before) treat_again_ = true;
  }
  // The line that ends the tune is no line of it.
  if (treat_again_ && ends_tune(input_.last_line())) {
    tune_text.resize(tune_text.size() - input_.last_line().size());
  }
  if (converts_leniently(tune_text, carried_before)) ++lenient_tunes_;
}

// Whether the tune `text` (its X: line and the lines after it) converts
// with the lenient reading: read quietly through the run's pipeline, into
// outputs of its own that keep nothing, from the key and time base the tune
// found.
bool Run::converts_leniently(const std::string& text, const CarriedMusic& carried_before) {
  Settings settings = settings_;
  settings.lenient = true;
  AbcInput input;
  input.open_text(text, file_name_);
  // The trial's messages are not the run's: they go nowhere.
  Diagnostics quiet;
  quiet.set_silent(true);
  quiet.set_lenient(true);
  quiet.watch(&input.position());
  std::string xline;
  if (!input.next_line(xline)) return false;
  // Outputs that collect in memory: no file is opened.
  TexOutput tex(options_.package, settings, quiet, "");
  TransposedText copy;
  Transposition transposition = transposition_;
  CarriedMusic carried = carried_before;
  LogCounts counts;
  Tune tune;
  const TuneSource trial{
      HeaderSetup{input, settings, options_.kind, index_kind() ? nullptr : tex.header_watcher(),
                  copies_transposed() ? &copy : nullptr, transposition, false, counts, file_,
                  selection_.x, false, quiet},
      carried, nbars_};
  try {
    read_selected_tune(xline, trial, tune);
    // What the run does with a tune read, but for the index.
    if (!index_kind()) tex.write_tune(tune);
  } catch (const InputError&) {
    return false;
  } catch (const FatalError&) {
    return false;
  }
  return true;
}

// Reports the error of a tune left out, as a fatal error would be.
void Run::leave_out(const std::string& message) {
  ++failed_tunes_;
  diagnostics_.report_error(message);
}

