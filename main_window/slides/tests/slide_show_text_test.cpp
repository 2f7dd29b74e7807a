// The slide-show file text: the XML form written byte for byte and passing xmllint, the
// common folder, the line form's pieces and copy names, and the reader of both forms over
// names resolved in memory (what Windows-made files, letter case, closing tags, declarations
// with an encoding and out-of-range numbers do to a reading).
#include "main_window/slides/slide_show_text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/numbers.h"
#include "platform/core/testing/build_tree.h"
#include "platform/core/text.h"

namespace korvo {
namespace {

// Names that "exist": name as written -> full path. Every call is recorded with the folder
// the file gave.
struct Memory_Resolver {
  std::map<std::string, std::string> found;
  std::string give_up_at;  // a name whose search the user gives up
  std::vector<std::string> calls;
  // The returned function keeps a pointer to this object, so the object must outlive every reading
  // that uses it. The folder is only recorded, never joined to the name; a test that cares about
  // it checks the recorded calls.
  Slide_Name_Resolver Resolver() {
    return [this](const std::string& name, const std::string& folder, bool& give_up) {
      // Recorded before the give-up check, so the name at which the search is abandoned counts as
      // a call too.
      calls.push_back(name + " in '" + folder + "'");
      if (name == give_up_at) {
        give_up = true;
        return std::string();
      }
      const auto it = found.find(name);
      // An empty path means not found, and the reader then leaves that picture out and goes on.
      return it == found.end() ? std::string() : it->second;
    };
  }
};

// The three parts of an entry these tests compare, in an order that suits brace lists; a rotation
// or time of 0 means the file gave none that counts.
struct Read_Picture {
  std::string path;
  std::int32_t rotate;
  float seconds;
};

std::vector<Read_Picture> Pictures(const Slide_Show_Reading& reading) {
  std::vector<Read_Picture> result;
  for (const Pick_Entry& e : reading.Entries) {
    result.push_back({e.Pick_Path, e.Pick_Rotate, e.Pick_Interval_In_Seconds});
  }
  return result;
}

// The sizes are compared with ASSERT because the loop indexes both vectors. That leaves only this
// helper, so a caller carries on after a mismatch.
void Expect_Pictures(const Slide_Show_Reading& reading, const std::vector<Read_Picture>& want) {
  const std::vector<Read_Picture> got = Pictures(reading);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].path, want[i].path) << i;
    EXPECT_EQ(got[i].rotate, want[i].rotate) << i;
    EXPECT_FLOAT_EQ(got[i].seconds, want[i].seconds) << i;
  }
}

// Summer and Sun share the letters "Su", but the folder must be cut back to the whole name /pics/.
// The second slide shows that a rotation of 0 and a time of 0 are not written, and the third that
// all five special characters are escaped, including the apostrophe that also delimits the
// attributes.
TEST(SlideShowXml, PicturesInTwoSubfoldersAreWrittenRelativeToTheirCommonFolderByteForByte) {
  const std::vector<Slide_Show_Picture> pictures = {
      {"/pics/Summer/beach.jpg", 90, 5.0f},
      {"/pics/Sun/dawn.jpg", 0, 0.0f},
      {"/pics/Sun/Bob's <b>&\"c\".jpg", 270, 0.25f},
  };
  const std::string text = Build_Slide_Show_XML(pictures, 2.0f);
  // Asked for at run time so that a new version number doesn't break the comparison.
  const std::string version = Return_Version_Text();
  EXPECT_EQ(text,
            "<?xml version=\"1.0\"?>\r\n"
            "<kvSlideShow version='" + version + "' folder='/pics/' time='2.00'>\r\n"
            "<Slide file='./Summer/beach.jpg' rotate='90' time='5.00'/>\r\n"
            "<Slide file='./Sun/dawn.jpg'/>\r\n"
            "<Slide file='./Sun/Bob&apos;s &lt;b&gt;&amp;&quot;c&quot;.jpg' rotate='270' "
            "time='0.25'/>\r\n"
            "</kvSlideShow>\r\n");

  const std::string path = ::testing::TempDir() + "/two_folders.kvs";
  // Binary mode keeps the line ends as built. The stream is a temporary, closed at the end of this
  // statement, so the file is complete before xmllint opens it.
  std::ofstream(path, std::ios::binary) << text;
  // Needs xmllint on the path: a missing program gives a nonzero status and fails the test just as
  // malformed XML does.
  EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
  std::filesystem::remove(path);
}

