// The functions of a file that writes as the write check reads them: which other files can
// call, which take their target as a Write_Target, and which reach a raw write without one,
// through the file's own calls, in the shapes the writers' files are written in.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scripts/write_rules/write_functions.h"
#include "scripts/write_rules/write_rules.h"

namespace write_rules {
namespace {

// "name:line", then "visible", "target", "ungated" as they hold.
std::vector<std::string> Read(const char* code) {
  // The result has one entry per function definition found in the snippet, so a construct wrongly
  // taken for a function shows up as an extra string.
  std::vector<std::string> read;
  std::vector<std::size_t> writes;
  // The offsets come from a call on the code as written but are compared with body positions in
  // the bare text, so both calls must count positions alike.
  for (const Raw_Write& write : Raw_Writes(code)) writes.push_back(write.offset);
  for (const Function& function : Functions(Bare(code), writes)) {
    std::string text = function.name + ":" + std::to_string(function.line);
    // A flag that does not hold leaves no trace, and those that hold follow in this fixed order;
    // the expected strings rely on both.
    if (function.visible) text += " visible";
    if (function.takes_target) text += " target";
    if (function.ungated) text += " ungated";
    read.push_back(text);
  }
  return read;
}

// In the second case Put renames directly, and ungated climbs through Step and Hidden to Plain,
// while Gated calls Step too but takes a Write_Target and stays unmarked. In the third, end calls
// write, which takes a target, so neither end nor EndDoc is marked; spill opens a stream on a
// plain path and passes the mark to Printer::Spill. In the last, the table, the lambda and the
// macro must give no entry, and keys_{1, 2} must not be taken for the constructor's body.
TEST(Functions, TellWritersWhoseTargetPassedTheGateFromThoseWithAPlainPath) {
  const struct {
    const char* what;
    const char* code;
    // Entries stand in the order of definition, with lines counted from 1 within the snippet.
    std::vector<std::string> functions;
  } cases[] = {
      {"a writer that takes the gate's target, and one beside it with a plain path",
       "namespace korvo {\n"
       "bool Copy_Files(const std::string& s, const platform::Write_Target& t) {\n"
       "  return platform::shell::Copy(s, t.path());\n"
       "}\n"
       "bool Copy_Files_Plain(std::string s, std::string t) {\n"
       "  return platform::shell::Copy(s, t);\n"
       "}\n"
       "}  // namespace korvo\n",
       {"Copy_Files:2 visible target", "Copy_Files_Plain:5 visible ungated"}},
      {"a plain path reaches the write through the file's hidden helpers",
       "namespace {\n"
       "int Put(const std::string& t) { return ::rename(\"a\", t.c_str()); }\n"
       "static int Step(const std::string& t) { return Put(t); }\n"
       "}  // namespace\n"
       "static int Hidden(const std::string& t) { return Step(t); }\n"
       "int Plain(const char* t) { return Hidden(t); }\n"
       "int Gated(const Write_Target& t) { return Step(t.path()); }\n"
       "int Free(int x) { return x + 1; }\n",
       {"Put:2 ungated", "Step:3 ungated", "Hidden:5 ungated", "Plain:6 visible ungated",
        "Gated:7 visible target", "Free:8 visible"}},
      {"members of a hidden class, reached by a visible function through a member call",
       "namespace {\n"
       "class Backend final : public Base {\n"
       " public:\n"
       "  void end() { write(*target_); }\n"
       "  void spill(const std::string& p) { std::ofstream out(p); }\n"
       " private:\n"
       "  static void write(const Write_Target& file) { QPdfWriter w(qstr(file.path())); }\n"
       "  std::optional<Write_Target> target_;\n"
       "};\n"
       "}  // namespace\n"
       "void Printer::EndDoc() { backend().end(); }\n"
       "void Printer::Spill() { backend().spill(name_); }\n",
       {"end:4", "spill:5 ungated", "write:7 target", "EndDoc:11 visible",
        "Spill:12 visible ungated"}},
      {"constructors with member initializers, operators, initializers and lambdas",
       "constexpr int Table[] = {1, 2};\n"
       "const auto helper = [](int x) { return x; };\n"
       "Store::Store(std::string p) : path_(std::move(p)), keys_{1, 2} {\n"
       "  std::ofstream out(path_);\n"
       "}\n"
       "Store& Store::operator=(const Store& o) { path_ = o.path_; return *this; }\n"
       "#define PUT(x) do { ::rename(x, x); } while (0)\n"
       "extern \"C\" {\n"
       "int save_export(const char* f) { return ::link(f, f); }\n"
       "}\n",
       {"Store:3 visible ungated", "operator:6 visible", "save_export:9 visible ungated"}},
  };
  for (const auto& c : cases) {
    // Comparing whole lists makes a surplus function fail like a missing one, and a failed case
    // does not keep the later ones from running.
    EXPECT_EQ(Read(c.code), c.functions) << c.what;
  }
}

}  // namespace
}  // namespace write_rules
