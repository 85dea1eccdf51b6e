#include "platform/qt/qt_printer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/host/host.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/painter_surface.h"
#include "platform/storage/files.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr const char* kPrintTitle = "Print";

bool HasPrinter(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::NativeFormat && printer.isValid();
}

bool PrintOrTell(QPrinter& printer, const Printer::DrawPage& draw) {
  constexpr const char* kNotPrinted = "The report could not be printed.";
  try {
    if (PrintPage(printer, draw)) return true;
    Host().prompts.Tell({kNotPrinted, kPrintTitle, MessageIcon::kError});
  } catch (const FileError& error) {
    Host().prompts.Tell({WithSystemReason(kNotPrinted, error), kPrintTitle, MessageIcon::kError});
  }
  return false;
}

bool Paint(QPrinter& printer, const Printer::DrawPage& draw) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  painter.scale(static_cast<double>(printer.logicalDpiX()) / kUnitsPerInch,
                static_cast<double>(printer.logicalDpiY()) / kUnitsPerInch);
  {
    PainterSurface surface(painter, Surface::Medium::kPrinter);
    draw(surface);
  }
  return painter.end() && printer.printerState() != QPrinter::Error;
}

int ToUnits(double inches) { return RoundHalfAway(inches * kUnitsPerInch); }

// Whether the PDF may go to `path`, asked as Qt's own dialog asks, but by the program's own walk:
// nothing is opened through another user's link, nothing is created, nothing is removed.
bool MayPrintInto(const Path& path) {
  Prompts& prompts = Host().prompts;
  try {
    if (path.empty()) {
      prompts.Tell({"Please choose a file name.", kPrintTitle});
      return false;
    }
    // Another user's link is refused here, wherever it leads.
    if (!IdentityOf(path)) return true;
    if (IsFolder(path)) {
      prompts.Tell(
          {Format("%s is a directory.\nPlease choose a different file name.", path), kPrintTitle});
      return false;
    }
  } catch (const FileError& error) {
    prompts.Tell(
        {WithSystemReason("The report cannot be printed into this file.", error), kPrintTitle});
    return false;
  }
  return prompts.Ask({.text = Format("%s already exists.\nDo you want to overwrite it?", path),
                      .title = kPrintTitle,
                      .preselected = Answer::kNo}) == Answer::kYes;
}

// Guards every print dialog that the preview opens for itself.
class PrintDialogGuard final : public QObject {
 public:
  PrintDialogGuard() { qApp->installEventFilter(this); }
  ~PrintDialogGuard() override { qApp->removeEventFilter(this); }
  PrintDialogGuard(const PrintDialogGuard&) = delete;
  PrintDialogGuard& operator=(const PrintDialogGuard&) = delete;

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = event->type() == QEvent::Show ? qobject_cast<QPrintDialog*>(watched) : nullptr;
    if (dialog) GuardPrintFile(*dialog);
    return false;
  }
};

}  // namespace

// Qt writes a file itself, in place and through any link at its name. It writes into this process's
// memory instead, and the PDF then replaces the chosen file as every save does. Qt does not say
// when a write fails, but a PDF that was cut short lacks its end.
bool PrintPage(QPrinter& printer, const Printer::DrawPage& draw) {
  const QString target = printer.outputFileName();
  if (target.isEmpty()) return Paint(printer, draw);
  const MemoryFile memory;
  printer.setOutputFileName(ToQt(memory.Name()));
  const bool painted = Paint(printer, draw);
  printer.setOutputFileName(target);
  const Bytes pdf = painted ? memory.Contents() : Bytes();
  if (!AsChars(pdf).ends_with("%%EOF\n")) return false;
  ReplaceFile(FromQt(target), pdf);
  return true;
}

// Qt's dialog tries the file name it shows by opening it for appending, which follows any link at
// the name, creates the file where a link that leads nowhere points, and then removes the name.
// Its own check is replaced by ours for a file; a printer's settings are still checked by Qt.
void GuardPrintFile(QPrintDialog& dialog) {
  constexpr const char* kGuarded = "dravexFileGuarded";
  if (dialog.property(kGuarded).toBool()) return;
  dialog.setProperty(kGuarded, true);
  for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
    if (!QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields()))) {
      continue;
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog] {
      const QLineEdit* name = dialog.findChild<QLineEdit*>("filename");
      if (!name || !name->isEnabled()) {
        QMetaObject::invokeMethod(&dialog, "_q_checkFields");
      } else if (MayPrintInto(FromQt(name->text()))) {
        dialog.accept();
      }
    });
  }
}

QtPrinter::QtPrinter() = default;
QtPrinter::~QtPrinter() = default;

QPrinter& QtPrinter::Device() {
  if (!device_) {
    device_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device_->setCreator(kProgramName);
    device_->setColorMode(QPrinter::Color);
  }
  return *device_;
}

// A file chosen in a dialog is for that one job. Left in place, it would be overwritten unasked by
// the next print without a dialog.
void QtPrinter::ReturnToPrinter(const std::string& name) {
  if (Device().outputFileName().isEmpty()) return;
  Device().setOutputFileName({});
  if (!name.empty()) Device().setPrinterName(ToQt(name));
}

std::optional<PrinterPage> QtPrinter::Page() {
  if (!HasPrinter(Device())) return std::nullopt;
  const QPageLayout layout = Device().pageLayout();
  const QRectF printable = layout.paintRect(QPageLayout::Inch);
  const QMarginsF margins = layout.margins(QPageLayout::Inch);
  return PrinterPage{{ToUnits(printable.width()), ToUnits(printable.height())},
                     {ToUnits(margins.left()), ToUnits(margins.top()), ToUnits(margins.right()),
                      ToUnits(margins.bottom())}};
}

bool QtPrinter::SetUp() {
  QPageSetupDialog dialog(&Device(), DialogParent());
  dialog.setWindowTitle("Print Setup");
  return RunDialog(dialog);
}

bool QtPrinter::Print(const std::string& title, const DrawPage& draw) {
  if (!HasPrinter(Device())) {
    Host().prompts.Tell(
        {"There is no printer. Use \"Print...\" to write the report to a PDF file.", kPrintTitle});
    return false;
  }
  Device().setDocName(ToQt(title));
  return PrintOrTell(Device(), draw);
}

bool QtPrinter::PrintWithDialog(const std::string& title, const DrawPage& draw) {
  const std::string printer_name = FromQt(Device().printerName());
  Device().setDocName(ToQt(title));
  QPrintDialog dialog(&Device(), DialogParent());
  dialog.setOptions(QPrintDialog::PrintToFile | QPrintDialog::PrintShowPageSize);
  GuardPrintFile(dialog);
  const bool printed = RunDialog(dialog) && PrintOrTell(Device(), draw);
  ReturnToPrinter(printer_name);
  return printed;
}

void QtPrinter::Preview(const std::string& title, const DrawPage& draw) {
  const std::string printer_name = FromQt(Device().printerName());
  Device().setDocName(ToQt(title));
  const PrintDialogGuard guard;
  QPrintPreviewDialog dialog(&Device(), DialogParent());
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                   [&](QPrinter* printer) { PrintOrTell(*printer, draw); });
  dialog.resize(800, 900);
  RunDialog(dialog);
  ReturnToPrinter(printer_name);
}

}  // namespace dravex
