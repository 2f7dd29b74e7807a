// Speed of the data grid on one table of 100,000 rows shaped like a file listing (a name, a
// modified date, a size in KB and a Double), the grid 800 x 600 pixels:
//   Paint/Grid/<rows>        one screenful painted (Paint with AutoPaint on), 1,000 and
//                            100,000 rows: a paint visits only the visible cells
//   Paint/QTableView/<rows>  a QTableView of the same size rendering the same screenful into a
//                            QImage, over a QAbstractTableModel serving the same values
//   Paint/FillRect           the platform's FillRect of the same area (the floor)
//   Sort/Grid/Name|Date      sorting every row by the String or the Date column (Shell sort,
//                            each row's keys read once)
//   Sort/QSortFilterProxyModel/Name|Date   the proxy's sort of the same model, case-blind
//   Sort/std::sort/Name|Date std::sort of the same keys already read and folded: what keeping
//                            the Shell sort's tie order costs
//   Select/Grid/All          SelectRow = -1 on 100,000 rows
//   Select/Grid/ShiftClick   a Shift-click from the first to the last row in mode 2
//   Select/QTableView/All    QTableView::selectAll() on a model serving the same values
//   Select/QItemSelectionModel/Range   the same range selected through the selection model
//   Delete/Grid/EveryOther   DeleteSelectedRows with every other row selected
//   Delete/std::vector/EveryOther      one erase pass over the same rows (the floor)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimeZone>

#include "grid/zan_grid.h"
#include "platform/core/text.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/test_support.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/runtime/rt_date.h"

namespace {
namespace grid_bench {

using korvo::zanGrid;
using Long = platform::rt::Long;

// Large_Grid, Select_Grid and the full-size models all take this count. It also serves as the
// benchmark argument that makes BM_Paint_Grid pick the large grid.
constexpr int kRows = 100000;

struct File_Row {
  std::string name;
  double modified;  // date serial
  Long size_kb;
  double megapixels;
};

// Builds the one listing that feeds the grids, the Qt models and the plain vectors, so all of them
// work on equal data. The fixed seed makes repeated runs of one build see the same rows.
std::vector<File_Row> Make_Listing() {
  std::mt19937 random(31);
  std::vector<File_Row> rows;
  const char* stems[] = {"IMG_", "img_", "DSC", "Holiday ", "scan-", "Beach_"};
  const char* kinds[] = {".jpg", ".JPG", ".tif", ".png"};
  for (int r = 0; r < kRows; ++r) {
    File_Row row;
    // Names repeat, above all once case is ignored: IMG_ and img_ fold together, as do .jpg and
    // .JPG, leaving 5 x 40,000 x 3 = 600,000 possible keys for 100,000 rows. The sorts therefore
    // meet ties.
    row.name = std::string(stems[random() % 6]) + std::to_string(random() % 40000) + kinds[random() % 4];
    // Days stop at 28 so that every month has them. The time of day is added as a fraction below
    // 1, so it cannot spill into the next day: 43,200 seconds add 0.5, which is noon.
    row.modified = platform::rt::DateSerial(2012 + static_cast<int>(random() % 12),
                                            1 + static_cast<int>(random() % 12),
                                            1 + static_cast<int>(random() % 28)) +
                   static_cast<double>(random() % 86400) / 86400.0;
    row.size_kb = static_cast<Long>(20 + random() % 12000);
    row.megapixels = static_cast<double>(random() % 4000) / 100.0;
    rows.push_back(std::move(row));
  }
  return rows;
}

// Serves the listing straight from the shared vector, converting a value only when it is asked
// for. Reading through data() is thus part of what the Qt cases measure.
class Listing_Model : public QAbstractTableModel {
 public:
  // The rows are held by reference, so the vector must outlive the model. The count must not
  // exceed its size, because data() indexes without a check; a count of 1,000 exposes just the
  // first 1,000 rows.
  Listing_Model(const std::vector<File_Row>& rows, int count) : rows_(rows), count_(count) {}
  // A valid parent is a cell, and cells of a table have no children, hence 0 here and in
  // columnCount.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count_; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }
  // Roles other than the display text get an empty value, which leaves fonts, colours and
  // alignment to the view's defaults. The proxy also sorts by the display role unless told
  // otherwise, so each column returns its own type rather than formatted text.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const File_Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
      case 0: return QString::fromStdString(row.name);
      // Serial 25569.0 becomes 0 ms, the Unix epoch; 25570.5 becomes 1.5 x 86,400,000 =
      // 129,600,000 ms. Reading the result as UTC keeps the machine's time zone from shifting it.
      case 1: return QDateTime::fromMSecsSinceEpoch(
                  static_cast<qint64>((row.modified - 25569.0) * 86400000.0), QTimeZone::utc());
      case 2: return static_cast<int>(row.size_kb);
      default: return row.megapixels;
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    static const char* names[] = {"Name", "Last Modified", "Size", "Megapixels"};
    return QString(names[section]);
  }

