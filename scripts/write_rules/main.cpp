// write_rules SOURCE_ROOT: holds every raw file write of the shipped tree under SOURCE_ROOT (its
// removals, folders made, modes and times set included: write_rules.h lists them), and
// the writers of the files that hold them, to the table "Writes" of its ARCHITECTURE.md, and
// the compile check's plant to those writers (see write_rules.h). Prints each write outside
// the table's files, each writer the table does not hold, each stale row and each writer
// planted wrong, and ends with status 1 when there is one, 2 when the table, the tree or the
// plant cannot be read, 0 otherwise.
#include <exception>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "scripts/include_rules/include_rules.h"
#include "scripts/write_rules/write_rules.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_rules SOURCE_ROOT\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::vector<std::string> errors;
  std::vector<write_rules::Writer> writers;
  std::vector<write_rules::Source_File> files;
  std::string plants;
  try {
    writers = write_rules::Read_Writers(include_rules::Read_File(root / "ARCHITECTURE.md"), errors);
    files = write_rules::Read_Tree(root, writers);
    plants = include_rules::Read_File(root / write_rules::Gate_Plants);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 2;
  }
  for (const std::string& error : errors) std::cout << error << "\n";
  if (!errors.empty()) return 2;
  std::vector<std::string> reports = write_rules::Check(writers, files);
  for (std::string& report : write_rules::Check_Plants(writers, files, plants)) {
    reports.push_back(std::move(report));
  }
  for (const std::string& report : reports) std::cout << report << "\n";
  if (!reports.empty()) {
    std::cout << "Raw writes, writers and stale rows against ARCHITECTURE.md's table \"Writes\": "
              << reports.size() << "\n";
    return 1;
  }
  std::cout << files.size() << " shipped files change the file system only in the "
            << writers.size() << " files of ARCHITECTURE.md's table \"Writes\"\n";
  return 0;
}
