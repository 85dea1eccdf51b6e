/*
 * Builds the table of commands that the menus, toolbars and batch bars offer. An entry joins an id
 * and its texts to the action it runs and, where needed, to rules that enable it, a tick, a key
 * and a button. MakeCommandTable creates the table with a check for a busy command, and a
 * TableBuilder then fills it group by group. Actions and rules are stored as functions that look
 * at the document, view and program when they are called, so an entry follows their state without
 * being rebuilt.
 */
#include "app/view/program_commands.h"

#include "app/batch/file_processor.h"
#include "app/batch/report_processor.h"
#include "app/dravex_app.h"
#include "app/view/dravex_view.h"
#include "database/database_properties.h"
#include "platform/drawing/printer.h"
#include "propertyui/shell_opener.h"

namespace dravex {
namespace {

using enum CommandId;
using Action = std::function<void()>;
using Rule = std::function<bool()>;

constexpr std::string_view kManualPage = "drvx32";

// Fills the table, a group of commands at a time.
class TableBuilder {
 public:
  TableBuilder(CommandTable& table, CDravexApp& app, CDravexView& view)
      : table_(table),
        app_(app),
        view_(view),
        document_(app.document()),
        command_(document_.command()) {}

  void AddReportFiles();
  void AddOutput();
  void AddAnalysisSteps();
  void AddResultSteps();
  void AddStandards();
  void AddPageEditing();
  void AddTools();
  void AddWizards();
  void AddModelEditors();
  void AddSettings();
  void AddDatabases();
  void AddBatches();
  void AddProgram(const FrameActions& frame);

 private:
  // Adds a command, whose rules and looks the caller then completes.
  CommandEntry& Add(CommandId id, std::string_view text, std::string_view prompt, Action run) {
    // Callers pass string literals, so the texts stay valid as long as the table does. The entry
    // is returned by reference so that When, Ticked, Key and Button can be chained onto it.
    return table_.Add({.id = id, .text = text, .prompt = prompt, .run = std::move(run)});
  }

  // A step of the analysis needs data, and is ticked while the page shows it.
  CommandEntry& AddStep(CommandId id, std::string_view text, std::string_view prompt, Action run) {
    // The tick compares the document's current command with the captured id. The steps have
    // different ids, so at most one of them is ticked at a time.
    return Add(id, text, prompt, std::move(run))
        .When(HasData())
        .Ticked([&document = document_, id] { return document.current_command() == id; });
  }

  Rule HasData() const { return std::bind_front(&CDravexDoc::HasData, &document_); }
  // Covers both wizards at once; AddWizards has finer rules that ask for one of them.
  Rule NoWizard() const {
    return [&document = document_] { return !document.IsWizardActive(); };
  }
  // Compares the enumerators by value, so UserGroup has to list its groups from the fewest rights
  // to the most.
  Rule IsAtLeast(UserGroup group) const {
    return [&document = document_, group] { return document.user_group() >= group; };
  }

  // Binds the method to the view together with its arguments, which are copied. They must fill the
  // method's whole parameter list, as an Action takes none: View(&CDravexView::Insert,
  // Type::kLine) gives a function that calls view_.Insert(Type::kLine). Document and Command do
  // the same for their objects.
  template <class Method, class... Arguments>
  Action View(Method method, Arguments... arguments) const {
    return std::bind_front(method, &view_, arguments...);
  }
  template <class Method, class... Arguments>
  Action Document(Method method, Arguments... arguments) const {
    return std::bind_front(method, &document_, arguments...);
  }
  template <class Method, class... Arguments>
  Action Command(Method method, Arguments... arguments) const {
    return std::bind_front(method, &command_, arguments...);
  }

