#include "platform/forms/help_window.h"

#include <filesystem>
#include <system_error>

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "platform/forms/application.h"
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
  return true;
}

}  // namespace platform
