#pragma once

#include <QDBusConnection>
#include <QString>

#include "report/objects/companion/trivane_dispatch.h"

namespace dravex {

inline constexpr const char* kCompanionInterface = "Trivane.Document";
inline constexpr const char* kCompanionObject = "/Trivane/Document";
// Where this program serves its document, to companions and to scripts alike.
inline constexpr const char* kDocumentObject = "/Dravex/Document";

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
