// The print window's file choosers over the program's shared chooser window, made on first
// use by the function handed to the window at registration.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "main_window/file_chooser/explorer_form.h"
#include "platform/core/write_gate.h"
#include "print/print_window_parts.h"

namespace korvo {

class Explorer_File_Choosers : public Print_File_Choosers {
 public:
  explicit Explorer_File_Choosers(std::function<zanExplorer_Form&()> chooser)
      : chooser_(std::move(chooser)) {}

  bool Choose_Input_File(const std::string& name, std::string_view extension,
                         const std::string& caption, std::string& result) override;
  std::optional<Output_File> Choose_Output_File(
      const std::string& name, std::string_view extension, const std::string& caption,
      Read_Only_Overwrite& read_only) override;
  void Find_File_Or_Folder(const std::string& list_folder, const std::string& stored_folder,
                           std::string& last_found_folder, std::string& name,
                           bool& give_up) override;

 private:
  std::function<zanExplorer_Form&()> chooser_;
};

}  // namespace korvo
