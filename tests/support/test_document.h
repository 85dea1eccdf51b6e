/*
 * Runs the real document against in-memory versions of its clipboard, printer and dialogs, so that
 * a test can script their answers beforehand and read afterwards what reached them. TestDocument
 * owns these and hands them to the document through Services. The document is the only member that
 * Restart rebuilds, so counters, printed pages and clipboard contents carry over from one start to
 * the next. Opening data writes a real file into the host's folder first and then goes through the
 * document's own command.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/assessment/assessment_dialogs.h"
#include "app/document/dravex_doc.h"
#include "platform/drawing/printer.h"
#include "support/curves.h"
#include "support/recording_surface.h"
#include "support/scripted_editor.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_wizard_dialogs.h"
#include "support/test_data_file.h"
#include "support/test_host.h"
#include "support/test_report_window.h"

namespace dravex {

// Set replaces the contents as a whole, so a format that the new contents lack is no longer
// offered.
struct MemoryClipboard final : Clipboard {
  void Set(const ClipboardContents& given) override { contents = given; }
  bool Has(ClipboardFormat format) const override {
    return format == ClipboardFormat::kText     ? contents.text.has_value()
           : format == ClipboardFormat::kBitmap ? contents.bitmap.has_value()
                                                : contents.metafile.has_value();
  }
  std::optional<std::string> GetText() const override { return contents.text; }
  std::optional<Bitmap> GetBitmap() const override { return contents.bitmap; }
  std::optional<Metafile> GetMetafile() const override { return contents.metafile; }

  ClipboardContents contents;
};

// Keeps the texts of each page that it prints.
struct RecordingPrinter final : Printer {
  std::optional<PrinterPage> Page() override { return sheet; }
  bool SetUp() override {
    ++setups;
    return true;
  }
  bool Print(const std::string& /*title*/, const DrawPage& draw) override {
    RecordingSurface surface(Surface::Medium::kPrinter);
    draw(surface);
    pages.push_back(surface.Strings());
    return true;
  }
  // Goes through Print, so a page printed either way lands in `pages`.
  bool PrintWithDialog(const std::string& title, const DrawPage& draw) override {
    return Print(title, draw);
  }
  // The page is not drawn, so a preview adds nothing to `pages`.
  void Preview(const std::string& /*title*/, const DrawPage& /*draw*/) override { ++previews; }

  std::optional<PrinterPage> sheet;
  int setups = 0;
  int previews = 0;
  std::vector<std::vector<std::string>> pages;
};

struct QuietAssessmentDialogs final : AssessmentDialogs {
  std::optional<CutOffTable> EditCutOffs(const CutOffTable& /*table*/) override {
    ++times_opened;
    return edited;
  }
  ReminderChoice RemindToSetCutOffs(const std::string& tissue) override {
    reminders.push_back(tissue);
    return ReminderChoice::kRemindLater;
  }
  void ShowFitDiagnostics(const CFitDX& /*diagnostics*/) override { ++times_opened; }

  // Empty until a test sets it, and then returned on each later call, whatever table is passed in.
  std::optional<CutOffTable> edited;
  // Shared by the cut-off editor and the fit diagnostics; reminders are not counted here.
  int times_opened = 0;
  std::vector<std::string> reminders;
};

// Calls `during_fit` whenever a fit lets events through.
struct ScriptedFitObserver final : FitObserver {
  void Open() override { ++times_opened; }
  void Close() override {}
  void Show(const FitProgress& /*progress*/) override {}
  bool PumpMessages() override {
    // Runs before `cancel` is read, so the callback can set it and have it take effect at this
    // very call.
    if (during_fit) during_fit();
    return cancel;
  }

  std::function<void()> during_fit;
  bool cancel = false;
  int times_opened = 0;
};

// Finds the keyword of this name anywhere in the document's "Results", for MapFields.
inline auto KeywordsOf(CDravexDoc& document) {
  // Holds the document by reference, so the returned function must not outlive it.
  return [&document](const std::string& name) -> const CDumbObject* {
    return document.results().FindByName(name, true);
  };
}

// The real document with scripted dialogs and devices. Its reports go to the host's folder.
struct TestDocument {
  TestDocument() { Restart(); }

  // As a new start of the program, with the same profile and folders.
  void Restart() {
    // The old document is gone before the profile is written and its successor built, so the two
    // never exist together.
    document.reset();
    // Before the document, whose batches take their report folder at once.
    host.profile.WriteString(kPathwaysSection, kReportFolderKey, host.folder.path().native());
    document.emplace(Services(LaunchMode::kAutomation));
    document->page().SetWindow(&window);
    document->SetReportFolder(host.folder.path().native());
  }

  // The scripted dialogs and devices, for the document or for a whole program.
  DocumentServices Services(LaunchMode mode) {
    return {.editor = editor,
            .file_dialogs = file_dialogs,
            .list_mode_dialogs = list_mode_dialogs,
            .assessment_dialogs = assessment_dialogs,
            .clipboard = clipboard,
            .printer = printer,
            .display = window.GetDisplay(),
            .fit_observer = &fit_observer,
            .wizard_dialogs = &wizard_dialogs,
            .launch_mode = mode};
  }

  CDravexDoc& doc() { return *document; }
  CCommand& command() { return document->command(); }
  ReportPage& page() { return document->page(); }

  OpenResult Open(const std::string& name, const std::vector<GaussianPeak>& peaks) {
    const Path file = host.folder.Write(name, CountListText(RoundedGaussians(peaks)));
    return command().OpenData(file, ReadErrors::kShown);
  }
  bool OpenAndAnalyze(const std::string& name = "s1.asc") {
    // A file that does not open is not analyzed, and a failure of either step gives false.
    return Open(name, {{50, 2, 10000}, {100, 4, 1000}}) == OpenResult::kOk &&
           command().AutoAnalysis();
  }

  std::string Evaluate(std::string_view equation) { return command().ProcessEquation(equation); }
  std::vector<std::string> PageTexts() {
    // A fresh surface for each call, so the result holds only the strings of this one drawing.
    RecordingSurface surface;
    page().Draw(surface);
    return surface.Strings();
  }

  TestHost host;
  ScriptedEditor editor;
  ScriptedFileDialogs file_dialogs;
  ScriptedListModeDialogs list_mode_dialogs;
  QuietAssessmentDialogs assessment_dialogs;
  MemoryClipboard clipboard;
  RecordingPrinter printer;
  ScriptedFitObserver fit_observer;
  ScriptedWizardDialogs wizard_dialogs;
  TestReportWindow window;
  // Declared last, so it is built after the devices it uses and destroyed before them.
  std::optional<CDravexDoc> document;
};

}  // namespace dravex
