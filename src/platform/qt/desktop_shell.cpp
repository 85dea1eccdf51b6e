#include "platform/qt/desktop_shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "platform/qt/convert.h"
#include "platform/text.h"

namespace dravex {

bool DesktopShell::Open(const std::string& path_or_address) {
  if (Contains(path_or_address, "://"))
    return QDesktopServices::openUrl(QUrl(ToQt(path_or_address)));
  // The desktop would report success for a missing file, and show its own error later.
  if (!FileExists(path_or_address)) return false;
  const Path path = std::filesystem::absolute(path_or_address);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(path.native())));
}

namespace {

// xdg-email is started on its own and its failure would never be heard of, so a desktop that
// knows no mail program is found out first. When the question cannot be asked, the mail is tried.
bool KnowsNoMailProgram() {
  constexpr int kWaitMs = 3000;
  QProcess query;
  query.start("xdg-mime", {"query", "default", "x-scheme-handler/mailto"});
  return query.waitForFinished(kWaitMs) && query.exitStatus() == QProcess::NormalExit &&
         query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

bool DesktopShell::SendMail(const Path& attachment) {
  if (KnowsNoMailProgram()) return false;
  const Path path = std::filesystem::absolute(attachment);
  return QProcess::startDetached("xdg-email", {"--utf8", "--attach", ToQt(path.native())});
}

}  // namespace dravex
