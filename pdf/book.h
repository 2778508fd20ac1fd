// The parts of a book around its tunes: the title page and contents, the
// index of titles with page numbers and the indexes by key and by rhythm.
//
// The indexes are made by the converter's -i in the layout of the book's
// format file (book.fmt: title, reference number, joint number, key,
// rhythm, meter, note length and opening bars, one line each) and sorted
// by tessaly; this unit reads their
// records back, finds each record's tune and writes the TeX of the pages.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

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

// The lines of each record of the book's index format.
constexpr int kRecordLines = 8;

// The records of `text`, an index in the book's layout.
std::vector<IndexRecord> read_index(std::string_view text);

// A typeset tune as the index's records are matched to it.
struct TypesetTune {
  std::string number;  // its reference number
  std::string title;   // its first title as the TeX output has it
  int id = -1;         // its id in the book
};

// Matches the records of one section's index (in the converter's order) to
// that section's typeset tunes (in order). A tune with several titles has
// consecutive records with the same number and joint number. Either list
// may hold tunes the other lacks (the index keeps a tune that TeX could not
// take; a tune without music is in the index only): the two are aligned by
// number, and where numbers repeat, by the words of the titles. Returns
// each record's tune id, -1 for a record whose tune is not typeset.
std::vector<int> match_records(const std::vector<IndexRecord>& records,
                               const std::vector<TypesetTune>& tunes);

// Whether the words of `tex_title` (a title in the TeX output, with its
// markup) are all among the words of `index_title` (the index's text of a
// title, which may put an article last and add an area).
bool title_fits(const std::string& tex_title, const std::string& index_title);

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
