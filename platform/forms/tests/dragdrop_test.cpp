/*
 * Runs drags within a form, and drops from outside it, and compares the events they raise with an
 * expected text. The form's handlers append each event and its arguments to one log, so a single
 * string comparison checks order, effects, buttons and positions together. Data drags go through
 * the OLE events of a source and a target, while control drags raise DragOver and DragDrop on the
 * control under the pointer. Tests steer the handlers through the form's public fields and clear
 * the log between runs. The last tests need no form and check the file list parser and the data
 * object directly.
 */
#include "platform/forms/dragdrop.h"

#include <algorithm>

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/cursors.h"
#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_error.h"

namespace platform {
namespace {

using test::DragKind;
using test::FormsTest;

// A browser-like window: pictures dragged out of a picture box as a file list onto a frame or
// a label, and a label dragged as a control onto a scroll bar.
class DragForm : public Form {
 public:
  DragForm() : Form("Drag_Form") {}
  std::string log;
  // Effects the source offers when a drag starts; they are bits, so copy and move together make 3.
  int allowed = vbDropEffectCopy;
  int over_effect = -1;  // what the target sets in OLEDragOver (-1: leaves it)
  // Handed back by the feedback handler. When false, that handler also sets the screen pointer
  // itself.
  bool default_cursors = true;
  // What drag_pointer() returned inside the last OLE drop; empty means the drag used the default
  // pointers.
  std::optional<int> pointer_at_drop;
  // The space in the first name makes the URI list show whether it percent-encodes paths.
  std::vector<std::string> files = {"/photos/a b.jpg", "/photos/c.jpg"};

  Ctl<PictureBox> Thumbnail_Picture;
  Ctl<Frame> Drop_Frame;
  Ctl<Label> Splash_Label;
  Ctl<Label> Drag_Label;
  Ctl<VScrollBar> Thumbnail_VScroll;

