// The document's list of result databases from start to end, and the records after a fit.

#include "app/document/dravex_doc.h"
#include "platform/host/host.h"
#include "platform/host/log.h"

namespace dravex {

Path CDravexDoc::DatabaseListFile() {
  return Host().folders.data / CSmartAllDatabases::kDefaultFileName;
}

void CDravexDoc::OpenStartupDatabases() {
  if (services_.launch_mode == LaunchMode::kAutomation) return;
  databases_.ReadAndActivate(DatabaseListFile());
}

// A list that this run could not read, or never tried to, may hold databases that the list in
// memory lacks; it is replaced only when the user has changed the list since.
void CDravexDoc::CloseDatabaseViewers() {
  for (CSmartDatabase* database : databases_.databases()) database->DestroyViewer();
}

void CDravexDoc::SaveDatabaseList() {
  CloseDatabaseViewers();
  if (services_.launch_mode == LaunchMode::kEmbedded) return;
  const Path file = DatabaseListFile();
  if (!databases_.MayReplaceFile(file)) return;
  LogTextText("CanCloseFrame", "Saving databases");
  databases_.Save(file);
}

bool CDravexDoc::SaveToDatabases() { return databases_.SaveAnalysis(); }

}  // namespace dravex
