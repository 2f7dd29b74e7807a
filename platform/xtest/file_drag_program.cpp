// A small program that offers files to drag, as a file manager does, for the real-X tests of
// drops from another program. Usage: file_drag_program X Y FILE...
//
// It shows a window of 160 x 100 pixels at screen position (X, Y); a press in it starts a drag
// of the files as a text/uri-list through the X drag protocol (copy or move allowed). It
// writes "ready" on its standard output once the window is shown, and after each drag
// "dropped copy", "dropped move" or "dropped none", as the target answered.
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QDrag>
#include <QList>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include "platform/xtest/other_program_window.h"

namespace {

class FilesWindow final : public QWidget {
 public:
  explicit FilesWindow(QList<QUrl> files) : files_(std::move(files)) {
    setWindowTitle("Files to drag");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(250, 240, 200));
    p.drawText(rect(), Qt::AlignCenter, QString("%1 files").arg(files_.size()));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setUrls(files_);
    drag->setMimeData(mime);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    std::printf("dropped %s\n", action == Qt::CopyAction   ? "copy"
                                : action == Qt::MoveAction ? "move"
                                                           : "none");
    std::fflush(stdout);
  }

 private:
  QList<QUrl> files_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: file_drag_program X Y FILE...\n");
    return 2;
  }
  QList<QUrl> files;
  for (int i = 3; i < argc; ++i) files << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
  FilesWindow window(files);
  QTimer poll;
  platform::xtest::show_and_report_ready(window, argv[1], argv[2], poll);
  return app.exec();
}
