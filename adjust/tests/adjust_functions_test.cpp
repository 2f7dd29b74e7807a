// The Adjust window's script items: the item of each function's defaults, items parsed into
// the settings of the function their type names, and the settings a picture starts from.
#include "adjust/adjust_functions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

// Function numbers and item types are separate numberings: number 2 is Gamma, whose type is 4,
// while number 4 is Scale, whose type is 6. The table pins both, so renumbering either one shows
// up here.
TEST(AdjustFunctions, EachFunctionStartsFromItsDefaultsAndStoresItsOwnType) {
  struct Row {
    std::int32_t number;
    std::int32_t type;
    std::string defaults;
    // Compared element by element, so order counts as well as content. The lists form groups:
    // types 1 to 4 share one list, 5 and 6 share another, and 7 and 8 each list only themselves.
    std::vector<std::int32_t> superseded;
  };
  // The defaults of a 640 x 480 picture recorded at 300 x 200 dots per inch.
  const std::vector<Row> rows = {
      {1, 1, "ConOpt(0.005,0.005,LUM)", {1, 2, 3, 4}},
      {2, 4, "Gamma(0,1,255,0,1,255,0,1,255)", {1, 2, 3, 4}},
      {3, 5, "Crop(0,0,0,0)", {5, 6}},
      {4, 6, "Scale(640,480,Lanczos2,300,200)", {5, 6}},
      {5, 2, "SatVal(1,1)", {1, 2, 3, 4}},
      {6, 3, "ColBal(1,1,1)", {1, 2, 3, 4}},
      {7, 7, "Unsharp(0.75,0.75,1.5,2,2,K)", {7}},
      {8, 8, "Blur(1.5,153,RGB)", {8}},
  };
  const Adjust_Functions functions;
  for (const Row& row : rows) {
    Adjust_Function& function = *functions.Function(row.number);
    // Puts non-default values into the Crop function first, so its row passes only if setting the
    // defaults really overwrites 1,2,3,4 with zeros. The result is ignored because the same text
    // goes to the other functions too.
    function.Parse_Item("Crop(1,2,3,4)");
    function.Set_Default_Settings({640, 480, 300, 200});
    EXPECT_EQ(functions.Current_Script_Item(row.number), row.defaults) << row.number;
    EXPECT_EQ(functions.Function_Item_Type(row.number), row.type) << row.number;
    const auto superseded = function.Superseded_Item_Types();
    EXPECT_EQ(std::vector<std::int32_t>(superseded.begin(), superseded.end()), row.superseded)
        << row.number;
  }
  // Valid numbers run from 1 to 8. Just outside them the lookup gives null, type 0 or an empty
  // item, so callers must check before dereferencing.
  EXPECT_EQ(functions.Function(0), nullptr);
  EXPECT_EQ(functions.Function(9), nullptr);
  EXPECT_EQ(functions.Function_Item_Type(9), 0);
  EXPECT_EQ(functions.Current_Script_Item(0), "");
}

