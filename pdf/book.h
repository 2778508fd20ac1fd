// The parts of a book around its tunes: the title page and contents, the
// index of titles with page numbers and the indexes by key and by rhythm.
//
// The indexes are made by the converter's -i in the book's own layout
// (kBookFormat: title, reference number, joint number, key, rhythm, meter,
// note length and opening bars, one line each; the installed book.fmt is a
// copy to learn from, which the book never reads) and sorted by tessaly;
// this unit reads their records back, gives each record its tune by the
// converter's manifests and writes the TeX of the pages.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/manifest.h"

// What the title page says, and the headings of the sections.
struct FrontMatter {
  std::string title;
  std::string subtitle;
  std::string compiler;
  std::string date;
  std::map<std::string, std::string> headings;  // a tune file's name, as
                                                // given, to its heading
};

// Reads a front-matter file: lines "title: ...", "subtitle: ...",
// "compiler: ...", "date: ..." and "heading FILE: ...", blank lines and
// lines beginning with # ignored. Fills in `front` (what the text gives
// replaces what it held). Returns an empty text, or what is wrong with the
// first line that cannot be read ("line N: ...").
std::string read_front_matter(std::string_view text, FrontMatter& front);

// One record of an index in the book's layout.
struct IndexRecord {
  std::string title;   // as the converter writes it ("Rose, The")
  std::string number;  // the reference number
  std::string joint;   // the joint number (".1"), or empty
  std::string key;
  std::string rhythm;
  std::string meter;
  std::string length;   // the default note length
  std::string opening;  // the opening bars, as written in ABC
  std::string text;     // the record's whole text, to match it after sorting
};

// The book's index format, and the lines of each record it lays out.
extern const char* const kBookFormat;
constexpr int kRecordLines = 8;

// The records of `text`, an index in the book's layout.
std::vector<IndexRecord> read_index(std::string_view text);

// An index record with its tune.
struct TuneRecord {
  IndexRecord record;
  int id = -1;               // its tune's id in the book; -1 for none typeset
  bool first_title = false;  // the record of its tune's first title
};

// The records of one section's index with their tunes. `index` is the
// converter's -i output in the book's layout and `index_manifest` the
// manifest of that run; `tex_manifest` is the manifest of the TeX run over
// the same selection, and `ids` the book's id of each of its tunes (-1 for
// one not typeset). The two runs list the same tunes in the same order,
// but that an index made from the TeX run's transposed copy
// (`from_transposed`) lacks the tunes the TeX run left out for an error.
// A tune whose reference numbers differ between the two gets no id.
std::vector<TuneRecord> tune_records(std::string_view index,
                                     const std::vector<ManifestTune>& index_manifest,
                                     const std::vector<ManifestTune>& tex_manifest,
                                     const std::vector<int>& ids, bool from_transposed);

// An entry of a book's index page: a title and its page.
struct IndexEntry {
  std::string title;
  int page = 0;
  std::string group;  // the heading it stands under (a key, a rhythm), or empty
};

// The TeX of the book's front matter: title page and, when `contents` is
// not empty, the contents (a heading and its first page each).
std::string front_tex(const FrontMatter& front,
                      const std::vector<std::pair<std::string, int>>& contents);

// The TeX of an index headed `heading`, its entries in order; an entry
// whose group differs from the one before starts a group under that
// heading.
std::string index_tex(const std::string& heading, const std::vector<IndexEntry>& entries);

// The opening bars of tunes as a collection in ABC, one tune each with the
// meter, note length and key of its record, numbered from 1 in order.
std::string incipits_abc(const std::vector<const IndexRecord*>& records);

// The TeX that begins the back matter's document, on page `first_page`;
// its indexes follow, then back_end_tex().
std::string back_begin_tex(int first_page);
std::string back_end_tex();
