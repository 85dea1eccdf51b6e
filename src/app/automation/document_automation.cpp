#include "app/automation/document_automation.h"

#include <utility>

#include "app/document/dravex_doc.h"
#include "platform/host/host.h"
#include "platform/storage/files.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr std::chrono::milliseconds kQuitPollInterval(50);

}  // namespace

DocumentAutomation::DocumentAutomation(CDravexDoc& document, std::function<void()> close_program)
    : document_(document), close_program_(std::move(close_program)) {}

bool DocumentAutomation::IsBusy() const { return document_.command().IsBusy(); }

bool DocumentAutomation::AutoAnalysis() {
  if (IsBusy()) return false;
  document_.SetCurrentCommand(CommandId::kAutoAnalysis);
  // The record is what a scripted batch is run for, so a fit whose record was refused is no
  // success.
  return document_.command().AutoAnalysis() && document_.AnalysisAccepted();
}

int DocumentAutomation::OpenData(std::string_view name) {
  if (IsBusy()) return static_cast<int>(OpenResult::kCannotOpen);
  const std::string path = WithTrailingSlash(document_.command().GetDataPath()) + std::string(name);
  document_.SetCurrentCommand(CommandId::kGetNextFile);
  return static_cast<int>(document_.command().OpenData(path, ReadErrors::kSilent));
}

// Copy, Refresh, SaveGraphic and PrintReport only draw the page, and ProcessEquation only reads the
// results, so each is taken while an operation runs, a fit included.
void DocumentAutomation::Copy(std::string_view part) {
  document_.command().Refresh();
  document_.command().Copy(part);
}

bool DocumentAutomation::SaveReport(std::string_view name) {
  if (IsBusy()) return false;
  document_.SetCurrentCommand(CommandId::kAutoSaveReport);
  return document_.command().SaveReport(std::string(name));
}

bool DocumentAutomation::OpenReport(std::string_view path) {
  if (IsBusy() || path.empty()) return false;
  document_.SetModified(false);
  return document_.command().OpenReport(Path(path));
}

void DocumentAutomation::ExecuteModel() {
  if (IsBusy()) return;
  document_.SetCurrentCommand(CommandId::kFitData);
  document_.command().ExecuteModel();
}

void DocumentAutomation::Refresh() { document_.command().Refresh(); }

bool DocumentAutomation::SetUpdate(bool on) { return document_.command().SetUpdate(on); }

void DocumentAutomation::Paste() { document_.command().Paste(); }

bool DocumentAutomation::SetDataPath(std::string_view folder) {
  document_.command().SetDataPath(std::string(folder));
  return true;
}

bool DocumentAutomation::SetReportPath(std::string_view folder) {
  document_.command().SetReportPath(folder);
  return true;
}

void DocumentAutomation::ShowWindow(int how) { document_.command().ShowWindow(how); }

bool DocumentAutomation::SetModelPath(std::string_view folder) {
  document_.command().SetModelPath(folder);
  return true;
}

std::string DocumentAutomation::ProcessEquation(std::string_view equation) {
  return document_.command().ProcessEquation(equation);
}

bool DocumentAutomation::SetProperty(std::string_view name, std::string_view value) {
  return document_.command().SetProperty(name, value);
}

void DocumentAutomation::Quit() {
  document_.SetModified(false);
  if (!IsBusy()) return close_program_();
  // What runs uses the document, so the program can end only after it.
  quit_timer_ = Host().events.StartTimer(kQuitPollInterval, [this] {
    if (IsBusy()) return;
    quit_timer_.reset();
    document_.SetModified(false);
    close_program_();
  });
}

bool DocumentAutomation::SaveGraphic(std::string_view kind, std::string_view name) {
  Graphic graphic;
  if (EqualsNoCase(kind, "Histogram")) {
    graphic = Graphic::kHistogram;
  } else if (EqualsNoCase(kind, "Report")) {
    graphic = Graphic::kReport;
  } else {
    return false;
  }
  // A script learns why, as from SaveReport.
  return document_.command().SaveGraphic(std::string(name), graphic, WithDialog::kNo,
                                         WriteErrors::kShown);
}

void DocumentAutomation::PrintReport() {
  document_.SetCurrentCommand(CommandId::kPrintDirectly);
  document_.command().PrintReport();
}

// Taken during a fit too: the keyword stays among the results that the fit leaves.
void DocumentAutomation::InsertAnalysisKeyword(std::string_view keyword, std::string_view value) {
  document_.data_file().SetAnalysisKeyword(std::string(keyword), std::string(value));
  document_.RefreshResultsTree();
}

}  // namespace dravex
