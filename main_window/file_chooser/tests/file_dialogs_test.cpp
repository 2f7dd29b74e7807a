// The file dialogs and picture references over the chooser, answered by the test script: when
// a dialog opens and when not, the extension a chosen name gets (the program's own files and
// pictures each by their rule), the overwrite and read-only questions, and the search for the
// pictures a list file names, relative and absolute.
#include "main_window/file_chooser/file_dialogs.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/read_only_overwrite.h"
#include "foundation/settings.h"
#include "main_window/file_chooser/tests/chooser_fixture.h"
#include "picture_ops/wrappers.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using platform::test::click;

class FileDialogs : public testing::Chooser_Test {
 protected:
  FileDialogs() {
    for (const char* name : {"album.kva", "dotted.", "show.kvs", "other.kvs", "locked.kvs"}) {
      std::ofstream(top / name) << "file";
    }
    fs::permissions(top / "locked.kvs", fs::perms::owner_write | fs::perms::group_write |
                                            fs::perms::others_write,
                    fs::perm_options::remove);
  }
  // The picture cases set the program's file pattern.
  ~FileDialogs() override { Program_Settings().File_Pattern = Settings_Globals{}.File_Pattern; }
  // The user types (or picks) a name and accepts.
  void Answer_With(std::string typed) {
    Modal([typed](zanExplorer_Form& f) {
      f.Explorer_FileName_Text->set_Text(typed);
      click(*f.OK_Command);
    });
  }
  void Answer_Cancel() {
    Modal([](zanExplorer_Form& f) { click(*f.Cancel_Command); });
  }
  std::string In_Top(const std::string& name) const { return (top / name).string(); }
};

TEST_F(FileDialogs, AnInputFileIsTakenAsGivenOrChosenWithItsExtension) {
  // A given name opens no dialog and gets no extension.
  std::string result;
  EXPECT_TRUE(Choose_Input_File(chooser, In_Top("album.kva"), "kva", "Korvo - Open Album", result));
  EXPECT_EQ(result, In_Top("album.kva"));
  EXPECT_FALSE(Choose_Input_File(chooser, In_Top("album"), "kva", "Korvo - Open Album", result));
  EXPECT_EQ(result, In_Top("album"));

  struct Case {
    const char* picked;
    const char* result;
    bool exists;
  };
  const Case cases[] = {{"album", "album.kva", true},
                        {"dotted.", "dotted.", true},
                        {"album.kva", "album.kva", true},
                        {"missing", "missing.kva", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picked);
    Modal([&](zanExplorer_Form& f) {
      EXPECT_EQ(f.Caption(), "Korvo - Open Album");
      EXPECT_EQ(f.Explorer_Object()->Path(), top.string()) << "the main window's folder";
      EXPECT_EQ(Patterns(f), (std::vector<std::string>{"*.*", "*.kva"}));
      f.Explorer_FileName_Text->set_Text(c.picked);
      click(*f.OK_Command);
    });
    if (!c.exists) {
      script().expect_msgbox("File '" + In_Top(c.result) + "' does not exist.", platform::vbOK);
    }
    std::string chosen;
    EXPECT_EQ(Choose_Input_File(chooser, "", "kva", "Korvo - Open Album", chosen), c.exists);
    EXPECT_EQ(chosen, In_Top(c.result));
  }
  // A whole path typed in the chooser gets the extension too, and one that names nothing is
  // told.
  Modal([&](zanExplorer_Form& f) {
    f.Explorer_FileName_Text->set_Text("/nowhere/show");
    click(*f.OK_Command);
  });
  script().expect_msgbox("File '/nowhere/show.kva' does not exist.", platform::vbOK);
  std::string typed;
  EXPECT_FALSE(Choose_Input_File(chooser, "", "kva", "Korvo - Open Album", typed));
  EXPECT_EQ(typed, "/nowhere/show.kva");
  // A cancelled chooser answers false without a message.
  Answer_Cancel();
  std::string untouched = "before";
  EXPECT_FALSE(Choose_Input_File(chooser, "", "kva", "Korvo - Open Album", untouched));
  EXPECT_EQ(untouched, "before");
}

