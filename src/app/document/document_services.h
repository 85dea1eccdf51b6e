#pragma once

#include "app/program.h"

namespace dravex {

class AssessmentDialogs;
class Clipboard;
class CompanionLauncher;
class DatabaseWindows;
class Display;
class FileDialogRunner;
class FitObserver;
class ListModeDialogs;
class WizardDialogs;
class ObjectEditor;
class PeakFinderDialogs;
class Printer;

// The dialogs and devices that a document works with. All must outlive it.
struct DocumentServices {
  ObjectEditor& editor;
  FileDialogRunner& file_dialogs;
  ListModeDialogs& list_mode_dialogs;
  AssessmentDialogs& assessment_dialogs;
  Clipboard& clipboard;
  Printer& printer;
  const Display& display;
  PeakFinderDialogs* peak_finder_dialogs = nullptr;
  FitObserver* fit_observer = nullptr;
  DatabaseWindows* database_windows = nullptr;  // None without a display.
  CompanionLauncher* companion_launcher = nullptr;
  // Without them the wizards have no pages to show.
  WizardDialogs* wizard_dialogs = nullptr;
  LaunchMode launch_mode = LaunchMode::kNormal;
};

}  // namespace dravex
