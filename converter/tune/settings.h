// The switches of the settings file, read once for the run.
//
// The file "settings" in the current folder holds one keyword a line; a
// line switches on the first keyword it begins with. Every switch is off
// unless the file sets it.
#pragma once

struct Settings {
  bool gchords_above = false;  // "gchords above": guitar chords over the stave
  bool autobeam = false;       // "autobeam": beams end at the meter's limit
  bool old_slurs = false;      // "oldslurs": the obsolete slur sign 's'
  bool old_chords = false;     // "oldchords": the obsolete chord sign '+'
  bool old_repeats = false;    // "oldrepeats": older repeat macros
  bool justification = false;  // "justify": every score line is justified
  bool mine = false;           // "mine": the personal header and layout variant
  bool lenient = false;        // "lenient": the habits of other ABC tools are read
  bool utf8 = false;           // "utf8": index widths count UTF-8 characters and
                               // titles lose their blanks at both ends
};

// Reads the settings file `path`. A missing file leaves every switch off; a
// line that begins with no keyword is fatal ("in settings - unrecognised
// line: %s").
Settings read_settings(const char* path);