// The result is always whole folders: /pics/Sum and /pics/Summer agree for nine characters, yet
// only /pics/ is common to them. With one picture it is that picture's own folder, and with none
// it is empty.
TEST(SlideShowXml, TheCommonFolderComparesExactlyAndEndsInASeparator) {
  struct Case {
    const char* name;
    std::vector<std::string> paths;
    std::string folder;
  };
  const Case cases[] = {
      {"two subfolders", {"/pics/Summer/a.jpg", "/pics/Sun/b.jpg"}, "/pics/"},
      {"only the root shared", {"/a/x.jpg", "/b/y.jpg"}, "/"},
      {"one picture", {"/pics/Summer/a.jpg"}, "/pics/Summer/"},
      {"a folder name that starts another", {"/pics/Sum/a.jpg", "/pics/Summer/b.jpg"}, "/pics/"},
      {"letter case makes another folder", {"/pics/A/x.jpg", "/pics/a/y.jpg"}, "/pics/"},
      {"none", {}, ""},
  };
  for (const Case& c : cases) {
    std::vector<Slide_Show_Picture> pictures;
    // Rotation and time are 0 because only the paths decide the folder.
    for (const std::string& p : c.paths) pictures.push_back({p, 0, 0});
    EXPECT_EQ(Common_Slide_Folder(pictures), c.folder) << c.name;
  }
}

// The root is the edge case in which the common folder is nothing but its separator: /a/x.jpg must
// become ./a/x.jpg, with exactly one slash after the point.
TEST(SlideShowXml, PicturesSharingOnlyTheRootAreWrittenFromTheRootAndReadBack) {
  const std::string text = Build_Slide_Show_XML({{"/a/x.jpg", 0, 0}, {"/b/y.jpg", 0, 0}}, 3.5f);
  EXPECT_NE(text.find(" folder='/' time='3.50'>"), std::string::npos);
  EXPECT_NE(text.find("<Slide file='./a/x.jpg'/>"), std::string::npos);
  Memory_Resolver names;
  // The keys are the names as they stand in the file, so the reading succeeds only if the reader
  // passes them on unchanged.
  names.found = {{"./a/x.jpg", "/a/x.jpg"}, {"./b/y.jpg", "/b/y.jpg"}};
  const Slide_Show_Reading reading = Read_Slide_Show_Text(text, names.Resolver());
  Expect_Pictures(reading, {{"/a/x.jpg", 0, 0}, {"/b/y.jpg", 0, 0}});
  EXPECT_EQ(names.calls.front(), "./a/x.jpg in '/'");
  // Stops the test here when there is no value, since the next line dereferences the optional.
  ASSERT_TRUE(reading.Default_Interval);
  EXPECT_FLOAT_EQ(*reading.Default_Interval, 3.5f);
}

// Apostrophes are doubled inside the quotes of the line form, for folders and for file names. ROT
// is left out for 0, just as the XML form leaves out its attribute.
TEST(SlideShowLines, TheLineFormPiecesAndTheCopyNames) {
  EXPECT_EQ(Slide_Show_Line_Header("/copies/Bob's/"),
            "VER," + Return_Version_Text() + ";\r\nDIR,'/copies/Bob''s/';\r\n");
  EXPECT_EQ(Slide_Show_Picture_Line("ss001-beach.jpg", 90), "PIC,'./ss001-beach.jpg',ROT:90;\r\n");
  EXPECT_EQ(Slide_Show_Picture_Line("ss002-it's.jpg", 0), "PIC,'./ss002-it''s.jpg';\r\n");
  EXPECT_EQ(Slide_Show_Time_Line(2.0f), "TIM,2.00;\r\n");
  // The number is padded to at least three digits, not cut to three: 7 gives 007 and 1000 keeps
  // all four.
  EXPECT_EQ(Slide_Copy_Name(7, "beach.jpg"), "ss007-beach.jpg");
  EXPECT_EQ(Slide_Copy_Name(999, "a.jpg"), "ss999-a.jpg");
  EXPECT_EQ(Slide_Copy_Name(1000, "a.jpg"), "ss1000-a.jpg");
}

