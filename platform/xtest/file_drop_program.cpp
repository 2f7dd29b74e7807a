// A small program that takes dropped files, as a file manager's window does, for the real-X
// tests of drags out of the program. Usage: file_drop_program X Y
//
// It shows a window of 160 x 100 pixels at screen position (X, Y) that accepts drops of a
// text/uri-list with the copy action. It writes "ready" on its standard output once the window
// is shown, "over X Y" for each move of a drag over it (its pixels) once its answer to the
// drag's source has reached the X server, and for each drop a line "dropped <actions>
// <path>...": the actions the source allowed ("copy", "move", "link" joined by "+"), then the
// local paths of the list, each followed by a tab.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include "platform/xtest/other_program_window.h"

namespace {

std::string Actions(Qt::DropActions actions) {
  std::string text;
  const auto add = [&](Qt::DropAction action, const char* name) {
    if (!(actions & action)) return;
    if (!text.empty()) text += "+";
    text += name;
  };
  add(Qt::CopyAction, "copy");
  add(Qt::MoveAction, "move");
  add(Qt::LinkAction, "link");
  return text.empty() ? "none" : text;
}

class DropWindow final : public QWidget {
 public:
  DropWindow() {
    setWindowTitle("Drop files here");
    setAcceptDrops(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(200, 240, 200));
    p.drawText(rect(), Qt::AlignCenter, QString("%1 dropped").arg(drops_));
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (!e->mimeData()->hasUrls()) return;
    e->setDropAction(Qt::CopyAction);
    e->accept();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // Qt answers the source after this returns; the report waits for that answer to be sent.
    const QPoint at = e->position().toPoint();
    QTimer::singleShot(0, this, [at] {
      platform::xtest::report_after_server_sync("over " + std::to_string(at.x()) + " " +
                                                std::to_string(at.y()));
    });
  }
  void dropEvent(QDropEvent* e) override {
    std::string line = "dropped " + Actions(e->possibleActions());
    for (const QUrl& url : e->mimeData()->urls()) {
      line += " " + url.toLocalFile().toStdString() + "\t";
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
    ++drops_;
    update();
    platform::xtest::report_after_server_sync(line);
  }

 private:
  int drops_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: file_drop_program X Y\n");
    return 2;
  }
  DropWindow window;
  QTimer poll;
  platform::xtest::show_and_report_ready(window, argv[1], argv[2], poll);
  return app.exec();
}
