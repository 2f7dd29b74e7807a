#include "platform/forms/help_window.h"

#include <filesystem>
#include <system_error>

#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTextBrowser>
#include <QUrl>
#include <qdrawutil.h>

#include "platform/core/colors.h"
#include "platform/forms/app_objects.h"
#include "platform/forms/detail.h"

namespace platform {
namespace {

struct HelpState {
  std::string folder;  // empty: the program folder's pages
  QPointer<QTextBrowser> window;
  std::string page;
};

HelpState& state() {
  static HelpState s;
  return s;
}

// The help window's scroll bars in the classic look: a light groove and a raised thumb in the
// button face. The fused style draws a light thumb on a darker groove, which with the classic
// grey reads the other way round: the groove looked like the thumb.
class ClassicScrollBarStyle final : public QProxyStyle {
 public:
  ClassicScrollBarStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    QStyleOptionSlider arrows = *bar;
    arrows.subControls = bar->subControls & (SC_ScrollBarAddLine | SC_ScrollBarSubLine);
    QProxyStyle::drawComplexControl(control, &arrows, painter, widget);
    const QRect groove = subControlRect(control, bar, SC_ScrollBarGroove, widget);
    painter->fillRect(groove, forms_detail::qcolor(0x80000000u | COLOR_3DLIGHT));
    if (bar->maximum == bar->minimum) return;
    const QRect thumb = subControlRect(control, bar, SC_ScrollBarSlider, widget);
    const QBrush face(forms_detail::qcolor(0x80000000u | COLOR_BTNFACE));
    qDrawWinPanel(painter, thumb, bar->palette, false, &face);
  }
};

bool is_file(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

// The page for a context: its own, else the contents; empty when neither exists.
std::string page_for(bool contents, std::uintptr_t context) {
  const std::filesystem::path folder = help_folder();
  if (!contents) {
    const auto own = folder / (std::to_string(context) + ".html");
    if (is_file(own)) return own.string();
  }
  const auto index = folder / "index.html";
  return is_file(index) ? index.string() : std::string();
}

}  // namespace

std::string help_folder() {
  const std::string& folder = state().folder;
  return folder.empty() ? App::Path() + "/resources/help" : folder;
}

void set_help_folder(std::string folder) { state().folder = std::move(folder); }

QTextBrowser* help_window() { return state().window.data(); }

std::string help_page() { return state().window ? state().page : std::string(); }

bool WinHelp(HWND, std::string_view, UINT command, std::uintptr_t data) {
  HelpState& s = state();
  if (command == HELP_QUIT) {
    if (s.window) {
      s.window->hide();
      s.window->deleteLater();
    }
    s.window = nullptr;
    s.page.clear();
    return true;
  }
  const bool contents = !(command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP) || data == 0;
  if (!s.window) {
    s.window = new QTextBrowser();
    s.window->setAttribute(Qt::WA_DeleteOnClose);
    s.window->setWindowTitle(forms_detail::qstr(App::Title() + " Help"));
    s.window->setOpenExternalLinks(true);
    s.window->resize(640, 480);
    static ClassicScrollBarStyle* style = new ClassicScrollBarStyle;
    s.window->verticalScrollBar()->setStyle(style);
    s.window->horizontalScrollBar()->setStyle(style);
    // Esc closes it, as it closes every window that changes nothing by closing.
    new QShortcut(QKeySequence(Qt::Key_Escape), s.window, s.window.data(), &QWidget::close);
  }
  s.window->setSearchPaths({forms_detail::qstr(help_folder())});
  s.page = page_for(contents, data);
  if (s.page.empty()) {
    s.window->setHtml(QStringLiteral("<p>The help pages are not installed.</p>"));
  } else {
    s.window->setSource(QUrl::fromLocalFile(forms_detail::qstr(s.page)));
  }
  s.window->show();
  s.window->raise();
  s.window->activateWindow();
  return true;
}

}  // namespace platform