// The two forms protect the apostrophe differently, as an entity in XML and by doubling it in
// lines, and both must arrive at the resolver as the same plain name.
TEST(SlideShowReader, AnApostropheReadsBackFromBothForms) {
  const std::string name = "/pics/Bob's pier.jpg";
  Memory_Resolver names;
  names.found = {{"./Bob's pier.jpg", name}};
  const Slide_Show_Reading xml =
      Read_Slide_Show_Text(Build_Slide_Show_XML({{name, 0, 0}}, 2.0f), names.Resolver());
  Expect_Pictures(xml, {{name, 0, 0}});
  const std::string lines = Slide_Show_Line_Header("/pics/") +
                            Slide_Show_Picture_Line("Bob's pier.jpg", 180) +
                            Slide_Show_Time_Line(4.0f);
  const Slide_Show_Reading line_form = Read_Slide_Show_Text(lines, names.Resolver());
  // The picture's own time stays 0 although the file has a TIM line; that line sets only the
  // default for the show.
  Expect_Pictures(line_form, {{name, 180, 0}});
  EXPECT_EQ(names.calls.back(), "./Bob's pier.jpg in '/pics/'");
  ASSERT_TRUE(line_form.Default_Interval);
  EXPECT_FLOAT_EQ(*line_form.Default_Interval, 4.0f);
}

// What a reading gives for whole files: the pictures found, in order.
TEST(SlideShowReader, FilesOfBothFormsAsTheyComeFromOutside) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Read_Picture> pictures;
  };
  // In the row with line options, a.jpg takes both TIM and ROT and passes over X, while c.jpg is
  // kept with rotation 0 because its ROT value runs into the line's end with no separator after
  // it. The KEY line adds nothing, although it names a picture that exists. A TIM line cut off in
  // the same way is stricter: it ends the reading, so the c.jpg after it is lost.
  const Case cases[] = {
      {"written on Windows, relative names with backslashes",
       "<?xml version=\"1.0\"?>\r\n<kvSlideShow version='1.00.0000' folder='C:\\Pics\\' "
       "time='2.00'>\r\n<Slide file='.\\Summer\\beach.jpg' rotate='90'/>\r\n</kvSlideShow>\r\n",
       {{"/found/Summer/beach.jpg", 90, 0}}},
      {"a declaration with an encoding is the line form and yields nothing",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvSlideShow folder='/pics/'>\n"
       "<Slide file='./Summer/beach.jpg'/>\n</kvSlideShow>\n",
       {}},
      {"a Slide with a closing tag ends the reading",
       "<?xml version='1.0'?>\n<kvSlideShow>\n<Slide file='/pics/a.jpg'/>\n"
       "<Slide file='/pics/b.jpg'></Slide>\n<Slide file='/pics/c.jpg'/>\n</kvSlideShow>\n",
       {{"/pics/a.jpg", 0, 0}}},
      {"any other root reads nothing",
       "<?xml version=\"1.0\"?>\n<kvAlbum>\n<Slide file='/pics/a.jpg'/>\n</kvAlbum>\n", {}},
      {"names and attributes in any case, a missing picture skipped",
       "<?xml version=\"1.0\"?>\n<KVSLIDESHOW FOLDER='/pics/'>\n<slide FILE='/pics/a.jpg' "
       "ROTATE='180' TIME='1.5'/>\n<Slide file='/pics/missing.jpg'/>\n<Slide file=''/>\n"
       "<Slide file='/pics/c.jpg'/>\n</KVSLIDESHOW>\n",
       {{"/pics/a.jpg", 180, 1.5f}, {"/pics/c.jpg", 0, 0}}},
      {"Summertime.jpg keeps its time and rotation",
       "<?xml version=\"1.0\"?>\n<kvSlideShow>\n<Slide file='/pics/Summertime.jpg' "
       "rotate='90' time='7.00'/>\n<Slide file='/pics/rotated.jpg' time='3.00'/>\n"
       "</kvSlideShow>\n",
       {{"/pics/Summertime.jpg", 90, 7.0f}, {"/pics/rotated.jpg", 0, 3.0f}}},
      {"a lower-case line form",
       "ver,1.00.0000;\r\ndir,'/pics/';\r\npic,'./a.jpg',rot:90;\r\n  pic,'./c.jpg';  \r\n"
       "tim,3.00;\r\n",
       {{"/pics/a.jpg", 90, 0}, {"/pics/c.jpg", 0, 0}}},
      {"line options in any order, others passed over, a cut-off value not taken",
       "VER,1;\nPIC,'/pics/a.jpg',TIM:2.5,X:9,ROT:270;\nPIC,'/pics/c.jpg',ROT:90\n"
       "PIC,'/pics/missing.jpg',ROT:90;\nKEY,'/pics/a.jpg';\nPIC,'/pics/Summertime.jpg',TIM:1;\n",
       {{"/pics/a.jpg", 270, 2.5f}, {"/pics/c.jpg", 0, 0}, {"/pics/Summertime.jpg", 0, 1.0f}}},
      {"a TIM line whose number reaches the line's end ends the reading",
       "VER,1;\nPIC,'/pics/a.jpg';\nTIM,2.5\nPIC,'/pics/c.jpg';\n",
       {{"/pics/a.jpg", 0, 0}}},
  };
  for (const Case& c : cases) {
    Memory_Resolver names;
    // b.jpg can be found, so its absence from the closing-tag case comes from the reader stopping
    // and not from a missing file; missing.jpg is left out on purpose. The name with backslashes
    // is a key as written, which shows that the reader doesn't convert it before the lookup.
    names.found = {{"/pics/a.jpg", "/pics/a.jpg"},
                   {"/pics/b.jpg", "/pics/b.jpg"},
                   {"/pics/c.jpg", "/pics/c.jpg"},
                   {"./a.jpg", "/pics/a.jpg"},
                   {"./c.jpg", "/pics/c.jpg"},
                   {"/pics/Summertime.jpg", "/pics/Summertime.jpg"},
                   {"/pics/rotated.jpg", "/pics/rotated.jpg"},
                   {".\\Summer\\beach.jpg", "/found/Summer/beach.jpg"}};
    SCOPED_TRACE(c.name);
    Expect_Pictures(Read_Slide_Show_Text(c.text, names.Resolver()), c.pictures);
  }
}

