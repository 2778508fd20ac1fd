// The parts of a book around its tunes (see book.h).
#include "pdf/book.h"

#include <cctype>
#include <set>

#include "pdf/text_files.h"
#include "pdf/typeset.h"

namespace {

// The macro file, read as the converter's output reads it.
constexpr const char* kDocumentStart =
    "\\def\\abcmusix{Y}\n\\def\\abcopus{N}\n\\input header\n";

}  // namespace

std::string read_front_matter(std::string_view text, FrontMatter& front) {
  int number = 0;
  for (std::string_view whole : lines_of(text)) {
    std::string line = trim(whole);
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
    } else if (key.rfind("heading", 0) == 0 && key.size() > 7 &&
               (key[7] == ' ' || key[7] == '\t')) {
      front.headings[trim(std::string_view(key).substr(8))] = value;
    } else {
      return "line " + std::to_string(number) + ": unknown keyword \"" + key + "\"";
    }
  }
  return "";
}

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

namespace {

// The words of a title: runs of letters and digits (bytes past ASCII count
// as letters), in lower case, leaving out TeX's control words and the
// symbol after a backslash.
std::set<std::string> title_words(const std::string& title) {
  std::set<std::string> words;
  std::string word;
  auto is_letter = [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c >= 0x80;
  };
  for (size_t i = 0; i <= title.size(); ++i) {
    unsigned char c = i < title.size() ? static_cast<unsigned char>(title[i]) : ' ';
    if (c == '\\' && i + 1 < title.size()) {
      if (!word.empty()) words.insert(word);
      word.clear();
      ++i;
      while (i + 1 < title.size() &&
             std::isalpha(static_cast<unsigned char>(title[i + 1])))
        ++i;
      continue;
    }
    if (is_letter(c)) {
      word += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    } else {
      if (!word.empty()) words.insert(word);
      word.clear();
    }
  }
  return words;
}

// A tune of the index: its first record, its number and its first title.
struct IndexTune {
  size_t first, end;  // its records
  std::string number, title;
};

}  // namespace

bool title_fits(const std::string& tex_title, const std::string& index_title) {
  std::set<std::string> in_index = title_words(index_title);
  for (const std::string& word : title_words(tex_title)) {
    if (!in_index.count(word)) return false;
  }
  return true;
}

std::vector<int> match_records(const std::vector<IndexRecord>& records,
                               const std::vector<TypesetTune>& tunes) {
  std::vector<IndexTune> index;
  for (size_t i = 0; i < records.size(); ++i) {
    const IndexRecord& record = records[i];
    // A further title of the tune before: same number, same joint number.
    bool same_tune = i > 0 && !record.joint.empty() &&
                     record.joint == records[i - 1].joint &&
                     record.number == records[i - 1].number;
    if (same_tune) {
      index.back().end = i + 1;
    } else {
      index.push_back({i, i + 1, record.number, record.title});
    }
  }
  auto same = [&](size_t a, size_t b) {
    return index[a].number == tunes[b].number &&
           title_fits(tunes[b].title, index[a].title);
  };
  auto same_number = [&](size_t a, size_t b) {
    return index[a].number == tunes[b].number;
  };
  std::vector<int> out(records.size(), -1);
  auto pair = [&](size_t a, size_t b) {
    for (size_t r = index[a].first; r < index[a].end; ++r) out[r] = tunes[b].id;
  };
  // How far ahead a tune missing from one side is looked for.
  constexpr size_t kWindow = 30;
  size_t a = 0, b = 0;
  while (a < index.size() && b < tunes.size()) {
    if (same(a, b)) {
      pair(a++, b++);
      continue;
    }
    // The nearest place where the two agree again: tunes of the index
    // that TeX lacks, or typeset tunes that the index lacks, in between.
    auto realign = [&](auto agree) {
      for (size_t k = 1; k <= kWindow; ++k) {
        if (a + k < index.size() && agree(a + k, b)) {
          a += k;
          return true;
        }
        if (b + k < tunes.size() && agree(a, b + k)) {
          b += k;
          return true;
        }
      }
      return false;
    };
    if (realign(same)) continue;
    if (same_number(a, b)) {
      pair(a++, b++);  // titles written too differently to compare
      continue;
    }
    if (!realign(same_number)) ++a;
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
      tex += "\\abccontentsentry{" + tex_escape(heading) + "}{" + std::to_string(page) +
             "}\n";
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
  return std::string(kDocumentStart) + "\\abcbackmatter{" + std::to_string(first_page) +
         "}\n";
}

std::string back_end_tex() {
  return "\\end\n";
}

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