 private:
  const std::vector<File_Row>& rows_;
  int count_;
};

// Hosts the three grids. The members are filled in create_controls, so they can be used only once
// the form is loaded.
class Bench_Form : public platform::Form {
 public:
  Bench_Form() : platform::Form("Bench_Form") {}
  platform::Ctl<zanGrid> Small_Grid, Large_Grid, Select_Grid;
  void create_controls() override {
    // Set before the grids are placed, so that their 800 x 600 below counts in pixels and matches
    // the area of the QTableView and FillRect cases.
    set_ScaleMode(platform::vbPixels);
    Move(0, 0, 12500, 9500);
    Small_Grid = platform::add_user_control<zanGrid>(*this, *this, "Small_Grid", {});
    Large_Grid = platform::add_user_control<zanGrid>(*this, *this, "Large_Grid", {});
    Select_Grid = platform::add_user_control<zanGrid>(*this, *this, "Select_Grid", {});
    Small_Grid->Move(0, 0, 800, 600);
    Large_Grid->Move(0, 0, 800, 600);
    Select_Grid->Move(0, 0, 800, 600);
  }
};

// Sizes the grid, describes its columns and then writes every cell, so it also restores a grid
// that has lost rows. The listing must hold at least count rows.
void Fill_Grid(zanGrid& grid, const std::vector<File_Row>& rows, int count) {
  // Painting stays off during the fill, so that up to 400,000 cell writes don't each ask for a
  // repaint. It is turned on again at the end, as the paint case needs it.
  grid.set_AutoPaint(false);
  grid.set_Columns(4);
  grid.set_Rows(count);
  const char* headers[] = {"Name", "Last Modified", "Size", "Megapixels"};
  // One code per column, in step with the values stored below: 8 for the name, 7 for the date, 3
  // for the size and 5 for the Double. The format set for column 2 repeats its code, 7.
  const platform::rt::Integer types[] = {8, 7, 3, 5};
  for (Long c = 1; c <= 4; ++c) {
    grid.set_ColumnHeaderText(c, headers[c - 1]);
    grid.set_ColumnDataType(c, types[c - 1]);
    grid.set_ColumnWidth(c, c == 1 ? 260 : 150);
  }
  grid.set_ColumnFormat(2, 7, "m/d/yyyy h:mm AM/PM");
  // Grid rows and columns count from 1, the vector from 0: grid row 1 shows rows[0].
  for (Long r = 1; r <= count; ++r) {
    const File_Row& row = rows[static_cast<std::size_t>(r - 1)];
    grid.set_CellValue(1, r, row.name);
    grid.set_CellValue(2, r, platform::rt::DateTime{row.modified});
    grid.set_CellValue(3, r, row.size_kb);
    grid.set_CellValue(4, r, row.megapixels);
  }
  grid.set_AutoPaint(true);
}

// Everything the cases share, built in dependency order: listing, environment, form, then the
// filled grids. Members are destroyed in reverse, so the form goes before the environment it runs
// in.
struct Scene {
  Scene() : rows(Make_Listing()) {
    // Must come before the environment is created, since Qt reads the variable when its
    // application starts. The final 0 keeps a platform the user has already chosen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    form = std::make_unique<Bench_Form>();
    form->Load();
    Fill_Grid(*form->Small_Grid, rows, 1000);
    Fill_Grid(*form->Large_Grid, rows, kRows);
    // Selecting and deleting have a grid of their own, so that deleted rows do not shrink the one
    // used for painting and sorting.
    Fill_Grid(*form->Select_Grid, rows, kRows);
    form->Select_Grid->set_SelectionMode(2);
  }
  std::vector<File_Row> rows;
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<Bench_Form> form;
};

// Builds the scene on the first call and hands out the same one afterwards. Cases call it before
// their timing loop, so filling the grids is not measured, but changes a case makes to a grid stay
// for the next one.
Scene& The_Scene() {
  static Scene scene;
  return scene;
}

void BM_Paint_Grid(benchmark::State& state) {
  Scene& s = The_Scene();
  zanGrid& grid = state.range(0) == kRows ? *s.form->Large_Grid : *s.form->Small_Grid;
  for (auto _ : state) grid.Paint();
}
BENCHMARK(BM_Paint_Grid)->Name("Paint/Grid")->Arg(1000)->Arg(kRows)->Unit(benchmark::kMicrosecond);

void BM_Paint_QTableView(benchmark::State& state) {
  Scene& s = The_Scene();
  // The_Scene() has to run before this point: a QTableView needs an application object, and
  // nothing in this function creates one.
  Listing_Model model(s.rows, static_cast<int>(state.range(0)));
  QTableView view;
  view.setModel(&model);
  view.resize(800, 600);
  // Same widths as in Fill_Grid: 260 + 3 x 150 = 710 of the 800 pixels.
  view.setColumnWidth(0, 260);
  for (int c = 1; c < 4; ++c) view.setColumnWidth(c, 150);
  // A fixed height of 18 pixels puts about 600 / 18 = 33 rows on the screen, less the header,
  // whatever the model's row count.
  view.verticalHeader()->setDefaultSectionSize(18);
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QImage image(800, 600, QImage::Format_RGB32);
  // The first render also does the view's one-time layout and style work, so it is done outside
  // the timing.
  view.render(&image);
  for (auto _ : state) {
    view.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_Paint_QTableView)
    ->Name("Paint/QTableView")
    ->Arg(1000)
    ->Arg(kRows)
    ->Unit(benchmark::kMicrosecond);

void BM_Paint_FillRect(benchmark::State& state) {
  Scene& s = The_Scene();
  const platform::HWND window = s.form->Small_Grid->hWnd();
  const platform::HBRUSH brush = platform::CreateSolidBrush(0xC0C0C0);
  const platform::RECT area{0, 0, 800, 600};
  for (auto _ : state) {
    // Fetching and releasing the DC is timed along with the fill.
    const platform::HDC dc = platform::GetDC(window);
    platform::FillRect(dc, &area, brush);
    platform::ReleaseDC(window, dc);
  }
  platform::DeleteObject(brush);
}
BENCHMARK(BM_Paint_FillRect)->Name("Paint/FillRect")->Unit(benchmark::kMicrosecond);

// Column 1 the name (ascending), column 2 the date (SortOrder 0: newest first).
void BM_Sort_Grid(benchmark::State& state) {
  zanGrid& grid = *The_Scene().form->Large_Grid;
  // Grid columns count from 1, so the arguments are 1 and 2 here, while the proxy case passes 0
  // and 1 for the same two columns.
  const Long column = state.range(0);
  for (auto _ : state) grid.SortColumn(column, column == 1 ? 1 : 0);
}
BENCHMARK(BM_Sort_Grid)->Name("Sort/Grid/Name")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_Grid)->Name("Sort/Grid/Date")->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Sort_Proxy(benchmark::State& state) {
  Scene& s = The_Scene();
  Listing_Model model(s.rows, kRows);
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&model);
  proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
  const int column = static_cast<int>(state.range(0));
  for (auto _ : state) {
    proxy.sort(column, column == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Sorting by column -1 puts the proxy back in source order, untimed. Without it the next call
    // would ask for the column and order already in force, and the proxy would return without
    // sorting.
    state.PauseTiming();
    proxy.sort(-1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Sort_Proxy)->Name("Sort/QSortFilterProxyModel/Name")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_Proxy)->Name("Sort/QSortFilterProxyModel/Date")->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Sort_Std_Name(benchmark::State& state) {
  Scene& s = The_Scene();
  std::vector<std::string> keys;
  // Folding happens once, ahead of the timing, so the loop compares ready-made keys.
  for (const File_Row& row : s.rows) keys.push_back(platform::text::case_fold(row.name));
  std::vector<int> order(keys.size());
  for (auto _ : state) {
    // Each pass starts again from listing order; otherwise the later ones would sort an already
    // sorted array. Only indexes move, so the keys stay in place: keys b, a turn order 0, 1 into
    // 1, 0.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_Sort_Std_Name)->Name("Sort/std::sort/Name")->Unit(benchmark::kMillisecond);

void BM_Sort_Std_Date(benchmark::State& state) {
  Scene& s = The_Scene();
  std::vector<double> keys;
  for (const File_Row& row : s.rows) keys.push_back(row.modified);
  std::vector<int> order(keys.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Greater-than puts the newest date first, as in the grid's date sort. It must stay strict,
    // because std::sort requires that equal keys compare false both ways.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] > keys[b]; });
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_Sort_Std_Date)->Name("Sort/std::sort/Date")->Unit(benchmark::kMillisecond);

void BM_Select_All(benchmark::State& state) {
  zanGrid& grid = *The_Scene().form->Select_Grid;
  for (auto _ : state) {
    grid.set_SelectRow(-1);
    state.PauseTiming();
    // Cleared off the clock, so that each timed call starts with nothing selected and the grid is
    // left that way for the next case.
    grid.SelectedRowsClear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Select_All)->Name("Select/Grid/All")->Unit(benchmark::kMillisecond);

void BM_Select_Shift_Click(benchmark::State& state) {
  zanGrid& grid = *The_Scene().form->Select_Grid;
  for (auto _ : state) {
    state.PauseTiming();
    grid.SelectedRowsClear();
    // A plain click on row 1 sets the start of the range. The timed click then passes 1 as its
    // second argument, for Shift, and extends the selection to the last row.
    grid.SelectRowClick(1, 0, 1);
    state.ResumeTiming();
    grid.SelectRowClick(1, 1, kRows);
  }
  // The last timed click leaves every row selected in the shared grid, so the selection is dropped
  // here.
  grid.SelectedRowsClear();
}
BENCHMARK(BM_Select_Shift_Click)->Name("Select/Grid/ShiftClick")->Unit(benchmark::kMillisecond);

void BM_Select_QTableView(benchmark::State& state) {
  Scene& s = The_Scene();
  Listing_Model model(s.rows, kRows);
  QTableView view;
  view.setModel(&model);
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  // selectAll() has no effect in a mode that allows at most one selected item, so the view needs a
  // multiple-selection mode.
  view.setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (auto _ : state) {
    view.selectAll();
    state.PauseTiming();
    view.clearSelection();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Select_QTableView)->Name("Select/QTableView/All")->Unit(benchmark::kMillisecond);

void BM_Select_Range_Model(benchmark::State& state) {
  Scene& s = The_Scene();
  Listing_Model model(s.rows, kRows);
  QItemSelectionModel selection(&model);
  for (auto _ : state) {
    // Both corners are inclusive and count from 0: column 3 is the fourth and kRows - 1 the last
    // row. The selection is described by these two corners, not by a list of 100,000 rows.
    selection.select(QItemSelection(model.index(0, 0), model.index(kRows - 1, 3)),
                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    state.PauseTiming();
    selection.clearSelection();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Select_Range_Model)->Name("Select/QItemSelectionModel/Range")->Unit(benchmark::kMillisecond);

void BM_Delete_Every_Other(benchmark::State& state) {
  Scene& s = The_Scene();
  zanGrid& grid = *s.form->Select_Grid;
  for (auto _ : state) {
    state.PauseTiming();
    // Each deletion removes half of the rows, so the grid is refilled off the clock before the
    // next one. The case is registered after the selection cases, which expect all 100,000 rows in
    // this same grid.
    Fill_Grid(grid, s.rows, kRows);
    // Selects rows 1, 3, 5 up to 99,999, which makes 50,000 rows to delete.
    for (Long r = 1; r <= kRows; r += 2) grid.set_SelectRow(r);
    state.ResumeTiming();
    grid.DeleteSelectedRows();
  }
}
BENCHMARK(BM_Delete_Every_Other)->Name("Delete/Grid/EveryOther")->Unit(benchmark::kMillisecond);

void BM_Delete_Vector(benchmark::State& state) {
  Scene& s = The_Scene();
  for (auto _ : state) {
    state.PauseTiming();
    // Works on a fresh copy, made off the clock, so the shared listing stays whole.
    std::vector<File_Row> rows = s.rows;
    state.ResumeTiming();
    std::size_t i = 0;
    // Index 0, 2, 4 and so on are erased, the same rows as 1, 3, 5 in the grid. The counter lives
    // outside the lambda and is captured by reference, so the count carries on even if the
    // algorithm copies the predicate.
    std::erase_if(rows, [&](const File_Row&) { return i++ % 2 == 0; });
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_Delete_Vector)->Name("Delete/std::vector/EveryOther")->Unit(benchmark::kMillisecond);

}  // namespace grid_bench
}  // namespace