// A sound that isn't found is only left out, while giving up ends the whole reading and keeps the
// sounds and pictures collected so far.
TEST(SlideShowReader, SoundLinesAreCollectedAndGivingUpKeepsWhatWasFound) {
  Memory_Resolver names;
  names.found = {{"/s/a.wav", "/s/a.wav"}, {"/p/a.jpg", "/p/a.jpg"}, {"/p/c.jpg", "/p/c.jpg"}};
  names.give_up_at = "/p/lost.jpg";
  const Slide_Show_Reading reading = Read_Slide_Show_Text(
      "VER,1;\nSND,'/s/a.wav';\nsnd,'/s/missing.wav';\nPIC,'/p/a.jpg';\nPIC,'/p/lost.jpg';\n"
      "PIC,'/p/c.jpg';\nTIM,4.00;\n",
      names.Resolver());
  EXPECT_EQ(reading.Sound_Files, std::vector<std::string>{"/s/a.wav"});
  Expect_Pictures(reading, {{"/p/a.jpg", 0, 0}});
  EXPECT_FALSE(reading.Default_Interval) << "the reading ended before the TIM line";
  // The four are the two sounds, a.jpg and lost.jpg; c.jpg could be found but is never asked for.
  EXPECT_EQ(names.calls.size(), 4u) << "nothing is resolved after the user gave up";
}

