// The help pages, as the program asks for them. Every command of the menus runs on a program with
// analysed data, logged in as administrator; every dialog that opens has its Help button pressed,
// and from every list each kind of item is opened, and from every page each button that opens a
// dialog is pressed. So the dialogs are found from the program itself, and a new one has its page
// checked without being named here.
#include <gmock/gmock.h>

#include <map>
#include <regex>
#include <set>

#include "app/dravex_app.h"
#include "app/view/dravex_view.h"
#include "app/view/program_commands.h"
#include "database/database_windows.h"
#include "database/keyword_map_dlg.h"
#include "datafiles/list_mode/log_convert_options.h"
#include "platform/text/text.h"
#include "propertyui/rows/button_rows.h"
#include "support/fcs_builder.h"
#include "support/samples.h"
#include "support/test_document.h"

namespace dravex {
namespace {

using Command = CSmartListDlg::Command;

constexpr std::string_view kCannotOpen = "The system was unable to open ";

// Who asked for a help page, and the page it asked for: what the browser was given, or the path
// that the message says could not be opened.
struct HelpRequest {
  std::string asked_by;
  Path page;
};

// Presses Help in every dialog that opens and opens what each dialog leads to, once for each kind
// of object. Every dialog is then cancelled, except the login, which it answers.
class HelpWalker final : public PropertyEditor, public DatabaseWindows, public ListModeDialogs {
 public:
  explicit HelpWalker(TestHost& host) : host_(host) {}

  // Runs one command and follows every dialog it opens. What the browser is given outside any
  // dialog, the command asked for.
  void RunCommand(const CommandTable& table, CommandId id) {
    RunCommand(std::string(table.Find(id).text), [&] {
      table.Run(id);
      host_.events.Tick();
    });
  }
  void RunCommand(const std::string& name, const std::function<void()>& run) {
    Skip();
    command_ = name;
    run();
    Collect(command_, /*only_help=*/true);
  }
  // Sets how the next property page is answered, instead of being explored and cancelled.
  void AnswerNextPage(std::function<void(PageUser&)> answer) { answer_ = std::move(answer); }
  // Forgets what the browser was given so far.
  void Skip() {
    opened_ = host_.shell.opened.size();
    shown_ = host_.prompts.shown.size();
  }

  std::vector<HelpRequest> requests;

 private:
  bool Run(CEditPropertyDlg& dialog) override {
    return RunPage(dialog, [&] { PressDialogButtons(dialog); });
  }
  // Each item of the tree shows rows of its own.
  bool Run(CEditPropertyTreeDlg& dialog) override {
    return RunPage(dialog, [&] {
      std::vector<std::string> paths;
      CollectPaths(dialog.tree().top(), paths);
      for (const std::string& path : paths) {
        if (dialog.tree().SelectPath(path)) PressDialogButtons(dialog);
      }
    });
  }
  bool Run(CSmartListDlg& list) override {
    if (list.IsShown(Command::kHelp)) Press(list.GetTitle(), [&] { list.Execute(Command::kHelp); });
    if (!explored_.insert("list " + std::string(list.object().GetTypeName())).second) return false;
    list.list().SetSelection({});
    Execute(list, Command::kProperties);
    if (list.list().GetItemCount() == 0 && !list.source_list()) Execute(list, Command::kAdd);
    OpenEachKindOfRow(list, list.list(), {Command::kEdit, Command::kProperties});
    if (CSmartListCtrl* source = list.source_list()) {
      list.list().SetSelection({});
      OpenEachKindOfRow(list, *source, {Command::kProperties});
    }
    Execute(list, Command::kEditLinkObject);
    return false;
  }
  void ShowRowErrors(const std::vector<std::string>& /*lines*/) override {}

  bool EditKeywordMap(CKeywordMapDlg& dialog) override {
    Press("Edit Keyword Map", [&] { dialog.OnHelp(); });
    return false;
  }
  std::unique_ptr<ViewerWindow> OpenViewer(CKmrDbViewer& /*viewer*/, bool /*show*/) override {
    return nullptr;
  }
  ObjectEditor& editor() override { return *this; }

  // The dialog's "Convert..." button.
  std::optional<int> ChooseParameter(CFMListMode& reader, int preselected) override {
    EditLogConversion(reader, *this);
    return preselected;
  }
  void DefineGates(CFMListMode& /*reader*/) override {}

  bool RunPage(CEditPropertyDlgBase& dialog, const std::function<void()>& explore) {
    if (dialog.HasHelp()) Press(dialog.GetTitle(), [&] { dialog.OnHelp(); });
    if (answer_) {
      PageUser user(dialog);
      std::exchange(answer_, nullptr)(user);
      return user.Ok();
    }
    const std::string kind =
        dialog.object() ? std::string(dialog.object()->GetTypeName()) : dialog.GetTitle();
    if (explored_.insert("page " + kind).second) explore();
    return false;
  }

