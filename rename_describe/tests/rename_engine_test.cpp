// The rename engine without a window: the new names a set of fields gives a set of names,
// the serials it finds, the formula's part, and which names it refuses to return.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formulas/formula_services.h"
#include "rename_describe/rename_engine.h"

namespace korvo {
namespace {

using Names = std::vector<std::string>;

// Keys start at 100 so that a key can't be mistaken for a row index: row 1 has key 101.
std::vector<Rename_Row> Rows_Of(const Names& names) {
  std::vector<Rename_Row> rows;
  for (std::size_t i = 0; i < names.size(); ++i) {
    rows.push_back({names[i], static_cast<std::int32_t>(100 + i)});
  }
  return rows;
}

// The facts are worked out from the key, so a formula's result shows which row was asked about:
// key 101 gives /photos/101 and a width of 741. The date is a day number that falls in 2023, with
// the half meaning noon.
Rename_Picture_Facts Facts_Of(std::int32_t key) {
  return {"/photos/" + std::to_string(key), 45000.5, 640 + key};
}

// The order in which the rows stand when the grid is not sorted: 0, 1, 2 and so on.
std::vector<std::size_t> In_Order(std::size_t count) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < count; ++i) order.push_back(i);
  return order;
}

// Answers every input box from a list, recording the prompts.
class Scripted_Services final : public Formula_Services {
 public:
  // The prompt is recorded before the answers are looked at, so a question asked after they run
  // out still shows in the list. Such a question gets an empty string. Answers are used up from
  // the front, one a call.
  std::string Input_Box(std::string_view prompt, std::string_view, std::string_view,
                        const platform::InputBoxPlace&) override {
    prompts.emplace_back(prompt);
    if (answers.empty()) return {};
    std::string answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  // To be filled before the computation that asks for them.
  Names answers;
  Names prompts;
};

// The dialog's set-up in short: the serials scanned with the fields' From, and "Number From"
// showing the lowest unless the case types its own.
struct Preview {
  // The services are held by pointer, so a test declares them before its Preview and they outlive
  // it. Without a number of its own, a case gets the lowest serial, which makes the shift 0.
  Preview(const Names& names, Rename_Fields fields_in, std::optional<std::string> number_from = {},
          Formula_Services* services = nullptr)
      : engine(Rows_Of(names), Facts_Of, services), fields(std::move(fields_in)) {
    // The scan has to come first, because Lowest_Serial is -1 until a serial is found and Number
    // From would then stay empty.
    engine.Scan_Serials(fields.From, fields.Use_Pattern);
    fields.Number_From = number_from ? *number_from
                         : engine.Lowest_Serial() >= 0 ? std::to_string(engine.Lowest_Serial())
                                                       : "";
  }
  // The order lists row indexes as the grid shows them and matters for renumbering. The names come
  // back by row index, not in that order.
  Names Compute(const std::vector<std::size_t>& order) { return engine.Compute(fields, order).New_Names; }
  Names Compute() { return Compute(In_Order(engine.Rows().size())); }

