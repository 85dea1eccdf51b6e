#include "platform/qt/desktop_shell.h"

#include <optional>

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "platform/qt/convert.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

// The desktop's tools run on their own and their failure would never be heard of, so a desktop
// that knows no program for the kind of thing is found out first. When the question cannot be
// asked, opening is tried.
std::optional<QString> AskXdgMime(const QStringList& question) {
  constexpr int kWaitMs = 3000;
  QProcess query;
  query.start("xdg-mime", question);
  if (!query.waitForFinished(kWaitMs) || query.exitStatus() != QProcess::NormalExit ||
      query.exitCode() != 0) {
    return std::nullopt;
  }
  return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

bool KnowsNoProgramFor(const QString& mime_type) {
  const std::optional<QString> program = AskXdgMime({"query", "default", mime_type});
  return program && program->isEmpty();
}

}  // namespace

bool DesktopShell::Open(const std::string& path_or_address) {
  if (Contains(path_or_address, "://")) {
    const QUrl address(ToQt(path_or_address));
    if (KnowsNoProgramFor("x-scheme-handler/" + address.scheme())) return false;
    return QDesktopServices::openUrl(address);
  }
  // The desktop would report success for a missing file, and show its own error later.
  if (!FileExists(path_or_address)) return false;
  const Path path = std::filesystem::absolute(path_or_address);
  const std::optional<QString> type = AskXdgMime({"query", "filetype", ToQt(path.native())});
  if (type && !type->isEmpty() && KnowsNoProgramFor(*type)) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(path.native())));
}

bool DesktopShell::SendMail(const Path& attachment) {
  if (KnowsNoProgramFor("x-scheme-handler/mailto")) return false;
  const Path path = std::filesystem::absolute(attachment);
  return QProcess::startDetached("xdg-email", {"--utf8", "--attach", ToQt(path.native())});
}

}  // namespace dravex
