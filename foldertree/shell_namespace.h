// The folders the tree shows, read from the Linux file system. The root "Desktop" holds, in
// order: "Home", "File System" ("/"), one folder per volume mounted under /media,
// /run/media/$USER or /mnt (named by its label, else by its mount point's last component),
// the desktop folder "Desktop" where it exists, and "Trash". A folder's children are its
// subfolders and links to folders without names beginning with ".", in the listing's
// case-blind order.
//
// Tests hand the namespace their own places (a temporary home, "/", desktop folder, trash,
// media folders and label folder) and a mount table through shell::set_mount_table_reader.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foldertree/node_list.h"

namespace ferngate {

struct Namespace_Places {
  std::string home;
  std::string file_system = "/";
  std::string desktop;
  std::string trash;
  // Folders whose mounted volumes the tree lists.
  std::vector<std::string> media_parents;
  // Links named by volume labels, leading to the devices.
  std::string labels_folder = "/dev/disk/by-label";
};

// The places of this user: $HOME, "/", the desktop and trash folders of the shell, /media,
// /run/media/$USER and /mnt.
Namespace_Places Default_Places();

// Icon names of the library's own icons.
inline constexpr const char* kIcon_Folder = "ferngate.folder";
inline constexpr const char* kIcon_Folder_Open = "ferngate.folder_open";
inline constexpr const char* kIcon_Home = "ferngate.home";
inline constexpr const char* kIcon_File_System = "ferngate.file_system";
inline constexpr const char* kIcon_Volume = "ferngate.volume";
inline constexpr const char* kIcon_Desktop = "ferngate.desktop";
inline constexpr const char* kIcon_Trash = "ferngate.trash";

// One folder as the namespace describes it; flags are the node flags (node_list.h).
struct Folder_Item {
  std::string name;
  std::string path;         // empty for a virtual folder
  std::string link_target;  // for a link: its target, absolute
  int flags = 0;
  Node_Kind kind = Node_Kind::Folder;
  std::string closed_icon;
  std::string open_icon;
};

class Shell_Namespace {
 public:
  virtual ~Shell_Namespace() = default;
  // The root's folders, in the order shown.
  virtual std::vector<Folder_Item> Root_Items() = 0;
  // The subfolders of the folder at path; nothing when it cannot be read.
  virtual std::optional<std::vector<Folder_Item>> Folder_Items(const std::string& path) = 0;
  // Whether a file system mounted at this point is one of the volumes the root lists.
  virtual bool Is_Volume_Mount(const std::string& /*mount_point*/) const { return false; }
};

// Mount types whose folders are not opened to learn whether they have subfolders: each probe
// would be a round trip to the server.
bool Is_Network_File_System(const std::string& fs_type);

// A "\x20"-style escaped device label, decoded.
std::string Decode_Label(const std::string& escaped);

class Linux_Namespace : public Shell_Namespace {
 public:
  explicit Linux_Namespace(Namespace_Places places) : places_(std::move(places)) {}
  std::vector<Folder_Item> Root_Items() override;
  std::optional<std::vector<Folder_Item>> Folder_Items(const std::string& path) override;
  bool Is_Volume_Mount(const std::string& mount_point) const override;
  const Namespace_Places& Places() const { return places_; }

 private:
  Namespace_Places places_;
};

}  // namespace ferngate