TEST(AdjustFunctions, AnItemGoesToTheFunctionOfItsTypeAndABadOneChangesNothing) {
  const Adjust_Functions functions;
  struct Row {
    std::string text;
    std::int32_t type;   // what parsing answers
    std::int32_t number;  // whose item then reads back
    std::string after;
  };
  // The rows share one set of functions and depend on their order: the cut-off "Crop(1,2" must
  // leave the values of the row before it, and "Nothing(1)" reads back the SatVal of the second
  // row. The last row shows that function 1 has its defaults without any call to set them.
  const std::vector<Row> rows = {
      {"Gamma(10,1.2,250,0,1,255,5,0.8,255)", 4, 2, "Gamma(10,1.2,250,0,1,255,5,0.8,255)"},
      {"SatVal(1.5,0.5)", 2, 5, "SatVal(1.5,0.5)"},
      {"Crop(1,2,3,4)", 5, 3, "Crop(1,2,3,4)"},
      {"Crop(1,2", 0, 3, "Crop(1,2,3,4)"},
      {"Blur(2,100,L)", 8, 8, "Blur(2,100,L)"},
      {"Blur(2,100)", 0, 8, "Blur(2,100,L)"},
      {"Text(\"<p/>\")", 0, 8, "Blur(2,100,L)"},
      {"Nothing(1)", 0, 5, "SatVal(1.5,0.5)"},
      {"", 0, 1, "ConOpt(0.005,0.005,LUM)"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(functions.Parse_Item_Into_Settings(row.text), row.type) << row.text;
    EXPECT_EQ(functions.Current_Script_Item(row.number), row.after) << row.text;
  }
}

TEST(AdjustFunctions, AFunctionOfTheTestsOwnTakesThePlaceOfItsNumber) {
  struct Own final : Adjust_Function {
    std::int32_t Item_Type() const override { return 3; }
    std::span<const std::int32_t> Superseded_Item_Types() const override { return {}; }
    void Set_Default_Settings(const Adjust_Picture_Facts&) override { text = "ColBal(1,1,1)"; }
    // The assignment binds tighter than the comma, so this stores the text and then answers true
    // for any item.
    bool Parse_Item(std::string_view item) override { return text = item, true; }
    std::string Build_Item() const override { return text; }
    std::string text;
  };
  // Numbers for which the factory returns null stay empty.
  const Adjust_Functions functions([](std::int32_t number) -> std::unique_ptr<Adjust_Function> {
    if (number == 6) return std::make_unique<Own>();
    return nullptr;
  });
  EXPECT_EQ(functions.Function(1), nullptr);
  EXPECT_EQ(functions.Parse_Item_Into_Settings("ColBal(2,2,2)"), 3);
  EXPECT_EQ(functions.Current_Script_Item(6), "ColBal(2,2,2)");
  // Well-formed, but type 2 belongs to number 5, which is empty here, so the answer is 0 as for a
  // bad item.
  EXPECT_EQ(functions.Parse_Item_Into_Settings("SatVal(2,2)"), 0);
}

class AdjustFunctionsRecall : public platform::test::FormsTest {
 protected:
  testing::Window_Test_Host program{
      env().temp_dir(),
      {{.name = "a.jpg", .script = "Gamma(10,1.2,250,0,1,255,5,0.8,255)"},
       {.name = "b.jpg", .script = "Crop(1,2,3,4) Crop(5,6,7,8)"},
       {.name = "c.jpg"}}};
  Adjust_Functions functions;
};

TEST_F(AdjustFunctionsRecall, APictureStartsFromItsStoredItemOrTheDefaults) {
  // A value no expected result matches, so the check below passes only if the call writes the
  // index.
  std::int32_t index = 99;
  EXPECT_TRUE(functions.Recall_Stored_Item(program.form, program.Key(1), 2, {}, index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(functions.Current_Script_Item(2), "Gamma(10,1.2,250,0,1,255,5,0.8,255)");

  // The picture has no Gamma item: the defaults, and the index says there is none.
  EXPECT_FALSE(functions.Recall_Stored_Item(program.form, program.Key(3), 2, {}, index));
  // The Gamma values recalled from the first picture must not survive into this one.
  EXPECT_LT(index, 0);
  EXPECT_EQ(functions.Current_Script_Item(2), "Gamma(0,1,255,0,1,255,0,1,255)");

  // With two Crop items stored, the first is taken, and its index counts from 1.
  EXPECT_TRUE(functions.Recall_Stored_Item(program.form, program.Key(2), 3, {}, index));
  EXPECT_EQ(functions.Current_Script_Item(3), "Crop(1,2,3,4)");
  EXPECT_EQ(index, 1);

  // Scale's defaults are the picture's own size and resolutions.
  EXPECT_FALSE(functions.Recall_Stored_Item(program.form, program.Key(3), 4, {64, 48, 72, 96},
                                            index));
  // Four different numbers, so swapping width with height or the two resolutions would show.
  EXPECT_EQ(functions.Current_Script_Item(4), "Scale(64,48,Lanczos2,72,96)");
}

}  // namespace
}  // namespace korvo
