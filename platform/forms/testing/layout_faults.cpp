/*
 * Walks the children of a container, compares their pixel rectangles with the client area and with
 * each other, and measures captions with the control's own font. Check does the walk and calls
 * itself for frames and picture boxes, while Caption_Fault judges one control at a time. All
 * findings go into a single list, which Layout_Faults returns; an empty list means that nothing
 * was found.
 */
#include "platform/forms/testing/layout_faults.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <sstream>

#include "platform/forms/control.h"
#include "platform/forms/controls.h"

namespace platform::test {

namespace {

std::string Name_Of(const Control& control) {
  return control.Index() < 0 ? control.Name()
                             : control.Name() + "(" + std::to_string(control.Index()) + ")";
}

std::string Describe(const QRect& r) {
  std::ostringstream out;
  out << "(" << r.left() << ", " << r.top() << ", " << r.width() << " x " << r.height() << ")";
  return out.str();
}

// The caption as drawn: "&&" shows one ampersand, a single "&" marks the access key.
QString Shown_Text(const std::string& caption) {
  QString text = QString::fromStdString(caption);
  // Takes the last ampersand off each run: "&File" becomes "File", and "R&&D" is "R&D" already
  // after this step.
  text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  // Shortens what longer runs have left: "&&&&" is "&&&" by now and comes out as "&&".
  return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

bool Drawn_Decoration(const Control& control) {
  return control.kind() == ControlKind::Line || control.kind() == ControlKind::Shape;
}

bool Allowed(const Layout_Allowance& allowance, const std::string& a, const std::string& b) {
  return std::any_of(allowance.may_overlap.begin(), allowance.may_overlap.end(),
                     [&](const auto& pair) {
                       return (pair.first == a && pair.second == b) ||
                              (pair.first == b && pair.second == a);
                     });
}

// What the caption needs beyond the control's rectangle; empty when it fits.
std::string Caption_Fault(const Control& control) {
  const QRect r = control.pixel_rect();
  const QFontMetrics fm(control.Font().qfont());
  // Gives an empty string when the caption fits; a need exactly equal to the rectangle still fits.
  const auto too_small = [&](const std::string& caption, int need_width, int need_height) {
    if (need_width <= r.width() && need_height <= r.height()) return std::string();
    std::ostringstream out;
    out << "the caption \"" << caption << "\" needs " << need_width << " x " << need_height
        << " pixels";
    return out.str();
  };
  if (const auto* label = dynamic_cast<const Label*>(&control)) {
    if (label->Caption().empty()) return {};
    // Labels wrap at words; a word wider than the label runs out of it. Drawn from the top,
    // the last line needs its ascent and whatever its letters reach below the baseline.
    const int edge = label->BorderStyle() ? 2 : 0;
    const QString shown = Shown_Text(label->Caption());
    // At least one pixel, so that a label no wider than its edges still gives the wrapping a
    // positive width.
    const int room = std::max(1, r.width() - 2 * edge);
    // The height of 1 << 20 lets the text wrap into as many lines as it needs. A word wider than
    // the room makes the result wider than the room, which is how it gets noticed.
    const QRect text = fm.boundingRect(QRect(0, 0, room, 1 << 20), Qt::TextWordWrap, shown);
    QString last_line = shown;
    // The bounding rectangle does not tell where the lines break, so the text is laid out again at
    // the same width to learn which characters fall on the last line.
    QTextLayout layout(shown, control.Font().qfont());
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width decides how many characters the line takes, so its start and length are read
      // only afterwards.
      line.setLineWidth(room);
      last_line = shown.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    const int below_baseline = std::max(0, fm.tightBoundingRect(last_line.trimmed()).bottom());
    // Counts the lines above the last in full and the last by its ink. With a text height of 30, a
    // font height of 15, an ascent of 12 and nothing below the baseline, the need is 30 - 15 + 12
    // + 0 = 27.
    const int ink_height = text.height() - fm.height() + fm.ascent() + below_baseline;
    return too_small(label->Caption(), text.width() + 2 * edge, ink_height + 2 * edge);
  }
  if (const auto* frame = dynamic_cast<const Frame*>(&control)) {
    if (frame->Caption().empty()) return {};
    // Drawn from 8 pixels in, with 2 pixels each side, on an edge 2 pixels wide.
    return too_small(frame->Caption(),
                     8 + fm.horizontalAdvance(Shown_Text(frame->Caption())) + 4 + 2, fm.height());
  }
  if (const auto* button = dynamic_cast<const ButtonControl*>(&control)) {
    if (button->Style() == 1 || !button->button()) return {};  // graphical: a picture
    if (control.kind() == ControlKind::CommandButton) {
      if (button->Caption().empty()) return {};
      // Inside a raised edge of 2 pixels and a margin of 2 on each side.
      return too_small(button->Caption(),
                       fm.horizontalAdvance(Shown_Text(button->Caption())) + 8, fm.height() + 4);
    }
    // Indicator, spacing and caption, as the button itself measures them.
    const QSize need = button->button()->sizeHint();
    // Only the width comes from the size hint; the height asked for is that of the letters, so a
    // control lower than its hint can still pass. With an empty caption the hint's width is still
    // required.
    return too_small(button->Caption(), need.width(),
                     button->Caption().empty() ? 0 : fm.ascent() + fm.descent());
  }
  return {};
}

void Check(const Container& container, const Layout_Allowance& allowance,
           std::vector<std::string>& faults) {
  const QRect client(0, 0, container.client_width(), container.client_height());
  std::vector<const Control*> shown;
  for (const Control* child : container.children()) {
    if (child->Visible() && child->has_geometry() && !Drawn_Decoration(*child)) {
      shown.push_back(child);
    }
  }
  // Null when the container is not itself a control; the faults then call it the window.
  const auto* holder = dynamic_cast<const Control*>(&container);
  const std::string where = holder ? Name_Of(*holder) : std::string("the window");
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Control& control = *shown[i];
    const QRect r = control.pixel_rect();
    const std::string name = Name_Of(control);
    if (!client.contains(r)) {
      faults.push_back(name + " " + Describe(r) + " reaches outside " + where + " " +
                       Describe(client));
    }
    // Starting at i + 1 looks at each pair once, so an overlap is reported once, under the earlier
    // child's name.
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const std::string other = Name_Of(*shown[j]);
      if (r.intersects(shown[j]->pixel_rect()) && !Allowed(allowance, name, other)) {
        faults.push_back(name + " " + Describe(r) + " overlaps " + other + " " +
                         Describe(shown[j]->pixel_rect()));
      }
    }
    if (const std::string fault = Caption_Fault(control); !fault.empty()) {
      faults.push_back(name + " " + Describe(r) + ": " + fault);
    }
    // The faults inside land in the same list right after the holder's own, before those of its
    // later siblings.
    if (control.kind() == ControlKind::Frame || control.kind() == ControlKind::PictureBox) {
      Check(dynamic_cast<const Container&>(control), allowance, faults);
    }
  }
}

}  // namespace

std::vector<std::string> Layout_Faults(const Container& container,
                                       const Layout_Allowance& allowance) {
  std::vector<std::string> faults;
  Check(container, allowance, faults);
  return faults;
}

}  // namespace platform::test
