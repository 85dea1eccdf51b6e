#pragma once

#include <QDBusConnection>
#include <QString>

#include "report/objects/companion/trivane_dispatch.h"

namespace dravex {

inline constexpr const char* kCompanionInterface = "Trivane.Document";
inline constexpr const char* kCompanionObject = "/Trivane/Document";
// Where this program serves its document, to companions and to scripts alike.
inline constexpr const char* kDocumentObject = "/Dravex/Document";

// Held while a call that a companion made is served. A companion that calls us is alive, so a wait
// for its answer counts its silence from the end of that call, and our own work is not held
// against it. `peer` is the caller's unique name.
class CompanionCallServed {
 public:
  explicit CompanionCallServed(QString peer);
  CompanionCallServed(const CompanionCallServed&) = delete;
  CompanionCallServed& operator=(const CompanionCallServed&) = delete;
  ~CompanionCallServed();

 private:
  void Heard() const;

  QString peer_;
};

// Companion programs on the session bus. A ProgID is a bus name, and starting a program is the
// bus's activation of that name. We talk to the instance behind its unique name, so that a
// companion that dies is not confused with one started later under the same name.
class BusCompanionLauncher final : public CompanionLauncher {
 public:
  explicit BusCompanionLauncher(QDBusConnection connection) : connection_(std::move(connection)) {}

  Attachment AttachRunning(const std::string& prog_id) override;
  std::shared_ptr<CTrivaneDispatch> AttachTo(const DispatchRef& object) override;
  // Null also when the name has an owner already: the bus gives a name to one program alone.
  std::shared_ptr<CTrivaneDispatch> Launch(const std::string& prog_id) override;
  DispatchRef DocumentReference() const override;

 private:
  QString OwnerOf(const QString& name) const;

  QDBusConnection connection_;
};

}  // namespace dravex
