#include "platform/core/fonts.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#include <fontconfig/fontconfig.h>

#include "platform/core/text.h"

namespace platform {
namespace {

constexpr std::string_view kFallbackFamily = "DejaVu Sans";

struct FaceAlias {
  std::string_view face;
  std::string_view family;
  bool listed;  // shown among the families as if installed under this name
};

constexpr std::array<FaceAlias, 7> kAliases = {{
    {"Arial", "Liberation Sans", true},
    {"Times New Roman", "Liberation Serif", true},
    {"Courier New", "Liberation Mono", true},
    {"MS Sans Serif", "Liberation Sans", false},
    {"MS Shell Dlg", "Liberation Sans", false},
    {"System", "Liberation Sans", false},
    {"Tahoma", "Liberation Sans", false},
}};

// fontconfig keeps process-wide state of its own; calls into it go one at a time.
std::mutex& fc_mutex() {
  static std::mutex m;
  return m;
}

// A configuration of our own rather than fontconfig's current one, so that the toolkit's use of
// fontconfig and ours never disturb each other, and everything it loaded is freed at exit.
class Config {
 public:
  Config() : config_(FcInitLoadConfigAndFonts()) {}
  ~Config() {
    if (config_) FcConfigDestroy(config_);
  }
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;
  FcConfig* get() const { return config_; }

 private:
  FcConfig* config_;
};

// Only with fc_mutex held.
FcConfig* fc_config() {
  static Config config;
  return config.get();
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool same_name(std::string_view a, std::string_view b) {
  return text::compare_case_blind(a, b) == 0;
}

bool sorts_before(const std::string& a, const std::string& b) {
  const int c = text::compare_case_blind(a, b);
  return c != 0 ? c < 0 : a < b;
}

void sort_unique(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), sorts_before);
  names.erase(std::unique(names.begin(), names.end(), same_name), names.end());
}

// A font counts when it scales and has outlines: TrueType, OpenType (CFF) or Type 1. Bitmap
// strikes, even in an sfnt wrapper, cannot be drawn at any size or turned into paths.
bool is_scalable_outline(FcPattern* font) {
  FcBool scalable = FcFalse;
  FcBool outline = FcFalse;
  if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) return false;
  if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) return false;
  FcChar8* format = nullptr;
  if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
  const std::string_view f(reinterpret_cast<const char*>(format));
  return f == "TrueType" || f == "CFF" || f == "Type 1" || f == "CID Type 1";
}

// The family names a font is known by: its English ones (a font may carry a typographic
// family and a style-specific one, "DejaVu Sans" and "DejaVu Sans Condensed"), or its first
// name when none is marked English.
std::vector<std::string> family_names(FcPattern* font) {
  std::vector<std::string> english;
  std::string first;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    std::string n(reinterpret_cast<const char*>(name));
    if (n.empty()) continue;
    if (first.empty()) first = n;
    FcChar8* lang = nullptr;
    if (FcPatternGetString(font, FC_FAMILYLANG, i, &lang) != FcResultMatch ||
        std::string_view(reinterpret_cast<const char*>(lang)) == "en") {
      english.push_back(std::move(n));
    }
  }
  if (english.empty() && !first.empty()) english.push_back(std::move(first));
  return english;
}

struct FontLists {
  std::vector<std::string> installed;  // real families only
  std::vector<std::string> listed;     // installed plus the listed aliases
};

FontLists read_font_lists() {
  FontLists lists;
  FcConfig* config = fc_config();
  if (!config) return lists;
  Pattern query(FcPatternCreate());
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SCALABLE, FC_OUTLINE,
                                          FC_FONTFORMAT, static_cast<char*>(nullptr));
  FcFontSet* fonts = (query && objects) ? FcFontList(config, query.get(), objects) : nullptr;
  if (objects) FcObjectSetDestroy(objects);
  if (fonts) {
    for (int i = 0; i < fonts->nfont; ++i) {
      if (!is_scalable_outline(fonts->fonts[i])) continue;
      for (auto& n : family_names(fonts->fonts[i])) lists.installed.push_back(std::move(n));
    }
    FcFontSetDestroy(fonts);
  }
  sort_unique(lists.installed);
  lists.listed = lists.installed;
  for (const auto& a : kAliases) {
    if (!a.listed) continue;
    const bool target_installed =
        std::any_of(lists.installed.begin(), lists.installed.end(),
                    [&](const std::string& f) { return same_name(f, a.family); });
    if (target_installed) lists.listed.emplace_back(a.face);
  }
  sort_unique(lists.listed);
  return lists;
}

const FontLists& font_lists() {
  static const FontLists lists = [] {
    std::lock_guard lock(fc_mutex());
    return read_font_lists();
  }();
  return lists;
}

const std::string* installed_family(std::string_view name) {
  const auto& installed = font_lists().installed;
  auto it = std::find_if(installed.begin(), installed.end(),
                         [&](const std::string& f) { return same_name(f, name); });
  return it == installed.end() ? nullptr : &*it;
}

// fontconfig's choice for a family name after its own substitutions (its metric aliases, then
// the generic sans-serif), when that choice is an outline font.
std::optional<std::string> best_match(const std::string& family) {
  std::lock_guard lock(fc_mutex());
  FcConfig* config = fc_config();
  Pattern pattern(FcPatternCreate());
  if (!config || !pattern) return std::nullopt;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config, pattern.get(), &result));
  if (!match || !is_scalable_outline(match.get())) return std::nullopt;
  auto names = family_names(match.get());
  if (names.empty()) return std::nullopt;
  return names.front();
}

}  // namespace

const std::vector<std::string>& font_families() { return font_lists().listed; }

std::string resolve_face(std::string_view face) {
  const std::string name = text::decode_text(face);
  for (const auto& a : kAliases) {
    if (!same_name(name, a.face)) continue;
    if (const std::string* f = installed_family(a.family)) return *f;
    break;
  }
  if (const std::string* f = installed_family(name)) return *f;
  if (auto m = best_match(name)) {
    if (const std::string* f = installed_family(*m)) return *f;
  }
  return std::string(kFallbackFamily);
}

std::optional<FontFile> font_file(std::string_view face, bool bold, bool italic) {
  const std::string family = resolve_face(face);
  std::lock_guard lock(fc_mutex());
  FcConfig* config = fc_config();
  Pattern pattern(FcPatternCreate());
  if (!config || !pattern) return std::nullopt;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config, pattern.get(), &result));
  if (!match) return std::nullopt;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  FontFile out;
  out.path = reinterpret_cast<const char*>(file);
  int index = 0;
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
  return out;
}

}  // namespace platform