  // The builder is gone by the time a command runs. Stored functions must therefore capture the
  // objects these references name, as in [&document = document_], and not `this`.
  CommandTable& table_;
  CDravexApp& app_;
  CDravexView& view_;
  CDravexDoc& document_;
  // Initialized from document_, so it has to stay declared after it.
  CCommand& command_;
};

void TableBuilder::AddReportFiles() {
  Add(kNew, "&New", "Start an empty report.", Command(&CCommand::NewReport)).When(NoWizard());
  Add(kOpenData, "&Data ...", "Select data files for analysis.", View(&CDravexView::OpenData))
      .Key("Ctrl+F")
      .Button("open_data", "Open data");
  // The rule has a second use: the File menu enables its recent files by asking whether this
  // command is enabled. Opening data, by contrast, stays possible during a wizard.
  Add(kOpenReport, "R&eport...", "Open saved reports.", Document(&CDravexDoc::ChooseReports))
      .When(NoWizard())
      .Key("Ctrl+O");
  Add(kSave, "&Save", "Save the report.", Document(&CDravexDoc::Save)).Key("Ctrl+S");
  Add(kSaveAs, "Save &As...", "Save the report under a new name.", Document(&CDravexDoc::SaveAs));
}

void TableBuilder::AddOutput() {
  // Runs while the table is built and returns the action to store, so capturing `this` does no
  // harm here. The two commands differ only in the Graphic they pass.
  const auto save_graphic = [this](Graphic graphic) {
    return Command(&CCommand::SaveGraphic, std::string(), graphic, WithDialog::kYes,
                   WriteErrors::kShown);
  };
  Add(kSaveHistogramGraphic, "&Histogram graphic...", "Save the histogram as a graphic file.",
      save_graphic(Graphic::kHistogram))
      .When(HasData());
  Add(kSaveReportGraphic, "&Report graphic", "Save the whole page as a graphic file.",
      save_graphic(Graphic::kReport))
      .When(HasData());
  Add(kPrint, "&Print...", "Print the report, or write it as a PDF file.",
      Command(&CCommand::PrintReport, WithDialog::kYes))
      .Key("Ctrl+P");
  Add(kPrintPreview, "Print Pre&view", "Show the report as it will be printed.",
      Command(&CCommand::PreviewReport));
  Add(kPrintSetup, "P&rint Setup...", "Choose the paper and its orientation.",
      [&document = document_] {
        // If SetUp returns false, the page keeps its present layout.
        if (document.services().printer.SetUp()) document.AdaptPageToPrinter();
      });
  Add(kSend, "Sen&d...", "Send the report by electronic mail.",
      std::bind_front(&CDravexApp::SendReport, &app_));
}

void TableBuilder::AddAnalysisSteps() {
  // Made with Add and not AddStep, because it has no tick; so it has to ask for data itself.
  Add(kAutoAnalysis, "&Automatic Analysis", "Find the peaks, build a model for them and fit it.",
      View(&CDravexView::AutoAnalysis))
      .When(HasData())
      .When(NoWizard())
      .Key("Ctrl+A")
      .Button("auto_analysis", "Auto analysis");
  // The tick given here asks for data as well as for the current command. SettleModes in the view
  // makes the same two checks before it leaves scale mode.
  AddStep(kSetScaling, "Set &Scaling", "Choose the part of the histogram that is shown and fitted.",
          Document(&CDravexDoc::EnterScaleMode))
      .Ticked([&document = document_] {
        return document.HasData() && document.current_command() == kSetScaling;
      })
      .Button("scale", "Scale");
  // Closed during a wizard, unlike the ranges and the fit, which remain available for the wizard's
  // model.
  AddStep(kChooseModel, "Choose &Model...", "Choose the cell cycles and components of the model.",
          View(&CDravexView::ChooseModel))
      .When(NoWizard())
      .Button("choose_model", "Choose model");
  AddStep(kPositionRanges, "Position Ran&ges", "Move the ranges that give the starting estimates.",
          View(&CDravexView::PositionRanges))
      .Button("ranges", "Ranges");
  AddStep(kFitData, "&Fit Data", "Fit the current model to the histogram.",
          View(&CDravexView::FitData))
      .Button("fit", "Fit data");
}

void TableBuilder::AddResultSteps() {
  // Needs an analysis besides the data. Dragging a range marker sets the state to kNotAnalyzed in
  // CDravexView::OnButtonDown, which closes this step until the state changes again.
  AddStep(kShowFitDiagnostics, "Fit &Diagnostics...",
          "Show the quality of the fit and the S-phase assessment.",
          View(&CDravexView::ShowFitDiagnostics))
      .When([&document = document_] {
        return document.GetAnalysisState() != AnalysisState::kNotAnalyzed;
      })
      .Button("assessment", "Assessment");
  AddStep(kReport, "&Report", "Show the report and the tools that add to it.",
          View(&CDravexView::ShowReport))
      .Button("report", "Report");
  AddStep(kAutoSaveReport, "Auto Sa&ve Report", "Save the report under the name of its data file.",
          View(&CDravexView::AutoSaveReport))
      .Button("auto_save", "Auto Save");
  AddStep(kPrintDirectly, "&Print", "Print the report on the current printer.",
          View(&CDravexView::PrintDirectly))
      .Button("print", "Print");
}

void TableBuilder::AddStandards() {
  // The count serves twice, as the number the action sets and as the number the tick looks for.
  // The three entries thus behave like a group of radio buttons: with one standard in the model,
  // only the second is ticked. The model is captured by reference, so a change of model has to
  // happen within the same object for the ticks to follow it.
  const auto add = [this](CommandId id, int count, const char* text, const char* icon,
                          const char* tip) {
    Add(id, text, tip, View(&CDravexView::SetNumberOfStandards, count))
        .Ticked(
            [&model = document_.model(), count] { return model.number_of_standards() == count; })
        .Button(icon, tip);
  };
  add(kNoStandards, 0, "No standards", "standards_0",
      "Check if the data files contains no standards or beads.");
  add(kOneStandard, 1, "One standard", "standards_1",
      "Check if the data files contains one standard or bead.");
  add(kTwoStandards, 2, "Two standards", "standards_2",
      "Check if the data files contains two standards or beads.");
}

void TableBuilder::AddPageEditing() {
  // More than a matter of looks: SendSelectedToBack and BringSelectedToFront do not check for a
  // selection themselves, and would note the page as edited with nothing moved.
  const Rule has_selection = std::bind_front(&CDravexView::HasSelection, &view_);
  Add(kCopy, "&Copy", "Copy the selected object, or else the page.",
      Command(&CCommand::CopySelection))
      .Key("Ctrl+C");
  Add(kPaste, "&Paste", "Put the clipboard's text or picture on the page.",
      Command(&CCommand::Paste))
      .When(std::bind_front(&CCommand::CanPaste, &command_))
      .Key("Ctrl+V");
  Add(kSendToBack, "Send To &Back", "Put the selected object under the others.",
      View(&CDravexView::SendSelectedToBack))
      .When(has_selection)
      .Key("Ctrl+K");
  Add(kBringToFront, "Bring to &Front", "Put the selected object on top of the others.",
      View(&CDravexView::BringSelectedToFront))
      .When(has_selection)
      .Key("Ctrl+T");
  Add(kZoom, "&Zoom...", "Choose how large the page is shown.", View(&CDravexView::EditZoom));
  Add(kColors, "Color&s...", "Choose the colors of the model's components.",
      View(&CDravexView::EditColors));
}

void TableBuilder::AddTools() {
  using Type = DragObjectType;
  // Tools made with this differ only in the type they hand to the view's Insert. The equations and
  // the two zoom graphs have methods of their own.
  const auto insert = [this](Type type) { return View(&CDravexView::Insert, type); };
  Add(kInsertText, "&Text", "Add a text.", insert(Type::kText)).Button("tool_text", "Text");
  Add(kEditEquations, "&Equations", "Edit model equations.", View(&CDravexView::EditEquations))
      .Button("tool_equations", "Equations");
  Add(kInsertKeywords, "&Keywords", "Add a text that shows keywords.", insert(Type::kKeywords))
      .Button("tool_keywords", "Keywords");
  Add(kInsertLine, "&Line", "Add a line.", insert(Type::kLine)).Button("tool_line", "Line");
  Add(kInsertArrow, "&Arrow", "Add an arrow.", insert(Type::kArrow)).Button("tool_arrow", "Arrow");
  Add(kInsertRectangle, "&Rectangle", "Add a rectangle.", insert(Type::kSolidRect))
      .Button("tool_rectangle", "Rectangle");
  Add(kInsertEllipse, "Elli&pse", "Add an ellipse.", insert(Type::kSolidEllipse))
      .Button("tool_ellipse", "Ellipse");
  Add(kInsertYZoomGraph, "&Y Zoom Graph", "Add a graph that magnifies the low counts.",
      Document(&CDravexDoc::InsertYZoomGraph))
      .Button("tool_y_zoom", "Y Zoom graph");
  Add(kInsertXZoomGraph, "&X Zoom Graph", "Add a graph of a few channels.",
      Document(&CDravexDoc::InsertXZoomGraph))
      .Button("tool_x_zoom", "X Zoom Graph");
  Add(kInsertFitDiagnostics, "Fit &Diagnostics", "Add the grades of the fit.",
      insert(Type::kFitDiagnostics))
      .Button("tool_fit_diagnostics", "Fit Diagnostics");
}

// Keeps the wizards apart. Each can be started only while the other is inactive, but stays
// available while it is active itself, so that its model can be edited again. With the Sync Wizard
// running, its own three commands are enabled, given data, and the three for proliferation are
// not.
void TableBuilder::AddWizards() {
  CSynchWizard& sync = document_.sync_wizard();
  CProlifWizard& prolif = document_.prolif_wizard();
  const Rule sync_active = std::bind_front(&CSynchWizard::active, &sync);
  const Rule prolif_active = std::bind_front(&CProlifWizard::active, &prolif);
  const Rule sync_inactive = [&sync] { return !sync.active(); };
  const Rule prolif_inactive = [&prolif] { return !prolif.active(); };

  Add(kSyncWizard, "&Create or edit model...", "Create or edit a model for synchronized cell lines",
      View(&CDravexView::RunSyncWizard))
      .When(HasData())
      .When(prolif_inactive)
      .Button("wizard_dialog", "Wizard dialog");
  // Both wizards open data through the same method of the view, which is not told which of them
  // asked. The two commands differ in their rule, which requires their own wizard to be active.
  Add(kSyncWizardOpenData, "&Open data and analyze...",
      "Open a file and analyze with Sync Wizard model.", View(&CDravexView::OpenDataForWizard))
      .When(sync_active)
      .Button("wizard_open_analyze", "Open and analyze");
  Add(kSyncWizardQuit, "&Quit", "Quit the wizard", View(&CDravexView::QuitSyncWizard))
      .When(sync_active)
      .Button("wizard_quit", "Quit wizard");

  Add(kProlifWizard, "&Create or edit model...", "Create or edit a cell proliferation model",
      View(&CDravexView::RunProlifWizard))
      .When(HasData())
      .When(sync_inactive)
      .Button("wizard_dialog", "Wizard dialog");
  Add(kProlifWizardOpenData, "&Open data and analyze...",
      "Open a file and analyze with Proliferation Wizard model.",
      View(&CDravexView::OpenDataForWizard))
      .When(prolif_active)
      .Button("wizard_open_analyze", "Open and analyze");
  Add(kProlifWizardQuit, "&Quit", "Quit the wizard", View(&CDravexView::QuitProlifWizard))
      .When(prolif_active)
      .Button("wizard_quit", "Quit wizard");
}

void TableBuilder::AddModelEditors() {
  // Depends on the model and not on the user: it is open to every group while the layout is the
  // standard one. The full editor is the reverse, tied to the group and indifferent to the layout.
  Add(kQuickModelEditor, "&Quick Model Editor...", "Switch parts of the model on and off.",
      View(&CDravexView::EditQuickModel))
      .When(std::bind_front(&CModel::HasStandardLayout, &document_.model()));
  Add(kFullModelEditor, "F&ull Model Editor...",
      "Edit the model's components, ranges and equations.", View(&CDravexView::EditFullModel))
      .When(IsAtLeast(UserGroup::kAdvanced));
}

void TableBuilder::AddSettings() {
  Add(kAutoAnalysisSettings, "Auto Anal&ysis Settings...",
      "Choose how models are built automatically.", View(&CDravexView::EditAutoAnalysisSettings));
  Add(kPeakFinderSettings, "Pea&k Finder Settings...", "Choose what counts as a peak.",
      View(&CDravexView::EditPeakFinderSettings));
  Add(kCutOffs, "S-Phase Cu&toffs...", "Edit the S-phase cutoffs of each tissue.",
      Document(&CDravexDoc::EditCutOffs))
      .When(IsAtLeast(UserGroup::kAdministrator));
  Add(kOptions, "Optio&ns and Configuration...", "Edit the program options.",
      View(&CDravexView::EditOptions));
  Add(kLogSettings, "&Log Settings...", "Show the program log and its settings.",
      [&app = app_] { app.log().Edit(app.document().services().editor); });
  // A switch and not a step: running it flips the flag that the tick reads, so the mark in the
  // menu follows by itself. Auto-linking the databases works the same way.
  Add(kModelStatusDialog, "&Model Status Dialog", "Show the progress of each fit in a window.",
      [&fitter = document_.fitter()] { fitter.set_show_status(!fitter.show_status()); })
      .Ticked(std::bind_front(&CNonLin::show_status, &document_.fitter()));
}

void TableBuilder::AddDatabases() {
  CSmartAllDatabases& databases = document_.databases();
  // The editor and the databases are captured by reference below, so both must live as long as the
  // table.
  ObjectEditor& editor = document_.services().editor;
  Add(kDatabases, "&Databases...", "Add, rename and edit the result databases.",
      [&databases, &editor] { databases.Edit(editor); });
  Add(kDatabaseOptions, "Database &Options...",
      "Activate, de-activate or delete all result databases.",
      [&databases, &editor] { databases.EditProperties(editor); });
  Add(kDatabaseViewer, "Database &Viewer", "Show the records of the active result databases.",
      [&databases] {
        // Inactive databases are passed over. The command's rule counts the active ones, so
        // normally at least one viewer opens.
        for (CSmartDatabase* database : databases.databases()) {
          if (!database->IsActive()) continue;
          // The flag is set along with the call, so that the database's properties agree with what
          // is on the screen.
          database->SetFlag(db_property::kShowViewer, true);
          database->ShowViewer(true);
        }
      })
      .When([&databases] { return databases.CountActive() > 0; });
  Add(kAutoLinkDatabases, "Auto-link at startup",
      "Open the active result databases at start, and keep their list at the end.",
      [&app = app_] { app.SetAutoOpenDatabases(!app.auto_open_databases()); })
      .Ticked(std::bind_front(&CDravexApp::auto_open_databases, &app_));
}

void TableBuilder::AddBatches() {
  ObjectEditor& editor = document_.services().editor;
  Add(kFileBatchSettings, "&File Batch Settings...", "Choose what a batch of data files does.",
      [&editor, &batch = document_.file_processor()] { batch.EditProperties(editor); });
  Add(kReportBatchSettings, "&Report Batch Settings...", "Choose what a batch of reports does.",
      [&editor, &batch = document_.report_processor()] { batch.EditProperties(editor); });
  Add(kGetNextFile, "Get &Next File", "Open the next data file of the batch.",
      View(&CDravexView::GetNextFile))
      .Key("Ctrl+N");

  struct Button {
    BatchCommand command;
    std::string_view text;
    std::string_view prompt;
    std::string_view icon;
  };
  // One row for each batch command, from which the loop below makes the entries. A new
  // BatchCommand needs a row here, and an id from CommandIdOf, before a bar can offer it.
  static constexpr Button kButtons[] = {
      {BatchCommand::kEditProperties, "Edit batch properties", "Edit batch properties",
       "batch_properties"},
      {BatchCommand::kFirst, "First batch item", "Goto the first batch item", "batch_first"},
      {BatchCommand::kPrevious, "Previous batch item", "Goto the previous batch item",
       "batch_previous"},
      {BatchCommand::kRedo, "Redo", "Redo batch item", "batch_redo"},
      {BatchCommand::kNext, "Next batch item", "Goto the next batch item", "batch_next"},
      {BatchCommand::kLast, "Last batch item", "Goto the last batch item", "batch_last"},
      {BatchCommand::kChoose, "Choose batch item", "Choose a batch item", "batch_choose"},
      {BatchCommand::kAutoAdvance, "Auto-advance", "Advance automatically through batch",
       "batch_auto"},
      {BatchCommand::kStop, "Stop", "Stop processing the batch", "batch_stop"},
      {BatchCommand::kResetProperties, "Reset batch properties", "Reset batch properties",
       "batch_reset"},
  };
  BatchBars& bars = document_.batch_bars();
  for (const Button& button : kButtons) {
    // A copy, so that the functions below hold the value itself and nothing that belongs to the
    // loop.
    const BatchCommand command = button.command;
    // One set of entries serves the data file bar and the report bar, since the command is sent to
    // the bars together and not to a fixed batch. The rule tests active() before using it: with no
    // active bar the pointer is null and the button is disabled. Otherwise the active bar decides,
    // command by command.
    CommandEntry& entry =
        Add(CommandIdOf(command), button.text, button.prompt, [&bars, command] {
          bars.Send(command);
        }).When([&bars, command] {
            return bars.active() && bars.active()->IsEnabled(command);
          }).Button(button.icon, button.text);
    // Stopping must get through while an item is being fitted.
    entry.works_while_busy = command == BatchCommand::kStop;
  }
}

// The frame's functions are copied into the entries, so `frame` itself need only last for this
// call. Whatever those functions refer to must live as long as the table.
void TableBuilder::AddProgram(const FrameActions& frame) {
  const auto open_manual = [] { CShellOpener::ShowHelpPage(kManualPage); };
  Add(kChangeLogin, "Change User &Login...", "Log in under another name or user group.",
      std::bind_front(&CDravexApp::Login, &app_));
  // Together with the batch's Stop, the only entry marked to work while a command is busy; without
  // the mark, the program could not be quit from the menu during a long fit.
  Add(kExit, "E&xit", "Quit the program.", frame.close).works_while_busy = true;
  Add(kHelpIndex, "&Index", "Open the manual.", open_manual).Key("F1");
  // The same action as kHelpIndex under an id of its own. The Help menu lists that one, which has
  // the key, and the toolbar shows this one, which has the icon.
  Add(kHelp, "Help", "Open the manual.", open_manual).Button("help", "Help");
  Add(kContextHelp, "Help", "Point at a part of the window to learn what it does.",
      frame.context_help)
      .Button("help", "Help");
  Add(kAbout, "&About Dravex...", "Show the program's version.", frame.show_about);
}

}  // namespace

// The program, its document and the view must outlive the table, because the stored functions
// point to them. The table may be moved freely, as none of them points back to it.
CommandTable MakeCommandTable(CDravexApp& app, CDravexView& view, const FrameActions& frame) {
  // The check is asked anew at each use. It is what holds back entries without works_while_busy
  // while the document's command is at work.
  CommandTable table(std::bind_front(&CCommand::IsBusy, &app.document().command()));
  TableBuilder builder(table, app, view);
  builder.AddReportFiles();
  builder.AddOutput();
  builder.AddAnalysisSteps();
  builder.AddResultSteps();
  builder.AddStandards();
  builder.AddPageEditing();
  builder.AddTools();
  builder.AddWizards();
  builder.AddModelEditors();
  builder.AddSettings();
  builder.AddDatabases();
  builder.AddBatches();
  builder.AddProgram(frame);
  return table;
}

}  // namespace dravex
