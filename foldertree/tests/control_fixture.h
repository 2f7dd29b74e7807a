// For the tests of the tree control as hosts meet it: trees made by the library's factory in
// a shown host form over the fixture's temporary file system, sinks that log every event
// under their own names, and the real mouse, key and drop events sent to a tree's window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "foldertree/tests/tree_fixture.h"
#include "foldertree/tree_layout.h"
#include "foldertree/zan_dirtree.h"
#include "platform/forms/testing/test_support.h"

namespace ferngate::test {

// Logs each event as "name command 1 /path", "name dropped /a /b 0" or "name up 3 /path"
// ("up 0" for the release that ends a drag); values that are never raised fail the test.
class Logging_Sink : public IZAN_DirTreeEvents {
 public:
  Logging_Sink(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  std::function<void(std::int32_t, const std::string&)> on_command;

  void DirectoryCommand(std::int32_t id, const std::string& path) override {
    if (id == Null_Dir_Command_e) ADD_FAILURE() << "the null command was raised";
    log_.push_back(name_ + " command " + std::to_string(id) + " " + path);
    if (on_command) on_command(id, path);
  }
  void DirectoryDropped(const std::string& source, const std::string& target, VARIANT_BOOL bin) override {
    log_.push_back(name_ + " dropped " + source + " " + target + " " + std::to_string(bin));
  }
  void MouseButtonUp(std::int32_t button, const std::string& path) override {
    if (button == Middle_Button_e) ADD_FAILURE() << "button " << button << " was raised";
    log_.push_back(name_ + " up " + std::to_string(button) + " " + path);
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class Control_Test : public Tree_Test {
 protected:
  Control_Test() {
    // The tests compare the mount table by hand (Check_Mounts_Now).
    Library().watch_mounts_on_thread = false;
    host.Move(0, 0, 6000, 7500);
    host.Show();
  }
  ~Control_Test() override {
    trees.clear();
    host.Unload();
  }

  // A new tree in the host, 260 x 300 pixels, with a sink named name connected.
  ZAN_DirTree& make_tree(const std::string& name = "host") {
    trees.emplace_back(static_cast<ZAN_DirTree*>(Create_ZAN_DirTree(host.hWnd(), 260, 300)));
    ZAN_DirTree& tree = *trees.back();
    sinks.push_back(std::make_unique<Logging_Sink>(name, log));
    tree.Advise(sinks.back().get());
    return tree;
  }
  // The tree's rows as Tree_Test::rows() shows them.
  std::vector<std::string> rows_of(ZAN_DirTree& tree) { return rows_in(tree.Context()); }
  int row_in(ZAN_DirTree& tree, const std::string& name, int depth) { return Tree_Test::row_in(tree.Context(), name, depth); }
  // The middle of the text of the visible row with that name and depth.
  QPoint text_of(ZAN_DirTree& tree, const std::string& name, int depth) {
    Instance_Context& c = tree.Context();
    Node_List& list = c.view.nodes;
    for (int r = 0; r < list.Row_Count(); ++r) {
      if (!list.Go_To_Row(r) || list.Cursor_Node()->name != name || list.Cursor_Node()->depth != depth) continue;
      Context_Scope scope(c);
      Device_Scope device(c.devices, tree.hWnd(), nullptr);
      Folder_Node& node = *list.Cursor_Node();
      const Row_Parts p = Row_Layout(c, r, node.depth, Node_Text_Width(c, node));
      return QPoint((p.text.left + p.text.right) / 2, (p.text.top + p.text.bottom) / 2);
    }
    ADD_FAILURE() << "no row " << name;
    return {};
  }
  QPoint box_of(ZAN_DirTree& tree, const std::string& name, int depth) {
    const QPoint text = text_of(tree, name, depth);
    // The box's centre lies 29 pixels left of the text's left edge (6 + 16 + 6 + 1).
    Instance_Context& c = tree.Context();
    Node_List& list = c.view.nodes;
    Context_Scope scope(c);
    Device_Scope device(c.devices, tree.hWnd(), nullptr);
    const int r = Row_At(c, text.x(), text.y());
    list.Go_To_Row(r);
    const Row_Parts p = Row_Layout(c, r, depth, Node_Text_Width(c, *list.Cursor_Node()));
    return QPoint(p.cx, p.cy);
  }

  void mouse(ZAN_DirTree& tree, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* w = tree.surface();
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                  : type == QEvent::MouseMove        ? Qt::MouseButtons(pressed_)
                                                                     : Qt::MouseButtons(button);
    if (type == QEvent::MouseButtonPress) pressed_ = button;
    if (type == QEvent::MouseButtonRelease) pressed_ = Qt::NoButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, mods);
    QCoreApplication::sendEvent(w, &e);
  }
  void click(ZAN_DirTree& tree, QPoint at) {
    mouse(tree, QEvent::MouseButtonPress, at);
    mouse(tree, QEvent::MouseButtonRelease, at);
  }
  void double_click(ZAN_DirTree& tree, QPoint at) {
    click(tree, at);
    mouse(tree, QEvent::MouseButtonDblClick, at);
    mouse(tree, QEvent::MouseButtonRelease, at);
  }
  // As the window system delivers keys: the modifiers the key carries are the keyboard's state
  // from then on, which the tree samples before each event.
  void key(ZAN_DirTree& tree, int qt_key, QEvent::Type type = QEvent::KeyPress,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(type, qt_key, mods);
    platform::test::send_as_window_system(tree.surface(), e);
  }
  void press_key(ZAN_DirTree& tree, int qt_key) {
    key(tree, qt_key, QEvent::KeyPress);
    key(tree, qt_key, QEvent::KeyRelease);
  }
  // Files dropped from outside at a point of the tree, as a file manager drops them.
  void drop_files(ZAN_DirTree& tree, QPoint at, const std::vector<std::string>& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const auto& f : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(f)));
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.surface(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.surface(), &drop);
  }
  std::vector<std::string> take_log() {
    auto out = std::move(log);
    log.clear();
    return out;
  }

  Host_Form host;
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Logging_Sink>> sinks;
  std::vector<std::unique_ptr<ZAN_DirTree>> trees;

 private:
  Qt::MouseButton pressed_ = Qt::NoButton;
};

}  // namespace ferngate::test
