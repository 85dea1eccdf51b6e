/*
 * Owns the Qt dialogs and devices that a document works with, and bundles them with the launch
 * mode into one set of services. The bundle holds pointers into this object, so it has to outlive
 * the application object built from the bundle.
 */
#pragma once

#include "analysis/ui/assessment/qt_assessment_dialogs.h"
#include "analysis/ui/peaks/qt_peak_finder_dialogs.h"
#include "analysis/ui/wizards/qt_wizard_dialogs.h"
#include "app/document/document_services.h"
#include "database/ui/qt_database_windows.h"
#include "datafiles/ui/file_dialog_window.h"
#include "model/ui/modeler_status_dlg.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/qt_printer.h"
#include "propertyui/ui/qt_object_editor.h"
#include "report/ui/gates/qt_list_mode_dialogs.h"

namespace dravex {

// The document's dialogs as windows, and the desktop's devices.
class QtDocumentServices {
 public:
  DocumentServices For(LaunchMode launch_mode) {
    return {.editor = editor_,
            .file_dialogs = file_dialogs_,
            .list_mode_dialogs = list_mode_dialogs_,
            .assessment_dialogs = assessment_dialogs_,
            .clipboard = clipboard_,
            .printer = printer_,
            .display = display_,
            .peak_finder_dialogs = &peak_finder_dialogs_,
            .fit_observer = &modeler_status_,
            .database_windows = &database_windows_,
            .wizard_dialogs = &wizard_dialogs_,
            .launch_mode = launch_mode};
  }

 private:
  // Stays ahead of the list mode dialogs and the database windows: both are constructed with it,
  // and members are initialised in the order of their declaration and destroyed in reverse.
  QtObjectEditor editor_;
  QtFileDialogRunner file_dialogs_;
  QtListModeDialogs list_mode_dialogs_{editor_};
  QtAssessmentDialogs assessment_dialogs_;
  QtPeakFinderDialogs peak_finder_dialogs_;
  QtWizardDialogs wizard_dialogs_;
  QtClipboard clipboard_;
  QtPrinter printer_;
  QtDisplay display_;
  CModelerStatusDlg modeler_status_;
  QtDatabaseWindows database_windows_{editor_};
};

}  // namespace dravex
