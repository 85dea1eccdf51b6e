#include "platform/qt/qt_printer.h"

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
  const bool printed = RunDialog(dialog) && PrintOrTell(Device(), draw);
  ReturnToPrinter(printer_name);
  return printed;
}

void QtPrinter::Preview(const std::string& title, const DrawPage& draw) {
  const std::string printer_name = FromQt(Device().printerName());
  Device().setDocName(ToQt(title));
  QPrintPreviewDialog dialog(&Device(), DialogParent());
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                   [&](QPrinter* printer) { PrintOrTell(*printer, draw); });
  dialog.resize(800, 900);
  RunDialog(dialog);
  ReturnToPrinter(printer_name);
}

}  // namespace dravex
