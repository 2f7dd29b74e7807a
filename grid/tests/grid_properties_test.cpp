// A grid's stored design values: read back through the setters in their fixed order, written
// with their defaults left out.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/zan_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"

namespace korvo {
namespace {

using Long = rt::Long;
using rt::Variant;

// The reading made callable, to see where a refused value stops it.
class Stored_Grid : public zanGrid {
 public:
  using zanGrid::zanGrid;
  // Calling the reading directly, on a grid that already exists, lets a test catch the error in
  // its own try block.
  void Read(platform::PropertyBag& bag) { UserControl_ReadProperties(bag); }
};

// A form whose one grid is built from a bag. The order of use is fixed: construct the form, fill
// the bag, then call Load, because create_controls hands the bag to the grid while loading. A bag
// left empty gives a grid with its default values.
class Bag_Form : public platform::Form {
 public:
  Bag_Form() : platform::Form("Bag_Form") {}
  platform::PropertyBag bag;
  platform::Ctl<Stored_Grid> Data_Grid;
  void create_controls() override {
    // The scale has to be set before the grid's Move below, so that its 400 by 300 are taken as
    // pixels.
    set_ScaleMode(platform::vbPixels);
    Move(0, 0, 9000, 6000);
    Data_Grid = platform::add_user_control<Stored_Grid>(*this, *this, "Data_Grid", bag);
    Data_Grid->Move(0, 0, 400, 300);
  }
};

using GridProperties = platform::test::FormsTest;

// Each case pairs a bag with a check on the loaded grid. The checks cover values the bag does not
// name as well, since those show the defaults and the side effects one setter has on another
// property.
TEST_F(GridProperties, ReadingABagSetsEachValueThroughItsSetter) {
  struct Case {
    const char* name;
    platform::PropertyBag bag;
    std::function<void(const zanGrid&)> check;
  };
  const Case cases[] = {
      {"only Rows: everything else its default",
       {{"Rows", Long{5}}},
       [](const zanGrid& g) {
         // This is the one value taken from the bag. The expectations after it fix the defaults,
         // which the writing test relies on too: a value equal to its default is not stored.
         EXPECT_EQ(g.Rows(), 5);
         EXPECT_EQ(g.Columns(), 2);
         EXPECT_TRUE(g.ColumnHeadings());
         EXPECT_TRUE(g.RowHeadings());
         EXPECT_TRUE(g.HorzLines());
         EXPECT_TRUE(g.VertLines());
         EXPECT_EQ(g.SelectionMode(), 1);
         EXPECT_EQ(g.ColumnInitialWidth(), 75);
         EXPECT_FALSE(g.AutoPaint());
       }},
      {"the line colour turns its lines on again",
       {{"HorzLines", false}, {"HorzLinesColor", Long{255}}},
       [](const zanGrid& g) {
         // The bag says false, but the colour is read after HorzLines and its setter switches the
         // lines on, so the later setter wins. Reading the two in the other order would leave the
         // lines off.
         EXPECT_TRUE(g.HorzLines());
         EXPECT_EQ(g.HorzLinesColor(), 255);
       }},
      {"a stored AutoPaint lays out but is not kept",
       {{"AutoPaint", true}, {"Columns", Long{3}}},
       [](const zanGrid& g) {
         // The stored true has its effect during the reading, and afterwards the property is back
         // at the value the grid had before, here false.
         EXPECT_FALSE(g.AutoPaint());
         EXPECT_EQ(g.Columns(), 3);
         // A header label with some width is the evidence that the layout ran, since AutoPaint
         // itself no longer shows it.
         EXPECT_GT(g.Column_Header_Label->pixel_rect().width(), 0);
       }},
      {"Rows 0 reads back empty", {{"Rows", Long{0}}, {"Columns", Long{4}}},
       [](const zanGrid& g) {
         EXPECT_EQ(g.Rows(), 0);
         EXPECT_EQ(g.Columns(), 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bag_Form form;
    // The bag must be in place before Load; one assigned later would not reach the grid.
    form.bag = c.bag;
    form.Load();
    c.check(*form.Data_Grid);
    EXPECT_EQ(form.Data_Grid->ActiveRow(), 0);
    form.Unload();
  }
}

// The form loads with an empty bag first, so the grid stands at its defaults when the second
// reading meets the refused value.
TEST_F(GridProperties, RefusedValueStopsTheReading) {
  Bag_Form form;
  form.Load();
  // Columns and AllowCopy differ here from their defaults of 2 and false. If the reading went on
  // past Rows, they would change to 4 and true and the checks at the end would notice.
  platform::PropertyBag bag{{"Rows", Long{-1}}, {"Columns", Long{4}}, {"AllowCopy", true}};
  try {
    form.Data_Grid->Read(bag);
    ADD_FAILURE() << "no error";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.Number, 380);
  }
  // The error leaves the reading at Rows, before Columns has been reached. Nothing read later
  // takes effect, so a new property's place in the reading order decides whether it survives such
  // a stop.
  EXPECT_EQ(form.Data_Grid->Columns(), 2);
  EXPECT_FALSE(form.Data_Grid->AllowCopy());
}

TEST_F(GridProperties, WritingLeavesDefaultsOutAndReadsBack) {
  Bag_Form first;
  first.Load();
  zanGrid& g = *first.Data_Grid;
  // An untouched grid writes an empty bag, which shows that the defaults used for writing agree
  // with the values a new grid really has.
  EXPECT_TRUE(g.save_properties().empty());

  g.set_ColumnInitialWidth(60);
  g.set_Columns(4);
  g.set_Rows(0);
  g.set_ColumnHeadings(false);
  g.set_RowHeadings(false);
  // The colours are set before the lines are switched off, because a colour setter turns its lines
  // on. In the opposite order the first grid would be saved with its lines showing.
  g.set_HorzLinesColor(0x112233);
  g.set_VertLinesColor(0x445566);
  g.set_HorzLines(false);
  g.set_VertLines(false);
  g.set_BackColor(0x010203);
  g.set_ForeColor(0x040506);
  g.set_PanelColor(0x070809);
  g.set_TextAlign(2);
  g.set_DataAlign(1);
  g.set_DataFormat(1);
  g.set_SelectionMode(2);
  g.set_AllowAddNew(true);
  g.set_AllowCellRowSelect(false);
  g.set_AllowColumnControlUpdate(true);
  g.set_AllowColumnSizing(true);
  g.set_AllowColumnSort(true);
  g.set_AllowCopy(true);
  g.set_AllowExpression(true);
  g.set_AllowUpdate(true);
  g.set_SortNullSmallest(false);
  g.set_ToolTipEnabled(true);
  g.set_TabBehavior(5);
  g.set_ScrollTrack(true);
  g.set_RowColorMode(1);
  g.set_RowColor(0x0A0B0C);
  g.set_RowInitialHeight(22);
  g.set_AutoPaint(true);
  const platform::PropertyBag bag = g.save_properties();
  // Zero rows is a real setting and has to be stored; left out, it would read back as the default
  // count.
  EXPECT_EQ(rt::CLng(bag.ReadProperty("Rows")), 0);
  EXPECT_EQ(bag.values().front().first, "Rows");

  Bag_Form second;
  second.bag = bag;
  second.Load();
  const zanGrid& r = *second.Data_Grid;
  using Getter = std::function<Variant(const zanGrid&)>;
  // Properties that must come back unchanged, each with a getter that wraps its result in a
  // Variant so that numbers and booleans fit one list. HorzLines, VertLines and AutoPaint are
  // missing because reading alters them; they are checked at the end. A new stored property needs
  // an entry here and a setter call above.
  const std::vector<std::pair<const char*, Getter>> kept = {
      {"Rows", [](const zanGrid& x) { return Variant(x.Rows()); }},
      {"Columns", [](const zanGrid& x) { return Variant(x.Columns()); }},
      {"ColumnHeadings", [](const zanGrid& x) { return Variant(x.ColumnHeadings()); }},
      {"RowHeadings", [](const zanGrid& x) { return Variant(x.RowHeadings()); }},
      {"HorzLinesColor", [](const zanGrid& x) { return Variant(x.HorzLinesColor()); }},
      {"VertLinesColor", [](const zanGrid& x) { return Variant(x.VertLinesColor()); }},
      {"BackColor", [](const zanGrid& x) { return Variant(x.BackColor()); }},
      {"ForeColor", [](const zanGrid& x) { return Variant(x.ForeColor()); }},
      {"PanelColor", [](const zanGrid& x) { return Variant(x.PanelColor()); }},
      {"TextAlign", [](const zanGrid& x) { return Variant(x.TextAlign()); }},
      {"DataAlign", [](const zanGrid& x) { return Variant(x.DataAlign()); }},
      {"DataFormat", [](const zanGrid& x) { return Variant(x.DataFormat()); }},
      {"SelectionMode", [](const zanGrid& x) { return Variant(x.SelectionMode()); }},
      {"AllowAddNew", [](const zanGrid& x) { return Variant(x.AllowAddNew()); }},
      {"AllowCellRowSelect", [](const zanGrid& x) { return Variant(x.AllowCellRowSelect()); }},
      {"AllowColumnControlUpdate", [](const zanGrid& x) { return Variant(x.AllowColumnControlUpdate()); }},
      {"AllowColumnSizing", [](const zanGrid& x) { return Variant(x.AllowColumnSizing()); }},
      {"AllowColumnSort", [](const zanGrid& x) { return Variant(x.AllowColumnSort()); }},
      {"AllowCopy", [](const zanGrid& x) { return Variant(x.AllowCopy()); }},
      {"AllowExpression", [](const zanGrid& x) { return Variant(x.AllowExpression()); }},
      {"AllowUpdate", [](const zanGrid& x) { return Variant(x.AllowUpdate()); }},
      {"SortNullSmallest", [](const zanGrid& x) { return Variant(x.SortNullSmallest()); }},
      {"ToolTipEnabled", [](const zanGrid& x) { return Variant(x.ToolTipEnabled()); }},
      {"ColumnInitialWidth", [](const zanGrid& x) { return Variant(x.ColumnInitialWidth()); }},
      {"TabBehavior", [](const zanGrid& x) { return Variant(x.TabBehavior()); }},
      {"ScrollTrack", [](const zanGrid& x) { return Variant(x.ScrollTrack()); }},
      {"RowColorMode", [](const zanGrid& x) { return Variant(x.RowColorMode()); }},
      {"RowColor", [](const zanGrid& x) { return Variant(x.RowColor()); }},
      {"RowInitialHeight", [](const zanGrid& x) { return Variant(x.RowInitialHeight()); }},
  };
  for (const auto& [name, get] : kept) {
    SCOPED_TRACE(name);
    // The expected value is read from the first grid, so the numbers set above are not repeated.
    // Comparing texts lets one line serve both numbers and booleans.
    EXPECT_EQ(rt::CStr(get(r)), rt::CStr(get(g)));
  }
  // What the reading order changes: the colours turned the lines on, and AutoPaint is the
  // value the grid had before reading.
  EXPECT_TRUE(r.HorzLines());
  EXPECT_TRUE(r.VertLines());
  EXPECT_FALSE(r.AutoPaint());
}

}  // namespace
}  // namespace korvo
