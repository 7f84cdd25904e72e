#include "records/SequenceRecord.h"

#include <iostream>

namespace {
bool allowed_in_name(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '(' ||
         c == ')' || c == '.' || c == '_';
}
}  // namespace

std::string filter_name(std::string name) {
  std::string::size_type i = 0;
  while (i < name.size()) {
    if (allowed_in_name(static_cast<unsigned char>(name[i]))) {
      ++i;
      continue;
    }
    std::cout << "vor erase " << name << "\n";
    name.erase(i, 1);
    std::cout << "nach erase " << name << "\n";
  }
  return name;
}
