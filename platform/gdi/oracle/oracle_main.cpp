// Runs the drawing cases and writes their pixels, or compares them with pixels written by
// the same cases built against another implementation of the drawing calls.
//
//   gdi_oracle_cases --write FILE            writes every case's pixels to FILE
//   gdi_oracle_cases --compare FILE [TEXT]   draws every case (or those whose name holds
//                                            TEXT) and compares it with FILE's pixels
//
// The comparison prints a line per case, "same" or the number of differing pixels followed
// by a map: the other implementation's picture, this one's, and the differing pixels (X),
// each distinct pixel value drawn as a letter of its own. The last line sums up; the exit
// status is 0 when every case is the same, 1 when some differ, 2 on a bad file or argument.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "platform/gdi/oracle/drawing_cases.h"

namespace {

using platform::oracle::Picture;

void write_picture(std::ostream& out, const std::string& name, const Picture& p) {
  out << "case " << name << '\t' << p.width << ' ' << p.height << ' ' << p.bits << '\n';
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%s%x", x ? " " : "",
                    static_cast<unsigned>(p.values[std::size_t(y) * p.width + x]));
      out << hex;
    }
    out << '\n';
  }
}

// Reads the pictures of a written file by case name; false when the file is malformed.
bool read_pictures(std::istream& in, std::map<std::string, Picture>& pictures) {
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::size_t tab = line.rfind('\t');
    if (line.rfind("case ", 0) != 0 || tab == std::string::npos) return false;
    Picture p;
    std::istringstream dims(line.substr(tab + 1));
    if (!(dims >> p.width >> p.height >> p.bits) || p.width <= 0 || p.height <= 0 ||
        p.width > 4096 || p.height > 4096)
      return false;
    for (int i = 0; i < p.width * p.height; ++i) {
      std::string v;
      if (!(in >> v) || v.size() > 8 || v.find_first_not_of("0123456789abcdef") != v.npos)
        return false;
      p.values.push_back(static_cast<std::uint32_t>(std::stoul(v, nullptr, 16)));
    }
    pictures[line.substr(5, tab - 5)] = std::move(p);
  }
  return true;
}

// The oracle's picture, this one's and their difference side by side, a letter per value.
void print_map(const Picture& theirs, const Picture& ours) {
  static const std::string letters =
      ".#o+x*=%@abcdefghijklmnpqrstuvwyzABCDEFGHIJKLMNOPQRSTUVWYZ0123456789";
  std::map<std::uint32_t, char> legend;
  auto letter = [&](std::uint32_t v) {
    auto it = legend.find(v);
    if (it != legend.end()) return it->second;
    const char c = legend.size() < letters.size() ? letters[legend.size()] : '?';
    legend[v] = c;
    return c;
  };
  for (std::uint32_t v : theirs.values) letter(v);
  for (std::uint32_t v : ours.values) letter(v);
  std::cout << "    oracle" << std::string(std::size_t(theirs.width) - std::min(theirs.width, 6), ' ')
            << "  platform" << std::string(std::size_t(theirs.width) - std::min(theirs.width, 8), ' ')
            << "  differs\n";
  for (int y = 0; y < theirs.height; ++y) {
    std::string a, b, d;
    for (int x = 0; x < theirs.width; ++x) {
      const std::size_t i = std::size_t(y) * theirs.width + x;
      a += letter(theirs.values[i]);
      b += letter(ours.values[i]);
      d += theirs.values[i] == ours.values[i] ? '.' : 'X';
    }
    std::cout << "    " << a << "  " << b << "  " << d << '\n';
  }
  std::cout << "    legend:";
  for (const auto& [value, c] : legend) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(value));
    std::cout << ' ' << c << '=' << hex;
  }
  std::cout << '\n';
}

int compare(const std::string& file, const std::string& only) {
  std::ifstream in(file);
  std::map<std::string, Picture> theirs;
  if (!in || !read_pictures(in, theirs)) {
    std::cerr << "gdi_oracle_cases: cannot read the pictures in " << file << '\n';
    return 2;
  }
  int total = 0, same = 0, missing = 0;
  for (const auto& c : platform::oracle::drawing_cases()) {
    if (!only.empty() && c.name.find(only) == std::string::npos) continue;
    ++total;
    const Picture ours = platform::oracle::draw_case(c);
    const auto it = theirs.find(c.name);
    if (it == theirs.end() || it->second.width != ours.width ||
        it->second.height != ours.height || it->second.bits != ours.bits) {
      ++missing;
      std::cout << "missing   " << c.name << '\n';
      continue;
    }
    int differ = 0;
    for (std::size_t i = 0; i < ours.values.size(); ++i)
      differ += ours.values[i] != it->second.values[i];
    if (differ == 0) {
      ++same;
      std::cout << "same      " << c.name << '\n';
      continue;
    }
    std::cout << "differs " << differ << (differ == 1 ? " pixel: " : " pixels: ") << c.name
              << '\n';
    print_map(it->second, ours);
  }
  std::cout << "gdi-oracle: " << total << " cases, " << same << " same, "
            << total - same - missing << " differ";
  if (missing) std::cout << ", " << missing << " missing";
  std::cout << '\n';
  return same == total ? 0 : 1;
}

int write(const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  if (!out) {
    std::cerr << "gdi_oracle_cases: cannot write " << file << '\n';
    return 2;
  }
  for (const auto& c : platform::oracle::drawing_cases()) {
    const Picture p = platform::oracle::draw_case(c);
    if (p.values.empty()) {
      std::cerr << "gdi_oracle_cases: no section for " << c.name << '\n';
      return 2;
    }
    write_picture(out, c.name, p);
  }
  return out.flush() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "--write" && argc == 3) return write(argv[2]);
  if (mode == "--compare" && (argc == 3 || argc == 4)) return compare(argv[2], argc == 4 ? argv[3] : "");
  std::cerr << "usage: gdi_oracle_cases --write FILE | --compare FILE [TEXT]\n";
  return 2;
}
