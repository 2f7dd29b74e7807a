// For the tests of writes that another program's change meets while their question is open:
// a prompter that runs the change while a box whose text holds a fragment is open (over one
// that passes every box on), and the bytes of every picture under a folder, to tell that none
// was lost.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "platform/core/file_identity.h"
#include "platform/core/prompter.h"
#include "platform/forms/printer.h"
#include "platform/forms/prompts.h"

namespace korvo::testing {

// What the person is shown when a write reaches a picture a window holds, and the read-only
// question the writes ask before replacing such a file.
constexpr const char* Locked_Message = "1 picture locked by another function.";
constexpr const char* Read_Only_Question = "is Read-only, do you wish to overwrite?";

// Stands over the installed prompter while it lives and passes every box, menu and modal form
// on to it and to forms: the ground of a stand-in that does something of its own while a box
// is open. Being no PdfFilePrompter, it leaves the PDF printer's question to the real dialog.
class Passing_Prompter : public platform::Prompter, public platform::FormsPrompter {
 public:
  explicit Passing_Prompter(platform::FormsPrompter& forms)
      : forms_(forms), previous_(platform::set_prompter(this)) {}
  ~Passing_Prompter() override { platform::set_prompter(previous_); }
  Passing_Prompter(const Passing_Prompter&) = delete;
  Passing_Prompter& operator=(const Passing_Prompter&) = delete;

  int msg_box(std::string_view prompt, int style, std::string_view title) override {
    return previous_->msg_box(prompt, style, title);
  }
  std::string input_box(std::string_view prompt, std::string_view title,
                        std::string_view default_text) override {
    return previous_->input_box(prompt, title, default_text);
  }
  const platform::PopupItem* popup(const platform::PopupRequest& request) override {
    return forms_.popup(request);
  }
  void run_modal(platform::Form& form) override { forms_.run_modal(form); }

 protected:
  platform::FormsPrompter& forms_;
  platform::Prompter* previous_;
};

// Answers every box, menu, modal form and the PDF printer's question for its file through the
// prompters it stands over, and runs another program's change while the first box whose text
// holds the fragment is open.
class Change_During_Box final : public Passing_Prompter, public platform::PdfFilePrompter {
 public:
  Change_During_Box(std::string fragment, std::function<void()> change,
                    platform::FormsPrompter& forms)
      : Passing_Prompter(forms), fragment_(std::move(fragment)), change_(std::move(change)) {}

  int msg_box(std::string_view prompt, int style, std::string_view title) override {
    if (change_ && prompt.find(fragment_) != std::string_view::npos) std::exchange(change_, {})();
    return Passing_Prompter::msg_box(prompt, style, title);
  }
  std::optional<std::string> pdf_file(const std::string& proposed) override {
    if (auto* pdf = Pdf()) return pdf->pdf_file(proposed);
    ADD_FAILURE() << "no script answers the PDF printer's question";
    return std::nullopt;
  }
  void pdf_written(const std::string& path) override {
    if (auto* pdf = Pdf()) pdf->pdf_written(path);
  }
  bool changed() const { return !change_; }

 private:
  platform::PdfFilePrompter* Pdf() {
    if (auto* pdf = dynamic_cast<platform::PdfFilePrompter*>(&forms_)) return pdf;
    return dynamic_cast<platform::PdfFilePrompter*>(previous_);
  }

  std::string fragment_;
  std::function<void()> change_;
};

// Another program rewrites one byte of the file at path in place, as tools that edit in place
// do: the name keeps its file, and its bytes change.
inline void Rewrite_One_Byte_In_Place(const std::string& path) {
  std::string bytes;
  {
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  ASSERT_FALSE(bytes.empty()) << path;
  bytes[bytes.size() / 3] = static_cast<char>(bytes[bytes.size() / 3] ^ 0x33);
  const auto before = platform::File_Key_Of(path);
  { std::ofstream(path, std::ios::binary | std::ios::in) << bytes; }
  ASSERT_EQ(platform::File_Key_Of(path), before) << "the file was replaced, not rewritten";
}

// The bytes of every regular file under folder (links not followed).
inline std::multiset<std::string> Bytes_Under(const std::string& folder) {
  std::multiset<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    found.emplace(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return found;
}

}  // namespace korvo::testing