  // The buttons whose text ends in "..." open a dialog; the others act at once.
  void PressDialogButtons(CEditPropertyDlgBase& dialog) {
    std::vector<std::string> captions;
    for (const auto& row : dialog.rows()) {
      const auto* button = dynamic_cast<const CButtonPropertyItem*>(row.get());
      if (button && button->button_text().ends_with("...")) captions.push_back(row->caption());
    }
    // A button may fill the page anew.
    for (const std::string& caption : captions) {
      if (auto* button = dialog.FindRowOf<CButtonPropertyItem>(caption)) button->Press();
    }
  }

  void OpenEachKindOfRow(CSmartListDlg& list, CSmartListCtrl& rows,
                         std::initializer_list<Command> commands) {
    std::set<std::string> kinds;
    for (int row = 0; row < rows.GetItemCount(); ++row) {
      const CDumbObject* child = rows.GetChild(row);
      if (!child || !kinds.insert(std::string(child->FindLinkRoot().GetTypeName())).second) {
        continue;
      }
      for (const Command command : commands) {
        rows.SelectItem(row);
        Execute(list, command);
      }
    }
  }
  static void Execute(CSmartListDlg& list, Command command) {
    if (list.IsShown(command) && list.IsEnabled(command)) list.Execute(command);
  }

  static void CollectPaths(const TreeItem& item, std::vector<std::string>& paths) {
    for (const auto& child : item.children) {
      paths.push_back(CSmartTreeCtrl::GetItemPath(*child));
      CollectPaths(*child, paths);
    }
  }

  void Press(const std::string& asked_by, const std::function<void()>& help) {
    Collect(command_, /*only_help=*/true);
    help();
    const std::size_t before = requests.size();
    Collect(asked_by, /*only_help=*/false);
    if (requests.size() == before) requests.push_back({asked_by, {}});
  }

  // What the browser was given, or could not be, since the last time.
  void Collect(const std::string& asked_by, bool only_help) {
    const Path& help = Host().folders.help;
    for (; opened_ < host_.shell.opened.size(); ++opened_) {
      const Path page = host_.shell.opened[opened_];
      if (!only_help || page.parent_path() == help) requests.push_back({asked_by, page});
    }
    for (; shown_ < host_.prompts.shown.size(); ++shown_) {
      const std::string& text = host_.prompts.shown[shown_].text;
      if (!text.starts_with(kCannotOpen)) continue;
      const std::size_t end = text.rfind(" in default browser.");
      requests.push_back({asked_by, text.substr(kCannotOpen.size(), end - kCannotOpen.size())});
    }
  }