TEST_F(FileDialogs, AnOutputFileAsksOnlyWhatTheChosenFileNeeds) {
  struct Case {
    const char* name;        // given to Choose_Output_File
    const char* typed;       // nullptr: the user keeps the seed
    const char* question;    // nullptr: none asked
    int answer;
    bool result;
    const char* path;        // the result when true
  };
  const std::string show = In_Top("show.kvs");
  fs::create_directories(top / "saved.kvs");
  const Case cases[] = {
      {"show", nullptr, nullptr, 0, true, "show.kvs"},
      {"show", "other.kvs", "already exists, do you wish to overwrite?", platform::vbNo, false, ""},
      {"show", "other", "already exists, do you wish to overwrite?", platform::vbYes, true,
       "other.kvs"},
      {"show", "locked.kvs", "is Read-only, do you wish to overwrite?", platform::vbNo, false, ""},
      {"", "new", nullptr, 0, true, "new.kvs"},
      {"", "trail.", nullptr, 0, true, "trail."},
      {"", "copy.kvs/90", nullptr, 0, true, "copy.kvs"},
      {"", "saved.kvs", "saved.kvs: it is a folder.", platform::vbOK, false, ""},
      // A picture a window holds is never written over, with or without the question.
      {"", "beach.jpg", "1 picture locked by another function.", platform::vbOK, false, ""},
      {"show", "beach.jpg", "1 picture locked by another function.", platform::vbOK, false, ""},
      {"", "dunes.JPG", "already exists, do you wish to overwrite?", platform::vbYes, true,
       "dunes.JPG"},
      // Held under another name of the same file: through a symbolic link of this folder,
      // through a path with "..", as a hard link elsewhere.
      {"", "sand.jpg", "1 picture locked by another function.", platform::vbOK, false, ""},
      {"", "cliff.jpg", "1 picture locked by another function.", platform::vbOK, false, ""},
      {"", "wave.jpg", "1 picture locked by another function.", platform::vbOK, false, ""},
  };
  const std::string here = top.string() + "/";
  const std::string linked = top.string() + "-link/";
  const std::string elsewhere = top.string() + "-held/";
  fs::create_directory_symlink(top, top.string() + "-link");
  fs::create_directories(top / "sub");
  fs::create_directories(elsewhere);
  std::ofstream(top / "wave.jpg") << "wave";
  fs::create_hard_link(top / "wave.jpg", elsewhere + "held.jpg");
  // beach.jpg, sand.jpg, cliff.jpg and wave.jpg are picked and held by a window, each under its
  // own name of the file; dunes.JPG is picked and free.
  const struct {
    std::string folder;
    const char* name;
    std::int32_t lock;
  } picked[] = {{here, "beach.jpg", Lock_Retouch},
                {here, "dunes.JPG", 0},
                {linked, "sand.jpg", Lock_Retouch},
                {here + "sub/../", "cliff.jpg", Lock_Retouch},
                {elsewhere, "held.jpg", Lock_Retouch}};
  for (const auto& [folder, name, lock] : picked) {
    Picture_Record record;
    record.Picture_Key = list.Next_Picture_Key++;
    record.Picture_Folder = folder;
    record.Picture_File_Name = name;
    record.Picture_Lock = lock;
    record.Script_Items.resize(1);
    list.Picture_Records.push_back(std::move(record));
    ++list.Picture_Count;
  }
  // The window that holds beach.jpg is open (with none open, the list lets every lock go).
  list.Set_Form_Active(Lock_Retouch, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + (c.typed ? c.typed : "kept"));
    const std::string given = *c.name ? In_Top(std::string(c.name) + ".kvs") : std::string();
    Modal([&](zanExplorer_Form& f) {
      EXPECT_EQ(f.Explorer_Object()->Path(), top.string());
      EXPECT_EQ(f.Explorer_FileName_Text->Text(), *c.name ? std::string(c.name) + ".kvs" : "");
      if (c.typed) f.Explorer_FileName_Text->set_Text(c.typed);
      if (c.question) script().expect_msgbox(c.question, c.answer);
      click(*f.OK_Command);
      // What the chooser itself refuses leaves it open for another name.
      if (f.Visible()) click(*f.Cancel_Command);
    });
    Read_Only_Overwrite read_only;
    const auto target = Choose_Output_File(chooser, given, "kvs", "Korvo - Save Slide Show", read_only);
    EXPECT_EQ(target.has_value(), c.result);
    if (c.result && target) {
      EXPECT_EQ(target->path(), In_Top(c.path));
    }
  }
  Answer_Cancel();
  Read_Only_Overwrite read_only;
  EXPECT_FALSE(Choose_Output_File(chooser, show, "kvs", "Korvo - Save Slide Show", read_only));
}

