// The library's whole C surface as a program that loads it sees it: the eighty functions,
// declared in family blocks in one order in the header and the version script, each found by
// name in the shared object and safe to call with empty arguments, and the decoding of truth
// values, including the two functions that read them their own way.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "imagelib/exports/pelorix.h"
#include "imagelib/tests/small_pictures.h"
#include "platform/core/handles.h"
#include "platform/core/testing/build_tree.h"
#include "platform/core/testing/std_regex.h"

namespace export_conformance_test {
namespace {

using pelorix::Color_Bytes;
using pelorix::testing::Make_Numbered;
using pelorix::testing::Make_Plain;
using pelorix::testing::Picture;
using pelorix::testing::Pixel;
using pelorix::testing::Pixels;

// The exports by family, in the order the library's export table gives them.
const std::vector<std::string> kExports = {
    // bitmaps
    "Create_Empty_Bitmap_CPP", "Create_Bitmap_Copy_CPP", "Create_RGB_From_Grayscale_Bitmap_CPP",
    "Set_All_Bitmaps_Background_Color_CPP",
    // geometry
    "Create_Cropped_Bitmap_CPP", "Create_Skewed_Bitmap_CPP",
    "Create_Rectilinearly_Rotated_Bitmap_CPP", "Create_Arbitrarily_Rotated_Bitmap_CPP",
    "Create_Flipped_Bitmap_CPP", "Create_Scaled_Bitmap_CPP", "Create_Integrally_Scaled_Bitmap_CPP",
    "Create_Horizontally_Distorted_Bitmap_CPP", "Create_Edged_Bitmap_CPP",
    // files
    "Get_Image_File_Type_From_Signature", "Get_File_EXIF_Data", "Get_File_Image_Script",
    "Get_File_Comment", "Get_File_Dimensions", "Load_Bitmap_From_File", "Save_Bitmap_To_File",
    // clipboard, fonts, version, errors
    "Get_Bitmap_From_Clipboard", "Get_TrueType_Font_FaceNames", "Get_Last_Image_Error_String",
    "Get_Pelorix_Version",
    // colour parameters
    "Set_CMYK_Parameters_CPP",
    // statistics
    "Compute_Bitmap_Color_Component_Histogram_CPP",
    "Compute_Masked_Area_Color_Component_Histogram_CPP", "Compute_Area_Average_RGB_HSV_CPP",
    "Compute_Masked_Area_RGB_HSV_Range_CPP",
    // contrast, tables, colour mixing
    "Create_Contrast_Optimized_Bitmap_CPP", "Create_HSV_Table_Mapped_Bitmap_CPP",
    "HSV_Table_Map_Bitmap_Patch_CPP", "Create_RGB_Luminance_Table_Mapped_Bitmap_CPP",
    "Create_Color_Mixed_Bitmap_CPP", "Color_Mix_Bitmap_Patch_CPP",
    // blur and unsharp masking
    "Create_Blurred_Bitmap_CPP", "Blur_Bitmap_Patch_CPP", "Create_Unsharp_Masked_Bitmap_CPP",
    "Unsharp_Mask_Bitmap_Patch_CPP",
    // masked adjustments
    "Create_RGB_Adjusted_Masked_Bitmap_CPP", "Create_HSV_Adjusted_Masked_Bitmap_CPP",
    "Create_XORed_Masked_Bitmap_CPP", "Create_RGB_Set_Masked_Bitmap_CPP",
    "Create_RGB_Weight_Set_Masked_Bitmap_CPP", "Create_HSV_Weight_Set_Masked_Bitmap_CPP",
    "Create_Edge_Masked_Bitmap_CPP",
    // HSV range operations
    "Create_Range_Compressed_Masked_Bitmap_CPP", "Range_Compress_Bitmap_Patch_CPP",
    "Create_HSV_Scaled_Masked_Bitmap_CPP", "HSV_Scale_Bitmap_Patch_CPP",
    // patches, painting, pasting
    "Copy_Bitmap_Patch_From_Bitmap_CPP", "Paint_Weighted_Bitmap_Into_Bitmap_CPP",
    "Paste_Weighted_Bitmap_Into_Bitmap_CPP", "Create_Pasted_Masked_Bitmap_CPP",
    "Create_Pasted_Flag_Masked_Bitmap_CPP", "Paint_Into_Bitmap_CPP", "Dodge_Or_Burn_Bitmap_CPP",
    "Copy_Patch_From_Bitmap_CPP", "Paste_Patch_Into_Bitmap_CPP",
    // masks
    "Clear_Mask_CPP", "Clear_Effect_Mask_CPP", "Invert_Mask_CPP", "Copy_Mask_CPP",
    "Cycle_Flag_Mask_State_CPP", "Get_Mask_Point_Value_CPP", "Rectilinearly_Rotate_Mask_CPP",
    "Create_Monochrome_Bitmap_From_Flag_Mask_CPP", "Paint_Fill_Mask_From_Point_CPP",
    "Paint_Fill_To_Blocking_Mask_From_Point_CPP", "Count_Size_Of_Mask_Island_CPP",
    "Toggle_Mask_Islands_From_Point_CPP", "Calculate_RGB_Tolerance_Mask_From_Point_CPP",
    "Calculate_HSV_Tolerance_Mask_From_Point_CPP", "Create_Weighted_Mask_From_Flag_Mask_CPP",
    "Convert_Flag_Mask_To_Weighted_Mask_CPP",
    "Convert_Flag_Mask_To_Weighted_Polyline_Brush_Mask_CPP", "Calculate_Weighted_Brush_Mask_CPP",
    "Apply_Brush_Function_To_Mask_CPP", "Calculate_Mask_From_Polyline_CPP",
    "Apply_Weight_Mask_To_Effect_Mask_CPP",
};

// Reads the whole file in binary mode, so the bytes arrive unchanged. A file that cannot be opened
// gives an empty string and raises no error; the name lists drawn from it are then empty and fail
// their comparison with kExports.
std::string Read_File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names a pattern's first group matches, in the order they stand in the file.
std::vector<std::string> Names_In_Order(const std::string& path, const std::regex& pattern) {
  const std::string text = Read_File(path);
  std::vector<std::string> names;
  // The iterator keeps positions in text and a pointer to pattern, so both must outlive the loop.
  // That is why the file is held in a local variable and not passed as a temporary. Each name is
  // copied out with str(), so the returned list depends on neither.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    names.push_back((*it)[1].str());
  }
  return names;
}

// Whole lists are compared, so a missing name, an extra one, a duplicate or two names in swapped
// places all fail. Adding an export means changing the header, the version script, kExports, the
// count of 80 and kEmpty_Calls together, at the same position in each list.
TEST(ExportConformance, HeaderAndVersionScriptListTheEightyExportsInTableOrder) {
  ASSERT_EQ(kExports.size(), 80u);
  // With multiline, ^ matches at every line start, so a line that defines the macro, which begins
  // with #, is passed over. The lazy middle part takes in the result type and any star, and the
  // group is the word directly before the first parenthesis: "PELORIX_EXPORT int32_t Name(" gives
  // Name. Since \s also matches line ends, a declaration may break between its result type and its
  // name.
  const std::regex declaration(R"(^PELORIX_EXPORT\s+[\w\s\*]*?\b(\w+)\s*\()", std::regex::multiline);
  EXPECT_EQ(Names_In_Order(platform::test::source_path("/imagelib/exports/pelorix.h"), declaration), kExports);
  // Takes indented lines that hold one word and a semicolon. Lines such as "global:" or "local:
  // *;" do not match, because the colon and the star are not word characters, and neither does a
  // closing brace.
  const std::regex global(R"(^\s+(\w+);)", std::regex::multiline);
  EXPECT_EQ(Names_In_Order(platform::test::source_path("/imagelib/exports/pelorix.map"), global), kExports);
}

// The shared object as a program loads it.
class Shared_Library {
 public:
  // RTLD_NOW resolves the library's undefined symbols while it loads, so an unresolved function
  // shows up as a failed load here and not as a crash in the middle of a later call. The
  // constructor does not report failure itself; callers must check Loaded first.
  Shared_Library() : handle_(dlopen(platform::test::build_path("/imagelib/libpelorix.so.1").c_str(), RTLD_NOW)) {}
  ~Shared_Library() {
    // Pointers obtained from Symbol or Get must not be used after this, as closing the last handle
    // may unmap the code they point to. The tests therefore keep the library object alive for the
    // whole test body.
    if (handle_ != nullptr) dlclose(handle_);
  }
  // The object owns one reference to the loaded library. A copy would close the same handle a
  // second time.
  Shared_Library(const Shared_Library&) = delete;
  Shared_Library& operator=(const Shared_Library&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  // Call this only after Loaded has returned true: with glibc a null handle equals RTLD_DEFAULT,
  // so dlsym would search the whole process and could find a name that the shared object does not
  // export. An unknown name gives null.
  void* Symbol(const std::string& name) const { return dlsym(handle_, name.c_str()); }
  // The export by name, typed as its declaration in the header.
  template <class Function>
  Function* Get(const char* name) const {
    // The cast cannot check anything, so the type has to come from the header: callers pass
    // decltype of the declaration. The call then goes to the address dlsym found in the shared
    // object.
    return reinterpret_cast<Function*>(Symbol(name));
  }

 private:
  void* handle_;
};

// A failed load stops the test, with the loader's own message from dlerror. A missing name does
// not stop it, so one run lists all the names that cannot be found.
TEST(ExportConformance, EveryExportIsFoundByNameInTheSharedObject) {
  const Shared_Library library;
  ASSERT_TRUE(library.Loaded()) << dlerror();
  for (const std::string& name : kExports) EXPECT_NE(library.Symbol(name), nullptr) << name;
}

// Calls the export at `symbol` as declared, deleting a bitmap it returns. The result as a
// number: 1 for a bitmap and 0 for none, 0 for functions without a result.
template <class Function, class... Args>
std::int64_t Call(void* symbol, Args... args) {
  const auto function = reinterpret_cast<Function*>(symbol);
  using Result = std::invoke_result_t<Function*, Args...>;
  // The branches are chosen at compile time, because a void result cannot be stored and a handle
  // cannot be returned as a number; the branches not taken are never instantiated for that export.
  if constexpr (std::is_void_v<Result>) {
    function(args...);
    return 0;
  } else if constexpr (std::is_pointer_v<Result>) {
    const Result made = function(args...);
    // Deleting the bitmap here keeps the count of live bitmaps level, which the test of empty
    // arguments compares before and after its calls. The line after it only compares the handle
    // with null and does not use the object.
    if (made != nullptr) platform::DeleteObject(made);
    return made != nullptr ? 1 : 0;
  } else {
    // An int32_t result widens with its sign, so a Boolean true of -1 stays -1 and can be compared
    // with kTrue.
    return function(args...);
  }
}

// The conventions' C types: whole numbers and truth values int32_t, Singles float, bitmaps,
// windows and device contexts as handles, texts as char pointers, out-values, tables, masks
// and buffers as pointers to 32-, 16- or 8-bit elements or to void.
template <class T>
constexpr bool Is_Conventional_Argument =
    std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, PelorixBitmap> ||
    std::is_same_v<T, PelorixWindow> || std::is_same_v<T, PelorixDC> ||
    std::is_same_v<T, const char*> || std::is_same_v<T, char*> || std::is_same_v<T, void*> ||
    std::is_same_v<T, int32_t*> || std::is_same_v<T, const int32_t*> ||
    std::is_same_v<T, uint16_t*> || std::is_same_v<T, const uint16_t*> ||
    std::is_same_v<T, uint8_t*> || std::is_same_v<T, const uint8_t*>;

// Takes a function pointer only to let the compiler deduce the result and argument types; the
// pointer itself is never used. The fold over Args is true for an empty list, so a function
// without arguments, such as Get_Pelorix_Version, is judged by its result alone. A result of type
// bool or float is rejected, as is an argument of type bool, double or int64_t.
template <class Result, class... Args>
constexpr bool Uses_Conventional_Types(Result (*)(Args...)) {
  const bool result = std::is_void_v<Result> || std::is_same_v<Result, int32_t> ||
                      std::is_same_v<Result, PelorixBitmap>;
  return result && (Is_Conventional_Argument<Args> && ...);
}

// One row of the table of empty calls. The exports have different argument lists, so each row
// hides its own behind call, a lambda without captures that converts to a plain function pointer
// and takes just the symbol's address.
struct Export_Call {
  const char* name;
  std::optional<std::int64_t> result;  // nothing: any result will do
  std::int64_t (*call)(void* symbol);
};

// Buffers the empty calls hand out where an export writes through a pointer; the library must
// not need more of them than the sizes given.
std::int32_t g_out[20];
// These arrays start as zeros and are shared by all the rows, with no reset between calls. An
// earlier call may have written to them, so no expected result may rest on what they hold.
std::int32_t g_histogram[256];
std::int32_t g_table[256];
// The rows that pass a buffer length along with g_text or g_bytes write it as the literal 16.
// Shrinking either array without changing those rows would let an export write past its end.
char g_text[16];
std::uint8_t g_bytes[16];

// The name is given once and serves as the text, the declared type and the subject of the type
// check, so the three cannot drift apart. __VA_OPT__ drops the comma for an export without
// arguments. Absent pointers have to be written as nullptr or kNone: Call deduces its argument
// types, so a literal 0 would arrive as an int, which does not convert to a pointer, while nullptr
// converts to any pointer type.
#define EXPORT_CALL(result, name, ...)                                                \
  Export_Call{#name, result, [](void* s) {                                             \
                static_assert(Uses_Conventional_Types(&name), #name " has a foreign type"); \
                return Call<decltype(name)>(s __VA_OPT__(, ) __VA_ARGS__);            \
              }}

constexpr PelorixBitmap kNone = nullptr;
// An empty optional, which makes the test skip the comparison of the result. Such a call still has
// to return and to leave no bitmap behind.
constexpr std::optional<std::int64_t> kAny;
// A true result is expected with all 32 bits set, so a plain 1 would fail the comparison.
constexpr std::int64_t kTrue = -1;

// Every export with a missing bitmap or mask, an empty file name and sizes of 0. Bitmap makers
// give none, Booleans about bitmaps are false, and the patch forms, which start by painting
// nothing without a source, succeed.
const Export_Call kEmpty_Calls[] = {
    EXPORT_CALL(0, Create_Empty_Bitmap_CPP, 0, 0, 0, 0),
    EXPORT_CALL(0, Create_Bitmap_Copy_CPP, kNone),
    EXPORT_CALL(0, Create_RGB_From_Grayscale_Bitmap_CPP, kNone),
    EXPORT_CALL(0, Set_All_Bitmaps_Background_Color_CPP, 255, 255, 255),
    EXPORT_CALL(0, Create_Cropped_Bitmap_CPP, kNone, 1, 1, 0, 0),
    EXPORT_CALL(0, Create_Skewed_Bitmap_CPP, kNone, 0, 0, -1),
    EXPORT_CALL(0, Create_Rectilinearly_Rotated_Bitmap_CPP, kNone, 90),
    EXPORT_CALL(0, Create_Arbitrarily_Rotated_Bitmap_CPP, kNone, 30.0f),
    EXPORT_CALL(0, Create_Flipped_Bitmap_CPP, kNone, -1),
    EXPORT_CALL(0, Create_Scaled_Bitmap_CPP, kNone, 0, 0, 1),
    EXPORT_CALL(0, Create_Integrally_Scaled_Bitmap_CPP, kNone, 2, -1),
    EXPORT_CALL(0, Create_Horizontally_Distorted_Bitmap_CPP, kNone, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    EXPORT_CALL(0, Create_Edged_Bitmap_CPP, kNone, 0, 0, 0, 0, 0),
    EXPORT_CALL(0, Get_Image_File_Type_From_Signature, ""),
    EXPORT_CALL(kAny, Get_File_EXIF_Data, "", 1, g_bytes, 16, g_out),
    EXPORT_CALL(kAny, Get_File_Image_Script, "", 1, g_text, 16, g_out),
    EXPORT_CALL(kAny, Get_File_Comment, "", 1, g_text, 16, g_out),
    EXPORT_CALL(kAny, Get_File_Dimensions, "", 1, g_out, g_out + 1, g_out + 2, g_out + 3, g_out + 4),
    EXPORT_CALL(0, Load_Bitmap_From_File, "", 1, 1, 0),
    EXPORT_CALL(0, Save_Bitmap_To_File, kNone, "", 1, "", "", "", 75, 72, 72, g_out),
    EXPORT_CALL(kAny, Get_Bitmap_From_Clipboard, nullptr),
    EXPORT_CALL(0, Get_TrueType_Font_FaceNames, nullptr, g_text, 16, g_out),
    EXPORT_CALL(kAny, Get_Last_Image_Error_String, g_text, 16, g_out),
    EXPORT_CALL(0x01220012, Get_Pelorix_Version),
    EXPORT_CALL(0, Set_CMYK_Parameters_CPP, 0.5f, 0, 765),
    EXPORT_CALL(0, Compute_Bitmap_Color_Component_Histogram_CPP, kNone, 8, g_histogram, g_out),
    EXPORT_CALL(0, Compute_Masked_Area_Color_Component_Histogram_CPP, kNone, nullptr, 8,
                g_histogram, g_out),
    EXPORT_CALL(0, Compute_Area_Average_RGB_HSV_CPP, kNone, 0, 0, 0, g_out, g_out + 1, g_out + 2,
                g_out + 3, g_out + 4, g_out + 5),
    EXPORT_CALL(0, Compute_Masked_Area_RGB_HSV_Range_CPP, kNone, nullptr, g_out, g_out + 1,
                g_out + 2, g_out + 3, g_out + 4, g_out + 5, g_out + 6, g_out + 7, g_out + 8,
                g_out + 9, g_out + 10, g_out + 11, g_out + 12, g_out + 13, g_out + 14, g_out + 15,
                g_out + 16, g_out + 17),
    EXPORT_CALL(0, Create_Contrast_Optimized_Bitmap_CPP, kNone, 0.0f, 0.0f),
    EXPORT_CALL(0, Create_HSV_Table_Mapped_Bitmap_CPP, kNone, g_table, g_table),
    EXPORT_CALL(kTrue, HSV_Table_Map_Bitmap_Patch_CPP, kNone, kNone, 0, 0, 0, 0, nullptr, g_table,
                g_table),
    EXPORT_CALL(0, Create_RGB_Luminance_Table_Mapped_Bitmap_CPP, kNone, 15, g_table, g_table,
                g_table, g_table),
    EXPORT_CALL(0, Create_Color_Mixed_Bitmap_CPP, kNone, 100, 0, 0, 100, 0, 100, 0, 100, 0, 0, 100,
                100, 0, 0, 0, 0, 0, 0, -1),
    EXPORT_CALL(kTrue, Color_Mix_Bitmap_Patch_CPP, kNone, kNone, 0, 0, 0, 0, nullptr, 100, 0, 0,
                100, 0, 100, 0, 100, 0, 0, 100, 100, 0, 0, 0, 0, 0, 0),
    EXPORT_CALL(0, Create_Blurred_Bitmap_CPP, kNone, 1.0f, 255, 7),
    EXPORT_CALL(kTrue, Blur_Bitmap_Patch_CPP, kNone, kNone, 0, 0, 0, 0, nullptr, 1.0f, 255, 7),
    EXPORT_CALL(0, Create_Unsharp_Masked_Bitmap_CPP, kNone, 1.0f, 1.0f, 1.0f, 0, 0, 7),
    EXPORT_CALL(kTrue, Unsharp_Mask_Bitmap_Patch_CPP, kNone, kNone, 0, 0, 0, 0, nullptr, 1.0f,
                1.0f, 1.0f, 0, 0, 7),
    EXPORT_CALL(0, Create_RGB_Adjusted_Masked_Bitmap_CPP, kNone, nullptr, 0, 0, 0),
    EXPORT_CALL(0, Create_HSV_Adjusted_Masked_Bitmap_CPP, kNone, nullptr, 0, 0, 0),
    EXPORT_CALL(0, Create_XORed_Masked_Bitmap_CPP, kNone, nullptr),
    EXPORT_CALL(0, Create_RGB_Set_Masked_Bitmap_CPP, kNone, nullptr, 0, 0, 0),
    EXPORT_CALL(0, Create_RGB_Weight_Set_Masked_Bitmap_CPP, kNone, nullptr, 0, 0, 0, 0, 0, 0),
    EXPORT_CALL(0, Create_HSV_Weight_Set_Masked_Bitmap_CPP, kNone, nullptr, 0, 0, 0, 0, 0, 0),
    EXPORT_CALL(0, Create_Edge_Masked_Bitmap_CPP, kNone, nullptr, -1),
    EXPORT_CALL(0, Create_Range_Compressed_Masked_Bitmap_CPP, kNone, nullptr, 0, 0, 359, 359, 0,
                0, 255, 255, 0, 0, 255, 255, 0, 1.0f, 0, 1.0f, 0, 1.0f),
    EXPORT_CALL(kTrue, Range_Compress_Bitmap_Patch_CPP, kNone, kNone, 0, 0, 0, 0, nullptr, 0, 0,
                359, 359, 0, 0, 255, 255, 0, 0, 255, 255, 0, 1.0f, 0, 1.0f, 0, 1.0f),
    EXPORT_CALL(0, Create_HSV_Scaled_Masked_Bitmap_CPP, kNone, nullptr, 0, 0, 359, 359, 0, 0, 255,
                255, 0, 0, 255, 255, 0, 0.0f, 0.0f),
    EXPORT_CALL(kTrue, HSV_Scale_Bitmap_Patch_CPP, kNone, kNone, 0, 0, 0, 0, nullptr, 0, 0, 359,
                359, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0.0f, 0.0f),
    EXPORT_CALL(0, Copy_Bitmap_Patch_From_Bitmap_CPP, kNone, 0, 0, 0, 0),
    EXPORT_CALL(0, Paint_Weighted_Bitmap_Into_Bitmap_CPP, kNone, kNone, nullptr, kNone, 0, 0),
    EXPORT_CALL(0, Paste_Weighted_Bitmap_Into_Bitmap_CPP, kNone, kNone, 0, 0, nullptr, -1),
    EXPORT_CALL(0, Create_Pasted_Masked_Bitmap_CPP, kNone, kNone, 0, 0, nullptr, -1),
    EXPORT_CALL(0, Create_Pasted_Flag_Masked_Bitmap_CPP, kNone, kNone, nullptr),
    EXPORT_CALL(0, Paint_Into_Bitmap_CPP, kNone, kNone, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1),
    EXPORT_CALL(0, Dodge_Or_Burn_Bitmap_CPP, kNone, kNone, 0, 0, 0, 0, nullptr, 0, -1, 1),
    EXPORT_CALL(0, Copy_Patch_From_Bitmap_CPP, kNone, g_bytes, 0, 0, 0, 0),
    EXPORT_CALL(0, Paste_Patch_Into_Bitmap_CPP, kNone, g_bytes, 0, 0, 0, 0, 0),
    EXPORT_CALL(0, Clear_Mask_CPP, nullptr, 0, 0),
    EXPORT_CALL(0, Clear_Effect_Mask_CPP, nullptr, 0, 0),
    EXPORT_CALL(0, Invert_Mask_CPP, nullptr, 0, 0),
    EXPORT_CALL(0, Copy_Mask_CPP, nullptr, nullptr, 0, 0),
    EXPORT_CALL(0, Cycle_Flag_Mask_State_CPP, nullptr, 0, 0, -1),
    EXPORT_CALL(0, Get_Mask_Point_Value_CPP, 0, 0, nullptr, 0, 0),
    EXPORT_CALL(kAny, Rectilinearly_Rotate_Mask_CPP, nullptr, 0, 0, 90),
    EXPORT_CALL(0, Create_Monochrome_Bitmap_From_Flag_Mask_CPP, nullptr, 0, 0),
    EXPORT_CALL(0, Paint_Fill_Mask_From_Point_CPP, 0, 0, nullptr, 0, 0),
    EXPORT_CALL(0, Paint_Fill_To_Blocking_Mask_From_Point_CPP, 0, 0, nullptr, nullptr, 0, 0),
    EXPORT_CALL(0, Count_Size_Of_Mask_Island_CPP, 0, 0, nullptr, 0, 0, g_out),
    EXPORT_CALL(0, Toggle_Mask_Islands_From_Point_CPP, 0, 0, nullptr, 0, 0, 4),
    EXPORT_CALL(0, Calculate_RGB_Tolerance_Mask_From_Point_CPP, kNone, 0, 0, 0, 0, 0, 0, nullptr, 1,
                -1),
    EXPORT_CALL(0, Calculate_HSV_Tolerance_Mask_From_Point_CPP, kNone, 0, 0, 0, 0, 0, 0, nullptr, 1,
                -1),
    EXPORT_CALL(0, Create_Weighted_Mask_From_Flag_Mask_CPP, nullptr, nullptr, 0, 0, 255, 2, -1),
    EXPORT_CALL(0, Convert_Flag_Mask_To_Weighted_Mask_CPP, nullptr, 0, 0, 255, 2, -1),
    EXPORT_CALL(0, Convert_Flag_Mask_To_Weighted_Polyline_Brush_Mask_CPP, nullptr, 0, 0, nullptr, 0,
                0, 0, 255, 255, 1),
    EXPORT_CALL(0, Calculate_Weighted_Brush_Mask_CPP, nullptr, -1, 255, 255, 1),
    EXPORT_CALL(0, Apply_Brush_Function_To_Mask_CPP, nullptr, 0, 0, 255, 255, 1),
    EXPORT_CALL(0, Calculate_Mask_From_Polyline_CPP, nullptr, 0, nullptr, 0, 0, 1, -1),
    EXPORT_CALL(0, Apply_Weight_Mask_To_Effect_Mask_CPP, nullptr, 0, 0, 0, 0, nullptr, 0, 0),
};
#undef EXPORT_CALL

// Calls run in table order within one loaded library, so state that one export leaves behind is
// seen by those after it. A wrong result is recorded and the loop goes on, while a missing symbol
// ends the test, because calling through a null pointer would crash the whole program.
TEST(ExportConformance, EveryExportTakesEmptyArgumentsWithoutHarm) {
  const Shared_Library library;
  ASSERT_TRUE(library.Loaded()) << dlerror();
  // The count is taken before the first call and compared as a difference, so bitmaps that were
  // already alive do not matter.
  const std::size_t bitmaps_before = platform::live_objects(platform::ObjectKind::Bitmap);
  std::vector<std::string> called;
  for (const Export_Call& c : kEmpty_Calls) {
    SCOPED_TRACE(c.name);
    void* symbol = library.Symbol(c.name);
    ASSERT_NE(symbol, nullptr);
    const std::int64_t result = c.call(symbol);
    if (c.result) {
      EXPECT_EQ(result, *c.result);
    }
    called.emplace_back(c.name);
  }
  // Ties the two tables together: an export without a row, a row given twice or a row out of order
  // fails here, even if all the calls went well.
  EXPECT_EQ(called, kExports);
  EXPECT_EQ(platform::live_objects(platform::ObjectKind::Bitmap), bitmaps_before);
}

// How the exports read a 32-bit truth value: most by its low 16 bits all being ones, the
// integral scaling by any non-zero low byte, the colour painter only by -1.
enum class Rule { low_16_bits, low_byte, exactly_minus_1 };

// Asks an export, through the shared object, whether it took `value` as true, by the
// different pictures its two readings make.
struct Truth_Probe {
  const char* name;
  // Selects which of the three expected columns in the test below applies to this export.
  Rule rule;
  // Each probe makes its own pictures and varies just the truth value, so the outcome depends on
  // neither the other probes nor their order.
  bool (*took_true)(const Shared_Library& library, std::int32_t value);
};

// Every probe needs a picture in which the two readings differ at the spot it looks at. When
// adding one, choose the input so that the false reading cannot produce the answer expected for
// true.
const Truth_Probe kProbes[] = {
    // True mirrors left to right; false flips upside down, which leaves one row alone.
    {"Create_Flipped_Bitmap_CPP", Rule::low_16_bits,
     [](const Shared_Library& library, std::int32_t value) {
       // Two pixels in one row are the smallest picture that shows mirroring: pixel 0 of the
       // result must equal pixel 1 of the source. This works only while the two numbered pixels
       // differ in colour.
       const Picture row = Make_Numbered(2, 1, true);
       const Picture flipped(library.Get<decltype(Create_Flipped_Bitmap_CPP)>(
           "Create_Flipped_Bitmap_CPP")(row.Get(), value));
       return Pixel(flipped.Get(), 0, 0) == Pixel(row.Get(), 1, 0);
     }},
    // True makes a grey picture; false one of the source's RGB format.
    {"Create_Color_Mixed_Bitmap_CPP", Rule::low_16_bits,
     [](const Shared_Library& library, std::int32_t value) {
       const Picture source = Make_Plain(1, 1, true, {10, 20, 30});
       const Picture mixed(library.Get<decltype(Create_Color_Mixed_Bitmap_CPP)>(
           "Create_Color_Mixed_Bitmap_CPP")(source.Get(), 100, 0, 0, 100, 0, 100, 0, 100, 0, 0,
                                            100, 100, 0, 0, 0, 0, 0, 0, value));
       return pelorix::Bitmap_Object(mixed.Get()).Is_Grey();
     }},
    // The centre of a selected 3 x 3 square is the inner ring: white when true.
    {"Create_Edge_Masked_Bitmap_CPP", Rule::low_16_bits,
     [](const Shared_Library& library, std::int32_t value) {
       const Picture source = Make_Plain(3, 3, true, {90, 90, 90});
       // Nine ones, one for each pixel of the 3 x 3 source, select the whole picture. The source
       // is plain (90, 90, 90), so white at the centre has to come from the edge drawing.
       const std::vector<std::uint8_t> all(9, 1);
       const Picture edged(library.Get<decltype(Create_Edge_Masked_Bitmap_CPP)>(
           "Create_Edge_Masked_Bitmap_CPP")(source.Get(), all.data(), value));
       return Pixel(edged.Get(), 1, 1) == Color_Bytes{255, 255, 255};
     }},
    // True enlarges by the factor, false reduces.
    {"Create_Integrally_Scaled_Bitmap_CPP", Rule::low_byte,
     [](const Shared_Library& library, std::int32_t value) {
       // Enlarging a width of 2 by the factor 2 gives 4, a width that reducing cannot reach, so
       // the width alone tells the readings apart.
       const Picture source = Make_Numbered(2, 2, true);
       const Picture scaled(library.Get<decltype(Create_Integrally_Scaled_Bitmap_CPP)>(
           "Create_Integrally_Scaled_Bitmap_CPP")(source.Get(), 2, value));
       return pelorix::Bitmap_Object(scaled.Get()).Width() == 4;
     }},
    // True paints red, green and blue values (200, 0, 0); false paints hue 200 with
    // saturation and value 0, which is black.
    {"Paint_Into_Bitmap_CPP", Rule::exactly_minus_1,
     [](const Shared_Library& library, std::int32_t value) {
       const Picture source = Make_Plain(1, 1, true, {10, 10, 10});
       const Picture destination = Make_Plain(1, 1, true, {10, 10, 10});
       const std::uint16_t effect[1] = {65535};
       // The export paints into destination, so the answer is read from there and its own result
       // is ignored. Both pictures start as (10, 10, 10), which matches neither reading. The same
       // 200 is taken as red or as hue depending on the truth value.
       library.Get<decltype(Paint_Into_Bitmap_CPP)>("Paint_Into_Bitmap_CPP")(
           source.Get(), destination.Get(), effect, 0, 0, 1, 1, 200, 255, 0, 255, 0, 255, value);
       return Pixel(destination.Get(), 0, 0) == Color_Bytes{200, 0, 0};
     }},
};

// Runs all five probes against all ten values, 50 pairs, and names both the export and the value
// in a failure.
TEST(ExportConformance, TruthValuesAreReadByEachExportsRule) {
  const Shared_Library library;
  ASSERT_TRUE(library.Loaded()) << dlerror();
  // Each row holds the expected answer under all three rules. For 0xFFFE the low 16 bits are not
  // all ones, so the first is false; the low byte 0xFE is not zero, so the second is true; and it
  // is not -1, so the third is false. 0x100 is non-zero but has a low byte of 0, so it is false
  // under every rule. 0xFFFF is 65535 in 32 bits, not -1, which separates the first rule from the
  // third.
  const struct {
    const char* name;
    std::int32_t value;
    bool low_16_bits, low_byte, exactly_minus_1;
  } values[] = {
      {"minus_1", -1, true, true, true},
      {"zero", 0, false, false, false},
      {"one", 1, false, true, false},
      {"low_16_bits_set", 0xFFFF, true, true, false},
      {"above_16_bits_too", 0x1FFFF, true, true, false},
      {"all_but_bit_0", 0xFFFE, false, true, false},
      {"bit_16_alone", 0x10000, false, false, false},
      {"low_byte_set", 0xFF, false, true, false},
      {"bit_8_alone", 0x100, false, false, false},
      {"largest", 0x7FFFFFFF, true, true, false},
  };
  for (const Truth_Probe& probe : kProbes) {
    for (const auto& v : values) {
      SCOPED_TRACE(std::string(probe.name) + " " + v.name);
      // The last branch stands for exactly_minus_1 without testing for it, so a new Rule needs its
      // own branch here as well as its own column in values.
      const bool expected = probe.rule == Rule::low_16_bits ? v.low_16_bits
                            : probe.rule == Rule::low_byte  ? v.low_byte
                                                            : v.exactly_minus_1;
      EXPECT_EQ(probe.took_true(library, v.value), expected);
    }
  }
}

}  // namespace
}  // namespace export_conformance_test
