// zanGrid: creation and start-up, the grid-wide properties, and the layout wired to the
// constituent controls.
#include "grid/zan_grid.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "controls/image_list.h"
#include "grid/grid_colors.h"
#include "grid/header_arrows.h"
#include "platform/forms/application.h"
#include "platform/forms/wheel.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

// The thickness of the two scroll bars, as the system draws them at 96 dpi.
constexpr int kScrollBarPixels = 17;

// The high bit marks an OLE colour as an index into the system palette, here 5 and 8, so the two
// defaults follow the user's theme instead of fixing an RGB value.
constexpr rt::Long kWindowBackground = static_cast<rt::Long>(0x80000005u);
constexpr rt::Long kWindowText = static_cast<rt::Long>(0x80000008u);

}  // namespace

zanGrid::zanGrid(platform::Container& parent, std::string name, int index)
    : UserControl(parent, std::move(name), index) {}

// This call belongs in the derived destructor: while its body runs the object is still a zanGrid,
// so virtual calls made from here reach its overrides. From the base destructor they no longer
// would.
zanGrid::~zanGrid() { about_to_destroy(); }

// ---------------------------------------------------------------------------------------
// Creation

void zanGrid::UserControl_Initialize() {
  cell_previous_value_ = Variant();
  // The zone is four pixels expressed in twips, the unit of the mouse positions: at 15 twips per
  // pixel it is 60.
  resize_zone_ = 4.0f * static_cast<float>(platform::Screen::TwipsPerPixelX());
  storage_ = Grid_Storage();
  selection_.Clear();
  down_column_ = down_row_ = -1;
  // Record 0 of the rows and of the columns holds the size of the header bands, not data. Both
  // sizes must be set after storage_ is replaced above, or the new storage would lose them.
  storage_.Row(0).Height = 17;
  storage_.Column(0).Width = 18;
  layout_.GridLeftColumn = layout_.GridTopRow = 1;
  // One element has to stay in the list, because ColumnInitialSort reads and writes its front
  // without checking.
  sort_keys_.assign(1, -1);
  sizing_column_ = hit_column_ = hit_row_ = -1;
  column_sort_indicator_ = tooltip_enabled_ = false;
  storage_.set_Empty_Rows(false);
  edit_cell_active_ = edit_cell_changed_ = text_set_busy_ = false;
  active_row_indicator_ = 0;
  layout_.Proportional_Column = 0;
  layout_depth_ = 0;
  auto_paint_ = false;
  Set_Grid_Defaults();
}

void zanGrid::create_controls() {
  // The overlay lies beneath the two header labels, which take the mouse over the headers.
  zanGrid_ToolTip_Label = add<platform::Label>(*this, "zanGrid_ToolTip_Label");
  Column_Header_Label = add<platform::Label>(*this, "Column_Header_Label");
  Row_Header_Label = add<platform::Label>(*this, "Row_Header_Label");
  Drag_Label = add<platform::Label>(*this, "Drag_Label");
  Drag_Label->set_Visible(false);
  zanCell_Text = add<platform::TextBox>(*this, "zanCell_Text");
  zanGrid_HScroll = add<platform::HScrollBar>(*this, "zanGrid_HScroll");
  zanGrid_VScroll = add<platform::VScrollBar>(*this, "zanGrid_VScroll");
  // The bars' thickness set here is what View() later reads back for the layout. The length of 100
  // is provisional: a bar is given its real place before it is shown.
  zanGrid_HScroll->set_pixel_rect(QRect(0, 0, 100, kScrollBarPixels));
  zanGrid_VScroll->set_pixel_rect(QRect(0, 0, kScrollBarPixels, 100));
  zanGrid_HScroll->set_Visible(false);
  zanGrid_VScroll->set_Visible(false);
  // The wheel over the grid presses the arrows of its bars: rows, and columns with Shift.
  platform::add_wheel_bar(hWnd(), *zanGrid_VScroll);
  platform::add_wheel_bar(hWnd(), *zanGrid_HScroll);

  // The three labels are transparent, so what the grid paints on its own window shows through them
  // while they take the mouse.
  for (platform::Label* label :
       {Column_Header_Label.get(), Row_Header_Label.get(), zanGrid_ToolTip_Label.get()}) {
    label->set_Caption("");
    label->set_BackStyle(0);
  }
  Column_Header_Label->set_Visible(true);
  Row_Header_Label->set_Visible(true);
  const auto across = Header_Arrow(Arrow_Axis::Horizontal);
  const auto down = Header_Arrow(Arrow_Axis::Vertical);
  Column_Header_Label->set_MouseIcon(across);
  Column_Header_Label->set_DragIcon(across);
  Row_Header_Label->set_MouseIcon(down);
  Row_Header_Label->set_DragIcon(down);
  zanCell_Text->set_Text("");
  // The editor is parked with its corner at the far end of the client area, out of sight but not
  // hidden, since a hidden control could not hold the keyboard focus. Layout_Grid and
  // UserControl_Resize park it in the same way.
  zanCell_Text->Move(ScaleWidth(), ScaleHeight());
  Connect_Input();
  Connect_Headers();
  // The editor box holds the keyboard for the whole grid: focus given to the control goes on
  // to it.
  GotFocus.connect([this] {
    if (controls_loaded() && zanCell_Text.loaded()) zanCell_Text->SetFocus();
  });
}

