// The parts of a book around its tunes (see book.h).
#include "pdf/book.h"

#include "pdf/text_files.h"
#include "pdf/typeset.h"

namespace {

// The macro file, read as the converter's output reads it.
constexpr const char* kDocumentStart =
    "\\def\\abcmusix{Y}\n\\def\\abcopus{N}\n\\input header\n";

}  // namespace

// The eight lines of this format must stay in step with kRecordLines and with the order in which
// read_index takes its fields: title, number, joint, key, rhythm, meter, length and opening.
const char* const kBookFormat = "T:1\nX:1\nJ:1\nK:1\nR:1\nM:1\nL:1\n|02:1\n";

// Every line counts toward `number`, blank and comment lines too, so a message names the file's
// own line. The first bad line ends the read, and fields set by earlier lines stay in `front`.
std::string read_front_matter(std::string_view text, FrontMatter& front) {
  int number = 0;
  for (std::string_view whole : lines_of(text)) {
    std::string line = trim(whole);
    ++number;
    // The line is trimmed before this test, so an indented '#' line is also skipped.
    if (line.empty() || line[0] == '#') continue;
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
      return "line " + std::to_string(number) + ": no colon after its keyword";
    }
    // Only the first colon splits the line, so "title: Reels: Book One" gives the key "title" and
    // the value "Reels: Book One".
    std::string key = trim(std::string_view(line).substr(0, colon));
    std::string value = trim(std::string_view(line).substr(colon + 1));
    if (key == "title") {
      front.title = value;
    } else if (key == "subtitle") {
      front.subtitle = value;
    } else if (key == "compiler") {
      front.compiler = value;
    } else if (key == "date") {
      front.date = value;
    } else if (key.rfind("heading", 0) == 0 && key.size() > 7 &&
               (key[7] == ' ' || key[7] == '\t')) {
      front.headings[trim(std::string_view(key).substr(8))] = value;
    } else {
      return "line " + std::to_string(number) + ": unknown keyword \"" + key + "\"";
    }
  }
  return "";
}

// Lines are taken eight at a time, and any lines short of a whole record are dropped: 17 lines
// give two records. The title is kept untrimmed, and `text` keeps every line as read.
std::vector<IndexRecord> read_index(std::string_view text) {
  std::vector<std::string_view> lines = lines_of(text);
  std::vector<IndexRecord> records;
  for (size_t i = 0; i + kRecordLines <= lines.size(); i += kRecordLines) {
    IndexRecord record;
    record.title = std::string(lines[i]);
    record.number = trim(lines[i + 1]);
    record.joint = trim(lines[i + 2]);
    record.key = trim(lines[i + 3]);
    record.rhythm = trim(lines[i + 4]);
    record.meter = trim(lines[i + 5]);
    record.length = trim(lines[i + 6]);
    record.opening = trim(lines[i + 7]);
    for (int k = 0; k < kRecordLines; ++k) {
      record.text += lines[i + static_cast<size_t>(k)];
      record.text += '\n';
    }
    records.push_back(std::move(record));
  }
  return records;
}

// `t` walks the TeX manifest in step with the index manifest. It advances for every index tune,
// including those that give no records, so the two lists stay aligned.
std::vector<TuneRecord> tune_records(std::string_view index,
                                     const std::vector<ManifestTune>& index_manifest,
                                     const std::vector<ManifestTune>& tex_manifest,
                                     const std::vector<int>& ids, bool from_transposed) {
  const std::vector<std::string_view> lines = lines_of(index);
  std::vector<TuneRecord> out;
  size_t t = 0;  // the TeX run's tune that the next index tune is
  for (const ManifestTune& tune : index_manifest) {
    // An index made from the transposed copy lacks the tunes the TeX run dropped for errors, so
    // those entries are skipped before matching.
    while (from_transposed && t < tex_manifest.size() &&
           tex_manifest[t].outcome == ManifestTune::Outcome::kError) {
      ++t;
    }
    const bool same = t < tex_manifest.size() && tex_manifest[t].number == tune.number;
    // The id is -1 when the reference numbers differ or when `ids` is shorter than the TeX
    // manifest.
    const int id = same && t < ids.size() ? ids[t] : -1;
    ++t;
    if (!tune.converted() || !tune.has_lines()) continue;
    std::string text;
    // Manifest lines count from 1, so first=9 and last=16 take lines[8] to lines[15], which is one
    // record. The loop stops early if the index is shorter than the range.
    for (size_t i = static_cast<size_t>(tune.first) - 1;
         i < static_cast<size_t>(tune.last) && i < lines.size(); ++i) {
      text += lines[i];
      text += '\n';
    }
    // Only the first record of each tune gets first_title.
    bool first = true;
    for (IndexRecord& record : read_index(text)) {
      out.push_back({std::move(record), id, first});
      first = false;
    }
  }
  return out;
}

// Every text is escaped, and the document ends with \end, so it is typeset as a document of its
// own.
std::string front_tex(const FrontMatter& front,
                      const std::vector<std::pair<std::string, int>>& contents) {
  std::string tex = kDocumentStart;
  tex += "\\abctitlepage{" + tex_escape(front.title) + "}{" + tex_escape(front.subtitle) +
         "}{" + tex_escape(front.compiler) + "}{" + tex_escape(front.date) + "}\n";
  if (!contents.empty()) {
    tex += "\\abccontents\n";
    for (const auto& [heading, page] : contents) {
      tex += "\\abccontentsentry{" + tex_escape(heading) + "}{" + std::to_string(page) +
             "}\n";
    }
  }
  tex += "\\end\n";
  return tex;
}

// Tunes are numbered from 1 in the given order, whatever their reference numbers. M: and L: are
// left out when empty, but K: is always written. A blank line separates the tunes.
std::string incipits_abc(const std::vector<const IndexRecord*>& records) {
  std::string abc;
  int number = 0;
  for (const IndexRecord* record : records) {
    ++number;
    abc += "X:" + std::to_string(number) + "\nT:" + record->title + "\n";
    if (!record->meter.empty()) abc += "M:" + record->meter + "\n";
    if (!record->length.empty()) abc += "L:" + record->length + "\n";
    abc += "K:" + record->key + "\n" + record->opening + "\n\n";
  }
  return abc;
}

std::string back_begin_tex(int first_page) {
  return std::string(kDocumentStart) + "\\abcbackmatter{" + std::to_string(first_page) +
         "}\n";
}

std::string back_end_tex() {
  return "\\end\n";
}

// A group heading is written for the first entry with a group and wherever the group changes.
// Entries D, D, G give "D", two entries, "G", one entry. An empty group writes no heading but
// still resets `group`.
std::string index_tex(const std::string& heading,
                      const std::vector<IndexEntry>& entries) {
  std::string tex = "\\abcindex{" + tex_escape(heading) + "}\n";
  std::string group;
  bool first = true;
  for (const IndexEntry& entry : entries) {
    if (!entry.group.empty() && (first || entry.group != group)) {
      tex += "\\abcindexgroup{" + tex_escape(entry.group) + "}\n";
    }
    group = entry.group;
    first = false;
    tex += "\\abcindexentry{" + tex_escape(entry.title) + "}{" +
           std::to_string(entry.page) + "}\n";
  }
  tex += "\\abcindexend\n";
  return tex;
}
