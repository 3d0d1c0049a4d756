#pragma once
// One data-table line from its cells, tab-separated as the shipped tables are.
#include <initializer_list>
#include <string>

namespace sltest {

inline std::string TableLine(std::initializer_list<const char*> cells) {
  std::string line;
  bool first = true;
  for (const char* cell : cells) {
    if (!first) line += '\t';
    line += cell;
    first = false;
  }
  return line;
}

}  // namespace sltest
