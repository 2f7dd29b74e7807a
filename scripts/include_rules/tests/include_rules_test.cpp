// The include check on a small tree of its own: a tree that keeps the rules passes, and a wrong
// include of each kind planted in it (a header named another way than from the root, through a
// macro or by another extension too) is found, with the file, the line and the reason.
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "scripts/include_rules/include_rules.h"

namespace include_rules {
namespace {

// The later tests lean on this layout. middle/ and side/ share layer 2, so neither is below the
// other, even for tests. The doors keep their row order: doors[0] and doors[1] are the two middle/
// rows, doors[2] is the side/ row. window/w.cpp and window/tests/ fall under both middle/ rows,
// because `window/` takes them in too, so they may reach inner.h besides door.h and open/. The
// side/ row holds every file outside top/ except bench/b.cpp.
constexpr std::string_view Sample_Architecture = R"(# A tree

| layer | folder | built as | may use |
| --- | --- | --- | --- |
| 1 | `base/` | `libbase.so` | the C++ library |
| 2 | `middle/` | | `base/`; never the forms layer |
| 2 | `side/` | | `base/` |
| 3 | `top/` | | `middle/`, `base/` |
| 3 | `window/` | | `middle/`, `base/` |
| 4 | `bench/` | | every folder below it and their testing support |

Doors:

| folder | from | only through |
| --- | --- | --- |
| `middle/` | `window/` | `middle/door.h`, `middle/open/` |
| `middle/` | `window/w.cpp`, `window/tests/` | `middle/inner.h` |
| `side/` | all but `top/`, `bench/b.cpp` | nothing |

| cycle | units | reason |
| --- | --- | --- |
| kept | `side/one`, `side/two` | they are one thing |
)";

// Parses the sample anew on each call, so a test may alter the Rules it gets, as the stale door
// test does, without changing what another test sees.
Rules Sample_Rules() {
  std::vector<std::string> errors;
  Rules rules = Read_Rules(Sample_Architecture, errors);
  // The message after << is evaluated only when the expectation fails, so errors.front() is never
  // called on an empty vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
  return rules;
}

// A tree that keeps every rule: each kind of include that is allowed, once.
std::vector<Source_File> Clean_Tree() {
  // The order is relied on: the cycle test changes tree[11], side/one.h, and tree[12],
  // side/two.cpp, so a file added above them shifts those indexes. A target need not be a file of
  // the tree: top/t.h and side/two.h are not listed, yet their paths give the folder and the unit.
  // Each folder in a "may use" cell must also be included by some code of its row here, or the
  // clean tree itself would be reported.
  return {
      {"bench/b.cpp",
       {{1, "top/t.h"}, {2, "base/testing/fake.h"}, {3, "middle/inner.h"}, {4, "side/one.h"}}},
      {"base/a.cpp", {{1, "base/a.h"}, {2, "base/b.h"}}},
      {"base/a.h", {}},
      {"base/b.h", {}},
      {"base/testing/fake.h", {{1, "base/a.h"}}},
      {"base/tests/a_test.cpp", {{1, "base/tests/helper.h"}, {2, "base/testing/fake.h"}}},
      {"base/tests/helper.h", {}},
      {"middle/door.h", {{3, "base/a.h"}}},
      {"middle/inner.h", {}},
      {"middle/open/deep.h", {{1, "middle/inner.h"}}},
      {"middle/tests/m_test.cpp", {{1, "base/testing/fake.h"}, {2, "middle/inner.h"}}},
      {"side/one.h", {{1, "side/two.h"}}},
      {"side/two.cpp", {{1, "side/one.h"}, {2, "generated/table.h"}, {3, "base/a.h"}}},
      // Outside headers: in angle brackets (one named like a folder of the table, as <print>
      // would be beside a print/), in quotes by a name that is no file beside it, and through
      // an outside library's macro.
      {"top/t.cpp",
       {{1, "middle/inner.h"},
        {2, "base/b.h"},
        {3, "string", true},
        {4, "gtest/gtest.h", true},
        {5, "QtWidgets/QWidget", true},
        {6, "base", true},
        {7, "a.h"},
        {8, "outside/found_elsewhere.h"},
        {9, "", false, "FT_FREETYPE_H"}}},
      {"top/tests/t_test.cpp", {{1, "side/one.h"}, {2, "middle/inner.h"}}},
      {"window/w.cpp",
       {{1, "middle/door.h"}, {2, "middle/open/deep.h"}, {3, "middle/inner.h"}, {4, "base/b.h"}}},
      {"window/tests/w_test.cpp", {{1, "base/testing/fake.h"}, {2, "middle/inner.h"}}},
  };
}

// This is the baseline for the tests that plant a breach: since the untouched tree gives no
// report, whatever they get comes from their own change.
TEST(IncludeRules, ATreeThatKeepsTheRulesPasses) {
  EXPECT_EQ(Check(Sample_Rules(), Clean_Tree()), std::vector<std::string>{});
}

// Each case adds one file to a clean tree and expects exactly one report, so it also shows that a
// line at fault in two ways is reported once. middle/along.cpp, for instance, breaks its row and
// would also be stopped by the side/ door, but only the row is named.
TEST(IncludeRules, AWrongIncludeOfEachKindIsFoundWithItsPlaceAndReason) {
  struct Planted {
    // Its path must not be in Clean_Tree already, since it is appended and replaces nothing. It
    // may share a unit with a file there, as base/b.cpp does with base/b.h.
    Source_File file;
    // The whole report, compared character by character; a change to the wording in Check has to
    // be made here too.
    std::string expected;
  };
  // Near neighbours differ in one respect. top/unnamed.cpp looks down from layer 3 to layer 2, so
  // no layer is mentioned, while base/up.cpp looks up and gets "layer 3 from layer 1". bench/c.cpp
  // is stopped where bench/b.cpp passes, because the door exempts that one file. base/far.cpp
  // climbs above the root, so there is no name to suggest. In the last case base/a.cpp already
  // includes base/b.h, and base/b.cpp including base/a.h closes the ring; its include of its own
  // header adds no cycle.
  const std::vector<Planted> cases = {
      {{"base/up.cpp", {{4, "top/t.h"}}},
       "base/up.cpp:4: includes top/t.h: `top/`, which is not among what `base/` may use and is "
       "on a higher layer (layer 3 from layer 1)"},
      {{"middle/along.cpp", {{2, "side/one.h"}}},
       "middle/along.cpp:2: includes side/one.h: `side/`, which is not among what `middle/` may "
       "use and is on the same layer (layer 2 from layer 2)"},
      {{"top/unnamed.cpp", {{1, "side/one.h"}}},
       "top/unnamed.cpp:1: includes side/one.h: `side/`, which is not among what `top/` may use"},
      {{"middle/tests/x_test.cpp", {{7, "base/tests/helper.h"}}},
       "middle/tests/x_test.cpp:7: includes base/tests/helper.h: another folder's tests (shared "
       "test support belongs in a testing/ folder)"},
      {{"base/testing/more.h", {{1, "base/tests/helper.h"}}},
       "base/testing/more.h:1: includes base/tests/helper.h: another folder's tests (shared test "
       "support belongs in a testing/ folder)"},
      {{"middle/shipped.cpp", {{3, "base/testing/fake.h"}}},
       "middle/shipped.cpp:3: includes base/testing/fake.h: test support, from code that ships"},
      {{"base/tests/y_test.cpp", {{2, "middle/inner.h"}}},
       "base/tests/y_test.cpp:2: includes middle/inner.h: `middle/`, which is not below `base/` "
       "(layer 2 from layer 1)"},
      {{"base/testing/up.h", {{5, "top/testing/t.h"}}},
       "base/testing/up.h:5: includes top/testing/t.h: `top/`, which is not below `base/` (layer 3 "
       "from layer 1)"},
      {{"window/past_the_door.cpp", {{9, "middle/inner.h"}}},
       "window/past_the_door.cpp:9: includes middle/inner.h: `middle/`, which `window/` may reach "
       "only through `middle/door.h`, `middle/open/`"},
      {{"window/tests/z_test.cpp", {{1, "middle/hidden.h"}}},
       "window/tests/z_test.cpp:1: includes middle/hidden.h: `middle/`, which "
       "`window/tests/z_test.cpp` may reach only through `middle/door.h`, `middle/open/`, "
       "`middle/inner.h`"},
      {{"bench/c.cpp", {{2, "side/one.h"}}},
       "bench/c.cpp:2: includes side/one.h: `side/`, which `bench/c.cpp` may reach only through "
       "nothing"},
      {{"middle/tests/closed.cpp", {{1, "side/two.h"}}},
       "middle/tests/closed.cpp:1: includes side/two.h: `side/`, which is not below `middle/` "
       "(layer 2 from layer 2)"},
      {{"bench/c.cpp", {{6, "window/tests/helper.h"}}},
       "bench/c.cpp:6: includes window/tests/helper.h: another folder's tests (shared test "
       "support belongs in a testing/ folder)"},
      {{"stray/x.cpp", {}}, "stray/x.cpp: in no folder of the layer table"},
      {{"top/up_one.cpp", {{3, "../base/a.h"}}},
       "top/up_one.cpp:3: includes ../base/a.h: written relative to its own folder; project "
       "headers are written from the root, as \"base/a.h\""},
      {{"base/here.cpp", {{1, "./a.h"}}},
       "base/here.cpp:1: includes ./a.h: written relative to its own folder; project headers are "
       "written from the root, as \"base/a.h\""},
      {{"top/tests/round.cpp", {{2, "top/../base/b.h"}}},
       "top/tests/round.cpp:2: includes top/../base/b.h: written with \".\" or \"..\" parts; "
       "project headers are written from the root, as \"base/b.h\""},
      {{"base/far.cpp", {{1, "../../outside.h"}}},
       "base/far.cpp:1: includes ../../outside.h: written relative to its own folder; project "
       "headers are written from the root"},
      // Refused for its form alone: that base/ may not use top/ shows once it is written so.
      {{"base/angled.cpp", {{4, "top/t.h", true}}},
       "base/angled.cpp:4: includes <top/t.h>: a project header in angle brackets, which are for "
       "system and outside headers; project headers are written in quotes, from the root, as "
       "\"top/t.h\""},
      {{"middle/beside.cpp", {{5, "inner.h"}}},
       "middle/beside.cpp:5: includes inner.h: found beside it in its own folder; project headers "
       "are written from the root, as \"middle/inner.h\""},
      {{"base/tests/b_test.cpp", {{1, "helper.h"}}},
       "base/tests/b_test.cpp:1: includes helper.h: found beside it in its own folder; project "
       "headers are written from the root, as \"base/tests/helper.h\""},
      {{"base/under.cpp", {{2, "testing/fake.h"}}},
       "base/under.cpp:2: includes testing/fake.h: found beside it in its own folder; project "
       "headers are written from the root, as \"base/testing/fake.h\""},
      // A macro the check cannot follow, even when the file defines it as a header the line
      // may include, or names it as an outside library does.
      {{"window/through_macro.cpp", {{3, "base/b.h", false, "PANEL_H"}}},
       "window/through_macro.cpp:3: includes PANEL_H: a header named through a macro, which the "
       "check does not follow; write the header's name, as \"base/b.h\""},
      {{"top/outside_name.cpp", {{1, "vector", true, "FT_FREETYPE_H"}}},
       "top/outside_name.cpp:1: includes FT_FREETYPE_H: a header named through a macro, which the "
       "check does not follow; write the header's name, as <vector>"},
      {{"top/defined_elsewhere.cpp", {{2, "", false, "PANEL_H"}}},
       "top/defined_elsewhere.cpp:2: includes PANEL_H: a header named through a macro, which the "
       "check does not follow; write the header's name, or add an outside library's macro to the "
       "check's list"},
      // A file of another extension is read all the same, and refused for its name; an include
      // of one names a file the check may not have read at all.
      {{"base/table.inc", {{1, "base/a.h"}}},
       "base/table.inc: named .inc, where the tree's headers are .h files and its sources .cpp or "
       ".c; name it base/table.h"},
      {{"top/widget.cc", {}},
       "top/widget.cc: named .cc, where the tree's headers are .h files and its sources .cpp or "
       ".c; name it top/widget.cpp"},
      {{"top/reads_table.cpp", {{4, "base/table.inc"}}},
       "top/reads_table.cpp:4: includes base/table.inc: a project file not named .h, .cpp or .c; "
       "project headers are .h files, as \"base/table.h\""},
      {{"top/bare.cpp", {{1, "base/b"}}},
       "top/bare.cpp:1: includes base/b: a project file not named .h, .cpp or .c; project headers "
       "are .h files, as \"base/b.h\""},
      {{"base/b.cpp", {{1, "base/b.h"}, {2, "base/a.h"}}},
       "base/: 2 units include each other: base/a -> base/b -> base/a"},
  };
  for (const Planted& planted : cases) {
    // A fresh tree for each case keeps one planted breach from showing up in the next.
    std::vector<Source_File> tree = Clean_Tree();
    tree.push_back(planted.file);
    // Comparing the full list catches a second, unwanted report as well as a missing one. EXPECT
    // lets the remaining cases run after a failure, and the path says which case it was.
    EXPECT_EQ(Check(Sample_Rules(), tree), std::vector<std::string>{planted.expected})
        << planted.file.path;
  }
}

// Three states of a cycle: a new one of three units, a kept one that has been broken, and a kept
// one that has grown.
TEST(IncludeRules, ALongerCycleIsShownAllTheWayRoundAndAKeptCycleMustStillBeOne) {
  std::vector<Source_File> tree = Clean_Tree();
  // x includes y.h, but the include that leads on to z stands in y.cpp. The ring x, y, z, x closes
  // only because a header and its source count as one unit.
  tree.push_back({"top/x.h", {{1, "top/y.h"}}});
  tree.push_back({"top/y.cpp", {{1, "top/z.h"}}});
  tree.push_back({"top/z.h", {{1, "top/x.h"}}});
  EXPECT_EQ(Check(Sample_Rules(), tree),
            std::vector<std::string>{
                "top/: 3 units include each other: top/x -> top/y -> top/z -> top/x"});

  tree = Clean_Tree();
  // side/one.h still includes side/two.h, but nothing leads back, so the table's row is stale.
  // Only the first include goes: the one of base/a.h must stay, or the `base/` that side/ may use
  // would be reported as well.
  tree[12].includes.erase(tree[12].includes.begin());  // side/two no longer includes side/one
  EXPECT_EQ(Check(Sample_Rules(), tree),
            std::vector<std::string>{"side/: ARCHITECTURE.md keeps a cycle that is not one any "
                                     "more: `side/one`, `side/two`"});

  tree = Clean_Tree();
  tree.push_back({"side/three.h", {{1, "side/one.h"}}});
  // side/one now leads to both side/two and side/three, and each leads back, so the three form one
  // group. That is no longer exactly the pair the table keeps.
  tree[11].includes.push_back({2, "side/three.h"});  // the kept cycle grows by one unit
  // Both reports are due: the larger cycle is not excused, and the kept pair is not found. The
  // path shown is one ring through the group, here of two units, so it can be shorter than the
  // count of 3.
  EXPECT_EQ(Check(Sample_Rules(), tree),
            (std::vector<std::string>{
                "side/: 3 units include each other: side/one -> side/three -> side/one",
                "side/: ARCHITECTURE.md keeps a cycle that is not one any more: `side/one`, "
                "`side/two`"}));
}

TEST(IncludeRules, AFolderMayUseOnlyWhatItsCodeIncludes) {
  // Its tests reaching the folder do not count: the row says what the shipped code needs.
  std::vector<Source_File> tree = Clean_Tree();
  for (Source_File& file : tree) {
    // Drops base/b.h, which has to be the last include of window/w.cpp in Clean_Tree. It is the
    // only include of base/ in window/'s code outside its tests.
    if (file.path == "window/w.cpp") file.includes.pop_back();
  }
  // This include is allowed in itself, so the one report expected is about the row and not about
  // this file.
  tree.push_back({"window/tests/uses_base_test.cpp", {{1, "base/b.h"}}});
  EXPECT_EQ(Check(Sample_Rules(), tree),
            std::vector<std::string>{
                "layer table: `window/` may use `base/`, which none of its code includes"});
}

// The stale names are added to the parsed rules directly. They take nothing away from what the
// doors let through, so the includes of the clean tree still pass and only the names are reported.
TEST(IncludeRules, ADoorNamingAFileThatIsNoFileOfTheTreeIsStale) {
  Rules rules = Sample_Rules();
  rules.doors[1].from.push_back("window/gone.cpp");
  // The same missing file stands in a plain "from" list and in an "all but" list. Both are
  // checked, yet one report is expected for the two; middle/gone.h, put in two "only through"
  // lists, is likewise reported once.
  rules.doors[2].from.push_back("window/gone.cpp");
  rules.doors[2].from.push_back("top/gone/");  // a folder prefix may wait for its files
  rules.doors[0].through.push_back("middle/gone.h");
  rules.doors[1].through.push_back("middle/gone.h");
  // A prefix in "only through" is let off as one in "from" is: no file lies under middle/later/
  // and no report is expected.
  rules.doors[1].through.push_back("middle/later/");
  EXPECT_EQ(Check(rules, Clean_Tree()),
            (std::vector<std::string>{
                "doors: `middle/gone.h`, which `middle/` is reached only through, names no file of "
                "the tree",
                "doors: `window/gone.cpp` names no file of the tree"}));
}

TEST(IncludeRules, TablesThatCannotHoldAreRefused) {
  // Each text has one fault and must give one error, with no others following from it. In the
  // fourth, the row of `b/` comes after the row that uses it, so the error must speak of the layer
  // and not of a missing row. In the last, `a/x.cpp` and `a/tests/` pass because they lie in a
  // folder of the table, though no tree is there to look them up in; only `c/x.cpp` is refused.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"no table at all",
       "ARCHITECTURE.md has no layer table (a table whose first column is \"layer\")"},
      {"| layer | folder | built as | may use |\n|---|---|---|---|\n| one | `a/` | | |\n",
       "layer table: \"one\" is not a layer number"},
      {"| layer | folder | built as | may use |\n|---|---|---|---|\n| 1 | a | | |\n",
       "layer table: a row of layer 1 does not name one folder ending in \"/\""},
      {"| layer | folder | built as | may use |\n|---|---|---|---|\n| 1 | `a/` | | `b/` |\n"
       "| 1 | `b/` | | |\n",
       "layer table: `a/` may use `b/`, which is not on a lower layer"},
      {"| layer | folder | built as | may use |\n|---|---|---|---|\n| 2 | `a/` | | `c/` |\n",
       "layer table: `a/` may use `c/`, which is no row of the table"},
      {"| layer | folder | built as | may use |\n|---|---|---|---|\n| 2 | `a/` | | |\n\n"
       "| folder | from | only through |\n|---|---|---|\n| `b/` | `a/` | nothing |\n",
       "doors: `b/` is no row of the layer table"},
      {"| layer | folder | built as | may use |\n|---|---|---|---|\n| 2 | `a/` | | |\n"
       "| 1 | `b/` | | |\n\n| folder | from | only through |\n|---|---|---|\n"
       "| `b/` | `a/x.cpp`, `a/tests/`, `c/x.cpp` | nothing |\n",
       "doors: `c/x.cpp` is neither a row of the layer table nor a path in one of its folders"},
  };
  for (const auto& [markdown, expected] : cases) {
    // Read_Rules appends to the list, so each case needs an empty one of its own.
    std::vector<std::string> errors;
    Read_Rules(markdown, errors);
    EXPECT_EQ(errors, std::vector<std::string>{expected}) << markdown;
  }
}