// Writes the fields directly, so no setter lays out, paints or marks a property changed. The
// values agree with the defaults in Stored_Properties and have to be changed together with them,
// because reading falls back on those for a property the bag does not hold.
void zanGrid::Set_Grid_Defaults() {
  horz_lines_ = vert_lines_ = true;
  horz_lines_color_ = vert_lines_color_ = kButtonShadow;
  back_color_ = kWindowBackground;
  fore_color_ = kWindowText;
  panel_color_ = kButtonFace;
  text_align_ = 0;
  allow_cell_row_select_ = true;
  sort_null_smallest_ = true;
  column_headings_ = row_headings_ = true;
  data_align_ = data_format_ = 0;
  tab_behavior_ = 0;
  scroll_track_ = false;
  allow_add_new_ = allow_column_control_update_ = allow_column_sizing_ = false;
  allow_column_sort_ = allow_copy_ = allow_expression_ = allow_update_ = false;
  column_initial_width_ = 75;
  row_color_mode_ = 0;
  row_color_ = kWindowBackground;
  row_initial_height_ = 18;
  selection_mode_ = 1;
  UserControl::set_BackColor(static_cast<platform::OLE_COLOR>(panel_color_));
}

void zanGrid::UserControl_InitProperties() {
  const bool remembered = auto_paint_;
  // Turning AutoPaint off keeps the run-time rebuild below from laying out and painting. Setting
  // it to True afterwards does both once, and the last step puts back the state found here.
  set_AutoPaint(false);
  Set_Grid_Defaults();
  Apply_Size(2, 2, false);
  set_AutoPaint(true);
  if (AutoPaint() != remembered) set_AutoPaint(remembered);
}

