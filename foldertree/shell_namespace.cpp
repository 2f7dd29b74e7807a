/*
 * Builds the tree's folder items from two sources: the mount table, which gives file system types
 * and the mounted volumes, and the directories themselves, which give names, links and access
 * rights. Root_Items and Folder_Items read the mount table at most once per call and pass the type
 * down to folder_flags, which uses it to decide whether a folder may be opened to look for
 * subfolders. Nothing is kept between calls apart from the places given to the constructor. Paths
 * handed in are trimmed first, because mount points and parent folders are compared as plain text.
 */
#include "foldertree/shell_namespace.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/find.h"
#include "platform/core/mounts.h"
#include "platform/core/shell.h"

namespace ferngate {

namespace fs = std::filesystem;

Namespace_Places Default_Places() {
  using platform::shell::SpecialFolder;
  using platform::shell::special_folder;
  Namespace_Places p;
  p.home = special_folder(SpecialFolder::Home);
  p.desktop = special_folder(SpecialFolder::Desktop);
  p.trash = special_folder(SpecialFolder::Trash);
  // USER may be unset, and a std::string must not be built from a null pointer. The entry is then
  // "/run/media/", which under() trims to "/run/media", so volumes at any depth below it are
  // listed.
  const char* user = std::getenv("USER");
  p.media_parents = {"/media", std::string("/run/media/") + (user ? user : ""), "/mnt"};
  return p;
}

bool Is_Network_File_System(const std::string& fs_type) {
  return fs_type == "nfs" || fs_type == "nfs4" || fs_type == "cifs" || fs_type == "smb3" ||
         fs_type == "fuse.sshfs";
}

std::string Decode_Label(const std::string& escaped) {
  std::string out;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    // The bound on i + 3 makes sure both hex digits exist, so a cut-off escape is copied as it
    // stands. In "A\x20B" the backslash is at 1: the digits 20 give a blank, i moves to 4 and the
    // loop's own step goes on to the B at 5.
    if (escaped[i] == '\\' && i + 3 < escaped.size() && escaped[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(escaped[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(escaped[i + 3]))) {
      out.push_back(static_cast<char>(std::stoi(escaped.substr(i + 2, 2), nullptr, 16)));
      i += 3;
    } else {
      out.push_back(escaped[i]);
    }
  }
  return out;
}

namespace {

// A path without a trailing "/" (the root keeps its own).
std::string trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool is_folder(const std::string& path) {
  struct stat st;
  // stat follows links, so a link that leads to a folder counts, while a dangling one fails.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool hidden(const std::string& name) { return !name.empty() && name[0] == '.'; }

// Whether the folder has a visible subfolder; stops at the first. A folder that cannot be
// read has none that the tree could show.
bool has_visible_subfolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // From here the directory stream owns fd and closedir closes it, so only the failure branch
  // below closes it by hand. fd stays usable for fstatat as long as dir lives.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), &::closedir);
  if (!dir) {
    ::close(fd);
    return false;
  }
  while (const dirent* e = ::readdir(dir.get())) {
    // Leaves out "." and ".." along with the hidden names; otherwise a folder with nothing in it
    // would seem to have subfolders.
    if (e->d_name[0] == '.') continue;
    if (e->d_type == DT_DIR) return true;
    // A link, or an entry whose file system reports no type, has to be looked up. With flag 0
    // fstatat follows links, and a dangling one fails and is passed over.
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat st;
      if (::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)) return true;
    }
  }
  return false;
}

std::string fs_type_at(const std::string& path, const std::vector<platform::shell::MountPoint>& mounts) {
  const std::string top = platform::shell::mount_topdir(path, mounts);
  // Stays empty when no entry matches; an empty type does not count as a network one, so the
  // folder is then probed.
  std::string type;
  for (const auto& m : mounts) {
    if (m.mount_point == top) type = m.fs_type;  // the last mount there is the one seen
  }
  return type;
}

// The flags every real folder gets, its subfolder probe included.
int folder_flags(const std::string& path, const std::string& parent, const std::string& fs_type) {
  int flags = File_System | Drop_Target;
  // The order matters: for a network type the probe is not run and the folder is taken to have
  // subfolders, so an empty one can carry the flag too.
  if (Is_Network_File_System(fs_type) || has_visible_subfolder(path)) flags |= Has_Subfolders;
  if (::access(path.c_str(), R_OK) == 0) flags |= Can_Copy;
  // Moving a folder changes the entries of its parent, so it is the parent that must be writable.
  if (!parent.empty() && ::access(parent.c_str(), W_OK) == 0) flags |= Can_Move;
  return flags;
}

// The label of a device from the label links, or "".
std::string volume_label(const std::string& labels_folder, const std::string& device) {
  if (labels_folder.empty() || device.empty()) return {};
  std::error_code ec;
  // Both sides are resolved before they are compared, since one device can be reached through
  // several link names.
  const fs::path wanted = fs::weakly_canonical(device, ec);
  if (ec) return {};
  for (fs::directory_iterator it(labels_folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code link_ec;
    const fs::path target = fs::read_symlink(it->path(), link_ec);
    if (link_ec) continue;
    // A relative target counts from the folder that holds the link: "../../sda1" in
    // /dev/disk/by-label becomes /dev/sda1.
    const fs::path resolved =
        fs::weakly_canonical(target.is_absolute() ? target : labels_folder / target, link_ec);
    if (!link_ec && resolved == wanted) return Decode_Label(it->path().filename().string());
  }
  return {};
}

bool under(const std::string& path, const std::string& folder) {
  const std::string f = trimmed(folder);
  if (f.empty()) return false;
  if (f == "/") return path.size() > 1 && path[0] == '/';
  // The match must end at a "/" with something after it: for "/media", the path "/media/usb"
  // passes, while "/media2" and "/media" itself do not.
  return path.size() > f.size() + 1 && path.compare(0, f.size(), f) == 0 && path[f.size()] == '/';
}

Folder_Item special(std::string name, std::string path, Node_Kind kind, const char* icon,
                    const std::string& fs_type) {
  Folder_Item item;
  item.name = std::move(name);
  item.path = trimmed(std::move(path));
  item.kind = kind;
  item.flags = folder_flags(item.path, fs::path(item.path).parent_path().string(), fs_type);
  item.closed_icon = item.open_icon = icon;
  return item;
}

}  // namespace

std::vector<Folder_Item> Linux_Namespace::Root_Items() {
  const auto mounts = platform::shell::list_mounts();
  std::vector<Folder_Item> items;
  items.push_back(special("Home", places_.home, Node_Kind::Home, kIcon_Home,
                          fs_type_at(trimmed(places_.home), mounts)));
  items.push_back(special("File System", places_.file_system, Node_Kind::File_System_Root,
                          kIcon_File_System, fs_type_at(trimmed(places_.file_system), mounts)));
  std::vector<std::string> shown;
  for (const auto& m : mounts) {
    const std::string point = trimmed(m.mount_point);
    bool listed = false;
    for (const auto& parent : places_.media_parents) listed = listed || under(point, parent);
    if (!listed) continue;
    // A mount point can occur more than once in the table but gets one item.
    bool seen = false;
    for (const auto& s : shown) seen = seen || s == point;
    if (seen) continue;
    shown.push_back(point);
    std::string name = volume_label(places_.labels_folder, m.source);
    if (name.empty()) name = fs::path(point).filename().string();
    items.push_back(special(name, point, Node_Kind::Volume, kIcon_Volume, m.fs_type));
  }
  if (!places_.desktop.empty() && is_folder(places_.desktop)) {
    items.push_back(special("Desktop", places_.desktop, Node_Kind::Desktop, kIcon_Desktop,
                            fs_type_at(trimmed(places_.desktop), mounts)));
  }
  // Trash is virtual: it has no path and no File_System flag, and its one flag lets it take drops.
  Folder_Item trash;
  trash.name = "Trash";
  trash.kind = Node_Kind::Trash;
  trash.flags = Drop_Target;
  trash.closed_icon = trash.open_icon = kIcon_Trash;
  items.push_back(std::move(trash));
  return items;
}

bool Linux_Namespace::Is_Volume_Mount(const std::string& mount_point) const {
  const std::string point = trimmed(mount_point);
  // The same test as in Root_Items, so both agree on what counts as a volume.
  for (const auto& parent : places_.media_parents) {
    if (under(point, parent)) return true;
  }
  return false;
}

std::optional<std::vector<Folder_Item>> Linux_Namespace::Folder_Items(const std::string& path) {
  const std::string folder = trimmed(path);
  if (folder.empty()) return std::nullopt;
  platform::FindData data;
  auto find = platform::FindFirstFile(join(folder, "*"), data);
  std::vector<Folder_Item> items;
  if (!find) {
    // An empty folder is read and has nothing; one that cannot be opened is not read.
    if (find.error().code == platform::ERROR_FILE_NOT_FOUND) return items;
    return std::nullopt;
  }
  const auto mounts = platform::shell::list_mounts();
  const std::string folder_fs = fs_type_at(folder, mounts);
  // FindFirstFile has already filled data with the first entry, so the body runs once before
  // FindNextFile is asked.
  do {
    if (!(data.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) || hidden(data.name)) continue;
    Folder_Item item;
    item.name = data.name;
    item.path = join(folder, data.name);
    item.closed_icon = kIcon_Folder;
    item.open_icon = kIcon_Folder_Open;
    std::string fs_type = folder_fs;
    // A folder with something mounted on it is read as what is mounted there.
    for (const auto& m : mounts) {
      // There is no break: as in fs_type_at, the last mount on the path decides.
      if (m.mount_point == item.path) fs_type = m.fs_type;
    }
    item.flags = folder_flags(item.path, folder, fs_type);
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report the folder behind it.
    if (::lstat(item.path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      item.flags |= Is_Link;
      std::error_code ec;
      const fs::path target = fs::read_symlink(item.path, ec);
      if (!ec && !target.empty()) {
        // Worked out as text, without asking the disk: in /home/u the target "../x/" becomes
        // /home/u/../x/, then /home/x/, and trimmed leaves /home/x.
        item.link_target = (target.is_absolute() ? target : fs::path(folder) / target)
                               .lexically_normal()
                               .string();
        item.link_target = trimmed(item.link_target);
      } else {
        item.flags &= ~File_System;
      }
    }
    items.push_back(std::move(item));
  } while (platform::FindNextFile(*find, data));
  platform::FindClose(*find);
  return items;
}

}  // namespace ferngate