TEST(IncludeRules, TheTreeIsReadFromItsFilesButNotFromBuildTreesOrHiddenFolders) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(testing::TempDir()) / "include_rules_tree";
  // Clears what an earlier run may have left: a failed ASSERT returns before the removal at the
  // end, and stray files would upset the count below.
  fs::remove_all(root);
  const auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Read_Tree opens the file.
    std::ofstream(root / path) << text;
  };
  write("base/a.cpp",
        "// #include \"not/a/line.h\"\n#include \"base/a.h\"\n  #  include \"top/t.h\" // up\n"
        "#include <vector>\n#include\t\"middle/inner.h\"\n#include FT_FREETYPE_H\n"
        "#include PANEL_H\n# define PANEL_H \"top/panel.h\"  // defined below its first use\n"
        "#define LIST(x) <x>\n#include_next <vector>\n#include PANEL_H\n#include LIST\n");
  write("base/notes.txt", "#include \"top/t.h\"\n");
  write("base/table.inc", "#include \"top/t.h\"\n");
  // Passed over because "build-test" starts with "build" at the top of the tree; top/build/ below
  // is read, since the name counts only there.
  write("build-test/top/generated.cpp", "#include \"side/one.h\"\n");
  write(".git/x.cpp", "#include \"side/one.h\"\n");
  write("top/build/kept.h", "");
  const std::vector<Source_File> files = Read_Tree(root);
  // ASSERT rather than EXPECT, because the indexing that follows would run past the end of a
  // shorter list.
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].path, "base/a.cpp");
  EXPECT_EQ(files[1].path, "base/table.inc");
  EXPECT_EQ(files[1].includes.size(), 1u);
  EXPECT_EQ(files[2].path, "top/build/kept.h");
  ASSERT_EQ(files[0].includes.size(), 8u);
  EXPECT_EQ(files[0].includes[0].line, 2);
  EXPECT_EQ(files[0].includes[0].target, "base/a.h");
  EXPECT_EQ(files[0].includes[1].line, 3);
  EXPECT_EQ(files[0].includes[1].target, "top/t.h");
  EXPECT_EQ(files[0].includes[2].target, "vector");
  EXPECT_TRUE(files[0].includes[2].angled);
  EXPECT_FALSE(files[0].includes[1].angled);
  EXPECT_EQ(files[0].includes[3].target, "middle/inner.h");
  // Through macros: by name, with the header the file's own #define above the line gives.
  const auto macro = [&](std::size_t at) {
    const Include& include = files[0].includes[at];
    return std::tuple{include.line, include.macro, include.target, include.angled};
  };
  EXPECT_EQ(macro(4), std::tuple(6, std::string("FT_FREETYPE_H"), std::string(), false));
  EXPECT_EQ(macro(5), std::tuple(7, std::string("PANEL_H"), std::string(), false));
  EXPECT_EQ(macro(6), std::tuple(11, std::string("PANEL_H"), std::string("top/panel.h"), false));
  // LIST is defined with a parameter, which is not the `#define NAME <x>` form, so no header is
  // taken from it.
  EXPECT_EQ(macro(7), std::tuple(12, std::string("LIST"), std::string(), false));
  EXPECT_TRUE(files[0].includes[3].macro.empty());
  fs::remove_all(root);
}

}  // namespace
}  // namespace include_rules