  void create_controls() override {
    Thumbnail_Picture = add<PictureBox>(*this, "Thumbnail_Picture");
    Thumbnail_Picture->Move(0, 0, 1500, 1500);
    Drop_Frame = add<Frame>(*this, "Drop_Frame");
    Drop_Frame->Move(1500, 0, 1500, 1500);
    Splash_Label = add<Label>(*this, "Splash_Label");
    Splash_Label->Move(0, 1500, 1500, 600);
    Drag_Label = add<Label>(*this, "Drag_Label");
    Drag_Label->Move(1500, 1500, 600, 300);
    Thumbnail_VScroll = add<VScrollBar>(*this, "Thumbnail_VScroll");
    Thumbnail_VScroll->Move(3000, 0, 255, 1500);

    // Declares the file format with no data behind it. The names are supplied later by the
    // OLESetData handler, which lets the log show when they are asked for.
    Thumbnail_Picture->OLEStartDrag.connect([this](DataObject& data, int& effects) {
      log += "start ";
      data.Clear();
      data.Files().Clear();
      data.SetData(std::nullopt, vbCFFiles);
      effects = allowed;
    });
    Thumbnail_Picture->OLESetData.connect([this](DataObject& data, int& format) {
      log += "setdata(" + std::to_string(format) + ") ";
      for (const std::string& f : files) data.Files().Add(f);
    });
    Thumbnail_Picture->OLEGiveFeedback.connect([this](int& effect, bool& defaults) {
      log += "feedback(" + std::to_string(effect) + ") ";
      defaults = default_cursors;
      // Any effect other than zero shows the up arrow, and zero shows the no-drop sign, so the
      // pointer follows the target's answer.
      if (!default_cursors) Screen::set_MousePointer(effect ? vbUpArrow : vbNoDrop);
    });
    Thumbnail_Picture->OLECompleteDrag.connect([this](int& effect) {
      log += "complete(" + std::to_string(effect) + ")";
      // Puts back the screen pointer that the feedback handler may have changed; otherwise it
      // would outlast the drag.
      Screen::set_MousePointer(vbDefault);
    });
    // The casts give the list one element type. The picture box is the source of the form's own
    // drags but also a target, for the tests that drop files on it from outside.
    for (Control* target : {static_cast<Control*>(Drop_Frame.get()), static_cast<Control*>(Splash_Label.get()),
                            static_cast<Control*>(Thumbnail_Picture.get())}) {
      target->OLEDragOver.connect([this](DataObject&, int& effect, int, int, float, float, int state) {
        log += "over(" + std::to_string(state) + "," + std::to_string(effect) + ") ";
        // On leaving, the effect is left as it came, since the target no longer has a say. In the
        // log, state 0 is entering, 2 is moving over and 1 is leaving.
        if (over_effect >= 0 && state != vbLeave) effect = over_effect;
      });
      target->OLEDragDrop.connect(
          [this](DataObject& data, int& effect, int button, int shift, float x, float y) {
            // Has to be read here, while the drag still runs: afterwards drag_pointer() is empty.
            pointer_at_drop = drag_pointer();
            log += "drop(" + std::to_string(effect) + "," + std::to_string(button) + "," +
                   std::to_string(shift) + "," + std::to_string(static_cast<int>(x)) + "," +
                   std::to_string(static_cast<int>(y)) + ": " + test::files_text(data) + ") ";
          });
    }
    // These are the events of control drags, apart from the OLE ones above. The splash label
    // listens to both kinds.
    for (Control* target : {static_cast<Control*>(Thumbnail_VScroll.get()), static_cast<Control*>(Splash_Label.get())}) {
      target->DragOver.connect([this, target](Control* source, float x, float y, int state) {
        log += target->Name() + ".DragOver(" + (source ? source->Name() : "none") + "," +
               std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) +
               "," + std::to_string(state) + ") ";
      });
      target->DragDrop.connect([this, target](Control* source, float x, float y) {
        log += target->Name() + ".DragDrop(" + (source ? source->Name() : "none") + "," +
               std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + ")";
      });
    }
    // The frame and the label take OLE drops from the start. The picture box does not, so a test
    // that drops on it must set its mode first.
    Drop_Frame->set_OLEDropMode(vbOLEDropManual);
    Splash_Label->set_OLEDropMode(vbOLEDropManual);
  }
};

// Shows a fresh form for each test. The screen pointer belongs to the whole program rather than to
// the form, so it is reset here even when a test stops halfway through a drag.
class DragDropTest : public FormsTest {
 protected:
  DragDropTest() { form.Show(); }
  ~DragDropTest() override {
    form.Unload();
    Screen::set_MousePointer(vbDefault);
  }
  DragForm form;
};

TEST_F(DragDropTest, FileListDragRunsTheWholeSequenceAndAsksForTheFilesOnlyAtTheDrop) {
  std::string uri_list;
  // A second handler beside the form's own. It looks at the data during the drop, when the file
  // names have been filled in.
  form.Drop_Frame->OLEDragDrop.connect([&](DataObject& data, int&, int, int, float, float) {
    EXPECT_TRUE(data.GetFormat(vbCFFiles));
    const auto types = data.mime_types();
    EXPECT_NE(std::find(types.begin(), types.end(), "text/uri-list"), types.end());
    uri_list = data.mime_data("text/uri-list").value_or("").toStdString();
  });
  // The first point enters the frame, the second moves over it and is where the drop lands. Ctrl
  // appears as the shift value 2 in the drop entry.
  test::drag(*form.Thumbnail_Picture, {{2, 3}, {4, 5}}, *form.Drop_Frame, DragKind::Data, vbLeftButton,
             vbCtrlMask);
  // The frame keeps twips: 4 and 5 pixels are 60 and 75 twips.
  EXPECT_EQ(form.log,
            "start over(0,1) feedback(1) over(2,1) feedback(1) "
            "setdata(15) drop(1,1,2,60,75: 2 files: /photos/a b.jpg /photos/c.jpg) complete(1)");
  // The space becomes %20, and each address ends with CR LF, the last one included.
  EXPECT_EQ(uri_list, "file:///photos/a%20b.jpg\r\nfile:///photos/c.jpg\r\n");
  EXPECT_FALSE(drag_in_progress());
}

// The effect in force is what the source allows and the target chose: a move (2) against a source
// that allows copy (1) leaves 0, so the target sees a leave, no files are asked for and the drag
// completes with 0. When both are allowed and a move is chosen, feedback reports 2, yet the drop
// starts again from the full offer of 3. The drop handler leaves it alone, so 3 is also what
// completes.
TEST_F(DragDropTest, EffectsFollowWhatTheSourceAllowsAndTheTargetAccepts) {
  struct Case {
    const char* name;
    int allowed;
    int over_effect;
    bool target_takes_drops;
    const char* log;
  };
  const Case cases[] = {
      {"copy accepted", vbDropEffectCopy, -1, true,
       "start over(0,1) feedback(1) setdata(15) drop(1,1,0,15,15: 2 files: /photos/a b.jpg "
       "/photos/c.jpg) complete(1)"},
      {"target refuses", vbDropEffectCopy, vbDropEffectNone, true,
       "start over(0,1) feedback(0) over(1,1) complete(0)"},
      {"move the source does not allow", vbDropEffectCopy, vbDropEffectMove, true,
       "start over(0,1) feedback(0) over(1,1) complete(0)"},
      {"move allowed and chosen", vbDropEffectCopy | vbDropEffectMove, vbDropEffectMove, true,
       "start over(0,3) feedback(2) setdata(15) drop(3,1,0,15,15: 2 files: /photos/a b.jpg "
       "/photos/c.jpg) complete(3)"},
      {"target takes no drops", vbDropEffectCopy, -1, false, "start feedback(0) complete(0)"},
      {"source allows nothing", vbDropEffectNone, -1, true, "start complete(0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.log.clear();
    form.allowed = c.allowed;
    form.over_effect = c.over_effect;
    // The cases share one form, so the mode is set both ways each time; otherwise the case without
    // drops would carry over into the next.
    form.Drop_Frame->set_OLEDropMode(c.target_takes_drops ? vbOLEDropManual : vbOLEDropNone);
    test::drag(*form.Thumbnail_Picture, {{1, 1}}, *form.Drop_Frame);
    EXPECT_EQ(form.log, c.log);
  }
}

TEST_F(DragDropTest, ClearingDefaultCursorsMakesTheScreenPointerTheDragPointer) {
  struct Case {
    const char* name;
    bool default_cursors;
    std::optional<int> pointer;
  };
  const Case cases[] = {
      {"default pointers", true, std::nullopt},
      {"the program's pointer", false, vbUpArrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.default_cursors = c.default_cursors;
    // A value neither case expects, so a drop event that never came cannot pass as an empty
    // pointer.
    form.pointer_at_drop = -1;
    test::drag(*form.Thumbnail_Picture, {{1, 1}}, *form.Splash_Label);
    EXPECT_EQ(form.pointer_at_drop, c.pointer);
    EXPECT_EQ(drag_pointer(), std::nullopt) << "no drag runs any more";
    EXPECT_EQ(Screen::MousePointer(), vbDefault);
  }
}

// The third address is a web one, so the drop reports two files, not three. Both actions are
// offered, which the handlers see as effect 3.
TEST_F(DragDropTest, FilesDroppedFromAnotherProgramReachTheDropEvent) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile("/home/ann/one.jpg"), QUrl::fromLocalFile("/home/ann/two words.png"),
                QUrl(QStringLiteral("https://example.org/not-a-file.jpg"))});
  struct Case {
    const char* name;
    QWidget* widget;
    QPoint at;  // widget pixels
    const char* log;
  };
  // The form draws this label, so the events go to the form's surface in form pixels. The label
  // must still report its own coordinates: 2 and 3 pixels inside it are 30 and 45 twips.
  const QPoint label_at = form.Splash_Label->pixel_rect().topLeft() + QPoint(2, 3);
  form.Thumbnail_Picture->set_OLEDropMode(vbOLEDropManual);
  const Case cases[] = {
      {"onto the client area of a picture box with a border", form.Thumbnail_Picture->surface(), {4, 5},
       "over(0,3) over(2,3) drop(3,1,0,60,75: 2 files: /home/ann/one.jpg /home/ann/two words.png) "},
      {"onto a frame", form.Drop_Frame->widget(), {4, 5},
       "over(0,3) over(2,3) drop(3,1,0,60,75: 2 files: /home/ann/one.jpg /home/ann/two words.png) "},
      {"onto a label drawn by its form", form.surface(), label_at,
       "over(0,3) over(2,3) drop(3,1,0,30,45: 2 files: /home/ann/one.jpg /home/ann/two words.png) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.log.clear();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // Enter, move and drop are sent by hand in the order a real drag delivers them. The events
    // refer to the mime data without copying it, so it has to outlive them.
    QDragEnterEvent enter(c.at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c.widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(c.at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c.widget, &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(c.at), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c.widget, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(form.log, c.log);
  }
}

// The form's drop handler leaves the effect as offered, which may name both copy and move, but a
// single action must be reported back. The keys settle it: none gives a copy, Shift gives a move.
// An offer of a move alone stays a move.
TEST_F(DragDropTest, ADropThatLeavesCopyAndMoveOpenTellsTheOtherProgramTheActionItProposed) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile("/home/ann/one.jpg")});
  struct Case {
    const char* name;
    Qt::DropActions actions;
    Qt::KeyboardModifiers keys;
    Qt::DropAction reported;
  };
  // A move reported for files nothing moved could make a file manager remove the originals.
  const Case cases[] = {
      {"copy or move offered, no key", Qt::CopyAction | Qt::MoveAction, Qt::NoModifier, Qt::CopyAction},
      {"copy or move offered, Shift asks for a move", Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier,
       Qt::MoveAction},
      {"only a move offered", Qt::MoveAction, Qt::NoModifier, Qt::MoveAction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDragEnterEvent enter(QPoint(4, 5), c.actions, &mime, Qt::LeftButton, c.keys);
    QCoreApplication::sendEvent(form.Drop_Frame->widget(), &enter);
    QDropEvent drop(QPointF(4, 5), c.actions, &mime, Qt::LeftButton, c.keys);
    QCoreApplication::sendEvent(form.Drop_Frame->widget(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), c.reported);
  }
}

TEST_F(DragDropTest, TheFormatsOfTheDragOverAWindowAreKnownBeforeItsDrop) {
  // One entry for each event of the frame. The handlers below refer to locals of this test, so no
  // drag may run after its body ends.
  std::vector<std::vector<std::string>> seen;
  form.Drop_Frame->OLEDragOver.connect(
      [&](DataObject&, int&, int, int, float, float, int) { seen.push_back(drag_formats()); });
  form.Drop_Frame->OLEDragDrop.connect(
      [&](DataObject&, int&, int, int, float, float) { seen.push_back(drag_formats()); });
  const auto has = [](const std::vector<std::string>& formats, const char* mime) {
    return std::find(formats.begin(), formats.end(), mime) != formats.end();
  };
  EXPECT_TRUE(drag_formats().empty()) << "no drag yet";

  // A drag started here: its file list declared without data, and the program's own format.
  test::drag(*form.Thumbnail_Picture, {{2, 3}}, *form.Drop_Frame);
  // One point gives one OLEDragOver and one OLEDragDrop. Both must already know the formats,
  // although the files are supplied only for the drop.
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& formats : seen) {
    EXPECT_TRUE(has(formats, "text/uri-list"));
    EXPECT_TRUE(has(formats, kInternalDragMime));
  }
  EXPECT_TRUE(drag_formats().empty()) << "the drag is over";

