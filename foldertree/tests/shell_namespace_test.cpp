/*
 * Checks what the folder tree gets to show from a Linux file system: the top items drawn from the
 * user's places and the mount table, and the subfolders of a given folder with their paths and
 * flags. The tests make real folders and links below the fixture's own top folder, set the mount
 * lines, and only then ask a Linux_Namespace for its items. The last test reads without root's
 * rights, since permissions would not stop root.
 */
#include "foldertree/shell_namespace.h"

#include <algorithm>

#include <sys/stat.h>

#include "foldertree/tests/tree_fixture.h"
#include "platform/core/testing/file_test_support.h"

namespace ferngate::test {
namespace {

using Shell_Namespace_Test = Tree_Test;

// Keeps the order of the listing, so comparing the result checks the sorting as well as the
// contents.
std::vector<std::string> names(const std::vector<Folder_Item>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.name);
  return out;
}

TEST_F(Shell_Namespace_Test, TheRootListsHomeFileSystemVolumesDesktopAndTrashInOrder) {
  folder("media/CAMERA");
  folder("mnt/backup");
  folder("run/media/anna/Stick");
  folder("srv/data");
  // The link's name is the label, with its space written as \x20, and its target names the device.
  // The volume on /dev/sdc1 is therefore shown as "Holiday Pictures" and not as CAMERA, its
  // folder's name.
  fs::create_symlink("/dev/sdc1", places.labels_folder + "/Holiday\\x20Pictures");
  // The line for "/" adds no volume, as File System already stands for it. The mount at srv/data
  // gets no item either, unlike those under mnt, media and run/media.
  set_mounts(mount_line("/", "ext4", "/dev/vda1") +
             mount_line(path("mnt/backup"), "ext4", "/dev/sdb1") +
             mount_line(path("media/CAMERA"), "vfat", "/dev/sdc1") +
             mount_line(path("srv/data"), "ext4", "/dev/sdd1") +
             mount_line(path("run/media/anna/Stick"), "exfat", "/dev/sde1"));
  Linux_Namespace shell(places);
  const auto items = shell.Root_Items();
  EXPECT_EQ(names(items), (std::vector<std::string>{"Home", "File System", "backup", "Holiday Pictures",
                                                     "Stick", "Trash"}))
      << "volumes in the table's order, by label where one names the device; no Desktop without its folder";
  EXPECT_EQ(items[0].path, places.home);
  EXPECT_EQ(items[1].path, places.file_system);
  EXPECT_EQ(items[3].path, path("media/CAMERA"));
  EXPECT_EQ(items[3].kind, Node_Kind::Volume);
  const Folder_Item& trash = items.back();
  EXPECT_EQ(trash.kind, Node_Kind::Trash);
  EXPECT_TRUE(trash.path.empty());
  EXPECT_EQ(trash.flags, Drop_Target) << "virtual, without children";
  // Stops before the last item, Trash, which has no path.
  for (std::size_t i = 0; i + 1 < items.size(); ++i) EXPECT_TRUE(items[i].flags & File_System) << items[i].name;

  // The same shell object is asked again and finds the folder made since, so Root_Items looks for
  // it at each call. Desktop comes after the volumes, at index 5, just before Trash.
  fs::create_directories(places.desktop);
  EXPECT_EQ(names(shell.Root_Items())[5], "Desktop");
}

TEST_F(Shell_Namespace_Test, RemoteVolumesGetTheirBoxWithoutBeingRead) {
  folder("mnt/share");  // empty: a probe would find nothing
  folder("mnt/local");
  set_mounts(mount_line(path("mnt/share"), "nfs4", "server:/export") +
             mount_line(path("mnt/local"), "ext4", "/dev/sdb1"));
  const auto items = Linux_Namespace(places).Root_Items();
  // Home, File System, the two volumes and Trash: the volumes start at index 2.
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[2].name, "share");
  // The box is assumed from the file system's type, because reading a share can block when its
  // server does not answer. The local volume, just as empty, is probed and gets none.
  EXPECT_TRUE(items[2].flags & Has_Subfolders);
  EXPECT_EQ(items[3].name, "local");
  EXPECT_FALSE(items[3].flags & Has_Subfolders);
  for (const char* type : {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"}) EXPECT_TRUE(Is_Network_File_System(type)) << type;
  // The "fuse." prefix alone does not make a file system remote: sshfs counts, this one does not.
  EXPECT_FALSE(Is_Network_File_System("fuse.gvfsd-fuse"));
}

TEST_F(Shell_Namespace_Test, FolderChildrenAreVisibleSubfoldersAndLinksInCaseBlindOrder) {
  folder("pics/Photos/2024");
  folder("pics/photos");
  folder("pics/.cache/inner");
  folder("pics/beach");
  std::ofstream(path("pics/notes.txt")) << "x";
  fs::create_symlink("beach", path("pics/Zlink"));
  fs::create_symlink("notes.txt", path("pics/file-link"));
  fs::create_symlink("missing", path("pics/broken"));
  // The slash at the end must not be doubled in the children's paths. Left out are the hidden
  // .cache, the plain file, the link to a file and the broken link; Zlink stays because it leads
  // to a folder.
  const auto items = Linux_Namespace(places).Folder_Items(path("pics") + "/");
  ASSERT_TRUE(items);
  EXPECT_EQ(names(*items), (std::vector<std::string>{"beach", "Photos", "photos", "Zlink"}));
  const auto& photos = (*items)[1];
  EXPECT_EQ(photos.path, path("pics/Photos"));
  // Is_Link is in the mask but not in the expected value, so this also checks that a real folder
  // is not marked as a link.
  EXPECT_EQ(photos.flags & (Has_Subfolders | File_System | Drop_Target | Can_Copy | Can_Move | Is_Link),
            Has_Subfolders | File_System | Drop_Target | Can_Copy | Can_Move);
  EXPECT_FALSE((*items)[2].flags & Has_Subfolders);
  const auto& link = (*items)[3];
  EXPECT_TRUE(link.flags & Is_Link);
  EXPECT_EQ(link.link_target, path("pics/beach")) << "a relative target is taken from the link's folder";
  EXPECT_EQ(Decode_Label("My\\x20Disk\\x2fA"), "My Disk/A");
}

TEST_F(Shell_Namespace_Test, EmptyFoldersAreReadAndMissingOnesAreNot) {
  folder("empty");
  const auto empty = Linux_Namespace(places).Folder_Items(path("empty"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  // A missing folder gives no value, while an empty one gives an empty list, so a caller can tell
  // the two apart.
  EXPECT_FALSE(Linux_Namespace(places).Folder_Items(path("absent")));
}

TEST_F(Shell_Namespace_Test, FoldersThatCannotBeOpenedAreNotRead) {
  folder("locked/inner");
  ::chmod(path("locked").c_str(), 0);
  // Root reads every folder, so as root the reading runs as nobody.
  const int failed = platform::test::run_unprivileged(top.string(), [&] {
    const auto above = Linux_Namespace(places).Folder_Items(top.string());
    // The locked folder must still be listed by its parent: only its own contents are out of
    // reach. The check of above comes first because an empty result must not be dereferenced.
    if (!above || std::ranges::count(names(*above), "locked") != 1) return 1;
    return Linux_Namespace(places).Folder_Items(path("locked")) ? 2 : 0;
  });
  ::chmod(path("locked").c_str(), 0755);
  // The permissions are already restored here, so a skip or a failure leaves no folder behind that
  // an ordinary user could not clear.
  if (failed == platform::test::kCannotDrop) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(failed, 0) << "1: the folder holding the locked one was not read, 2: the locked one was";
}

}  // namespace
}  // namespace ferngate::test
