/*
 * Checks the album and template file formats in both directions: written text is compared with
 * fixture files, and read text with the pages or ids it should give. Small builders make slots,
 * cells and pages, while Pictures gives paths to the writer and keys to the reader from one map.
 * Further tests feed the readers odd values, missing parts or an early stop and check how much is
 * kept.
 */
#include "print/album_file_format.h"

#include <cstdint>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/testing/build_tree.h"
#include "platform/core/text.h"

namespace korvo {
namespace {

constexpr std::string_view Version = "3.03.0001";

std::string Fixture(const std::string& name) {
  // Binary mode keeps the line ends as stored, which the byte comparisons need. A file that cannot
  // be opened gives an empty string, so a missing fixture shows up in the checks, not here.
  std::ifstream in(platform::test::source_path("print/tests/fixtures/" + name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Picture keys and their paths, both ways.
struct Pictures {
  // One map serves both ways, so a path the reader rebuilds wrongly finds no key. The function
  // objects made below point to this object, which has to outlive them.
  std::map<std::int32_t, std::string> paths;
  Picture_Path_Of Path_Of() const {
    return [this](std::int32_t key) {
      const auto found = paths.find(key);
      return found == paths.end() ? std::string() : found->second;
    };
  }
  // Takes the path as a full path, or as "./" under folder, and answers its key.
  Picture_Locator Locator(std::vector<std::string>* asked = nullptr) const {
    return [this, asked](const std::string& path, const std::string& folder, bool&) {
      // Noted before the lookup, so asked also lists paths that have no key. The stop flag is left
      // alone, and an unknown path gives 0.
      if (asked) asked->push_back(path);
      // With folder "/home/ann/Photos/", "./Summer/beach.jpg" becomes
      // "/home/ann/Photos/Summer/beach.jpg", key 1; the folder has to end in a slash.
      const std::string full = path.starts_with("./") ? folder + path.substr(2) : path;
      for (const auto& [key, known] : paths) {
        if (known == full) return key;
      }
      return 0;
    };
  }
};

// Key -1 makes an empty slot. The defaults are the values the reader falls back to when it does
// not accept a rotation or gamma.
Page_Slot Slot(std::int32_t key, std::int32_t rotation = 0, float gamma = 1.0f) {
  Page_Slot slot;
  slot.Picture_Key = key;
  slot.Rotation = rotation;
  slot.Gamma = gamma;
  return slot;
}

Album_Page Page_Of(const Template_Catalogue& catalogue, std::string_view id,
                   std::vector<Page_Slot> slots, std::int32_t orientation,
                   std::int32_t layout = Layout_LRTB, std::int32_t optimize = 0) {
  Album_Page page;
  const std::int32_t position = Find_Template(catalogue, id);
  // Positions count from 1, so the template at position 1 is element 0.
  const Page_Template& source = catalogue[static_cast<std::size_t>(position - 1)];
  page.Template_ID = source.ID;
  page.Template_Kind = source.Kind;
  page.Cells = source.Cells;
  page.Slots = std::move(slots);
  // A short list is filled up with default slots and a long one is cut, so the page has one slot
  // for each cell.
  page.Slots.resize(page.Cells.size());
  page.Orientation = orientation;
  page.Layout_Order = layout;
  page.Optimize_Rotation = optimize;
  return page;
}

Template_Cell Cell(float left, float top, float width, float height, std::int32_t number) {
  Template_Cell cell;
  cell.Left = left;
  cell.Top = top;
  cell.Width = width;
  cell.Height = height;
  // All six entries get the same number, as the reader gives them: the second cell of a page reads
  // back as 2 in each.
  cell.Sequence.fill(number);
  return cell;
}

// Builds a page whose cells the test supplies. Unlike Page_Of it leaves the slots as given, so the
// caller passes one for each cell.
Album_Page Own_Page(std::string id, std::int32_t kind, std::vector<Template_Cell> cells,
                    std::vector<Page_Slot> slots, std::int32_t orientation, std::int32_t layout,
                    std::int32_t optimize = 0) {
  Album_Page page;
  page.Template_ID = std::move(id);
  page.Template_Kind = kind;
  page.Cells = std::move(cells);
  page.Slots = std::move(slots);
  page.Orientation = orientation;
  page.Layout_Order = layout;
  page.Optimize_Rotation = optimize;
  return page;
}

class AlbumFileText : public ::testing::Test {
 protected:
  Template_Catalogue catalogue = Build_Template_Catalogue();
  // Keys 1 to 3 share "/home/ann/Photos/" with two folders below it, while 4 and 5 have only "/"
  // in common.
  Pictures pictures{{{1, "/home/ann/Photos/Summer/beach.jpg"},
                     {2, "/home/ann/Photos/Winter/snow.jpg"},
                     {3, "/home/ann/Photos/Summer/dunes.jpg"},
                     {4, "/beach.jpg"},
                     {5, "/srv/snow.jpg"}}};
};

// Pins the written text to stored files, so a change in attribute order, number format or line
// ends fails here even where the reader would still accept it.
TEST_F(AlbumFileText, WritesTheFixturesByteForByte) {
  const std::vector<Template_Cell> halves = {Cell(0, 0, 0.5f, 1, 1), Cell(0.5f, 0, 0.5f, 1, 2)};
  struct Case {
    const char* fixture;
    std::vector<Album_Page> pages;
  };
  // own_cells.kva mixes a template page with pages that bring their own cells: "Lost & Found" has
  // an ampersand that XML must escape, and "Emptied" has neither cells nor slots.
  const std::vector<Case> cases = {
      {"summer_winter.kva",
       {Page_Of(catalogue, "4L-2Cx2R",
                {Slot(1, 90), Slot(2, 0, 0.8f), Slot(-1), Slot(3, 0, 1.0f)}, 2, Layout_LRTB,
                90)}},
      {"one_picture.kva", {Page_Of(catalogue, "1L", {Slot(1)}, 2)}},
      {"root_only.kva", {Page_Of(catalogue, "2P", {Slot(4), Slot(5)}, 1, Layout_TBLR)}},
      {"own_cells.kva",
       {Page_Of(catalogue, "1L", {Slot(1)}, 2),
        Own_Page("Custom-20230315-130405", Template_Custom, halves, {Slot(3), Slot(-1)}, 1,
                 Layout_RLTB, 270),
        Own_Page("Lost & Found", Template_From_Album, {Cell(0.25f, 0.125f, 0.5f, 0.75f, 1)},
                 {Slot(1, 270, 1.25f)}, 2, Layout_LRBT),
        Own_Page("Emptied", Template_From_Album, {}, {}, 1, Layout_LRTB)}},
      {"empty.kva", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    EXPECT_EQ(Album_File_Text(c.pages, pictures.Path_Of(), Version), Fixture(c.fixture));
  }
}

// The folder is cut back to a whole folder name, and letter case counts: "/home/ann/a.jpg" and
// "/home/anna/b.jpg" agree up to "/home/ann", yet only "/home/" is common to them.
TEST_F(AlbumFileText, CommonFolderComparesExactly) {
  struct Case {
    std::vector<std::string> paths;
    std::string folder;
  };
  for (const Case& c : std::vector<Case>{
           {{"/Photos/a.jpg", "/photos/b.jpg"}, ""},
           {{"/home/Photos/a.jpg", "/home/photos/b.jpg"}, "/home/"},
           {{"/home/ann/a.jpg", "/home/anna/b.jpg"}, "/home/"},
           {{"/home/ann/a.jpg"}, "/home/ann/"},
           {{"relative.jpg"}, ""},
           {{}, ""}}) {
    Pictures own;
    std::vector<Page_Slot> slots;
    for (const std::string& path : c.paths) {
      // Taken before the path is inserted, so keys run 1, 2 ... in path order and none is 0, the
      // locator's answer for an unknown path.
      const std::int32_t key = static_cast<std::int32_t>(own.paths.size() + 1);
      own.paths[key] = path;
      slots.push_back(Slot(key));
    }
    Album_Page page;
    page.Slots = slots;
    EXPECT_EQ(Common_Picture_Folder({page}, own.Path_Of()), c.folder) << c.paths.size();
  }
}

TEST_F(AlbumFileText, AlbumsReadBackAsWritten) {
  // The names hold quotes, an ampersand, angle brackets, blanks at both ends and letters beyond
  // ASCII. The locator matches whole paths exactly, so one changed byte loses the key and fails
  // the comparison.
  const std::vector<std::string> names = {"/home/ann/It's \"quoted\".jpg",
                                          "/home/ann/Fish & <Chips>.jpg",
                                          "/home/ann/  blanks  .jpg",
                                          "/home/ann/Ålesund €.jpg",
                                          "/home/ann/sub/日本.jpg"};
  Pictures awkward;
  for (std::size_t i = 0; i < names.size(); ++i) {
    awkward.paths[static_cast<std::int32_t>(i + 1)] = names[i];
  }
  // These fractions, like the gammas 0.25 and 4.0 below, are exact in binary floating point, so
  // they can be compared for equality after passing through decimal text.
  const std::vector<Template_Cell> cells = {Cell(0.125f, 0, 0.5f, 0.25f, 1),
                                            Cell(0.5f, 0.5f, 0.375f, 0.5f, 2)};
  const std::vector<std::vector<Album_Page>> albums = {
      {Page_Of(catalogue, "6L-3Cx2R",
               {Slot(1), Slot(2, 180, 0.25f), Slot(3, 90, 4.0f), Slot(-1), Slot(4), Slot(5)}, 2,
               Layout_BTLR, 270)},
      {Own_Page("O'Brien & <Sons>", Template_From_Album, cells, {Slot(5, 90), Slot(1)}, 1,
                Layout_TBRL),
       Page_Of(catalogue, "1L", {Slot(3)}, 1, Layout_RLTB),
       Own_Page("Emptied", Template_From_Album, {}, {}, 2, Layout_LRTB)},
      {},
  };
  for (std::size_t a = 0; a < albums.size(); ++a) {
    SCOPED_TRACE("album " + std::to_string(a));
    const std::string text = Album_File_Text(albums[a], awkward.Path_Of(), Version);
    const Album_Read read = Read_Album_Text(text, catalogue, awkward.Locator());
    ASSERT_EQ(read.Pages.size(), albums[a].size());
    std::vector<std::int32_t> held;
    for (std::size_t p = 0; p < albums[a].size(); ++p) {
      const Album_Page& want = albums[a][p];
      const Album_Page& got = read.Pages[p];
      EXPECT_EQ(got.Template_ID, want.Template_ID);
      EXPECT_EQ(got.Template_Kind, want.Template_Kind);
      EXPECT_EQ(got.Orientation, want.Orientation);
      EXPECT_EQ(got.Layout_Order, want.Layout_Order);
      EXPECT_EQ(got.Optimize_Rotation, want.Optimize_Rotation);
      ASSERT_EQ(got.Slots.size(), want.Slots.size());
      ASSERT_EQ(got.Cells.size(), want.Cells.size());
      for (std::size_t s = 0; s < want.Slots.size(); ++s) {
        EXPECT_EQ(got.Slots[s].Picture_Key, want.Slots[s].Picture_Key);
        EXPECT_EQ(got.Slots[s].Rotation, want.Slots[s].Rotation);
        EXPECT_EQ(got.Slots[s].Gamma, want.Slots[s].Gamma);
        EXPECT_EQ(got.Cells[s].Left, want.Cells[s].Left);
        EXPECT_EQ(got.Cells[s].Height, want.Cells[s].Height);
        EXPECT_EQ(got.Cells[s].Sequence, want.Cells[s].Sequence);
        // Empty slots hold -1 and are not held pictures. Keys follow page and slot order: the
        // second album gives 5, 1 from its own cells and then 3.
        if (want.Slots[s].Picture_Key > 0) held.push_back(want.Slots[s].Picture_Key);
      }
    }
    EXPECT_EQ(read.Held_Keys, held);
  }
}

// Has a separate XML parser judge the output, since a writer and a reader that share a mistake
// would still agree with each other.
TEST_F(AlbumFileText, XmlToolsReadTheWrittenFiles) {
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint";
  Pictures awkward{{{1, "/home/ann/Fish & <Chips> 'x'.jpg"}, {2, "/home/ann/b.jpg"}}};
  const std::vector<Album_Page> pages = {
      Page_Of(catalogue, "2P", {Slot(1, 0, 0.8f), Slot(2)}, 1)};
  Template_Catalogue with_custom = catalogue;
  with_custom.push_back({"A & B", Template_Custom, "<name>", 0, 0, 1, {Cell(0, 0, 1, 1, 1)}});
  const std::string folder = ::testing::TempDir();
  const std::string album = folder + "/xmllint.kva";
  const std::string templates = folder + "/xmllint.kvt";
  // Each unnamed stream is destroyed at the end of its statement, which flushes and closes the
  // file before xmllint opens it.
  std::ofstream(album, std::ios::binary) << Album_File_Text(pages, awkward.Path_Of(), Version);
  std::ofstream(templates, std::ios::binary) << Template_File_Text(with_custom, Version);
  EXPECT_EQ(std::system(("xmllint --noout '" + album + "' '" + templates + "'").c_str()), 0);
  FILE* pipe = popen(("xmllint --xpath 'string(/kvAlbum/Page/Picture[1]/@gamma)' '" + album + "'")
                         .c_str(),
                     "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[64] = {};
  const std::size_t got = std::fread(buffer, 1, sizeof buffer - 1, pipe);
  pclose(pipe);
  // Only the first five characters are compared, so further decimals or a line end in the tool's
  // output do not matter.
  EXPECT_EQ(std::string(buffer, got).substr(0, 5), "0.800");
  std::remove(album.c_str());
  std::remove(templates.c_str());
}

TEST_F(AlbumFileText, ReadsWhatItDoesNotWriteSafely) {
  struct Case {
    const char* what;
    std::string picture_attributes;
    std::int32_t rotation;
    float gamma;
  };
  // Rotation 270 is accepted; 45, 360, -90 and a number beyond 32 bits give 0. Gamma 0.25 and 2.5
  // stand, whereas 0, -1, 4.5, the huge number and a lone point give 1.0. The picture keeps its
  // slot in each case.
  const std::vector<Case> cases = {
      {"a quarter turn", "rotate='270' gamma='2.5'", 270, 2.5f},
      {"rotate 45", "rotate='45'", 0, 1.0f},
      {"rotate 360", "rotate='360'", 0, 1.0f},
      {"rotate beyond 32 bits", "rotate='99999999999'", 0, 1.0f},
      {"rotate negative", "rotate='-90'", 0, 1.0f},
      {"gamma 0", "gamma='0'", 0, 1.0f},
      {"gamma -1", "gamma='-1'", 0, 1.0f},
      {"gamma .", "gamma='.'", 0, 1.0f},
      {"gamma empty", "gamma=''", 0, 1.0f},
      {"gamma 4.5", "gamma='4.5'", 0, 1.0f},
      {"gamma huge", "gamma='9999999999999999999999999999999999999999999'", 0, 1.0f},
      {"gamma 0.25", "gamma='0.25'", 0, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = "<?xml version=\"1.0\"?>\r\n<kvAlbum folder=''>\r\n"
                             "<Page template='1L' orient='portrait' layout='tbrl' "
                             "optrotate='180'>\r\n<Picture file='/beach.jpg' " +
                             c.picture_attributes + "/>\r\n</Page>\r\n</kvAlbum>\r\n";
    const Album_Read read = Read_Album_Text(text, catalogue, pictures.Locator());
    ASSERT_EQ(read.Pages.size(), 1u);
    EXPECT_EQ(read.Pages[0].Optimize_Rotation, 0) << "optrotate 180";
    EXPECT_EQ(read.Pages[0].Layout_Order, Layout_TBRL);
    EXPECT_EQ(read.Pages[0].Orientation, Orientation_Portrait);
    ASSERT_EQ(read.Pages[0].Slots.size(), 1u);
    EXPECT_EQ(read.Pages[0].Slots[0].Picture_Key, 4);
    EXPECT_EQ(read.Pages[0].Slots[0].Rotation, c.rotation);
    EXPECT_EQ(read.Pages[0].Slots[0].Gamma, c.gamma);
  }
}

TEST_F(AlbumFileText, ReadingKeepsWithinPagesAndGoesOnPastEmptyElements) {
  std::vector<std::string> asked;
  const std::string text =
      "<?xml version=\"1.0\"?>\r\n<KVALBUM folder='/home/ann/Photos/'>\r\n"
      // Two cells of the catalogue, three pictures: the third has no slot.
      "<Page template='2p' orient='portrait' layout='LRTB'>\r\n"
      "<Picture file='./Summer/beach.jpg'/>\r\n<Picture file='./Winter/snow.jpg'/>\r\n"
      "<Picture file='./Summer/dunes.jpg'/>\r\n</Page>\r\n"
      // Written for a page without cells; reading goes on after it.
      "<Page template='Emptied' orient='landscape' layout='LRTB'/>\r\n"
      // No template: the page's own cells come from its pictures.
      "<Page orient='landscape'>\r\n"
      "<Picture file='/nowhere/lost.jpg' left='0.5' top='x' width='0.5' height='1e3'/>\r\n"
      "<Picture file='./Summer/dunes.jpg' left='0' top='0' width='0.5' height='1'/>\r\n"
      "</Page>\r\n"
      "<Page template='1L'>\r\n<Picture file='./Summer/beach.jpg'>text</Picture>\r\n"
      "<Picture file='./Summer/dunes.jpg'/>\r\n</Page>\r\n</kvAlbum>\r\n";
  const Album_Read read = Read_Album_Text(text, catalogue, pictures.Locator(&asked));
  ASSERT_EQ(read.Pages.size(), 4u);
  EXPECT_EQ(read.Pages[0].Template_ID, "2P");
  EXPECT_EQ(read.Pages[0].Slot_Count(), 2);
  EXPECT_EQ(read.Pages[1].Template_ID, "Emptied");
  EXPECT_EQ(read.Pages[1].Template_Kind, Template_From_Album);
  EXPECT_EQ(read.Pages[1].Slot_Count(), 0);
  const Album_Page& own = read.Pages[2];
  EXPECT_EQ(own.Template_Kind, Template_From_Album);
  EXPECT_EQ(own.Layout_Order, Layout_LRTB);
  ASSERT_EQ(own.Slot_Count(), 2);
  ASSERT_EQ(own.Cells.size(), 2u);
  // The picture is not found, yet its slot and cell stay, so the next picture keeps its place and
  // number.
  EXPECT_EQ(own.Slots[0].Picture_Key, Empty_Slot_Key);
  EXPECT_EQ(own.Cells[0].Left, 0.5f);
  EXPECT_EQ(own.Cells[0].Top, -1.0f) << "not a number";
  EXPECT_EQ(own.Cells[0].Height, -1.0f) << "an exponent is not the dialect's";
  EXPECT_EQ(own.Cells[1].Sequence, (std::array<std::int32_t, 6>{2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(read.Pages[3].Template_ID, "1L");
  EXPECT_EQ(read.Pages[3].Slots[0].Picture_Key, Empty_Slot_Key) << "reading stopped there";
  // The lost picture's 0 is left out. Key 3 comes from the third page, since dunes.jpg had no slot
  // on the first.
  EXPECT_EQ(read.Held_Keys, (std::vector<std::int32_t>{1, 2, 3}));
  // The fourth page adds nothing: its first Picture has text content, and reading ends there
  // before the path is looked up.
  EXPECT_EQ(asked, (std::vector<std::string>{"./Summer/beach.jpg", "./Winter/snow.jpg",
                                             "/nowhere/lost.jpg", "./Summer/dunes.jpg"}))
      << "a picture without a slot is not looked for";
}

// A picture not picked and a stop differ: key 0 only leaves the slot empty and reading goes on,
// while the flag ends it.
TEST_F(AlbumFileText, StopsWhereThePersonStopsAndHoldsNoKeyZero) {
  const std::string text = Fixture("summer_winter.kva");
  std::int32_t calls = 0;
  const Picture_Locator stop_at_second = [&](const std::string&, const std::string&,
                                             bool& stop) -> std::int32_t {
    if (++calls == 2) stop = true;
    // The second call stops and still returns 7, which has to be ignored: neither the slot nor the
    // held keys may take it.
    return calls == 1 ? 0 : 7;  // the first could not be picked
  };
  const Album_Read read = Read_Album_Text(text, catalogue, stop_at_second);
  ASSERT_EQ(read.Pages.size(), 1u);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(read.Held_Keys.empty());
  EXPECT_EQ(read.Pages[0].Slots[0].Picture_Key, Empty_Slot_Key);
  EXPECT_EQ(read.Pages[0].Slots[0].Rotation, 90);
  EXPECT_EQ(read.Pages[0].Slots[1].Picture_Key, Empty_Slot_Key);
}

class TemplateFileText : public ::testing::Test {
 protected:
  Template_Catalogue catalogue = Build_Template_Catalogue();
  // Takes the entries by position after the built-in ones, whatever their Kind, so a template read
  // without an id is listed too.
  std::vector<std::string> Custom_Ids() const {
    std::vector<std::string> ids;
    for (std::size_t i = Built_In_Template_Count; i < catalogue.size(); ++i) {
      ids.push_back(catalogue[i].ID);
    }
    return ids;
  }
};

TEST_F(TemplateFileText, WritesOnlyCustomTemplatesAndNamesThatSaySomething) {
  EXPECT_EQ(Template_File_Text(catalogue, Version), Fixture("no_custom.kvt"));
  // The name repeats the id and so is not written; reading the fixture back gives this template an
  // empty name.
  catalogue.push_back({"Custom-20230315-130405", Template_Custom, "Custom-20230315-130405", 0, 0,
                       1, {Cell(0, 0, 0.5f, 1, 1), Cell(0.5f, 0, 0.5f, 1, 2)}});
  catalogue.push_back({"Custom-20230316-090000", Template_Custom, "", 0, 0, 2,
                       {Cell(0.25f, 0.125f, 0.5f, 0.75f, 1)}});
  // Comes after the built-in templates but has their Kind. The writer goes by Kind, so the fixture
  // has no element for it.
  catalogue.push_back({"", Template_Built_In, "", 0, 0, 2, {Cell(0, 0, 1, 1, 1)}});
  catalogue.push_back(
      {"Custom-20230317-101010", Template_Custom, "Beach & <Sea> 'day'", 0, 0, 2, {}});
  EXPECT_EQ(Template_File_Text(catalogue, Version), Fixture("custom.kvt"));
}

TEST_F(TemplateFileText, ReadsTemplatesInFileOrder) {
  // Stands for a custom template from before the read. It is gone from the ids afterwards: reading
  // replaces the custom templates instead of adding to them.
  catalogue.push_back({"Custom-old", Template_Custom, "", 0, 0, 2, {}});
  ASSERT_EQ(Read_Template_Text(Fixture("custom.kvt"), catalogue, {}),
            Template_Read_Result::Whole);
  EXPECT_EQ(Custom_Ids(), (std::vector<std::string>{"Custom-20230315-130405",
                                                    "Custom-20230316-090000",
                                                    "Custom-20230317-101010"}));
  const Page_Template& first = catalogue[20];
  EXPECT_EQ(first.Name, "");
  EXPECT_EQ(first.Orientation, Orientation_Portrait);
  ASSERT_EQ(first.Cell_Count(), 2);
  EXPECT_EQ(first.Cells[1].Left, 0.5f);
  EXPECT_EQ(first.Cells[1].Sequence, (std::array<std::int32_t, 6>{2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(catalogue[22].Name, "Beach & <Sea> 'day'");
  EXPECT_EQ(catalogue[22].Cell_Count(), 0);
  // Written back as read.
  EXPECT_EQ(Template_File_Text(catalogue, Version), Fixture("custom.kvt"));
}

// The result tells whether the file was read to its end; ids and cell counts tell what was kept.
// The templates file is written back only after a whole read, so a wrong Whole could erase
// templates.
TEST_F(TemplateFileText, StopsAtWhatItDoesNotExpect) {
  struct Case {
    const char* what;
    std::string body;
    Template_Read_Result result;
    std::vector<std::string> ids;
    std::vector<std::int32_t> cells;
  };
  const std::string head = "<?xml version=\"1.0\"?>\r\n<kvTemplate version='1'>\r\n";
  const std::string tail = "</kvTemplate>\r\n";
  // Follows the odd part of a body as a marker: this one-cell template shows up only when reading
  // got that far.
  const std::string three = "<Template id='C' orient='portrait'>\r\n"
                            "<Picture left='0' top='0' width='1' height='1'/>\r\n</Template>\r\n";
  // Id "1l" meets the built-in "1L" without regard to case and becomes "1l-2"; the second C
  // becomes "C-2". The text cut short keeps C but is Stopped_Early, because the closing root tag
  // is missing.
  const std::vector<Case> cases = {
      {"an empty template between templates",
       "<Template id='A' orient='portrait'/>\r\n<Template id='B'/>\r\n" + three + tail,
       Template_Read_Result::Whole, {"A", "B", "C"}, {0, 0, 1}},
      {"a cell without width ends its template, and reading stops after it",
       "<Template id='A'>\r\n<Picture left='0' top='0' height='1'/>\r\n"
       "<Picture left='0' top='0' width='1' height='1'/>\r\n</Template>\r\n" +
           three + tail,
       Template_Read_Result::Stopped_Early, {"A"}, {1}},
      {"a template without an id is kept, as no custom one",
       "<Template orient='portrait'>\r\n<Picture left='0' top='0' width='1' height='1'/>\r\n"
       "</Template>\r\n" + three + tail,
       Template_Read_Result::Whole, {"", "C"}, {1, 1}},
      {"ids in use get a suffix",
       "<Template id='1l'/>\r\n<Template id='C'/>\r\n" + three + tail,
       Template_Read_Result::Whole, {"1l-2", "C", "C-2"}, {0, 0, 1}},
      {"a comment stops the reading", "<!-- a note -->\r\n" + three + tail,
       Template_Read_Result::Stopped_Early, {}, {}},
      {"a file cut short is not taken as whole", three, Template_Read_Result::Stopped_Early,
       {"C"}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the built-in templates alone, so ids left by the case before cannot
    // cause a suffix.
    catalogue = Build_Template_Catalogue();
    EXPECT_EQ(Read_Template_Text(head + c.body, catalogue, {}), c.result);
    EXPECT_EQ(Custom_Ids(), c.ids);
    std::vector<std::int32_t> cells;
    for (std::size_t i = Built_In_Template_Count; i < catalogue.size(); ++i) {
      cells.push_back(catalogue[i].Cell_Count());
    }
    EXPECT_EQ(cells, c.cells);
    // True just for the case without an id: the reader gives such a template the built-in Kind,
    // which keeps the writer from putting it in the file.
    if (!c.ids.empty() && c.ids[0].empty()) {
      EXPECT_EQ(catalogue[20].Kind, Template_Built_In);
      EXPECT_EQ(Template_File_Text(catalogue, Version).find("<Template orient"),
                std::string::npos)
          << "not written back";
    }
  }
}

// An album file has another root element. The custom template is removed although nothing is read
// in its place, and Stopped_Early tells the caller that the catalogue does not mirror the file.
TEST_F(TemplateFileText, AWrongRootRemovesTheCustomTemplates) {
  catalogue.push_back({"Custom-old", Template_Custom, "", 0, 0, 2, {}});
  EXPECT_EQ(Read_Template_Text(Fixture("summer_winter.kva"), catalogue, {}),
            Template_Read_Result::Stopped_Early);
  EXPECT_EQ(catalogue.size(), 20u);
}

// The page's id differs from the file's only in the case of its first letter. They count as equal,
// so the template gets "-2" behind the file's own spelling.
TEST_F(TemplateFileText, IdsOfAlbumPagesAreTakenToo) {
  Album_Page page;
  page.Template_ID = "custom-20230315-130405";
  ASSERT_EQ(Read_Template_Text(Fixture("custom.kvt"), catalogue, {page}),
            Template_Read_Result::Whole);
  EXPECT_EQ(catalogue[20].ID, "Custom-20230315-130405-2");
}

}  // namespace
}  // namespace korvo
