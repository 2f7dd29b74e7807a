#include "main_window/start_up.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "foundation/system_wrappers.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/printer_settings.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"
#include "platform/core/prompter.h"
#include "platform/forms/printer.h"

namespace korvo {

void Add_Built_In_Formulas(Settings_Globals& settings) {
  // Two blanks follow each Format call: the formulas are kept as they were first written.
  if (settings.Rename_Formula_Count() == 0) {
    settings.Rename_Formula_Table.push_back(
        {"Subject-Date-Serial",
         "ChangeTo & \"-\" & Format(FileDate, \"yyyymmdd\")  & \"-\" & FileSerial"});
    settings.Rename_Formula_Table.push_back(
        {"Strip Suffix",
         "Left(FileName, IIf((InStrRev(FileName, \"-\") > 0), (InStrRev(FileName, \"-\") - 1), "
         "Len(FileName)))"});
  }
  if (settings.File_Data_Formula_Count() == 0) {
    settings.File_Data_Formula_Table.push_back({"FileName", "FileName"});
    settings.File_Data_Formula_Table.push_back(
        {"FileName (FileDate)",
         "FileName & \" (\" & Format(FileDate, \"mmm d, yyyy\")  & \")\""});
    settings.File_Data_Formula_Table.push_back({"FileDescription", "FileDescr"});
  }
}

bool Korvo_Program::Start(const std::string& command_line, Korvo_Form_Commands* commands) {
  Set_Design_Size(800, 600, 12);
  Release_Printer_Settings();
  Settings_Globals& settings = Program_Settings();
  settings = Settings_Globals{};
  Set_CMYK_Parameters(0.5f, 0, 765);
  Set_Bitmaps_Background_Color(255, 255, 255);
  Initialize_Script_Tables();
  Reset_Name_Tables(settings);
  // A machine without any printer still starts (its orientation reads as 0).
  try {
    Printer_Orientation = platform::printer().Orientation();
  } catch (...) {
    Printer_Orientation = 0;
  }
  Parse_Settings_String(Read_Registry_Value(Program_Registry_Key, Settings_Value_Name), 0,
                        settings);
  Add_Built_In_Formulas(settings);
  Initialize_Default_Printer();
  const std::string aliases = Read_Registry_Value(Program_Registry_Key, Alias_Value_Name);
  form_ = platform::New<Korvo_Form>();
  form_->Set_Commands(commands);
  form_->Public().Background_Red = 255;
  form_->Public().Background_Green = 255;
  form_->Public().Background_Blue = 255;
  form_->Display(command_line);
  if (!form_->Tree_Error().empty()) {
    error_ = form_->Tree_Error();
    return false;
  }
  form_->Interface().Set_Alias_String(aliases);
  form_->Interface().Set_Pattern_String(settings.File_Pattern);
  return true;
}

void Keep_Freed_Memory_For_Pictures() {
#if defined(__GLIBC__)
  // By default a heap returns all but 128 KiB of freed memory at its end, so a pick touches
  // every page of its working bitmaps anew, each a fault the system answers with a zeroed
  // page, even where the list it replaces has just freed as much. Blocks from 128 KiB stay
  // mappings of their own, given back whole when freed: left in the heaps, the bitmaps of a
  // large list of large photos would stay resident behind any block still in use above them.
  // (The allocator would otherwise raise that bound after the first such block is freed.)
  // One heap for every thread: the data segment, whose newly grown parts the bitmaps ask to
  // have in huge pages (platform/core/bitmap.h), grown 16 MiB at a time so that whole huge
  // pages fit in each growth. A pick's threads allocate a few blocks per picture, so they
  // hardly ever wait for one another at the heap.
  constexpr int kKept_At_Heap_End = 16 << 20;
  constexpr int kMapped_From = 128 << 10;
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_TOP_PAD, kKept_At_Heap_End);
  mallopt(M_TRIM_THRESHOLD, kKept_At_Heap_End);
  mallopt(M_MMAP_THRESHOLD, kMapped_From);
#endif
}

int Report_Start_Failure(const Korvo_Program& program) {
  platform::MsgBox("Korvo cannot start: its folder tree control is missing.\r\n" +
                       program.Error() +
                       "\r\nRegister it with ferngate-register (./run.sh does this).",
                   platform::vbOKOnly | platform::vbCritical, "Korvo");
  return 1;
}

}  // namespace korvo
