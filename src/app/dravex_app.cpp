#include "app/dravex_app.h"

#include "app/settings/password.h"
#include "app/settings/recent_files.h"
#include "objectmodel/utilities/utilities.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex {

CDravexApp::CDravexApp(const DocumentServices& services) : document_(services) {
  document_.AddObserver(*this);
}

CDravexApp::~CDravexApp() = default;

bool CDravexApp::CheckVersion() {
  constexpr std::string_view kSection = "PROGRAM";
  constexpr std::string_view kKey = "Current Version";
  Profile& profile = Host().profile;
  if (profile.GetString(kSection, kKey) == kProgramVersion) return false;

  const Profile::Batch batch(profile);
  profile.RemoveKey(kPathwaysSection, kModelFolderKey);
  profile.RemoveKey(kPathwaysSection, kReportFolderKey);
  profile.RemoveKey("FIRST TIME", "HELP");
  profile.WriteString(kSection, kKey, kProgramVersion);
  return true;
}

namespace {

constexpr std::string_view kDatabaseSection = "DATABASE";
constexpr std::string_view kAutoOpenKey = "AUTOOPEN";

}  // namespace

bool CDravexApp::ReadAutoOpen() {
  const bool on = Host().profile.GetInt(kDatabaseSection, kAutoOpenKey, 1) != 0;
  Host().profile.WriteInt(kDatabaseSection, kAutoOpenKey, on ? 1 : 0);
  return on;
}

void CDravexApp::SetAutoOpenDatabases(bool on) {
  auto_open_databases_ = on;
  Host().profile.WriteInt(kDatabaseSection, kAutoOpenKey, on ? 1 : 0);
}

void CDravexApp::Start(const Path& report) {
  if (const std::optional<std::string>& problem = Host().profile.read_problem()) {
    Host().prompts.Tell(
        {Format("The settings could not be read from %s The program starts with its "
                "default settings, and keeps what you change only until it ends.",
                *problem)});
  }
  const bool is_normal = document_.services().launch_mode == LaunchMode::kNormal;
  if (is_normal) Login();
  document_.root().Start();
  if (auto_open_databases_) document_.OpenStartupDatabases();
  if (is_normal && !report.empty()) document_.command().OpenReport(report);
}

void CDravexApp::Login() {
  document_.set_user_group(UserGroup::kStandard);
  CPassword login(document_.config().GetOptions().password_required);
  const UserGroup group = login.Login(document_.services().editor).value_or(UserGroup::kStandard);
  document_.set_user_group(group);
  document_.databases().SetEnableEditMapping(group != UserGroup::kStandard);
}

void CDravexApp::OpenRecentFile(const Path& path) {
  if (!document_.command().OpenReport(path) && !FileExists(path)) recent_files::Remove(path);
}

// The mail program reads the attachment later, perhaps after this one has ended.
void CDravexApp::SendReport() {
  const Path folder = Host().folders.data / "outbox";
  const Path copy =
      folder / (document_.path().empty() ? Path(document_.command().MakeReportFileName())
                                         : document_.path().filename());
  try {
    CreateFolder(folder);
    ReplaceFile(copy, document_.WriteReport(), FileAccess::kOwnerOnly);
  } catch (const FileError& error) {
    return ReportUnwritableFile(copy, error.reason());
  }
  if (!Host().shell.SendMail(copy)) Host().prompts.Tell({"Unable to start the mail program."});
}

bool CDravexApp::CanCloseFrame() {
  if (!document_.SaveModified()) return false;
  LogTextText("CanCloseFrame", "Unregistering Com");
  document_.root().Stop();
  if (auto_open_databases_) {
    document_.SaveDatabaseList();
  } else {
    document_.CloseDatabaseViewers();
  }
  return true;
}

void CDravexApp::OnReportOpened(const Path& path) { recent_files::Add(path); }

void CDravexApp::OnReportSaved(const Path& path) { recent_files::Add(path); }

}  // namespace dravex
