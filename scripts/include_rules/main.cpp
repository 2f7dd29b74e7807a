// include_rules SOURCE_ROOT: holds every include of the tree under SOURCE_ROOT to the tables of
// its ARCHITECTURE.md (see include_rules.h). Prints each breach and ends with status 1 when
// there is one, 2 when the tables or the tree cannot be read, 0 otherwise.
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "scripts/include_rules/include_rules.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: include_rules SOURCE_ROOT\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::ifstream in(root / "ARCHITECTURE.md", std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << (root / "ARCHITECTURE.md") << "\n";
    return 2;
  }
  const std::string markdown{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> errors;
  const include_rules::Rules rules = include_rules::Read_Rules(markdown, errors);
  for (const std::string& error : errors) std::cout << error << "\n";
  if (!errors.empty()) return 2;
  std::vector<include_rules::Source_File> files;
  try {
    files = include_rules::Read_Tree(root);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 2;
  }
  const std::vector<std::string> breaches = include_rules::Check(rules, files);
  for (const std::string& breach : breaches) std::cout << breach << "\n";
  if (!breaches.empty()) {
    std::cout << breaches.size() << " includes break the rules of ARCHITECTURE.md\n";
    return 1;
  }
  std::cout << files.size() << " files in " << rules.folders.size()
            << " folders include only what ARCHITECTURE.md lets them\n";
  return 0;
}
