// A new version of a file, put in its place only once written in full.
//
// The sorted index replaces the index it was read from. It is written to a
// temporary file in the same folder, with the permissions of the original,
// then flushed to the disk and renamed over the original in one step. Until
// then the original stays as it was: a run that fails or is stopped while
// writing leaves it intact. The temporary file has no name while it is
// written, where the file system allows that, so a run killed at any moment
// leaves nothing behind; it is given one only to be renamed into place, with
// the signals that stop a program held for that moment. Elsewhere it is
// named "index.XXXXXX" from the start, and a run killed may leave it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

class ReplacementFile {
 public:
  ReplacementFile() = default;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  // Removes the temporary file unless `commit` put it in place.
  ~ReplacementFile();

  // Creates the temporary file that is to replace `name` (the file a
  // symbolic link `name` points to). Returns false when it cannot be created.
  bool open(const std::string& name);

  // The stream to write the new contents to; null before `open`.
  std::FILE* get() const { return stream_; }

  // Flushes, syncs and closes the temporary file and renames it over the
  // original. Returns false, removing the temporary file and leaving the
  // original untouched, when any of these steps fails.
  bool commit();

 private:
  // Closes the stream and removes the temporary file, if they exist.
  void discard();
  bool link_unnamed(int fd);

  std::string target_;              // the file being replaced
  std::string temp_;                // the temporary file's name while it has one
  bool unnamed_ = false;            // the temporary file has no name yet
  std::FILE* stream_ = nullptr;     // the open temporary file
  std::unique_ptr<char[]> buffer_;  // the stream's buffer
};
