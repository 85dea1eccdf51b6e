/*
 * Offers the document's automation methods and the DDE server to other programs on the session
 * bus. The adaptors turn bus types into the program's own, pass the call on and convert the result
 * back. Companion methods also report their caller as heard from, and DDE methods add the caller's
 * bus name to the conversation number. BusServers owns the adaptors and what they serve, except
 * the companion link, which belongs to the document; Start exports the objects before it takes
 * names, and the destructor withdraws them.
 */
#include "app/ui/bus/bus_servers.h"

#include <unistd.h>

#include <QDBusMessage>

#include "app/document/dravex_doc.h"
#include "platform/qt/convert.h"
#include "platform/storage/bytes.h"

namespace dravex {
namespace {

// A view without a copy: it holds only as long as the byte array does, which here is the length of
// the call.
std::span<const std::uint8_t> AsBytes(const QByteArray& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
          static_cast<std::size_t>(bytes.size())};
}

}  // namespace

bool AutomationAdaptor::AutoAnalysis() { return automation_.AutoAnalysis(); }

qint16 AutomationAdaptor::OpenData(const QString& name) {
  return static_cast<qint16>(automation_.OpenData(FromQt(name)));
}

void AutomationAdaptor::Copy(const QString& part) { automation_.Copy(FromQt(part)); }

bool AutomationAdaptor::SaveReport(const QString& name) {
  return automation_.SaveReport(FromQt(name));
}

bool AutomationAdaptor::OpenReport(const QString& path) {
  return automation_.OpenReport(FromQt(path));
}

void AutomationAdaptor::ExecuteModel() { automation_.ExecuteModel(); }

void AutomationAdaptor::Refresh() { automation_.Refresh(); }

bool AutomationAdaptor::SetUpdate(bool on) { return automation_.SetUpdate(on); }

void AutomationAdaptor::Paste() { automation_.Paste(); }

bool AutomationAdaptor::SetDataPath(const QString& folder) {
  return automation_.SetDataPath(FromQt(folder));
}

bool AutomationAdaptor::SetReportPath(const QString& folder) {
  return automation_.SetReportPath(FromQt(folder));
}

void AutomationAdaptor::ShowWindow(qint16 how) { automation_.ShowWindow(how); }

bool AutomationAdaptor::SetModelPath(const QString& folder) {
  return automation_.SetModelPath(FromQt(folder));
}

QString AutomationAdaptor::ProcessEquation(const QString& equation) {
  return ToQt(automation_.ProcessEquation(FromQt(equation)));
}

bool AutomationAdaptor::SetProperty(const QString& name, const QString& value) {
  return automation_.SetProperty(FromQt(name), FromQt(value));
}

void AutomationAdaptor::Quit() { automation_.Quit(); }

bool AutomationAdaptor::SaveGraphic(const QString& kind, const QString& name) {
  return automation_.SaveGraphic(FromQt(kind), FromQt(name));
}

void AutomationAdaptor::PrintReport() { automation_.PrintReport(); }

void AutomationAdaptor::InsertAnalysisKeyword(const QString& keyword, const QString& value) {
  automation_.InsertAnalysisKeyword(FromQt(keyword), FromQt(value));
}

// message() has meaning only during a call from the bus. A direct call gives an empty name, for
// which CompanionCallServed does nothing.
CompanionCallServed AutomationAdaptor::Served() const {
  return CompanionCallServed(calledFromDBus() ? message().service() : QString());
}

qint16 AutomationAdaptor::RegisterTrivane(const QString& prog_id, qint16 kind) {
  // Kept in a named local until the return: it restarts the silence timers of waits for this
  // caller when it is made, and again when it is destroyed after the work. An unnamed temporary
  // would be gone before the work began, and a long call could then use up the caller's time.
  const CompanionCallServed served = Served();
  return companion_.RegisterTrivane(FromQt(prog_id), kind);
}

bool AutomationAdaptor::UnregisterTrivane(qint16 number) {
  const CompanionCallServed served = Served();
  return companion_.UnregisterTrivane(number);
}

qint16 AutomationAdaptor::RegisterTrivane2(const QString& bus_name, const QDBusObjectPath& object) {
  const CompanionCallServed served = Served();
  return companion_.RegisterTrivane2({FromQt(bus_name), FromQt(object.path())});
}

bool AutomationAdaptor::UpdateTextTrivane(qint16 number, const QString& text) {
  const CompanionCallServed served = Served();
  return companion_.UpdateTextTrivane(number, FromQt(text));
}

