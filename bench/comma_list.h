// The comma-separated option values of the benchmark programs ("--sizes 10,12", "--faces A,B").
#ifndef BENCH_COMMA_LIST_H
#define BENCH_COMMA_LIST_H

#include <sstream>
#include <string>
#include <vector>

namespace bench_args {

inline std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string item;
  while (std::getline(ss, item, ',')) out.push_back(item);
  return out;
}

}  // namespace bench_args

#endif