  // Files from another program, replayed onto a picture box: no program format.
  form.Thumbnail_Picture->set_OLEDropMode(vbOLEDropManual);
  std::vector<std::string> at_drop;
  std::string files;
  form.Thumbnail_Picture->OLEDragDrop.connect(
      [&](DataObject& data, int&, int, int, float, float) {
        at_drop = drag_formats();
        files = test::files_text(data);
      });
  EXPECT_TRUE(test::drop_from_outside(*form.Thumbnail_Picture, {{1, 1}, {2, 3}},
                                      {"/home/ann/one.jpg", "/home/ann/two.jpg"}));
  EXPECT_TRUE(has(at_drop, "text/uri-list"));
  // The program's own format marks a drag that began here, so its absence tells an outside drag
  // apart.
  EXPECT_FALSE(has(at_drop, kInternalDragMime));
  EXPECT_EQ(files, "2 files: /home/ann/one.jpg /home/ann/two.jpg");
  EXPECT_TRUE(drag_formats().empty());
}

TEST_F(DragDropTest, ControlDragReportsItsSourceToTheControlUnderThePointer) {
  // The first point is an enter (state 0) at 15, 30 twips, the second a move (state 2) at 45, 60,
  // and the drop repeats the last position.
  test::drag(*form.Drag_Label, {{1, 2}, {3, 4}}, *form.Thumbnail_VScroll, DragKind::Control);
  EXPECT_EQ(form.log,
            "Thumbnail_VScroll.DragOver(Drag_Label,15,30,0) Thumbnail_VScroll.DragOver(Drag_Label,45,60,2) "
            "Thumbnail_VScroll.DragDrop(Drag_Label,45,60)");
  EXPECT_FALSE(drag_in_progress());

  form.log.clear();
  // Begun and cancelled before the pointer moved, so no control hears of it and the log stays
  // empty.
  form.Drag_Label->Drag(vbBeginDrag);
  EXPECT_TRUE(drag_in_progress());
  form.Drag_Label->Drag(vbDragCancel);
  EXPECT_FALSE(drag_in_progress());
  EXPECT_EQ(form.log, "");
}

