// The commands that take the report in and out: files, paper and the clipboard.

#include "app/commands/command.h"
#include "app/document/dravex_doc.h"
#include "objectmodel/utilities/utilities.h"
#include "platform/drawing/printer.h"
#include "platform/host/host.h"
#include "platform/host/log.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "report/export/paste_special.h"
#include "report/objects/blocks/drag_equations.h"
#include "report/objects/blocks/drag_text.h"

namespace dravex {
namespace {

struct GraphicFileKind {
  GraphicFileType type;
  const char* extension;
  const char* filter;
};

constexpr GraphicFileKind kMetafile{GraphicFileType::kMetafile, "wmf",
                                    "Metafile Files (*.wmf)|*.wmf|All Files (*.*)|*.*||"};
constexpr GraphicFileKind kBitmap{GraphicFileType::kBitmap, "dib",
                                  "Bitmap Files (*.dib)|*.dib|All Files (*.*)|*.*||"};

constexpr std::size_t kLongestGraphicName = 256;

}  // namespace

bool CCommand::NewReport() {
  if (busy_ || !document_.SaveModified()) return false;
  document_.OnNewDocument();
  return true;
}

bool CCommand::OpenReport(const Path& path) {
  if (busy_ || path.empty()) return false;
  const bool is_scripted = document_.services().launch_mode == LaunchMode::kAutomation;
  if (!is_scripted && !document_.SaveModified()) return false;
  const ScopedValue busy(busy_, true);
  return document_.OnOpenDocument(path);
}

// A report supplies its data file's title, which must not lead an automatic save out of its folder.
std::string CCommand::DataFileName() const {
  if (!document_.HasData()) return {};
  const std::string& title = document_.data_file().title();
  return title.substr(title.find_last_of("/\\") + 1);
}

std::string CCommand::MakeReportFileName() const {
  std::string base = DataFileName();
  if (const std::size_t dot = base.rfind('.'); dot != std::string::npos) base[dot] = '_';
  return Format("%s.%s", base.empty() ? "UNKNOWN" : base, kReportExtension);
}

bool CCommand::SaveReport(std::string name, const std::optional<std::string>& folder) {
  if (busy_) return false;
  const bool derived = name.empty();
  if (derived) name = MakeReportFileName();
  LogTextText("Save Report: Start", name);
  const std::string path = WithTrailingSlash(folder.value_or(document_.GetReportFolder())) + name;
  document_.NameReport(path, derived);
  if ((derived && !document_.MaySaveUnderDerivedName(path)) || !document_.OnSaveDocument(path)) {
    LogText("Error Saving Report");
    return false;
  }
  LogTextText("Save Report: End", name);
  return true;
}

bool CCommand::SaveGraphic(std::string name, Graphic graphic, WithDialog dialog,
                           WriteErrors errors) {
  const bool as_bitmap = document_.config().GetOptions().graphic_format == GraphicFormat::kBitmap;
  const GraphicFileKind& kind = as_bitmap ? kBitmap : kMetafile;
  const bool whole_page = graphic == Graphic::kReport;
  if (name.empty()) {
    name = Truncate(Format("%s%s.%s", whole_page ? "rpt_" : "hst_",
                           document_.HasData() ? DataFileName() : "nofile", kind.extension),
                    kLongestGraphicName);
  }

  std::optional<Path> path = document_.GetReportFolder() + name;
  if (dialog == WithDialog::kYes) {
    path = Host().prompts.ChooseFile({.mode = FileRequest::Mode::kSave,
                                      .title = "Save Graphic",
                                      .folder = document_.GetReportFolder(),
                                      .file_name = name,
                                      .filter = kind.filter,
                                      .default_extension = kind.extension});
    if (!path) return false;
  }

  ReportPage& page = document_.page();
  CDrawable& item = whole_page ? static_cast<CDrawable&>(page) : page.graph_object();
  bool saved = false;
  std::string reason;
  try {
    saved = item.SaveGraphicFile(*path, kind.type, document_.services().display);
  } catch (const FileError& error) {
    LogText(error.what());
    reason = error.reason();
  }
  if (!saved && (dialog == WithDialog::kYes || errors == WriteErrors::kShown)) {
    ReportUnwritableFile(*path, reason);
  }
  return saved;
}

// Printing only draws the page, so it may run inside another operation. The flag then stays set
// after it, since that operation still runs.
bool CCommand::PrintReport(WithDialog dialog) {
  const ScopedValue busy(busy_, true);
  if (DocumentWindow* window = document_.window()) window->RepaintNow();
  LogText("PrintActiveView");
  Printer& printer = document_.services().printer;
  const auto draw = [this](Surface& surface) { document_.page().Draw(surface); };
  return dialog == WithDialog::kYes ? printer.PrintWithDialog(document_.title(), draw)
                                    : printer.Print(document_.title(), draw);
}

void CCommand::PreviewReport() {
  if (busy_) return;
  const ScopedValue busy(busy_, true);
  document_.services().printer.Preview(
      document_.title(), [this](Surface& surface) { document_.page().Draw(surface); });
}

void CCommand::Copy(std::string_view part) {
  ReportPage& page = document_.page();
  CDrawable* item = &page;
  if (EqualsNoCase(part, "GRAPH") || EqualsNoCase(part, "HISTOGRAM")) item = &page.graph_object();
  if (EqualsNoCase(part, "RESULTS") || EqualsNoCase(part, "EQUATIONS")) item = &page.results();
  if (EqualsNoCase(part, "ASSESSMENT")) item = &page.assessment();
  item->CopyToClipboard(document_.services().clipboard, document_.services().display);
}

void CCommand::CopySelection() {
  const ReportWindow* window = document_.page().window();
  CDrag* selected = window ? window->selected_object() : nullptr;
  if (!selected) return Copy({});
  selected->CopyToClipboard(document_.services().clipboard, document_.services().display);
}

bool CCommand::CanPaste() const {
  return CPasteSpecialDlg(document_.services().clipboard).CountFormats() > 0;
}

void CCommand::Paste() {
  if (!CanPaste()) {
    return Host().prompts.Tell({"There is nothing to paste in the clipboard.", "Paste"});
  }
  const Clipboard& clipboard = document_.services().clipboard;
  const std::optional<ClipboardFormat> format = CPasteSpecialDlg(clipboard).ChooseFormat();
  const WaitCursor wait;
  if (format && document_.page().Paste(clipboard, *format, document_.ScrollPosition())) {
    document_.NotePageEdited();
  }
}

}  // namespace dravex
