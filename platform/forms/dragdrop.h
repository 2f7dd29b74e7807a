// Drag and drop, as the runtime has it.
//
// Control drag: Drag(vbBeginDrag) makes the mouse carry the control; while it moves, the
// control under the pointer gets DragOver(Source, X, Y, State) (vbEnter on arrival, vbOver,
// vbLeave when the pointer moves on), and the one under the pointer when the button is let go
// gets DragDrop(Source, X, Y). It never leaves the program.
//
// Data drag: OLEDrag raises OLEStartDrag(Data, AllowedEffects) on the source, which fills the
// DataObject or declares formats without data. A target whose OLEDropMode is manual gets
// OLEDragOver (Effect by reference, State as above) and OLEDragDrop; after each over, the source
// gets OLEGiveFeedback(Effect, DefaultCursors), and OLECompleteDrag(Effect) ends the drag. A
// handler that clears DefaultCursors makes Screen.MousePointer (and MouseIcon) the drag
// pointer. A format declared without data raises OLESetData on the source when a target asks
// for it. Files travel as text/uri-list; drags started here also carry
// application/x-korvo-drag, and drops from other programs fill Data.Files from their URI list.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMimeData>

#include "platform/forms/clipboard.h"
#include "platform/forms/control.h"

namespace platform {

// The runtime's drag action "cancel" shares its name with the message-box answer, which keeps
// the name; the drag action is called vbDragCancel here.
enum DragActionConstants : int { vbDragCancel = 0, vbBeginDrag = 1, vbEndDrag = 2 };
enum OLEDragConstants : int { vbOLEDragManual = 0, vbOLEDragAutomatic = 1 };
enum OLEDropConstants : int { vbOLEDropNone = 0, vbOLEDropManual = 1, vbOLEDropAutomatic = 2 };
enum OLEDropEffectConstants : std::int32_t {
  vbDropEffectNone = 0,
  vbDropEffectCopy = 1,
  vbDropEffectMove = 2,
  vbDropEffectScroll = INT32_MIN,  // &H80000000
};
inline constexpr int vbCFBitmap = 2;
inline constexpr int vbCFDIB = 8;
inline constexpr int vbCFFiles = 15;

// The MIME type that marks data dragged from one of the program's own windows.
inline constexpr char kInternalDragMime[] = "application/x-korvo-drag";

// The runtime's DataObjectFiles: file names, items counted from 1.
class DataObjectFiles {
 public:
  void Add(std::string name) { names_.push_back(std::move(name)); }
  void Clear() { names_.clear(); }
  int Count() const { return static_cast<int>(names_.size()); }
  // Raises 9 (subscript out of range) outside 1 .. Count.
  const std::string& Item(int index) const;
  const std::string& operator()(int index) const { return Item(index); }
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
};

// The runtime's DataObject, as a drag carries it.
class DataObject {
 public:
  // Removes every format and file name.
  void Clear();
  // Puts data of a format (text formats: vbCFText, vbCFRTF, registered clipboard formats), or
  // with no value declares the format and leaves the data to OLESetData.
  void SetData(std::optional<std::string> value, int format);
  // The data of a format, asking the source first when it was declared without data. Raises
  // 461 for a format the object does not hold.
  std::string GetData(int format);
  bool GetFormat(int format) const;
  // The file list (vbCFFiles), asking the source first when it was declared without data.
  DataObjectFiles& Files();

  // For the layer: the object as MIME data (names and bytes), and filled from MIME data.
  std::vector<std::string> mime_types() const;
  std::optional<QByteArray> mime_data(const std::string& mime);
  void fill_from(const QMimeData& data);
  // The source asked through OLESetData (null for drops from other programs).
  void set_requestor(Control* source);

 private:
  void ensure(int format);
  std::map<int, std::optional<std::string>> formats_;  // no value: declared without data
  DataObjectFiles files_;
  Control* source_ = nullptr;
  std::weak_ptr<const bool> source_alive_;
  bool asking_ = false;
};

// The local files a drop from another program names in its URI list (other URIs are left
// out), for windows that take dropped files as a message.
std::vector<std::string> dropped_files(const QMimeData& data);

// The drag pointer the source chose in its last OLEGiveFeedback: Screen.MousePointer when it
// cleared DefaultCursors, nothing while the default pointers are in use or no drag runs.
std::optional<int> drag_pointer();
// True while a control drag or a data drag started here is under way.
bool drag_in_progress();
// The formats (MIME types) of the data drag now over a window of the program, with the
// program's own drag format when the drag began here; empty while none is. A drop target that
// is asked before it sees the data (the button panel's QueryAcceptDrag) decides by them.
std::vector<std::string> drag_formats();

}  // namespace platform
