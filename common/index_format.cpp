#include "common/index_format.h"

#include <cstdio>

#include "common/error.h"

void get_index(std::string& format, const char* name) {
  std::FILE* in = std::fopen(name, "r");
  if (in == nullptr) g_error("file %s does not exist", name);
  format.clear();
  int c;
  while ((c = std::getc(in)) != EOF && format.size() < 998) format.push_back(static_cast<char>(c));
  std::fclose(in);
}

// Placeholder until the record layout exists: the title alone.
void put_record(const std::string&, std::FILE* out, const Record& entry) {
  if (out != nullptr) std::fprintf(out, "%s\n", entry.field('T').c_str());
}
