#pragma once

namespace dravex {

// The commands of the menus and toolbars. Reports store the number of the current one.
enum class CommandId {
  kNone = 0,

  // The steps of an analysis. The last one chosen decides what the page shows.
  kOpenData = 32771,
  kAutoAnalysis = 32772,
  kPrintDirectly = 32773,
  kSetScaling = 32774,
  kChooseModel = 32775,
  kPositionRanges = 32776,
  kFitData = 32777,
  kReport = 32778,
  kShowFitDiagnostics = 32782,
  kGetNextFile = 32783,
  kAutoSaveReport = 32804,

  // The wizards.
  kSyncWizard = 32811,
  kSyncWizardQuit = 32814,
  kSyncWizardOpenData = 32815,
  kProlifWizard = 32816,
  kProlifWizardOpenData = 32817,
  kProlifWizardQuit = 32818,

  kNoStandards = 32834,
  kOneStandard = 32837,
  kTwoStandards = 32836,

  // Files.
  kNew = 57600,
  kOpenReport = 57601,
  kSave = 57603,
  kSaveAs = 57604,
  kSaveHistogramGraphic = 32862,
  kSaveReportGraphic = 32863,
  kPrintSetup = 57606,
  kPrint = 57607,
  kPrintPreview = 57609,
  kSend = 57612,
  kChangeLogin = 32858,
  kExit = 57665,

  // The page.
  kCopy = 57634,
  kPaste = 57637,
  kSendToBack = 32793,
  kBringToFront = 32798,
  kZoom = 32801,
  kInsertText = 32785,
  kEditEquations = 32786,
  kInsertKeywords = 32787,
  kInsertLine = 32789,
  kInsertArrow = 32790,
  kInsertRectangle = 32791,
  kInsertEllipse = 32792,
  kInsertYZoomGraph = 32859,
  kInsertXZoomGraph = 32860,
  kInsertFitDiagnostics = 32861,

  // Settings.
  kColors = 32828,
  kQuickModelEditor = 32849,
  kFullModelEditor = 32850,
  kAutoAnalysisSettings = 32855,
  kPeakFinderSettings = 32856,
  kCutOffs = 32802,
  kOptions = 32857,
  kLogSettings = 32864,
  kModelStatusDialog = 32779,
  kDatabases = 32839,
  kAutoLinkDatabases = 32852,
  kDatabaseOptions = 32870,
  kDatabaseViewer = 32871,
  kFileBatchSettings = 32853,
  kReportBatchSettings = 32854,

  // The buttons of the batch bars.
  kBatchFirst = 40001,
  kBatchPrevious = 40002,
  kBatchAutoAdvance = 40004,
  kBatchStop = 40005,
  kBatchNext = 40006,
  kBatchEditProperties = 40008,
  kBatchRedo = 40009,
  kBatchLast = 40010,
  kBatchResetProperties = 40068,
  kBatchChoose = 40070,

  kHelpIndex = 57666,
  kHelp = 57670,
  kContextHelp = 57669,  // On the toolbar inside another program's window.
  kAbout = 57664,
};

}  // namespace dravex
