/*
 * Checks the parsing of a mount table in the kernel's mountinfo format, the search for the mount
 * point that holds a path, and the watcher that reports mounts coming and going. Parsing and the
 * two-argument mount_topdir work on data the tests pass in. list_mounts, the one-argument
 * mount_topdir and the manually driven watcher read through a replaceable reader.
 * set_mount_table_reader returns the previous reader, and a test that installs its own has to put
 * that one back.
 */
#include "platform/core/mounts.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::shell {
namespace {

// A table as the kernel writes it: a USB stick whose label has spaces, a path with a tab
// and a backslash, optional fields of varying count, and a bind mount of a subfolder.
constexpr std::string_view kMountinfo =
    "22 1 253:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw,errors=remount-ro\n"
    "25 22 0:22 / /dev/shm rw,nosuid,nodev shared:4 - tmpfs tmpfs rw,inode64\n"
    "88 22 8:17 / /media/anna/Holiday\\040Pictures\\0402023 rw,nosuid,nodev,relatime shared:60 "
    "master:2 - vfat /dev/sdb1 rw,uid=1000,gid=1000\n"
    "90 22 8:18 / /mnt/odd\\011name\\134x rw - ext2 /dev/sdb2 rw\n"
    "91 22 253:1 /home/anna/pictures /srv/pictures rw,relatime - ext4 /dev/vda1 rw\n";

TEST(MountTable, ParsesKernelTableWithEscapedNames) {
  const auto mounts = parse_mountinfo(kMountinfo);
  // The checks below index up to 4, so a shorter result has to stop the test here.
  ASSERT_EQ(mounts.size(), 5u);
  EXPECT_EQ(mounts[0].mount_point, "/");
  EXPECT_EQ(mounts[0].fs_type, "ext4");
  EXPECT_EQ(mounts[0].source, "/dev/vda1");
  EXPECT_EQ(mounts[0].dev_major, 253u);
  EXPECT_EQ(mounts[0].dev_minor, 1u);
  // An escape is a backslash and exactly three octal digits. In \0402023 the first three, 040, are
  // a space and 2023 is plain text; reading on for more digits would spoil the name.
  EXPECT_EQ(mounts[2].mount_point, "/media/anna/Holiday Pictures 2023");
  EXPECT_EQ(mounts[2].fs_type, "vfat") << "two optional fields before the separator";
  EXPECT_EQ(mounts[2].source, "/dev/sdb1");
  EXPECT_EQ(mounts[3].mount_point, "/mnt/odd\tname\\x");
  EXPECT_EQ(mounts[3].fs_type, "ext2") << "no optional fields";
  // For a bind mount, root is the subfolder being shown and mount_point is the place where it
  // appears.
  EXPECT_EQ(mounts[4].root, "/home/anna/pictures");
  EXPECT_EQ(mounts[4].mount_point, "/srv/pictures");
}

TEST(MountTable, SkipsMalformedLinesAndKeepsTheRest) {
  struct Case {
    const char* name;
    std::string_view line;
  };
  const Case cases[] = {
      {"empty", ""},
      {"too few fields", "22 1 253:1 / /"},
      {"no separator", "22 1 253:1 / /x rw shared:1 ext4 /dev/vda1 rw"},
      {"separator without source", "22 1 253:1 / /x rw - ext4"},
      {"device without colon", "22 1 2531 / /x rw - ext4 /dev/vda1 rw"},
      {"id not a number", "a 1 253:1 / /x rw - ext4 /dev/vda1 rw"},
      {"relative mount point", "22 1 253:1 / x rw - ext4 /dev/vda1 rw"},
      {"line cut short inside an escape", "22 1 253:1 / /x\\04"},
  };
  for (const auto& c : cases) {
    // A good line follows each bad one. Finding /ok as the single mount shows both that the bad
    // line was dropped and that parsing went on after it.
    const std::string text = std::string(c.line) + "\n25 22 0:22 / /ok rw - tmpfs tmpfs rw\n";
    const auto mounts = parse_mountinfo(text);
    ASSERT_EQ(mounts.size(), 1u) << c.name;
    EXPECT_EQ(mounts[0].mount_point, "/ok") << c.name;
  }
  // Two digits do not make an escape, so the text stays as it is. The line is otherwise complete,
  // unlike the last case above, which ends before its remaining fields.
  EXPECT_EQ(parse_mountinfo("22 1 253:1 / /tail\\04 rw - ext4 /dev/vda1 rw")[0].mount_point, "/tail\\04")
      << "an incomplete escape is kept as written";
}

TEST(MountTable, TopdirIsTheLongestMountPointHoldingThePath) {
  const auto mounts = parse_mountinfo(kMountinfo);
  struct Case {
    const char* name;
    std::string_view path;
    std::string_view topdir;
  };
  // Several mount points can hold one path, since / holds them all, and the longest wins.
  // /dev/shmem/a starts with the letters of /dev/shm, but a match has to end at a slash or at the
  // end of the path.
  const Case cases[] = {
      {"file on the root file system", "/home/anna/a.jpg", "/"},
      {"file on a stick with spaces", "/media/anna/Holiday Pictures 2023/DCIM/a.jpg",
       "/media/anna/Holiday Pictures 2023"},
      {"the mount point itself", "/dev/shm", "/dev/shm"},
      {"a name that only begins like a mount point", "/dev/shmem/a", "/"},
      {"bind mount counts as its own mount", "/srv/pictures/a.jpg", "/srv/pictures"},
      {"root", "/", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(mount_topdir(c.path, mounts), c.topdir) << c.name;
  EXPECT_EQ(mount_topdir("/a/b", {}), "/") << "an empty table";
}

TEST(MountTable, ListsTheInstalledTableOrTheSystemOne) {
  // The checks up to the restoring call are EXPECTs, which do not leave the test, so the old
  // reader is put back even when one of them fails.
  const auto previous = set_mount_table_reader([] { return std::string(kMountinfo); });
  const auto injected = list_mounts();
  EXPECT_EQ(injected.size(), 5u);
  EXPECT_EQ(mount_topdir("/dev/shm/x"), "/dev/shm");
  set_mount_table_reader(previous);

  const auto system = list_mounts();
  ASSERT_FALSE(system.empty()) << "this process reads its own mount table";
  // Inside a chroot "/" itself need not be a mount point, but every listed one is absolute,
  // and a path under no listed mount belongs to "/".
  for (const auto& m : system) EXPECT_TRUE(m.mount_point.starts_with("/")) << m.mount_point;
  // This table has no entry for / at all, and /home/x lies outside /proc, so the answer has to
  // come from the fallback.
  const MountPoint only_proc[] = {{"/proc", "/", "proc", "proc", 0, 22}};
  EXPECT_EQ(mount_topdir("/home/x", only_proc), "/");
}

// The watcher over tables the test writes: what came and went since the last look, in
// path order, removals first; nothing when nothing changed.
TEST(MountWatcher, ReportsMountPointsAddedAndRemovedSinceTheLastLook) {
  std::string table = "22 1 253:1 / / rw - ext4 /dev/vda1 rw\n"
                      "88 22 8:17 / /media/anna/Stick rw - vfat /dev/sdb1 rw\n";
  // The reader captures table by reference, so assigning new text below changes what the next
  // check reads.
  const auto previous = set_mount_table_reader([&] { return table; });
  std::vector<std::string> seen;
  // A manual start leaves the watcher's thread off. check_now is then the only look at the table,
  // and the result does not depend on timing.
  MountWatcher watcher([&](const std::string& point, bool added) { seen.push_back((added ? "+" : "-") + point); },
                       MountWatcher::Start::Manual);
  EXPECT_FALSE(watcher.watching());
  watcher.check_now();
  EXPECT_TRUE(seen.empty()) << "the table it started with is no change";
  // The stick is gone and two mounts are new. /mnt/b is written before /mnt/a, so the expected
  // order has to come from sorting by path and not from the table.
  table = "22 1 253:1 / / rw - ext4 /dev/vda1 rw\n"
          "90 22 8:18 / /mnt/b rw - ext2 /dev/sdc1 rw\n"
          "91 22 8:19 / /mnt/a rw - ext2 /dev/sdc2 rw\n";
  watcher.check_now();
  EXPECT_EQ(seen, (std::vector<std::string>{"-/media/anna/Stick", "+/mnt/a", "+/mnt/b"}));
  seen.clear();
  // The previous check made the new table the base for comparison, so looking again at the same
  // text reports nothing.
  watcher.check_now();
  EXPECT_TRUE(seen.empty());
  set_mount_table_reader(previous);
}

TEST(MountWatcher, ItsThreadWatchesTheKernelTableAndStopsWhenDestroyed) {
  // Atomic because the callback can run on the watcher's thread while this one is also using the
  // counter.
  std::atomic<int> calls = 0;
  {
    // The inner block ends the watcher's life before the counter is read.
    MountWatcher watcher([&](const std::string&, bool) { ++calls; });
    EXPECT_TRUE(watcher.watching()) << "the kernel's table can be watched";
  }
  // Destruction joined the thread; no mount changed meanwhile in a test.
  EXPECT_EQ(calls.load(), 0);
}

}  // namespace
}  // namespace platform::shell