TEST_F(DragDropTest, ControlDragFollowsTheMouseFromControlToControl) {
  // The drag starts inside the MouseDown handler, with the button still held. From then on the
  // mouse moves drive the drag, and the release drops it.
  form.Drag_Label->MouseDown.connect([&](int, int, float, float) { form.Drag_Label->Drag(vbBeginDrag); });
  test::mouse(*form.Drag_Label, QEvent::MouseButtonPress, {1, 1}, vbLeftButton);
  ASSERT_TRUE(drag_in_progress());
  test::mouse(*form.Splash_Label, QEvent::MouseMove, {2, 3}, vbLeftButton);
  test::mouse(*form.Thumbnail_VScroll, QEvent::MouseMove, {4, 5}, vbLeftButton);
  test::mouse(*form.Thumbnail_VScroll, QEvent::MouseButtonRelease, {4, 6}, vbLeftButton);
  // Moving on to the scroll bar first tells the label that the drag left, with the label's own
  // last position (30, 45) and state 1, and only then enters the scroll bar. The release at (4, 6)
  // goes straight to a drop at 60, 90 twips without another DragOver.
  EXPECT_EQ(form.log,
            "Splash_Label.DragOver(Drag_Label,30,45,0) Splash_Label.DragOver(Drag_Label,30,45,1) "
            "Thumbnail_VScroll.DragOver(Drag_Label,60,75,0) Thumbnail_VScroll.DragDrop(Drag_Label,60,90)");
  EXPECT_FALSE(drag_in_progress());
}

