// The folder-tree control's identity, which the library registers and the hosts create it by.
#pragma once

namespace ferngate {

inline constexpr const char* kZAN_DirTree_Clsid = "{4C9E2B71-58D3-4A0F-9E6B-1D27C8A5F302}";
inline constexpr const char* kZAN_DirTree_ProgId = "Ferngate.ZAN_DirTree.1";
inline constexpr const char* kZAN_DirTree_Version_Independent_ProgId = "Ferngate.ZAN_DirTree";
inline constexpr const char* kZAN_DirTree_Description = "ZAN_DirTree Class";

}  // namespace ferngate