  TestHost& host_;
  std::string command_;
  std::function<void(PageUser&)> answer_;
  std::set<std::string> explored_;
  std::size_t opened_ = 0;
  std::size_t shown_ = 0;
};

Path HelpFolder() { return SourceFolder() / "resources" / "help"; }

// An object-tree file may bring in an object of any class, to be edited in the list of its
// parent: one of each shows what the list and the pages of each class ask for.
void OpenEveryClass(HelpWalker& walker) {
  CSmartObject every_class("Every class");
  ForEachRegisteredClass([&](const ClassRecord& record) {
    try {
      std::unique_ptr<Serializable> made = record.create();
      if (auto* object = dynamic_cast<CDumbObject*>(made.get())) {
        made.release();
        every_class.AddChild(std::unique_ptr<CDumbObject>(object));
      }
    } catch (const ArchiveError&) {
      // Only its owner makes one.
    }
  });
  walker.RunCommand("Every class", [&] { every_class.Edit(walker); });
}

// Every command, each on a fresh start of the program with a batch of three files of which the
// first, of list-mode events, is analysed.
std::vector<HelpRequest> WalkTheProgram() {
  TestDocument world;
  world.document.reset();
  const HostScope help_pages({world.host.prompts, world.host.profile, world.host.clock,
                              world.host.events, world.host.status, world.host.shell,
                              Folders{Host().folders.config, Host().folders.data, HelpFolder()}});
  HelpWalker walker(world.host);
  DocumentServices services{.editor = walker,
                            .file_dialogs = world.file_dialogs,
                            .list_mode_dialogs = walker,
                            .assessment_dialogs = world.assessment_dialogs,
                            .clipboard = world.clipboard,
                            .printer = world.printer,
                            .display = world.window.GetDisplay(),
                            .fit_observer = &world.fit_observer,
                            .database_windows = &walker,
                            .wizard_dialogs = &world.wizard_dialogs,
                            .launch_mode = LaunchMode::kNormal};
  // The first of a list-mode file, whose parameter is chosen in a dialog of its own.
  const std::vector<int> counts = RoundedGaussians({{50, 2, 10000}, {100, 4, 1000}});
  world.host.folder.Write("data/a.fcs",
                          FcsBuilder::ListModeOf({counts.begin(), counts.end()}).Build());
  for (const char* name : {"b.fcs", "c.fcs"}) {
    world.host.folder.Write(Path("data") / name, CountListText(counts));
  }

  std::vector<CommandId> ids;
  for (std::size_t index = 0;; ++index) {
    walker.AnswerNextPage([](PageUser& page) { page.Choose("User group", "Administrator"); });
    CDravexApp app(services);
    app.Start({});
    // A new version of the program forgets the report folder, which would leave reports in the
    // working folder.
    app.document().SetReportFolder(world.host.folder.path().native());
    CDravexView view(app.document(), world.window);
    const CommandTable table = MakeCommandTable(app, view, {[] {}, [] {}, [] {}});
    world.file_dialogs.Choose(world.host.folder / "data", {"a.fcs", "b.fcs", "c.fcs"});
    EXPECT_TRUE(table.Run(CommandId::kOpenData));
    EXPECT_TRUE(table.Run(CommandId::kAutoAnalysis));
    if (ids.empty()) {
      for (const CommandEntry& entry : table.entries()) ids.push_back(entry.id);
    }
    if (index == ids.size()) break;
    walker.Skip();
    if (table.IsEnabled(ids[index])) walker.RunCommand(table, ids[index]);
  }
  OpenEveryClass(walker);
  return walker.requests;
}

const std::vector<HelpRequest>& Requests() {
  static const std::vector<HelpRequest> requests = WalkTheProgram();
  return requests;
}

std::set<Path> HelpPages() {
  std::set<Path> pages;
  for (const auto& entry : std::filesystem::directory_iterator(HelpFolder())) {
    if (entry.path().extension() == ".htm") pages.insert(entry.path());
  }
  return pages;
}

// The targets of a page's links and its stylesheet, as "file" or "file#anchor".
std::vector<std::string> LinksOf(const Path& page) {
  static const std::regex kLink(R"re(\b(?:href|src)="([^"]*)")re");
  const std::string text(AsChars(ReadFile(page)));
  std::vector<std::string> links;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), kLink);
       match != std::sregex_iterator(); ++match) {
    links.push_back((*match)[1]);
  }
  return links;
}

TEST(HelpPages, EveryHelpButtonOpensAPageThatSaysSomething) {
  std::map<std::string, std::set<std::string>> pages_by_dialog;
  for (const auto& [asked_by, page] : Requests()) {
    pages_by_dialog[asked_by].insert(page.filename().string());
    if (page.empty()) {
      ADD_FAILURE() << asked_by << ": Help opened nothing";
      continue;
    }
    EXPECT_EQ(page.parent_path(), HelpFolder()) << asked_by;
    const std::optional<Bytes> text = TryReadFile(page);
    EXPECT_TRUE(text) << asked_by << " asks for " << page.filename() << ", which is missing";
    EXPECT_THAT(text ? std::string(AsChars(*text)) : "", testing::HasSubstr("<h1>"))
        << page.filename() << " of " << asked_by;
  }
  // The main window's help, property pages of settings and of model parts, lists, and the
  // keyword map are all among them.
  std::set<std::string> asked;
  for (const auto& [asked_by, pages] : pages_by_dialog) asked.insert(pages.begin(), pages.end());
  for (const char* page : {"drvx32.htm", "p_DVConfig.htm", "p_SmartModelComponent.htm",
                           "SmartModelDefinition.htm", "SmartAllDatabases.htm", "KmrAscii.htm"}) {
    EXPECT_THAT(asked, testing::Contains(page));
  }
}

TEST(HelpPages, LinksLeadToPagesThatAreThereAndEveryPageCanBeReached) {
  std::set<Path> reached;
  std::vector<Path> to_read;
  for (const HelpRequest& request : Requests()) {
    if (reached.insert(request.page).second) to_read.push_back(request.page);
  }
  while (!to_read.empty()) {
    const Path page = to_read.back();
    to_read.pop_back();
    if (!IsRegularFile(page)) continue;
    for (const std::string& link : LinksOf(page)) {
      const std::size_t hash = link.find('#');
      const Path target = hash == 0 ? page : HelpFolder() / link.substr(0, hash);
      const std::optional<Bytes> text = TryReadFile(target);
      if (!text) {
        ADD_FAILURE() << page.filename() << " links to " << link << ", which is missing";
        continue;
      }
      if (hash != std::string::npos) {
        EXPECT_THAT(std::string(AsChars(*text)),
                    testing::HasSubstr("id=\"" + link.substr(hash + 1) + "\""))
            << page.filename() << " links to " << link;
      }
      if (target.extension() == ".htm" && reached.insert(target).second) to_read.push_back(target);
    }
  }
  for (const Path& page : HelpPages()) {
    EXPECT_TRUE(reached.contains(page))
        << page.filename() << " is neither asked for by a dialog nor linked from a page that is";
  }
}

}  // namespace
}  // namespace dravex