// A line starting with # and the web address are skipped without ending the list: the file after
// them still counts. %C3%A9 decodes to the two UTF-8 bytes of one accented letter. Data without a
// URI list gives an empty result.
TEST(DroppedFilesTest, OnlyLocalFilesOfTheUriListCount) {
  QMimeData mime;
  mime.setData(QStringLiteral("text/uri-list"),
               "file:///srv/pictures/one.jpg\r\n# a comment\r\nhttps://example.org/x.jpg\r\n"
               "file:///srv/pictures/caf%C3%A9.png\r\n");
  EXPECT_EQ(dropped_files(mime),
            (std::vector<std::string>{"/srv/pictures/one.jpg", "/srv/pictures/caf\xC3\xA9.png"}));
  EXPECT_TRUE(dropped_files(QMimeData()).empty());
}

TEST(DataObjectTest, FormatsFilesAndErrors) {
  DataObject data;
  data.SetData(std::string("beach"), vbCFText);
  EXPECT_TRUE(data.GetFormat(vbCFText));
  EXPECT_EQ(data.GetData(vbCFText), "beach");
  EXPECT_FALSE(data.GetFormat(vbCFRTF));
  try {
    // Asking for a format the object does not hold must raise error 461; the next line is reached
    // only if nothing was raised.
    data.GetData(vbCFRTF);
    ADD_FAILURE() << "a missing format raises an error";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.Number, 461);
  }
  // Adding a name is enough to make the file format present, with no SetData call.
  data.Files().Add("/a.jpg");
  EXPECT_TRUE(data.GetFormat(vbCFFiles));
  EXPECT_EQ(data.Files()(1), "/a.jpg");
  // The list counts from 1, so with one file both 0 and 2 lie just outside it and raise error 9.
  for (int bad : {0, 2}) {
    try {
      (void)data.Files()(bad);
      ADD_FAILURE() << "index " << bad;
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(e.Number, 9);
    }
  }
  // Clear empties the file list along with the stored formats.
  data.Clear();
  EXPECT_FALSE(data.GetFormat(vbCFText));
  EXPECT_EQ(data.Files().Count(), 0);
}

}  // namespace
}  // namespace platform
