// Typesetting the converted tunes with TeX and MusiXTeX, in parts that run
// at the same time, leaving out every tune that stops TeX.
//
// Each part is a TeX document of its own: the converter's prologue, the
// page number it starts on, its tunes, the epilogue. It goes through the
// three passes (etex, musixflx, etex) and a DVI-to-PDF converter. When TeX
// reports errors, the tunes at the lines it names are typeset alone; those
// that fail alone are left out and the part is typeset again. Where that
// finds no culprit, the part is halved until the first tune that makes it
// fail is found. The time taken grows with the number of bad tunes, not
// with the size of the collection.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "pdf/tex_source.h"

// The programs that typeset.
struct TexTools {
  std::string etex;      // TeX
  std::string musixflx;  // MusiXTeX's spacing program
  std::string dvipdf;    // dvipdfmx
};

// A tune to typeset, with where it came from.
struct BookTune {
  TexTune tex;
  std::string file;       // the tune file as the user named it
  int section = 0;        // the number of the file's selection, from 0
  int page = 0;           // the page its heading is printed on, once known
  bool left_out = false;  // TeX could not typeset it
  std::string why;        // TeX's message, for a tune left out
};

// What the typesetting is asked to do.
struct TypesetJob {
  std::string folder;    // the work folder, holding header.tex and settings
  std::string prologue;  // the converter's prologue and epilogue
  std::string epilogue;
  TexTools tools;
  int jobs = 1;                       // how many programs may run at once
  bool book = false;                  // record each tune's page and set running heads
  std::vector<std::string> headings;  // book: each section's running head
  int first_page = 1;                 // the page number of the first tune page
  bool progress = false;              // show a progress line on the standard error
  std::string name = "part";          // the stem of the parts' files
};

// The outcome of typesetting.
struct TypesetResult {
  bool ok = false;
  std::string error;              // why no PDF was made, when not ok
  std::vector<std::string> pdfs;  // the parts' PDFs in order (paths)
  int pages = 0;                  // pages of all parts
};

// Typesets `tunes` (their order is the book's). Fills in each tune's `page`
// (when `job.book`) or `left_out` and `why`.
TypesetResult typeset(const TypesetJob& job, std::vector<BookTune>& tunes);

// Typesets one small TeX document `name`.tex in `folder` (a title page or an
// index, without music): one etex run and dvipdfmx. Returns an empty text on
// success, else TeX's first error.
std::string typeset_plain(const std::string& folder, const std::string& name,
                          const std::string& text, const TexTools& tools, int* pages);

// The line of TeX that each tune of a part is preceded by in a book: it
// records the page of the tune's heading and its section for the running
// head.
std::string book_tune_line(int id, int section);

// `text` written for TeX so that each character prints as itself.
std::string tex_escape(const std::string& text);
