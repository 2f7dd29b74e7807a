// For the folder-tree benchmarks: a temporary root for the folders they read, a tree built over the namespace in use and drawing into a
// 300 x 600 image, as a window of that size would show it, and a pipe that times a plain
// tool's reading of the same folders.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "foldertree/folder_model.h"
#include "foldertree/instance_context.h"
#include "foldertree/library_state.h"
#include "foldertree/shell_namespace.h"
#include "foldertree/tree_scrolling.h"
#include "platform/core/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

namespace korvo_bench {

// A temporary folder standing for "/", with its "home" as the tree's Home; gone at the end.
struct Temporary_Root {
  std::filesystem::path top;
  explicit Temporary_Root(const char* name) {
    std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
    top = ::mkdtemp(pattern.data());
    ferngate::Namespace_Places places;
    places.home = (top / "home").string();
    places.file_system = top.string();
    ferngate::Set_Shell(std::make_shared<ferngate::Linux_Namespace>(places));
  }
  ~Temporary_Root() { std::filesystem::remove_all(top); }
  Temporary_Root(const Temporary_Root&) = delete;
  Temporary_Root& operator=(const Temporary_Root&) = delete;
};

struct Tree_Canvas {
  ferngate::Instance_Context context;
  platform::HBITMAP image = nullptr;
  platform::HDC dc = nullptr;
  std::unique_ptr<ferngate::Device_Scope> device;
  Tree_Canvas() {
    platform::BITMAPINFO info{};
    info.bmiHeader = platform::BITMAPINFOHEADER{sizeof(platform::BITMAPINFOHEADER), 300, -600, 1, 32,
                                                platform::BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    image = platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits);
    dc = platform::CreateCompatibleDC(nullptr);
    platform::SelectObject(dc, image);
    device = std::make_unique<ferngate::Device_Scope>(context.devices, nullptr, dc);
    ferngate::Reset_Tree(context);
    ferngate::Set_View_Size(context, 300, 600);
  }
  ~Tree_Canvas() {
    device.reset();
    platform::DeleteDC(dc);
    platform::DeleteObject(image);
  }
  Tree_Canvas(const Tree_Canvas&) = delete;
  Tree_Canvas& operator=(const Tree_Canvas&) = delete;
};

// Runs a shell command that prints one number, and answers the milliseconds it took.
inline double timed_count(const std::string& command, long* count) {
  const auto start = std::chrono::steady_clock::now();
  FILE* pipe = ::popen(command.c_str(), "r");
  *count = 0;
  if (pipe) {
    if (std::fscanf(pipe, "%ld", count) != 1) *count = 0;
    ::pclose(pipe);
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace korvo_bench
