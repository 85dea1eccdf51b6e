#pragma once

#include <memory>

#include "platform/drawing/printer.h"

class QPrintDialog;
class QPrinter;

namespace dravex {

// The desktop's printers. What the user chooses in its dialogs lasts for the run.
class QtPrinter final : public Printer {
 public:
  QtPrinter();
  ~QtPrinter() override;

  std::optional<PrinterPage> Page() override;
  bool SetUp() override;
  bool Print(const std::string& title, const DrawPage& draw) override;
  bool PrintWithDialog(const std::string& title, const DrawPage& draw) override;
  void Preview(const std::string& title, const DrawPage& draw) override;

 private:
  QPrinter& Device();
  void ReturnToPrinter(const std::string& name);

  std::unique_ptr<QPrinter> device_;  // Made on first use, since that asks the print server.
};

// Prints one page on a printer that is set up; false when that fails. A file to print into is
// replaced as by ReplaceFile, which throws FileError.
bool PrintPage(QPrinter& printer, const Printer::DrawPage& draw);

// Lets no file name that the user gives the dialog be opened but by the program's own walk, which
// refuses another user's link before the dialog is left.
void GuardPrintFile(QPrintDialog& dialog);

}  // namespace dravex
