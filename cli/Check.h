#pragma once

// `tavrin-cli check`: every case of an exercise file for every program given, the
// programs in parallel, with a table, the differences, JUnit XML and JSON reports.

#include <ostream>
#include <string>
#include <vector>

namespace tavrin::cli {

struct CheckOptions {
  std::string exercise;               // the TOML file
  std::vector<std::string> programs;  // assembly sources, checked in this order
  unsigned jobs = 0;                  // programs checked at once; 0 = every core
  bool verbose = false;               // every difference, not only the first
  std::string junit;                  // write JUnit XML here when not empty
  std::string json;                   // write JSON here when not empty
};

// Exit status: 0 when every case of every program passes, 1 when any fails, 2 for an
// exercise file that cannot be read or a report that cannot be written.
int runCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tavrin::cli
