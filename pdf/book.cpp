// The parts of a book around its tunes (see book.h).
#include "pdf/book.h"

#include "pdf/typeset.h"

namespace {

std::string trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return std::string(text.substr(begin, end - begin + 1));
}

// The macro file, read as the converter's output reads it.
constexpr const char* kDocumentStart =
    "\\def\\abcmusix{Y}\n\\def\\abcopus{N}\n\\input header\n";

}  // namespace

std::string read_front_matter(std::string_view text, FrontMatter& front) {
  int number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line = trim(text.substr(at, end - at));
    at = end + 1;
    ++number;
    if (line.empty() || line[0] == '#') continue;
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
      return "line " + std::to_string(number) + ": no colon after its keyword";
    }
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
    } else if (key.rfind("heading", 0) == 0 && key.size() > 7 && (key[7] == ' ' || key[7] == '\t')) {
      front.headings[trim(std::string_view(key).substr(8))] = value;
    } else {
      return "line " + std::to_string(number) + ": unknown keyword \"" + key + "\"";
    }
  }
  return "";
}

std::vector<IndexRecord> read_index(std::string_view text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::vector<IndexRecord> records;
  for (size_t i = 0; i + kRecordLines <= lines.size(); i += kRecordLines) {
    IndexRecord record;
    record.title = lines[i];
    record.number = trim(lines[i + 1]);
    record.joint = trim(lines[i + 2]);
    record.key = trim(lines[i + 3]);
    record.rhythm = trim(lines[i + 4]);
    record.meter = trim(lines[i + 5]);
    record.length = trim(lines[i + 6]);
    record.opening = trim(lines[i + 7]);
    for (int k = 0; k < kRecordLines; ++k) record.text += lines[i + static_cast<size_t>(k)] + "\n";
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<int> match_records(const std::vector<IndexRecord>& records,
                               const std::vector<std::string>& numbers,
                               const std::vector<int>& ids) {
  std::vector<int> out(records.size(), -1);
  size_t next = 0;   // the next typeset tune to match
  int current = -1;  // the tune of the record before, or -1
  for (size_t i = 0; i < records.size(); ++i) {
    const IndexRecord& record = records[i];
    // A further title of the tune before: same number, same joint number.
    bool same_tune = i > 0 && !record.joint.empty() && record.joint == records[i - 1].joint &&
                     record.number == records[i - 1].number;
    if (same_tune) {
      out[i] = current;
      continue;
    }
    current = -1;
    if (next < numbers.size() && numbers[next] == record.number) {
      current = ids[next];
      ++next;
    }
    out[i] = current;
  }
  return out;
}

std::string front_tex(const FrontMatter& front,
                      const std::vector<std::pair<std::string, int>>& contents) {
  std::string tex = kDocumentStart;
  tex += "\\abctitlepage{" + tex_escape(front.title) + "}{" + tex_escape(front.subtitle) +
         "}{" + tex_escape(front.compiler) + "}{" + tex_escape(front.date) + "}\n";
  if (!contents.empty()) {
    tex += "\\abccontents\n";
    for (const auto& [heading, page] : contents) {
      tex += "\\abccontentsentry{" + tex_escape(heading) + "}{" + std::to_string(page) + "}\n";
    }
  }
  tex += "\\end\n";
  return tex;
}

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
  return std::string(kDocumentStart) + "\\abcbackmatter{" + std::to_string(first_page) + "}\n";
}

std::string back_end_tex() { return "\\end\n"; }

std::string index_tex(const std::string& heading, const std::vector<IndexEntry>& entries) {
  std::string tex = "\\abcindex{" + tex_escape(heading) + "}\n";
  std::string group;
  bool first = true;
  for (const IndexEntry& entry : entries) {
    if (!entry.group.empty() && (first || entry.group != group)) {
      tex += "\\abcindexgroup{" + tex_escape(entry.group) + "}\n";
    }
    group = entry.group;
    first = false;
    tex += "\\abcindexentry{" + tex_escape(entry.title) + "}{" + std::to_string(entry.page) +
           "}\n";
  }
  tex += "\\abcindexend\n";
  return tex;
}
