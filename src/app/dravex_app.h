#pragma once

#include "app/document/dravex_doc.h"
#include "app/settings/smart_log.h"
#include "platform/host/log.h"
#include "platform/scoped_value.h"

namespace dravex {

// The program from start to end, apart from its windows: the log, the one document, the login.
class CDravexApp final : private DocumentObserver {
 public:
  explicit CDravexApp(const DocumentServices& services);
  ~CDravexApp() override;

  CDravexDoc& document() { return document_; }
  CSmartLog& log() { return log_; }

  // Once the main window is up, if there is one. A normal start asks for the login and then opens
  // `report`, unless that is empty.
  void Start(const Path& report);
  // A cancelled login makes a standard user.
  void Login();
  void OpenRecentFile(const Path& path);
  // Mails a copy of the report as it is now.
  void SendReport();

  // DATABASE/AUTOOPEN: the result databases that were active are opened at start, and their
  // list is saved at the end.
  bool auto_open_databases() const { return auto_open_databases_; }
  void SetAutoOpenDatabases(bool on);

  // Offers to save unsaved changes. When that lets the program end, it is made ready to.
  bool CanCloseFrame();

 private:
  // Returns whether the program's version differs from that of the last run.
  static bool CheckVersion();
  static bool ReadAutoOpen();

  void OnReportOpened(const Path& path) override;
  void OnReportSaved(const Path& path) override;

  // First, because it clears folders that the document reads.
  [[maybe_unused]] bool is_new_version_ = CheckVersion();
  CSmartLog log_{"DRVXLog", "Logging System"};
  // Its line comes after the document's last ones, while the log is still there.
  FinalStep exit_line_{[] { LogText("ExitInstance"); }};
  bool auto_open_databases_ = ReadAutoOpen();
  CDravexDoc document_;
};

}  // namespace dravex