int AutomationAdaptor::GetYSizeTrivane(qint16 number) {
  const CompanionCallServed served = Served();
  return companion_.GetYSizeTrivane(number);
}

int AutomationAdaptor::GetXSizeTrivane(qint16 number) {
  const CompanionCallServed served = Served();
  return companion_.GetXSizeTrivane(number);
}

bool AutomationAdaptor::UpdateDataTrivane(qint16 number, qint16 value, const QByteArray& data) {
  const CompanionCallServed served = Served();
  return companion_.UpdateDataTrivane(number, value, AsBytes(data));
}

bool AutomationAdaptor::UpdateBitmapTrivane(qint16 number, qint16 width, qint16 height,
                                            const QByteArray& pixels) {
  const CompanionCallServed served = Served();
  return companion_.UpdateBitmapTrivane(number, width, height, AsBytes(pixels));
}

std::string DdeAdaptor::Caller() const { return FromQt(message().service()); }

uint DdeAdaptor::Connect(const QString& topic) {
  const std::string caller = Caller();
  const CDdeServer::Conversation conversation = server_.Connect(caller, FromQt(topic));
  // A refused connection, number 0, adds no watch. insert() reports true only for a name not yet
  // in the set, so a client that connects twice is watched once. Disconnect leaves the name in the
  // set; it goes when the peer leaves the bus.
  if (conversation != 0 && watched_.insert(caller).second) {
    bus_.WatchPeer(ToQt(caller), [this, caller] {
      watched_.erase(caller);
      server_.OnPeerLeft(caller);
    });
  }
  return conversation;
}

uint DdeAdaptor::Execute(uint conversation, const QString& command) {
  return static_cast<uint>(server_.Execute(Caller(), conversation, FromQt(command)));
}

uint DdeAdaptor::Poke(uint conversation, const QString& item, const QString& format,
                      const QByteArray& data) {
  const ByteView bytes(reinterpret_cast<const std::uint8_t*>(data.constData()),
                       static_cast<std::size_t>(data.size()));
  return static_cast<uint>(
      server_.Poke(Caller(), conversation, FromQt(item), FromQt(format), bytes));
}

// The reply carries both the returned flag and `text`, so an item whose value is empty (true, "")
// differs from one that gave no value (false, "").
bool DdeAdaptor::Request(uint conversation, const QString& item, const QString& format,
                         QString& text) {
  const std::optional<std::string> value =
      server_.Request(Caller(), conversation, FromQt(item), FromQt(format));
  text = value ? ToQt(*value) : QString();
  return value.has_value();
}

void DdeAdaptor::Disconnect(uint conversation) { server_.Disconnect(Caller(), conversation); }

// Members are built in the order the class declares them and destroyed in reverse. The adaptors
// are declared last because they refer to the automation and DDE members, which must exist before
// them and outlive them.
BusServers::BusServers(SessionBus& bus, CDravexDoc& document, std::function<void()> close_program)
    : bus_(bus),
      document_(document),
      automation_(document, std::move(close_program)),
      dde_(document.command()),
      companion_launcher_(bus.connection()),
      automation_adaptor_(automation_, document.companion()) {
  // Without a bus there is nothing to launch through, so the companion link gets no launcher.
  if (bus_.IsConnected()) document_.companion().SetLauncher(&companion_launcher_);
}

BusServers::~BusServers() {
  // The document outlives this object, and the launcher is a member here, so the link must let go
  // of the pointer first.
  document_.companion().SetLauncher(nullptr);
  bus_.Withdraw(kDdePath);
  bus_.Withdraw(kDocumentPath);
}

bool BusServers::Start() {
  // If either object can't be exported, no name is taken. An object already exported stays so
  // until the destructor withdraws it.
  if (!bus_.ExportObject(kDocumentPath, automation_adaptor_) ||
      !bus_.ExportObject(kDdePath, dde_adaptor_)) {
    return false;
  }
  // A second instance is reached by its own name alone. That one comes last, so whoever sees it
  // finds everything else in place.
  bus_.OwnName(kDocumentName);
  // The results for both shared names are ignored, since another instance may hold them already;
  // only the last name decides what Start returns.
  bus_.OwnName(kDdeName);
  // Process 4321 takes "Dravex.Document.p4321".
  return bus_.OwnName(QString("%1.p%2").arg(kDocumentName).arg(getpid()));
}

}  // namespace dravex