// Slide times from a file count only within 0 < t <= 3600 seconds, and a rotation only as a
// right angle that fits a 32-bit number; anything else leaves the default.
TEST(SlideShowReader, OutOfRangeTimesAndRotationsLeaveTheDefaults) {
  struct Time_Case {
    const char* text;
    // Empty when the time must be refused.
    std::optional<float> seconds;
  };
  // Positive as written but 0 once kept in single precision.
  const std::string rounds_to_zero = "0." + std::string(80, '0') + "8";
  // The upper limit is included, so 3600 passes and 3600.01 doesn't. 0.005 is accepted here as a
  // valid number, even though a show treats a picture's time that small as no time of its own. The
  // table keeps a bare pointer into rounds_to_zero, so that string has to live as long as the
  // table.
  const Time_Case times[] = {{"0", {}},      {"0.00", {}},          {"-1", {}},
                             {"-0.5", {}},   {".", {}},             {"3600.01", {}},
                             {"5000", {}},   {rounds_to_zero.c_str(), {}},
                             {"0.005", 0.005f},
                             {"0.01", 0.01f}, {"3600", 3600.0f},   {"2.5", 2.5f}};
  for (const Time_Case& c : times) {
    const std::string t = c.text;
    SCOPED_TRACE(t);
    // Compares the optionals exactly, so a refused time must be empty and not 0.
    EXPECT_EQ(Read_Slide_Seconds(t), c.seconds);
    // The same value in each of the four places a file gives a time.
    Memory_Resolver names;
    names.found = {{"/p/a.jpg", "/p/a.jpg"}};
    // One text carries the value twice, as the show's default and as the slide's own time, so a
    // check missing in either place shows up.
    const Slide_Show_Reading xml = Read_Slide_Show_Text(
        "<?xml version=\"1.0\"?>\n<kvSlideShow time='" + t + "'>\n<Slide file='/p/a.jpg' time='" +
            t + "'/>\n</kvSlideShow>\n",
        names.Resolver());
    const Slide_Show_Reading lines = Read_Slide_Show_Text(
        "VER,1;\nPIC,'/p/a.jpg',TIM:" + t + ";\nTIM," + t + ";\n", names.Resolver());
    for (const Slide_Show_Reading* reading : {&xml, &lines}) {
      EXPECT_EQ(reading->Default_Interval, c.seconds);
      // A bad time must not cost the picture: the entry is still there, with the time 0 that
      // stands for the default.
      ASSERT_EQ(reading->Entries.size(), 1u);
      EXPECT_FLOAT_EQ(reading->Entries[0].Pick_Interval_In_Seconds, c.seconds.value_or(0.0f));
    }
  }
  // The line form takes the run of digits and points, so only the XML form meets this one.
  EXPECT_EQ(Read_Slide_Seconds("1e3"), std::nullopt);
  struct Rotation_Case {
    const char* digits;
    std::int32_t rotation;
  };
  // Whole turns are removed, so 360 gives 0 and 450 gives 90. 2147483610 still fits in 32 bits and
  // is 5965232 full turns plus 90; 2147483648 is one more than the largest such number and gives
  // 0. The last value wouldn't fit in 64 bits either.
  const Rotation_Case rotations[] = {{"0", 0},     {"90", 90},          {"270", 270},
                                     {"360", 0},   {"450", 90},         {"45", 0},
                                     {"100", 0},   {"2147483610", 90},  {"2147483648", 0},
                                     {"99999999999999999999", 0}};
  for (const Rotation_Case& c : rotations) {
    const std::string r = c.digits;
    SCOPED_TRACE(r);
    EXPECT_EQ(Read_Slide_Rotation(r), c.rotation);
    Memory_Resolver names;
    names.found = {{"/p/a.jpg", "/p/a.jpg"}};
    const Slide_Show_Reading xml = Read_Slide_Show_Text(
        "<?xml version=\"1.0\"?>\n<kvSlideShow>\n<Slide file='/p/a.jpg' rotate='" + r +
            "'/>\n</kvSlideShow>\n",
        names.Resolver());
    // The text starts directly with PIC, so this also shows that the line form is read without a
    // VER line.
    const Slide_Show_Reading lines =
        Read_Slide_Show_Text("PIC,'/p/a.jpg',ROT:" + r + ";\n", names.Resolver());
    // at() throws if the picture was lost, so a refused rotation has to leave the entry in place.
    EXPECT_EQ(xml.Entries.at(0).Pick_Rotate, c.rotation);
    EXPECT_EQ(lines.Entries.at(0).Pick_Rotate, c.rotation);
  }
}

// The input fuzzing found: a line-form file whose TIM value is positive as written but rounds
// to 0 in single precision. The default interval is left as it was.
TEST(SlideShowReader, ATimeThatRoundsToZeroWhenKeptLeavesTheDefault) {
  std::ifstream in(platform::test::source_path("fuzz/corpus/slide_show/time-rounding-to-zero.kvs"),
                   std::ios::binary);
  // Without this a file that can't be opened would read as empty text, and both checks at the end
  // would pass without testing anything.
  ASSERT_TRUE(in);
  // The parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Makes sure the file still holds the TIM line this test is about; any other content could leave
  // the default empty for a different reason.
  ASSERT_NE(bytes.find("TIM,.000"), std::string::npos);
  // Knows no names at all, so any picture line in the file is skipped and the list of entries must
  // stay empty.
  Memory_Resolver names;
  // The raw bytes are decoded first, because the reader takes text and not the file's bytes.
  const Slide_Show_Reading reading =
      Read_Slide_Show_Text(platform::text::decode_text(bytes), names.Resolver());
  EXPECT_FALSE(reading.Default_Interval);
  EXPECT_TRUE(reading.Entries.empty());
}

}  // namespace
}  // namespace korvo
