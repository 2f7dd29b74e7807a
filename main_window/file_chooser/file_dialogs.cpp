/*
 * Turns a question about a file into a chooser call and a checked path: it adds a missing
 * extension, splits off save options and asks before something is overwritten. For writes, the
 * name goes from the chooser through Split_Chosen_Save_Name and an extension rule into
 * platform::Judged_Name_After_Questions, whose callback puts the questions and can run again when
 * the name changes meanwhile. After an accepted save, the chooser's Explorer_Folder and pattern
 * are read back, so this must happen before the chooser is used again. Finding a listed picture
 * alternates existence tests with the chooser until a hit or a cancel.
 */
#include "main_window/file_chooser/file_dialogs.h"

#include <algorithm>
#include <utility>

#include "foundation/paths.h"
#include "foundation/read_only_overwrite.h"
#include "foundation/settings.h"
#include "foundation/snapshot_names.h"
#include "platform/core/file_identity.h"
#include "platform/core/find.h"
#include "platform/core/prompter.h"
#include "platform/core/text.h"

namespace korvo {
namespace {

// The main window's current folder with its final "/", where every question starts.
std::string Start_Folder(const zanExplorer_Form& chooser) {
  std::string folder = chooser.Korvo().Return_Explorer_Path();
  Append_Backslash(folder);
  return folder;
}

// path, "." and the extension; a final "." of path is that ".".
std::string Add_Extension(const std::string& path, std::string_view extension) {
  // The empty test comes first because back() on an empty string is undefined. With_Extension
  // returns early for a file name holding a dot, so the final dot matters for
  // With_Picture_Extension.
  const bool dotted = !path.empty() && path.back() == '.';
  return path + (dotted ? "" : ".") + std::string(extension);
}

// Whether a piece of the pattern ("*.jpg", "*.*", "*.jp?") lists files with the extension.
bool Pattern_Lists_Extension(std::string_view pattern, std::string_view extension) {
  for (const std::string& piece : Split_Search_Patterns(pattern)) {
    // The last dot counts: "*.jp?" is cut to "jp?", which matches "jpg". A piece without a dot,
    // such as "*", lists no extension here.
    const std::size_t dot = piece.rfind('.');
    if (dot != std::string::npos &&
        platform::matches_file_pattern(extension, std::string_view(piece).substr(dot + 1))) {
      return true;
    }
  }
  return false;
}

bool Is_Relative_Reference(std::string_view name) {
  // The size test guards name[1]. "../b.jpg" and plain "b.jpg" do not count as relative here, so
  // Find_File_Or_Folder takes them as written.
  return name.size() >= 2 && name[0] == '.' && (name[1] == '/' || name[1] == '\\');
}

bool Exists(const std::string& path) { return Check_Path_Valid(path, false) == 1; }

}  // namespace

std::string With_Extension(const std::string& path, std::string_view extension) {
  // The dot is looked for in the file name alone, so a dotted folder does not count: "/a.b/show"
  // with "kvs" gives "/a.b/show.kvs".
  const std::string file = Return_File_Name_Part(path);
  if (file.find('.') != std::string::npos) return path;
  return Add_Extension(path, extension);
}

std::string With_Picture_Extension(const std::string& path, std::string_view pattern,
                                   std::string_view extension) {
  if (extension.empty()) return path;
  const std::string own = Return_File_Extension(path);
  // A name without an extension must not reach the pattern test, since the "*" of "*.*" also
  // matches nothing and "e2" would stay bare. With pattern "*.jpg;*.png" and extension "jpg",
  // "b.PNG" is kept.
  if (!own.empty() &&
      (platform::text::equal_az(own, extension) || Pattern_Lists_Extension(pattern, own))) {
    return path;
  }
  return Add_Extension(path, extension);
}

bool Choose_Input_File(zanExplorer_Form& chooser, const std::string& name, std::string_view extension,
                       const std::string& caption, std::string& result) {
  if (!name.empty()) {
    result = name;
  } else {
    std::string chosen;
    if (!chooser.Explorer(zanExplorer_Form::Open_File, caption, Start_Folder(chooser),
                          "*." + std::string(extension), chosen)) {
      return false;
    }
    // result is set before the existence test, so it holds the completed name even when false is
    // returned.
    result = With_Extension(chosen, extension);
    // A name the person typed that names nothing is told; a given name is not.
    if (Check_Path_Valid(result, true) == 0) {
      platform::MsgBox("File '" + result + "' does not exist.",
                       platform::vbOKOnly + platform::vbExclamation);
      return false;
    }
  }
  return !result.empty() && Check_Path_Valid(result, true) == 1;
}

bool Split_Chosen_Save_Name(const zanExplorer_Form& chooser, const std::string& chosen,
                            std::string& path, std::string& options) {
  path.clear();
  std::string folder = chooser.Explorer_Folder;
  Append_Backslash(folder);
  // Cuts the folder off by length, relying on the chooser having set Explorer_Folder to the
  // accepted file's folder: "/srv/pics/" is 10 characters, so "/srv/pics/b.jpg/TIF" leaves
  // "b.jpg/TIF". The min keeps substr from throwing when chosen is shorter than the folder.
  const std::string typed = chosen.substr(std::min(chosen.size(), folder.size()));
  std::string name;
  if (!Split_File_Name_Options(typed, name, options)) return false;
  path = folder + name;
  return true;
}

std::optional<Output_File> Choose_Output_File(zanExplorer_Form& chooser, const std::string& name,
                                              std::string_view extension,
                                              const std::string& caption,
                                              Read_Only_Overwrite& read_only) {
  std::string folder = name.empty() ? chooser.Korvo().Return_Explorer_Path() : Return_Folder_Part(name);
  // A name given without a folder part starts in the main window's current folder, like an empty
  // name.
  if (folder.empty()) folder = chooser.Korvo().Return_Explorer_Path();
  Append_Backslash(folder);
  std::string chosen = name.empty() ? std::string() : Return_File_Name_Part(name);
  if (!chooser.Explorer(zanExplorer_Form::Save_File, caption, folder, "*." + std::string(extension),
                        chosen)) {
    return std::nullopt;
  }
  // The program's own files have no save options to use.
  std::string path, options;
  if (!Split_Chosen_Save_Name(chooser, chosen, path, options)) return std::nullopt;
  const std::string result = With_Extension(path, extension);

  // A name of a held picture's file ("b.jpg" typed for a slide show) is refused like a copy
  // onto it: the window's save would write the picture back over this file. Opened before the
  // first judgement, the command knows a held picture by its file wherever it is moved.
  auto command = std::make_unique<platform::Write_Gate::Command>();
  bool again = false;
  const auto judged = platform::Judged_Name_After_Questions(
      result, {}, [&](const platform::Judged_Name& now) {
        // exchange yields false in the first round and true in later ones. The caller's own name
        // therefore passes unasked once; if the judgement changes and the callback runs again, it
        // is asked about too.
        const bool asked_before = std::exchange(again, true);
        if (!read_only.Confirm(result, "overwrite", true)) return false;
        // The caller's own file is its to write over, but not what was put under its name since.
        if (result == name && !asked_before) return true;
        return Confirm_Overwrite_Of(result, now.reach, asked_before);
      });
  if (!judged) return std::nullopt;
  // The command moves into the result, so it stays open after this function returns, until the
  // Output_File is done with it.
  return Output_File(std::move(command), judged->target);
}

std::optional<std::string> Choose_Picture_Name(zanExplorer_Form& chooser,
                                               const std::string& caption,
                                               const std::string& folder,
                                               const std::string& proposed,
                                               std::int32_t image_type, std::string& options,
                                               bool* cancelled) {
  options.clear();
  if (cancelled != nullptr) *cancelled = false;
  std::string chosen = proposed;
  if (!chooser.Explorer(zanExplorer_Form::Save_File, caption, folder,
                        Program_Settings().File_Pattern, chosen)) {
    // Set on this path alone, so a refused name further down returns nothing with cancelled still
    // false.
    if (cancelled != nullptr) *cancelled = true;
    return std::nullopt;
  }
  std::string name;
  if (!Split_Chosen_Save_Name(chooser, chosen, name, options)) return std::nullopt;
  // A name without an extension the program lists would be a file it cannot open again.
  std::int32_t quality = -2;
  // image_type is this function's own copy, so a type chosen by the options or the name decides
  // the extension below without changing the caller's value. quality is not used further; the
  // caller gets the options text itself.
  Parse_Save_File_Options(name, options, image_type, quality);
  return With_Picture_Extension(name, chooser.Explorer_Current_Pattern,
                                Save_File_Extension(image_type));
}

bool Confirm_Overwrite_Of(const std::string& name, const platform::Name_Reach& reach, bool again) {
  // If "/a/b.jpg" has become a link to "/c/d.jpg" since the first question, the next one names
  // "/c/d.jpg". When the path cannot be resolved or is the name itself, the question falls back to
  // the name.
  if (again && reach.file) {
    const auto reached = platform::Real_Path(name);
    if (reached && *reached != name) return Confirm_Overwrite(*reached, true);
  }
  return Confirm_Overwrite(name, true);
}

std::optional<platform::Write_Target> Judged_Overwrite(const std::string& name,
                                                       const platform::Hold_Exemption& exempt) {
  bool again = false;
  const auto judged = platform::Judged_Name_After_Questions(
      name, exempt, [&](const platform::Judged_Name& now) {
        return Confirm_Overwrite_Of(name, now.reach, std::exchange(again, true));
      });
  if (!judged) return std::nullopt;
  return judged->target;
}

std::optional<platform::Write_Target> Choose_Picture_File(
    zanExplorer_Form& chooser, const std::string& caption, const std::string& folder,
    const std::string& proposed, std::int32_t image_type, std::string& options, bool* cancelled,
    const platform::Hold_Exemption& exempt) {
  const auto name = Choose_Picture_Name(chooser, caption, folder, proposed, image_type, options,
                                        cancelled);
  if (!name) return std::nullopt;
  auto target = Judged_Overwrite(*name, exempt);
  // Choose_Picture_Name has already filled options, so they are emptied here to keep them from
  // outliving a refused or declined name.
  if (!target) options.clear();
  return target;
}

bool Try_File_In_Folder(const std::string& folder, std::string& name) {
  // Without this test an empty folder would leave the bare name, looked up in the process's
  // working directory.
  if (folder.empty()) return false;
  const std::string path = folder + name;
  if (!Exists(path)) return false;
  name = path;
  return true;
}

void Find_File_Or_Folder(zanExplorer_Form& chooser, std::string list_folder,
                         std::string stored_folder, std::string& last_found_folder,
                         std::string& name, bool& give_up) {
  give_up = false;
  // list_folder and stored_folder are local copies, while last_found_folder is the caller's. An
  // empty one stays empty so that Try_File_In_Folder skips it.
  for (std::string* folder : {&list_folder, &stored_folder, &last_found_folder}) {
    if (!folder->empty()) Append_Backslash(*folder);
  }
  bool found = false;
  if (!Is_Relative_Reference(name)) {
    found = Exists(name);
    while (!found) {
      std::string chosen = name;
      if (!chooser.Explorer(zanExplorer_Form::Open_File, "Korvo - Find File: " + name,
                            Start_Folder(chooser), "*.*", chosen)) {
        break;
      }
      // name takes the choice even when nothing exists there, so the next round's caption and name
      // box show the latest entry, and a cancel leaves that entry in name.
      name = chosen;
      found = Exists(name);
    }
  } else {
    name.erase(0, 2);
    // A list written on Windows separates its folders with "\".
    std::replace(name.begin(), name.end(), '\\', '/');
    // The short circuit matters: a hit rewrites name to the full path, and a further try would put
    // another folder in front of it.
    found = Try_File_In_Folder(last_found_folder, name) || Try_File_In_Folder(list_folder, name) ||
            Try_File_In_Folder(stored_folder, name);
    while (!found) {
      std::string chosen = last_found_folder;
      if (!chooser.Explorer(zanExplorer_Form::Choose_Folder, "Korvo - Find Folder Containing: " + name,
                            Start_Folder(chooser), "*.*", chosen)) {
        break;
      }
      Append_Backslash(chosen);
      // Stored before the test, so the caller keeps the last chosen folder even if the file is not
      // in it. name stays relative until a hit: "/d/" and "sub/b.jpg" give "/d/sub/b.jpg".
      last_found_folder = chosen;
      found = Try_File_In_Folder(last_found_folder, name);
    }
  }
  if (found) return;
  // Yes leaves give_up false although name still names nothing, so the caller can pass over this
  // picture and read on.
  if (platform::MsgBox("Do you wish to continue?", platform::vbYesNoCancel) != platform::vbYes) {
    give_up = true;
  }
}

}  // namespace korvo
