// One run of the PDF command: its tools found and work folder prepared, the
// selections converted and typeset in parts, the tunes left out reported,
// for a book its title page, contents, indexes and incipits made, and the
// parts joined into one PDF.
//
// The run's steps are in pdf_run.cpp (finding, preparing, joining),
// pdf_run_tunes.cpp (converting and typesetting the tunes) and
// pdf_run_book.cpp (the book around them).
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "pdf/book.h"
#include "pdf/manifest.h"
#include "pdf/options.h"
#include "pdf/paths.h"
#include "pdf/tex_source.h"
#include "pdf/typeset.h"

class PdfRun {
 public:
  // `options` and `setup` must outlive the run.
  PdfRun(const PdfOptions& options, const PdfSetup& setup)
      : options_(options), setup_(setup) {}
  PdfRun(const PdfRun&) = delete;
  PdfRun& operator=(const PdfRun&) = delete;

  // Makes the PDF. Reports on the standard output and error; returns the
  // exit status: 0 when every chosen tune is in the PDF, 1 otherwise.
  int run();

 private:
  // Each selection's tunes as the converter's manifest lists them, and the
  // id in `tunes_` of each (-1 for a tune not converted).
  struct Section {
    std::vector<ManifestTune> manifest;
    std::vector<int> ids;
  };

  // An index of the book's back matter: its heading, tessaly's priority
  // list, and what its entries are grouped by.
  struct BookIndex {
    const char* heading;
    const char* priority;
    enum Group { kNone, kKey, kRhythm } group;
  };

  // Writes `text` on the standard error as the command's message.
  static void say(const std::string& text);

  // --- pdf_run.cpp: the run's frame.

  // Finds the converter, the sorter for a book, the macro file and TeX,
  // and settles how many parts may run at once and the PDF's name. Returns
  // false, having said why, when one is missing.
  bool find_tools();

  // Settles the PDF's name and refuses it when it is the same file as an
  // input (by device and inode, through links): the PDF would replace the
  // tunes. Returns false, having said why, then.
  bool settle_output();

  // Copies the macro file, its companion and the settings into the work
  // folder, and reads the front matter (the command line's over the
  // file's). Returns false, having said why, on a failure.
  bool prepare_folder();

  // Joins the parts into the PDF. Returns false, having said why, on a
  // failure.
  bool join_pdfs();

  // --- pdf_run_tunes.cpp: the tunes converted and typeset.

  // The converter's common arguments.
  std::vector<std::string> converter(std::initializer_list<const char*> own) const;

  // Whether the converter is asked to transpose.
  bool transposing() const;

  // Runs the converter with `argv` and the manifest `list` in the work
  // folder, its output to `log` (or ours when empty), and reads the
  // manifest into `manifest`. Returns false, having said why, when the
  // manifest cannot be read.
  bool run_converter(std::vector<std::string> argv, const std::string& list,
                     const std::string& log, std::vector<ManifestTune>& manifest);

  // Converts each selection on its own, so that every tune's file is
  // known, and takes the output apart into tunes by the converter's
  // manifest. Returns false, having said why, when the output cannot be
  // taken apart.
  bool convert();

  // The heading of `selection`'s section: given before it, or in the
  // front matter for its file, or the file's name.
  std::string section_heading(const Selection& selection) const;

  // Typesets the converted tunes in parts. Returns false, having said
  // why, when TeX stops on the parts themselves.
  bool typeset_tunes();

  // Names every tune that is not in the PDF, in the order of the book:
  // those the converter left out, and those TeX stopped on.
  void report_left_out();

  // --- pdf_run_book.cpp: the book around the tunes.

  // The book's back matter (its indexes, then the incipits) and its front
  // matter: the title page and, for several sections, the contents.
  bool make_book();

  // The index records of every section with their tunes: the converter's
  // index of each in the book's layout, its records given their tunes by
  // the manifests of the index and of the TeX.
  bool book_records(std::vector<TuneRecord>& all);

  // The TeX of the index `index` of the records `all` sorted by tessaly,
  // each entry with its tune's page; a record whose tune is not typeset is
  // left out. For the index of titles, fills in `incipits`: each tune's
  // first record and page, in the index's order. Returns false, having
  // said why, when tessaly fails.
  bool sorted_index(const BookIndex& index, const std::vector<TuneRecord>& all,
                    std::string& tex, std::vector<std::pair<size_t, int>>& incipits);

  // The page of the book's tune `id`; 0 for none, or a tune left out.
  int page_of(int id) const;

  // The contents, for several sections: each section's heading and the
  // page of its first tune in the book.
  std::vector<std::pair<std::string, int>> contents() const;

  // The page of incipits: the opening bars of each tune (of its record
  // `first`, with the tune's page), converted as tunes of their own and set
  // small, one line each, from page `first_page` on.
  bool make_incipits(const std::vector<TuneRecord>& records,
                     const std::vector<std::pair<size_t, int>>& wanted, int first_page);

  // Typesets the incipits `tunes`, of the converter's output `source`, as
  // one part from page `first_page` on.
  bool typeset_incipits(const TexSource& source, std::vector<BookTune>& tunes,
                        int first_page);

  const PdfOptions& options_;
  const PdfSetup& setup_;
  WorkFolder work_;
  std::string folder_;                             // the work folder's path
  std::string morvalen_, tessaly_, header_, pdf_;  // the programs, macro file and PDF
  TexTools tools_;
  int jobs_ = 1;       // how many parts may run at once
  bool utf8_ = false;  // the book's index counts characters and folds accents
  FrontMatter front_;
  std::string prologue_, epilogue_;    // the converter's, around the tunes
  std::vector<std::string> headings_;  // each section's heading
  std::vector<BookTune> tunes_;        // the converted tunes, in the book's order
  std::vector<Section> sections_;
  std::vector<std::string> pieces_;  // the PDFs to join, in order
  int last_page_ = 0;                // the last page of the tunes
  int status_ = 0;                   // the exit status so far
};