// A picture named without an extension the main window lists would be a file the program
// cannot open again: it gets the extension of the type it is written in.
TEST_F(FileDialogs, APictureNameGetsTheExtensionOfTheTypeItIsWrittenIn) {
  struct Case {
    const char* pattern;
    const char* typed;
    const char* as_jpeg;  // the file when the picture is written as JPEG unless told otherwise
    const char* as_tiff;  // the same for TIFF
    const char* options;
  };
  const Case cases[] = {
      {"*.jpg;*.jif;*.tif", "e2 co", "e2 co.jpg", "e2 co.tif", ""},
      {"*.jpg;*.jif;*.tif", "e2.", "e2.jpg", "e2.tif", ""},
      {"*.jpg;*.jif;*.tif", "e2.v2", "e2.v2.jpg", "e2.v2.tif", ""},
      {"*.jpg;*.jif;*.tif", "notes.txt", "notes.txt.jpg", "notes.txt.tif", ""},
      // An extension the pattern lists stays, whichever type is written into it.
      {"*.jpg;*.jif;*.tif", "e2-.jpg", "e2-.jpg", "e2-.jpg", ""},
      {"*.jpg;*.jif;*.tif", "x.tif", "x.tif", "x.tif", ""},
      {"*.jpg;*.jif;*.tif", "x.JPG", "x.JPG", "x.JPG", ""},
      {"*.jpg;*.jif;*.tif", "x.jif", "x.jif", "x.jif", ""},
      {"*.jpg;*.jif;*.tif", "b.jpg/TIF", "b.jpg", "b.jpg", "TIF"},
      // Typed options choose the type, and so the extension.
      {"*.jpg;*.jif;*.tif", "e2 co/TIF", "e2 co.tif", "e2 co.tif", "TIF"},
      {"*.jpg;*.jif;*.tif", "e2 co/JPG/80", "e2 co.jpg", "e2 co.jpg", "JPG/80"},
      {"*.jpg;*.jif;*.tif", "e2 co/80", "e2 co.jpg", "e2 co.tif", "80"},
      {" *.JPG ; *.tif ", "e2.jpg", "e2.jpg", "e2.jpg", ""},
      {"*.*", "e2.v2", "e2.v2", "e2.v2", ""},
      {"*.*", "e2", "e2.jpg", "e2.tif", ""},
      {"*.jp?", "e2.jpx", "e2.jpx", "e2.jpx", ""},
      // The type's own extension stays even where the pattern does not list it.
      {"*.png", "x.jpg", "x.jpg", "x.jpg", ""},
      {"*.png", "x.png", "x.png", "x.png", ""},
  };
  for (const Case& c : cases) {
    for (const std::int32_t type : {Image_Type_JPEG, Image_Type_TIFF}) {
      SCOPED_TRACE(std::string(c.pattern) + " / " + c.typed + " / type " + std::to_string(type));
      Program_Settings().File_Pattern = c.pattern;
      Modal([&](zanExplorer_Form& f) {
        EXPECT_EQ(f.Caption(), "Korvo - Save As");
        EXPECT_EQ(f.Explorer_Object()->Path(), trip.string());
        EXPECT_EQ(f.Explorer_FileName_Text->Text(), "e2-.jpg");
        f.Explorer_FileName_Text->set_Text(c.typed);
        click(*f.OK_Command);
      });
      std::string options;
      const auto target = Choose_Picture_File(chooser, "Korvo - Save As", trip.string() + "/",
                                              "e2-.jpg", type, options);
      ASSERT_TRUE(target);
      EXPECT_EQ(target->path(), (trip / (type == Image_Type_JPEG ? c.as_jpeg : c.as_tiff)).string());
      EXPECT_EQ(options, c.options);
    }
  }
}

// The overwrite question names the file that would be written, extension and all.
TEST_F(FileDialogs, APictureNameIsOfferedForOverwritingWithItsExtension) {
  Program_Settings().File_Pattern = "*.jpg;*.jif;*.tif";
  for (const int answer : {platform::vbNo, platform::vbYes}) {
    Answer_With("harbour");
    script().expect_msgbox(
        (trip / "harbour.jpg").string() + " already exists, do you wish to overwrite?", answer);
    std::string options;
    bool cancelled = true;
    const auto target = Choose_Picture_File(chooser, "Korvo - Save As", trip.string(),
                                            "harbour-.jpg", Image_Type_JPEG, options, &cancelled);
    EXPECT_EQ(target.has_value(), answer == platform::vbYes);
    EXPECT_FALSE(cancelled);
    if (target) {
      EXPECT_EQ(target->path(), (trip / "harbour.jpg").string());
    }
  }
  // As a TIFF the same name is a new file: nothing to ask.
  Answer_With("harbour");
  std::string options;
  const auto target = Choose_Picture_File(chooser, "Korvo - Save As", trip.string(),
                                          "harbour-.jpg", Image_Type_TIFF, options);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->path(), (trip / "harbour.tif").string());
}

