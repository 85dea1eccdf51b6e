#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include <QByteArray>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

#include "app/automation/document_automation.h"
#include "app/companion/companion_link.h"
#include "app/dde/dde_server.h"
#include "app/ui/bus/companion_bus.h"
#include "platform/qt/session_bus.h"

namespace dravex {

class CDravexDoc;

// The automation methods as the interface "Dravex.Document" of the object "/Dravex/Document".
class AutomationAdaptor final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "Dravex.Document")

 public:
  AutomationAdaptor(DocumentAutomation& automation, CompanionLink& companion)
      : automation_(automation), companion_(companion) {}

 public Q_SLOTS:
  bool AutoAnalysis();
  qint16 OpenData(const QString& name);
  void Copy(const QString& part);
  bool SaveReport(const QString& name);
  bool OpenReport(const QString& path);
  void ExecuteModel();
  void Refresh();
  bool SetUpdate(bool on);
  void Paste();
  bool SetDataPath(const QString& folder);
  bool SetReportPath(const QString& folder);
  void ShowWindow(qint16 how);
  bool SetModelPath(const QString& folder);
  QString ProcessEquation(const QString& equation);
  bool SetProperty(const QString& name, const QString& value);
  void Quit();
  bool SaveGraphic(const QString& kind, const QString& name);
  void PrintReport();
  void InsertAnalysisKeyword(const QString& keyword, const QString& value);

  // The companion program's: a dispatch reference is its bus name and object path.
  qint16 RegisterTrivane(const QString& prog_id, qint16 kind);
  bool UnregisterTrivane(qint16 number);
  qint16 RegisterTrivane2(const QString& bus_name, const QDBusObjectPath& object);
  bool UpdateTextTrivane(qint16 number, const QString& text);
  int GetYSizeTrivane(qint16 number);
  int GetXSizeTrivane(qint16 number);
  bool UpdateDataTrivane(qint16 number, qint16 value, const QByteArray& data);
  bool UpdateBitmapTrivane(qint16 number, qint16 width, qint16 height, const QByteArray& pixels);

 private:
  // For the companion's methods: the caller is heard from.
  CompanionCallServed Served() const;

  DocumentAutomation& automation_;
  CompanionLink& companion_;
};

// The DDE server as the interface "Dravex.Dde" of the object "/DRAVEX". The caller's unique bus
// name tells whose conversation it is.
class DdeAdaptor final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "Dravex.Dde")

 public:
  DdeAdaptor(CDdeServer& server, SessionBus& bus) : server_(server), bus_(bus) {}

 public Q_SLOTS:
  uint Connect(const QString& topic);
  uint Execute(uint conversation, const QString& command);
  uint Poke(uint conversation, const QString& item, const QString& format, const QByteArray& data);
  bool Request(uint conversation, const QString& item, const QString& format, QString& text);
  void Disconnect(uint conversation);

 private:
  std::string Caller() const;

  CDdeServer& server_;
  SessionBus& bus_;
  // Each client is watched once, however often it connects.
  std::set<std::string> watched_;
};

// What other programs reach of this one on the session bus.
class BusServers {
 public:
  static constexpr const char* kDocumentName = "Dravex.Document";
  static constexpr const char* kDocumentPath = kDocumentObject;
  static constexpr const char* kDdeName = "Dravex.Dde";
  static constexpr const char* kDdePath = "/DRAVEX";

  // `close_program` ends the program as File Exit does.
  BusServers(SessionBus& bus, CDravexDoc& document, std::function<void()> close_program);
  ~BusServers();

  // Serves the objects, then takes the names. The first instance takes the shared names; every
  // instance takes "Dravex.Document.p<pid>", last. False when not even that could be had.
  bool Start();

  // The object "/Dravex/Document", for the adaptors of further interfaces. They are served too
  // when they are made before Start.
  QObject& document_object() { return automation_adaptor_; }

 private:
  SessionBus& bus_;
  CDravexDoc& document_;
  DocumentAutomation automation_;
  CDdeServer dde_;
  BusCompanionLauncher companion_launcher_;
  AutomationAdaptor automation_adaptor_;
  DdeAdaptor dde_adaptor_{dde_, bus_};
};

}  // namespace dravex