// The 32 stored properties, in the order they are written and read back. Reading hands each
// value to its setter, so the setters' side effects run in this order: the line colours turn
// their lines on again, and Rows, Columns and ColumnInitialWidth rebuild the storage.
// DataAlign and DataFormat are flags kept as Integers; they are read with an Integer 0 (the
// same value as their False) because the bag converts a stored value to its default's type,
// which would turn a stored 1 into True, that is -1.
namespace {

// One entry ties a property's key in the bag to its default, getter and setter, and reading and
// writing walk the same list. The lambdas capture nothing, so they convert to plain function
// pointers.
struct Stored_Property {
  const char* name;
  rt::Variant default_value;
  rt::Variant (*get)(const zanGrid&);
  void (*set)(zanGrid&, const rt::Variant&);
};

// The property name supplies the key, the getter and the setter: Rows with CLng gives the key
// "Rows", the call g.Rows() and the call g.set_Rows(rt::CLng(v)). A new entry therefore needs a
// public pair named X and set_X.
#define KORVO_GRID_PROPERTY(NAME, DEFAULT, CONVERT)                                     \
  Stored_Property {                                                                     \
    #NAME, rt::Variant(DEFAULT), [](const zanGrid& g) { return rt::Variant(g.NAME()); }, \
        [](zanGrid& g, const rt::Variant& v) { g.set_##NAME(rt::CONVERT(v)); }          \
  }

// The list is a local static, built on the first call and kept for the life of the program, so the
// returned reference stays valid.
const std::vector<Stored_Property>& Stored_Properties() {
  static const std::vector<Stored_Property> properties = {
      KORVO_GRID_PROPERTY(Rows, rt::Integer{2}, CLng),
      KORVO_GRID_PROPERTY(Columns, rt::Integer{2}, CLng),
      KORVO_GRID_PROPERTY(ColumnHeadings, true, CBool),
      KORVO_GRID_PROPERTY(RowHeadings, true, CBool),
      KORVO_GRID_PROPERTY(HorzLines, true, CBool),
      KORVO_GRID_PROPERTY(VertLines, true, CBool),
      KORVO_GRID_PROPERTY(HorzLinesColor, kButtonShadow, CLng),
      KORVO_GRID_PROPERTY(VertLinesColor, kButtonShadow, CLng),
      KORVO_GRID_PROPERTY(BackColor, kWindowBackground, CLng),
      KORVO_GRID_PROPERTY(ForeColor, kWindowText, CLng),
      KORVO_GRID_PROPERTY(PanelColor, kButtonFace, CLng),
      KORVO_GRID_PROPERTY(TextAlign, rt::Long{0}, CInt),
      KORVO_GRID_PROPERTY(DataAlign, rt::Integer{0}, CInt),
      KORVO_GRID_PROPERTY(DataFormat, rt::Integer{0}, CInt),
      KORVO_GRID_PROPERTY(SelectionMode, rt::Long{1}, CLng),
      KORVO_GRID_PROPERTY(AllowAddNew, false, CBool),
      KORVO_GRID_PROPERTY(AllowCellRowSelect, true, CBool),
      KORVO_GRID_PROPERTY(AllowColumnControlUpdate, false, CBool),
      KORVO_GRID_PROPERTY(AllowColumnSizing, false, CBool),
      KORVO_GRID_PROPERTY(AllowColumnSort, false, CBool),
      KORVO_GRID_PROPERTY(AllowCopy, false, CBool),
      KORVO_GRID_PROPERTY(AllowExpression, false, CBool),
      KORVO_GRID_PROPERTY(AllowUpdate, false, CBool),
      KORVO_GRID_PROPERTY(SortNullSmallest, true, CBool),
      KORVO_GRID_PROPERTY(ToolTipEnabled, false, CBool),
      KORVO_GRID_PROPERTY(ColumnInitialWidth, rt::Integer{75}, CLng),
      KORVO_GRID_PROPERTY(TabBehavior, rt::Long{0}, CLng),
      KORVO_GRID_PROPERTY(AutoPaint, false, CBool),
      KORVO_GRID_PROPERTY(ScrollTrack, false, CBool),
      KORVO_GRID_PROPERTY(RowColorMode, rt::Long{0}, CLng),
      KORVO_GRID_PROPERTY(RowColor, kWindowBackground, CLng),
      KORVO_GRID_PROPERTY(RowInitialHeight, rt::Integer{18}, CLng),
  };
  return properties;
}

#undef KORVO_GRID_PROPERTY

}  // namespace

// A stored value its setter refuses stops the reading with the setter's error: the bags are
// the program's own, so a refused value is a fault to surface, not input to forgive.
void zanGrid::UserControl_ReadProperties(platform::PropertyBag& PropBag) {
  const bool remembered = auto_paint_;
  // With AutoPaint off at run time, the layout that many setters ask for returns at once, so the
  // properties listed before AutoPaint are stored without a layout for each.
  set_AutoPaint(false);
  for (const Stored_Property& p : Stored_Properties()) {
    p.set(*this, PropBag.ReadProperty(p.name, p.default_value));
  }
  // RowInitialHeight comes last in the list and its setter does not rebuild, so this rebuild is
  // what gives the rows the height just read. Row_Count() is passed because Rows() answers 0 for
  // an empty grid, whose storage still keeps one row.
  Apply_Size(Columns(), storage_.Row_Count(), storage_.Empty_Rows());
  set_AutoPaint(true);
  if (AutoPaint() != remembered) set_AutoPaint(remembered);
}

void zanGrid::UserControl_WriteProperties(platform::PropertyBag& PropBag) {
  for (const Stored_Property& p : Stored_Properties()) {
    // An empty grid writes Rows as 0, and set_Rows(0) turns that back into one kept row with the
    // empty flag set.
    PropBag.WriteProperty(p.name, p.get(*this), p.default_value);
  }
}

void zanGrid::UserControl_Terminate() {
  // The images are released while the column records still exist; the next line discards those
  // records.
  storage_.Release_Column_Images(-1);
  storage_ = Grid_Storage();
  selection_.Clear();
}

// ---------------------------------------------------------------------------------------
// Storage

New_Column_Defaults zanGrid::Column_Defaults() const {
  // Both flags are Integers and any nonzero value counts as set, so 1 and -1 act alike.
  return {column_initial_width_, data_align_ != 0, data_format_ != 0};
}

// Drops whatever refers to the old rows and columns: the active cell goes to (0, 0), meaning none,
// and a pending edit is discarded without being stored. The visible range starts at 1 because
// index 0 is the header band.
void zanGrid::Reset_View_State() {
  active_column_ = active_row_ = 0;
  layout_.GridLeftColumn = layout_.GridRightColumn = 1;
  layout_.GridTopRow = layout_.GridBottomRow = 1;
  selection_.Clear();
  edit_cell_changed_ = edit_cell_active_ = text_set_busy_ = false;
}

void zanGrid::Apply_Size(Long columns, Long rows, bool empty_rows) {
  // Sizing may be refused for want of memory; nothing has changed then.
  storage_.Apply_Size(columns, rows, Column_Defaults(), row_initial_height_);
  storage_.set_Empty_Rows(empty_rows);
  Reset_View_State();
  Layout_Grid(false);
  Paint_Grid();
}

void zanGrid::Mark_Changed(const char* name) { PropertyChanged(name); }

void zanGrid::Layout_And_Paint() {
  Layout_Grid(false);
  Paint_Grid();
}

// ---------------------------------------------------------------------------------------
// Layout

Layout_View zanGrid::View() const {
  Layout_View view;
  view.Client_Width = client_width();
  view.Client_Height = client_height();
  view.Row_Headings = row_headings_;
  view.Column_Headings = column_headings_;
  // The thickness is read from each bar whether or not it is shown, so a hidden bar still reports
  // the size it would take up.
  if (zanGrid_VScroll.loaded()) view.VScroll_Width = zanGrid_VScroll->pixel_rect().width();
  if (zanGrid_HScroll.loaded()) view.HScroll_Height = zanGrid_HScroll->pixel_rect().height();
  return view;
}

void zanGrid::Layout_Grid(bool Force) {
  // Force overrides this test alone; the checks for a layout in progress, missing controls and an
  // empty storage below still apply.
  if (!Designing() && !auto_paint_ && !Force) return;
  // Moving controls and setting scroll bar values can raise events that ask for a layout again.
  // The depth count turns such nested calls away.
  if (layout_depth_ > 0 || !zanCell_Text.loaded()) return;
  if (Columns() < 1 || storage_.Row_Count() < 1) return;
  ++layout_depth_;
  // The destructor lowers the count on every way out, including an exception; a count left above 0
  // would block all later layouts.
  struct Depth_Guard {
    Long& depth;
    ~Depth_Guard() { --depth; }
  } guard{layout_depth_};
  zanCell_Text->Move(ScaleWidth(), ScaleHeight());
  // A layout always closes the editor but leaves edit_cell_changed_ alone. A caller that wants the
  // editor kept open reads edit_cell_active_ first and restores it afterwards, as
  // UserControl_Resize and End_Column_Sizing do.
  edit_cell_active_ = false;
  zanCell_Text->set_FontName(Font().Name);
  Apply_Layout_Result(layout_.Layout(View(), storage_.Column_Records(), storage_));
}

void zanGrid::Set_Scroll_Bar(platform::ScrollBar& bar, const Bar_Settings& settings) {
  const Scaled_Bar scaled = Scale_Scroll_Bar(settings.Min, settings.Max, settings.Value,
                                             settings.SmallChange, settings.LargeChange);
  // Min and Max go before Value, so that the new value is judged against the new range and not the
  // old one.
  bar.set_Min(scaled.Min);
  bar.set_Max(scaled.Max);
  bar.set_Value(scaled.Value);
  bar.set_SmallChange(scaled.SmallChange);
  bar.set_LargeChange(scaled.LargeChange);
  // The scaling ratio travels with the bar in its Tag, because a scaled Value alone does not tell
  // which row or column it stands for.
  bar.set_Tag(Ratio_Tag(scaled.Ratio));
}

void zanGrid::Apply_Layout_Result(const Grid_Layout::Result& result) {
  // Sizes below zero, which a very small client area can produce, are raised to 0: a width of -5
  // is placed as 0 at the same Left.
  const auto place = [](platform::Control& control, const Rect_Px& r) {
    control.set_pixel_rect(
        QRect(r.Left, r.Top, std::max<Long>(r.Width, 0), std::max<Long>(r.Height, 0)));
  };
  const auto apply_bar = [&](platform::ScrollBar& bar, const Bar_Settings& settings) {
    if (!settings.Visible) {
      bar.set_Visible(false);
      return;
    }
    // The bar is placed and given its range before it is shown, so it does not appear first with
    // its old position and values.
    place(bar, settings.Place);
    Set_Scroll_Bar(bar, settings);
    bar.set_Visible(true);
  };
  apply_bar(*zanGrid_HScroll, result.HScroll);
  apply_bar(*zanGrid_VScroll, result.VScroll);
  place(*Row_Header_Label, result.Row_Header);
  Row_Header_Label->set_Visible(result.Row_Header_Visible);
  place(*Column_Header_Label, result.Column_Header);
  Column_Header_Label->set_Visible(result.Column_Header_Visible);
}

void zanGrid::UserControl_Resize() {
  if (!zanCell_Text.loaded()) return;
  // The flag is read before Layout_Grid, which clears it.
  const bool was_editing = edit_cell_active_;
  zanGrid_ToolTip_Label->Move(0, 0, ScaleWidth(), ScaleHeight());
  // Parking is repeated here because Layout_Grid returns before doing it while AutoPaint is off at
  // run time, and the old parking place may now lie inside a larger client area.
  zanCell_Text->Move(ScaleWidth(), ScaleHeight());
  Layout_Grid(false);
  Ensure_Cell_Visible(active_column_, active_row_);
  if (was_editing) {
    // An open edit survives the resize. If its cell is out of view, the editor stays parked with
    // its text, yet the edit still counts as active.
    if (ColumnVisible(active_column_) && RowVisible(active_row_)) Position_Editor();
    edit_cell_active_ = true;
  }
}

void zanGrid::Ensure_Cell_Visible(Long column, Long row) {
  // Rows() is 0 for an empty grid even though the storage keeps one row, so that unshown row is
  // not scrolled to.
  if (Columns() < 1 || Rows() < 1) return;
  if (layout_.Ensure_Cell_Visible(View(), storage_.Column_Records(), storage_, column, row)) {
    Layout_Grid(false);
    Paint_Grid();
  }
}

void zanGrid::End_Column_Sizing(float X) {
  const Long c = sizing_column_;
  if (!storage_.Is_Column(c) || !storage_.Column(c).AllowSizing) return;
  const bool was_editing = edit_cell_active_;
  Column_Record& column = storage_.Column(c);
  // A column without a usable width is first given the grid's initial width, 75 by default, since
  // the drop is worked out from the record. The reference sees the new values, so this must
  // precede Column_Size_From_Drop.
  if (column.InitialWidth < 1 || column.Width < 1) {
    storage_.Set_Column_Width(c, column_initial_width_, -1);
  }
  const Sized_Column sized = Column_Size_From_Drop(column, X);
  storage_.Set_Column_Width(c, sized.Base, sized.Cap);
  Layout_Grid(false);
  Paint_Grid();
  if (was_editing) {
    if (ColumnVisible(active_column_) && RowVisible(active_row_)) Position_Editor();
    edit_cell_active_ = true;
  }
  ColumnConfigure.raise();
  // Reset only after ColumnConfigure, so a handler can still ask Sizing_Column which column was
  // resized.
  sizing_column_ = -1;
}

rt::Long zanGrid::GridWidth() const {
  return layout_.Grid_Width(View(), storage_.Column_Records());
}

rt::Long zanGrid::GridHeight() const { return layout_.Grid_Height(View(), storage_); }

// ---------------------------------------------------------------------------------------
// Grid-wide properties

void zanGrid::set_BackColor(Long v) {
  back_color_ = v;
  Mark_Changed("BackColor");
  Paint_Grid();
}

void zanGrid::set_ForeColor(Long v) {
  fore_color_ = v;
  Mark_Changed("ForeColor");
}

void zanGrid::set_EmptyMessage(std::string Message) {
  // Setting the same text again costs no repaint.
  if (Message == empty_message_) return;
  empty_message_ = std::move(Message);
  Paint_Grid();
}

void zanGrid::set_PanelColor(Long v) {
  panel_color_ = v;
  UserControl::set_BackColor(static_cast<platform::OLE_COLOR>(v));
  Mark_Changed("PanelColor");
  Paint_Grid();
}

void zanGrid::set_HorzLines(bool Lines) { Store_Laid_Out(horz_lines_, Lines, "HorzLines"); }
void zanGrid::set_VertLines(bool Lines) { Store_Laid_Out(vert_lines_, Lines, "VertLines"); }

void zanGrid::set_HorzLinesColor(Long LinesColor) {
  Store(horz_lines_color_, LinesColor, "HorzLinesColor");
  Store_Laid_Out(horz_lines_, true, "HorzLines");
}

void zanGrid::set_VertLinesColor(Long LinesColor) {
  Store(vert_lines_color_, LinesColor, "VertLinesColor");
  Store_Laid_Out(vert_lines_, true, "VertLines");
}

void zanGrid::set_TabBehavior(Long v) { Store(tab_behavior_, v, "TabBehavior"); }
void zanGrid::set_TextAlign(Integer v) { Store(text_align_, v, "TextAlign"); }
// The flag reaches columns through Column_Defaults when the storage is rebuilt; setting it does
// not rework the columns already there.
void zanGrid::set_DataAlign(Integer v) { Store(data_align_, v, "DataAlign"); }
void zanGrid::set_DataFormat(Integer v) { Store(data_format_, v, "DataFormat"); }

void zanGrid::set_AutoPaint(bool v) {
  // The field is set first because layout and painting consult it. Setting True when it is already
  // True still lays out and repaints, so it also serves as a refresh.
  auto_paint_ = v;
  if (v) {
    // A changed text is committed before the layout, which would close the editor over it.
    if (edit_cell_changed_) Commit_Edit();
    Layout_And_Paint();
  }
  Mark_Changed("AutoPaint");
}

void zanGrid::set_ScrollTrack(bool v) {
  scroll_track_ = v;
  if (v) Layout_And_Paint();
  Mark_Changed("ScrollTrack");
}

void zanGrid::set_RowColorMode(Long v) { Store(row_color_mode_, v, "RowColorMode"); }
void zanGrid::set_RowColor(Long v) { Store(row_color_, v, "RowColor"); }

void zanGrid::set_ColumnHeaderHeight(Long New_Height) {
  // The header height is the Height of row record 0, handed over by reference so that the shared
  // setter writes straight into the storage. RowHeaderWidth does the same with the Width of column
  // record 0.
  Store_Laid_Out(storage_.Row(0).Height, New_Height, "ColumnHeaderHeight");
}

rt::Long zanGrid::ColumnHeaderHeight() const { return storage_.Row(0).Height; }

void zanGrid::set_ColumnHeadings(bool bNewValue) {
  Store_Laid_Out(column_headings_, bNewValue, "ColumnHeadings");
}

void zanGrid::set_RowHeaderWidth(Long New_Width) {
  Store_Laid_Out(storage_.Column(0).Width, New_Width, "RowHeaderWidth");
}

void zanGrid::set_RowHeadings(bool v) { Store_Laid_Out(row_headings_, v, "RowHeadings"); }

void zanGrid::set_Columns(Long New_Columns) {
  if (New_Columns < 1) throw rt::RuntimeError(kInvalidPropertyValue);
  Apply_Size(New_Columns, storage_.Row_Count(), storage_.Empty_Rows());
  Mark_Changed("Columns");
}

void zanGrid::set_Rows(Long New_Rows) {
  if (New_Rows < 0) throw rt::RuntimeError(kInvalidPropertyValue);
  // The storage needs at least one row, so emptiness is a flag: Rows = 0 applies one row with the
  // flag set, after which Rows() answers 0, while Rows = 5 applies five rows with the flag clear.
  Apply_Size(Columns(), std::max<Long>(New_Rows, 1), New_Rows == 0);
  Mark_Changed("Rows");
}

void zanGrid::set_ColumnInitialWidth(Long v) {
  // Stored before the rebuild, because Apply_Size takes the width of the new columns from this
  // field through Column_Defaults.
  column_initial_width_ = v;
  Mark_Changed("ColumnInitialWidth");
  Apply_Size(Columns(), storage_.Row_Count(), storage_.Empty_Rows());
}

void zanGrid::set_RowInitialHeight(Long v) {
  if (v < 0) throw rt::RuntimeError(kInvalidPropertyValue);
  // Rows that already exist keep their heights; the value is used the next time Apply_Size builds
  // rows.
  row_initial_height_ = v;
  Mark_Changed("RowInitialHeight");
}

void zanGrid::set_AllowColumnSort(bool v) { Store(allow_column_sort_, v, "AllowColumnSort"); }
void zanGrid::set_AllowCopy(bool v) { Store(allow_copy_, v, "AllowCopy"); }
void zanGrid::set_AllowExpression(bool v) { Store(allow_expression_, v, "AllowExpression"); }
void zanGrid::set_AllowUpdate(bool v) { Store(allow_update_, v, "AllowUpdate"); }
void zanGrid::set_AllowAddNew(bool v) { Store(allow_add_new_, v, "AllowAddNew"); }
void zanGrid::set_AllowCellRowSelect(bool v) { Store(allow_cell_row_select_, v, "AllowCellRowSelect"); }
void zanGrid::set_AllowColumnControlUpdate(bool v) {
  Store(allow_column_control_update_, v, "AllowColumnControlUpdate");
}
void zanGrid::set_AllowColumnSizing(bool v) { Store(allow_column_sizing_, v, "AllowColumnSizing"); }
void zanGrid::set_SortNullSmallest(bool v) { Store(sort_null_smallest_, v, "SortNullSmallest"); }

void zanGrid::set_SelectionMode(Long New_SelectionMode) {
  if (New_SelectionMode < 0 || New_SelectionMode > 3) Raise_Grid_Error(kGridSelectionModeError);
  selection_mode_ = New_SelectionMode;
  // A selection made under the old mode may not fit the new one, so it is cleared. Clear_Selection
  // leaves the focus mark alone, which is why focus_rect_moved has to follow.
  Clear_Selection();
  focus_rect_moved();
  Mark_Changed("SelectionMode");
}

void zanGrid::Raise_Grid_Error(std::int32_t number) const {
  throw rt::RuntimeError(number, Ambient().DisplayName);
}

void zanGrid::set_MouseIcon(std::shared_ptr<platform::Picture> icon) {
  // The overlay label lies over the cells and receives the mouse there, so the icon has to be set
  // on it and not on the grid itself.
  zanGrid_ToolTip_Label->set_MouseIcon(std::move(icon));
}

void zanGrid::set_MousePointer(Integer pointer) { zanGrid_ToolTip_Label->set_MousePointer(pointer); }

rt::Long zanGrid::Left() const { return static_cast<Long>(std::nearbyint(Control::Left())); }
rt::Long zanGrid::Top() const { return static_cast<Long>(std::nearbyint(Control::Top())); }

void zanGrid::Paint() { Paint_Grid(); }

void zanGrid::SetFocus() { zanCell_Text->SetFocus(); }

}  // namespace korvo