  Rename_Engine engine;
  Rename_Fields fields;
};

TEST(RenameEngine, NewNamesFromPrefixPatternAndNumbering) {
  const Names six = {"IMG_0050.jpg", "IMG_0040.jpg", "IMG_0030.jpg", "IMG_0020.jpg",
                     "IMG_0010.jpg", "DSC_0001.jpg"};
  // The grid sorted by name, descending for IMG_ and the odd one last.
  const std::vector<std::size_t> sorted = {4, 3, 2, 1, 0, 5};
  // The width follows the largest number counted. Six rows from 1 by 10 end at 51, so two digits;
  // by 20 they end at 101, so three, even though 101 falls to the row without a name. From 1 by
  // 2147483647 the second number no longer fits 32 bits, and the first is padded to ten digits.
  const struct Case {
    const char* what;
    Names names;
    Rename_Fields fields;
    // Absent means the lowest serial found. With "10" over Pic_abc and Pic_5 the scan finds just
    // the 5, so the shift is 5: Pic_5 gets 10, while the 0 of Pic_abc is not shifted and shows as
    // 00.
    std::optional<std::string> number_from;
    // Empty means the rows' own order.
    std::vector<std::size_t> order;
    Names expected;
  } cases[] = {
      {"the zeros shrink to the largest number", {"IMG_0007.jpg", "IMG_0012.jpg"},
       {.From = "IMG_", .To = "Trip"}, {}, {}, {"Trip07.jpg", "Trip12.jpg"}},
      {"Number From shifts every serial", {"IMG_0007.jpg", "IMG_0012.jpg"},
       {.From = "IMG_", .To = "Trip"}, "100", {}, {"Trip100.jpg", "Trip105.jpg"}},
      {"renumbering counts in the grid's order; the odd name uses no number", six,
       {.From = "IMG_", .To = "T", .Renumber = true, .Interval = "10"}, "1", sorted,
       {"T41.jpg", "T31.jpg", "T21.jpg", "T11.jpg", "T01.jpg", ""}},
      {"the width counts every row, also one without a new name", six,
       {.From = "IMG_", .To = "T", .Renumber = true, .Interval = "20"}, "1", sorted,
       {"T081.jpg", "T061.jpg", "T041.jpg", "T021.jpg", "T001.jpg", ""}},
      {"an interval that is no number counts in ones", {"IMG_1.jpg", "IMG_2.jpg"},
       {.From = "IMG_", .To = "T", .Renumber = true, .Interval = "x"}, "8", {},
       {"T8.jpg", "T9.jpg"}},
      {"a name without digits: To and the rest", {"Beach.jpg"},
       {.From = "Beach", .To = "Sea"}, {}, {}, {"Sea.jpg"}},
      {"File Type gives every new name its extension", {"IMG_0007.jpg", "IMG_0012.png"},
       {.From = "IMG_", .To = "Trip", .File_Type = "tif"}, {}, {}, {"Trip07.tif", "Trip12.tif"}},
      {"From compared case-blind", {"img_3.JPG"}, {.From = "IMG_", .To = "x"}, {}, {}, {"x3.JPG"}},
      {"without a pattern the number reaches back into From", {"IMG_1234.jpg"},
       {.From = "IMG_12", .To = "X"}, {}, {}, {"X1234.jpg"}},
      {"with a pattern it stops at the match", {"IMG_1234.jpg"},
       {.From = "IMG_12", .To = "X", .Use_Pattern = true}, {}, {}, {"X34.jpg"}},
      {"a wildcard pattern replaces what it matches", {"IMG_0007-a.jpg", "DSC_12-b.jpg"},
       {.From = "???_", .To = "Trip", .Use_Pattern = true}, {}, {}, {"Trip07-a.jpg", "Trip12-b.jpg"}},
      {"with a pattern no digits after the match count as 0", {"IMG_5.jpg", "IMG_abc.jpg"},
       {.From = "IMG_", .To = "T", .Use_Pattern = true}, {}, {}, {"T5.jpg", "T0abc.jpg"}},
      {"a shifted Number From leaves the 0 of a name without digits", {"Pic_abc.jpg", "Pic_5.jpg"},
       {.From = "Pic_", .To = "X", .Use_Pattern = true}, "10", {}, {"X00abc.jpg", "X10.jpg"}},
      {"renumbering numbers a name without digits like the others", {"Pic_abc.jpg", "Pic_5.jpg"},
       {.From = "Pic_", .To = "X", .Use_Pattern = true, .Renumber = true}, "10", {},
       {"X10abc.jpg", "X11.jpg"}},
      {"a formula is given the unshifted 0", {"Pic_abc.jpg", "Pic_5.jpg"},
       {.From = "Pic_", .To = "X", .Use_Pattern = true, .Formula = R"(ChangeTo & "-" & FileSerial)"},
       "10", {}, {"X-00.jpg", "X-10.jpg"}},
      {"without a pattern such a name gets To and its rest", {"IMG_5.jpg", "IMG_abc.jpg"},
       {.From = "IMG_", .To = "T"}, {}, {}, {"T5.jpg", "Tabc.jpg"}},
      {"text between and after the number stays", {"IMG_x12y.jpg", "IMG_x3y.jpg"},
       {.From = "IMG_", .To = "T"}, {}, {}, {"Tx12y.jpg", "Tx03y.jpg"}},
      {"a pattern that begins later renames nothing", {"IMG_0007.jpg"},
       {.From = "*_", .To = "T", .Use_Pattern = true}, {}, {}, {""}},
      {"an invalid pattern matches nothing", {"IMG_0007.jpg"},
       {.From = "[z-a]", .To = "T", .Use_Pattern = true}, {}, {}, {""}},
      {"an empty From", {"IMG_0007.jpg"}, {.From = "", .To = "T"}, {}, {}, {""}},
      {"an empty To", {"IMG_0007.jpg"}, {.From = "IMG_", .To = ""}, {}, {}, {""}},
      {"a twenty-digit Number From: no serial fits", {"IMG_7.jpg", "IMG_abc.jpg"},
       {.From = "IMG_", .To = "T"}, "12345678901234567890", {}, {"", "Tabc.jpg"}},
      {"a twenty-digit Number From renumbering", {"IMG_7.jpg"},
       {.From = "IMG_", .To = "T", .Renumber = true, .Interval = "99999999999999999999"},
       "12345678901234567890", {}, {""}},
      {"a serial beyond 32 bits gets no name, the others do", {"IMG_1.jpg", "IMG_2.jpg"},
       {.From = "IMG_", .To = "T", .Renumber = true, .Interval = "2147483647"}, "1", {},
       {"T0000000001.jpg", ""}},
      {"a run of digits too long for any number", {"IMG_1.jpg", "IMG_99999999999999999999999.jpg"},
       {.From = "IMG_", .To = "T"}, {}, {}, {"T1.jpg", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh engine for each case, because scans add to what the engine has already found.
    Preview preview(c.names, c.fields, c.number_from);
    // The expected names are by row, with an empty string for a row that gets no new name.
    EXPECT_EQ(c.order.empty() ? preview.Compute() : preview.Compute(c.order), c.expected);
  }
}

TEST(RenameEngine, SerialScanAndNumbering) {
  Preview two({"IMG_0007.jpg", "IMG_0012.jpg"}, {.From = "IMG_", .To = "Trip"});
  EXPECT_EQ(two.engine.Lowest_Serial(), 7);
  EXPECT_EQ(two.engine.Highest_Serial(), 12);
  EXPECT_EQ(two.fields.Number_From, "7");
  Rename_Numbering numbering = two.engine.Numbering(two.fields);
  // The offset is Number From less the lowest serial, here 7 - 7.
  EXPECT_EQ(numbering.Offset, 0);
  EXPECT_EQ(numbering.Serial_Width, 2);
  two.fields.Number_From = "100";
  numbering = two.engine.Numbering(two.fields);
  // 100 - 7 = 93. The highest serial 12 then becomes 105, which is why the width below grows from
  // 2 to 3.
  EXPECT_EQ(numbering.Offset, 93);
  EXPECT_EQ(numbering.Serial_Width, 3);

  // A number at the first character, one of 2147483647 or more, and a name without digits
  // are not taken.
  Preview odd({"7.jpg", "a2147483647.jpg", "plain.jpg"}, {.From = "a", .To = "b"});
  // -1 stands for no serial found. It can't be confused with a real one, since 0 is a valid
  // serial, as the scans further down show.
  EXPECT_EQ(odd.engine.Lowest_Serial(), -1);
  EXPECT_EQ(odd.fields.Number_From, "");
  // An empty Number From leaves nothing to shift by.
  EXPECT_FALSE(odd.engine.Numbering(odd.fields).Renumber_From_Names);

  // Later scans keep what earlier ones found.
  Rename_Engine engine(Rows_Of({"IMG_40.jpg"}), Facts_Of);
  engine.Scan_Serials("IMG_", true);
  EXPECT_EQ(engine.Lowest_Serial(), 40);
  // The pattern now takes the 4 of 40 as well and leaves "0", so the lowest falls to 0 while the
  // highest stays at the 40 of the first scan.
  engine.Scan_Serials("IMG_4", true);
  EXPECT_EQ(engine.Lowest_Serial(), 0);
  EXPECT_EQ(engine.Highest_Serial(), 40);
  // Forgets both ends of the range, so that a following scan would start afresh.
  engine.Reset_Serials();
  EXPECT_EQ(engine.Highest_Serial(), -1);
}

TEST(RenameEngine, CommonExtensionAndPrefixAreCaseBlind) {
  // Where names differ only in case, the first one's spelling is returned: IMG_ and JPG in the
  // first case. Extensions that differ give an empty one. A single name is its own prefix, without
  // the extension. The accented names show that ignoring case is not limited to plain ASCII
  // letters.
  const struct {
    Names names;
    const char* prefix;
    const char* extension;
  } cases[] = {
      {{"IMG_1.JPG", "img_2.jpg"}, "IMG_", "JPG"},
      {{"IMG_1.jpg", "IMG_2.png"}, "IMG_", ""},
      {{"Beach.jpg"}, "Beach", "jpg"},
      {{"Été_1.jpg", "éTÉ_2.jpg"}, "Été_", "jpg"},
      {{"a.jpg", "b.jpg", "ab.jpg"}, "", "jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.front());
    Rename_Engine engine(Rows_Of(c.names), Facts_Of);
    EXPECT_EQ(engine.Common_Name_Prefix(), c.prefix);
    EXPECT_EQ(engine.Common_Extension(), c.extension);
  }
}

TEST(RenameEngine, FormulaMakesTheNamesOfRowsWithASerial) {
  const Names names = {"IMG_0007.jpg", "IMG_0012.jpg", "IMG_abc.jpg"};
  // IMG_abc.jpg has no serial, so the formula is not used for it and it gets To and its rest,
  // Tripabc.jpg. The new name's extension is added after the formula's value, so a formula ending
  // in FileExt gives .jpg.jpg. FileSerial arrives as padded text, "07", yet FileSerial * 2 gives
  // 14.
  const struct {
    const char* formula;
    Names expected;
  } cases[] = {
      {R"(ChangeTo & "-" & FileName & "-" & FileSerial & FileExt)",
       {"Trip-IMG_0007-07.jpg.jpg", "Trip-IMG_0012-12.jpg.jpg", "Tripabc.jpg"}},
      {R"(FilePath & "_" & FileHPix & "_" & Year(FileDate))",
       {"/photos/100_740_2023.jpg", "/photos/101_741_2023.jpg", "Tripabc.jpg"}},
      {R"(Split("a b"))", {"", "", "Tripabc.jpg"}},
      {R"("")", {"", "", "Tripabc.jpg"}},
      {"1 / 0", {"", "", "Tripabc.jpg"}},
      {R"(IIf(FileSerial = "07", Split("a b"), ChangeTo & FileSerial))", {"", "Trip12.jpg", "Tripabc.jpg"}},
      {"FileSerial * 2", {"14.jpg", "24.jpg", "Tripabc.jpg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    // Given without answers; its record must stay empty, which proves that the engine sets the
    // variables these formulas read.
    Scripted_Services services;
    Preview preview(names, {.From = "IMG_", .To = "Trip", .Formula = c.formula}, {}, &services);
    const Rename_Preview_Names result = preview.engine.Compute(preview.fields, In_Order(3));
    EXPECT_EQ(result.New_Names, c.expected);
    // A list, an empty text or a division by zero costs just that row its name. The error is kept
    // for formulas that do not compile, and the IIf case shows the next row still being named.
    EXPECT_FALSE(result.Formula_Error.has_value());
    EXPECT_TRUE(services.prompts.empty());
  }
}

TEST(RenameEngine, AFormulaThatDoesNotCompileReportsItsErrorAndNamesNothingItWouldName) {
  Scripted_Services services;
  Preview preview({"IMG_0007.jpg", "IMG_abc.jpg"},
                  {.From = "IMG_", .To = "Trip", .Formula = "ChangeTo & & FileSerial"}, {},
                  &services);
  const Rename_Preview_Names result = preview.engine.Compute(preview.fields, In_Order(2));
  ASSERT_TRUE(result.Formula_Error.has_value());
  // The position stands on a line of its own after the error's text. It counts from 1 and points
  // to the second "&" of the formula.
  EXPECT_NE(result.Formula_Error->find("\n(At Character Position 12)"), std::string::npos)
      << *result.Formula_Error;
  // The second row has no serial and so never needed the formula; it is named as usual.
  EXPECT_EQ(result.New_Names, (Names{"", "Tripabc.jpg"}));
  // Every computation reports it again.
  EXPECT_TRUE(preview.engine.Compute(preview.fields, In_Order(2)).Formula_Error.has_value());
}

TEST(RenameEngine, AVariableTheEngineDoesNotSetIsAskedForOncePerEvaluatedRow) {
  Scripted_Services services;
  // Two answers for three names: other.jpg does not begin with From, so the formula is not run for
  // it and nothing is asked.
  services.answers = {"harbour", "dunes"};
  Preview preview({"IMG_1.jpg", "IMG_2.jpg", "other.jpg"},
                  {.From = "IMG_", .To = "T", .Formula = R"(FileDescr & "_" & FileSerial)"}, {},
                  &services);
  EXPECT_EQ(preview.Compute(), (Names{"harbour_1.jpg", "dunes_2.jpg", ""}));
  // The same variable is asked for again in the second row: an answer is not carried over from one
  // row to the next.
  EXPECT_EQ(services.prompts, (Names{"FileDescr", "FileDescr"}));
}

TEST(RenameEngine, EffectiveNameIsTheUsersNameWithTheFileTypeOrTheComputedName) {
  // The person's name goes before the computed one and is trimmed first, so one of blanks alone
  // counts as not given. An extension of its own is kept, as in holiday.png against a File Type of
  // tif; otherwise one is added. With neither name the result is empty, which means no new name.
  const struct {
    const char* new_name;
    const char* user_name;
    const char* file_type;
    const char* expected;
  } cases[] = {
      {"Trip07.tif", "holiday", "tif", "holiday.tif"},
      {"Trip07.tif", "holiday.png", "tif", "holiday.png"},
      {"Trip07.jpg", " holiday ", "", "holiday.jpg"},
      {"Trip07.jpg", "", "", "Trip07.jpg"},
      {"Trip07.jpg", "   ", "", "Trip07.jpg"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user_name);
    EXPECT_EQ(Rename_Engine::Effective_Name(c.new_name, c.user_name, c.file_type, "IMG_0007.jpg"),
              c.expected);
  }
}

TEST(RenameEngine, RefusesInvalidNamesAndCountsDuplicatesAndCollisionsWithCurrentNames) {
  // The names checked below are given in the order of these rows. Being const, the engine can't be
  // changed by a check, so one serves all the cases.
  const Rename_Engine engine(Rows_Of({"IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_4.jpg"}), Facts_Of);
  const struct {
    const char* what;
    Names names;
    // A row index from 0, or -1 when no name is invalid.
    std::int64_t invalid_row;
    // Counts pairs, not names: three equal names make 3 pairs. A new name equal to another row's
    // current name counts too, even if that row is itself renamed, so IMG_2 and IMG_3 given to the
    // first two rows make 2. A row's own current name does not count against it.
    std::int64_t pairs;
  } cases[] = {
      {"all distinct", {"a.jpg", "b.jpg", "", ""}, -1, 0},
      {"two pictures left without a new name are no duplicates", {"", "", "", ""}, -1, 0},
      {"two equal new names", {"a.jpg", "A.JPG", "c.jpg", ""}, -1, 1},
      {"three equal new names make three pairs", {"a.jpg", "a.jpg", "a.jpg", "d.jpg"}, -1, 3},
      {"renamed to another picture's current name", {"IMG_2.jpg", "IMG_3.jpg", "", ""}, -1, 2},
      {"a name differing only in case from another's", {"img_2.JPG", "", "", ""}, -1, 1},
      {"a picture keeping its own name", {"IMG_1.jpg", "", "", ""}, -1, 0},
      {"a case change of its own name", {"img_1.jpg", "", "", ""}, -1, 0},
      {"a folder above", {"a.jpg", "../x.jpg", "", ""}, 1, 0},
      {"a subfolder", {"sub/x.jpg", "", "", ""}, 0, 0},
      {"a dot", {"", "", ".", ""}, 2, 0},
      {"two dots", {"", "", "", ".."}, 3, 0},
      {"a NUL", {"a", std::string("a\0", 2), "", ""}, 1, 0},
      {"the first invalid row is named", {"", "a/b", "..", ""}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Rename_Refusal refusal = engine.Check(c.names);
    EXPECT_EQ(refusal.Invalid_Row, c.invalid_row);
    // The pairs are compared only where no name is invalid, as an invalid name is reason enough
    // for a refusal.
    if (c.invalid_row < 0) {
      EXPECT_EQ(refusal.Duplicate_Pairs, c.pairs);
    }
  }
}

TEST(RenameEngine, AFormulaValueWithANulCharacterIsRefused) {
  Scripted_Services services;
  Preview preview({"IMG_1.jpg"}, {.From = "IMG_", .To = "T", .Formula = R"("a" & Chr(0))"}, {},
                  &services);
  const Names names = preview.Compute();
  ASSERT_EQ(names.size(), 1u);
  // The length is given because a plain literal would end at the NUL: "a", the NUL and ".jpg" make
  // 6 characters. The computation keeps the NUL in the name, and it is the check that refuses it.
  EXPECT_EQ(names[0], std::string("a\0.jpg", 6));
  EXPECT_EQ(preview.engine.Check(names).Invalid_Row, 0);
}

TEST(RenameEngine, RefusalMessages) {
  // Whole texts are compared here, line breaks included; the dialog's tests look for no more than
  // a part of them.
  EXPECT_EQ(Duplicates_Message(3),
            "3 file name duplicates have been found.\nThe rename or copy/rename will fail for "
            "these files.\nSelect 'Renumber' option to eliminate duplication.");
  // The name put into the message is the picture's current one, by which the person can find its
  // row.
  EXPECT_EQ(Invalid_Name_Message("IMG_1.jpg"),
            "The new name for \"IMG_1.jpg\" is not a valid file name: a name cannot contain \"/\" "
            "or a NUL character, and cannot be \".\" or \"..\".");
}

}  // namespace
}  // namespace korvo