TEST_F(FileDialogs, ATriedFolderGivesTheFullPathOnlyWhenTheFileIsThere) {
  std::string name = "album.kva";
  EXPECT_FALSE(Try_File_In_Folder("", name));
  EXPECT_FALSE(Try_File_In_Folder(trip.string() + "/", name));
  EXPECT_EQ(name, "album.kva");
  EXPECT_TRUE(Try_File_In_Folder(top.string() + "/", name));
  EXPECT_EQ(name, In_Top("album.kva"));
}

TEST_F(FileDialogs, RelativePicturesAreFoundBesideTheListOrInTheFolderChosenOnce) {
  fs::create_directories(top / "sub");
  std::ofstream(top / "sub" / "w.jpg") << "picture";
  std::ofstream(trip / "z.jpg") << "picture";
  const std::string list_folder = top.string() + "/";
  std::string last_found;
  bool give_up = true;

  // Beside the list file, in either separator, without a dialog.
  for (const char* reference : {"./beach.jpg", ".\\beach.jpg", ".\\sub\\w.jpg"}) {
    std::string name = reference;
    Find_File_Or_Folder(chooser, list_folder, "/elsewhere/", last_found, name, give_up);
    EXPECT_FALSE(give_up);
    EXPECT_TRUE(fs::exists(name)) << reference << " gave " << name;
  }

  // Found nowhere: one folder question; the folder chosen then serves the next name.
  Modal([&](zanExplorer_Form& f) {
    EXPECT_EQ(f.Caption(), "Korvo - Find Folder Containing: harbour.jpg");
    EXPECT_FALSE(f.Explorer_FileName_Text->Visible());
    Open_Folder(trip);
    click(*f.OK_Command);
  });
  std::string name = "./harbour.jpg";
  Find_File_Or_Folder(chooser, list_folder, "", last_found, name, give_up);
  EXPECT_EQ(name, (trip / "harbour.jpg").string());
  EXPECT_EQ(last_found, trip.string() + "/");
  name = "./z.jpg";
  Find_File_Or_Folder(chooser, list_folder, "", last_found, name, give_up);
  EXPECT_EQ(name, (trip / "z.jpg").string());
  EXPECT_FALSE(give_up);

  // Not found and the question cancelled: "continue?" Yes goes on with the bare name.
  Answer_Cancel();
  script().expect_msgbox("Do you wish to continue?", platform::vbYes);
  name = "./gone.jpg";
  Find_File_Or_Folder(chooser, list_folder, "", last_found, name, give_up);
  EXPECT_EQ(name, "gone.jpg");
  EXPECT_FALSE(give_up);
}

TEST_F(FileDialogs, AMissingAbsolutePictureIsAskedForUntilFoundOrGivenUp) {
  const std::string missing = (trip / "lost.jpg").string();
  std::string last_found;
  bool give_up = false;

  Modal([&](zanExplorer_Form& f) {
    EXPECT_EQ(f.Caption(), "Korvo - Find File: " + missing);
    Click_File(f, "beach");
    click(*f.OK_Command);
  });
  std::string name = missing;
  Find_File_Or_Folder(chooser, "", "", last_found, name, give_up);
  EXPECT_EQ(name, In_Top("beach.jpg"));
  EXPECT_FALSE(give_up);

  for (int answer : {platform::vbNo, platform::vbCancel}) {
    Answer_Cancel();
    script().expect_msgbox("Do you wish to continue?", answer);
    name = missing;
    Find_File_Or_Folder(chooser, "", "", last_found, name, give_up);
    EXPECT_TRUE(give_up);
    EXPECT_EQ(name, missing);
  }
  // An existing absolute name asks nothing.
  name = In_Top("show.kvs");
  Find_File_Or_Folder(chooser, "", "", last_found, name, give_up);
  EXPECT_FALSE(give_up);
}

}  // namespace
}  // namespace korvo
