#include "propertyui/lists/smart_list_dlg.h"

#include <algorithm>

#include "objectmodel/links/tree_paths.h"
#include "objectmodel/tree/brilliant_object.h"
#include "platform/host/status.h"
#include "platform/text/numbers.h"
#include "propertyui/lists/object_display.h"
#include "propertyui/lists/smart_object_collector.h"
#include "propertyui/shell_opener.h"

namespace dravex {
namespace {

class ProcessPause {
 public:
  explicit ProcessPause(bool paused) : root_(CRootBrilliant::Current()) {
    if (!root_) return;
    was_paused_ = root_->IsPaused();
    root_->SetPaused(paused);
  }
  ProcessPause(const ProcessPause&) = delete;
  ProcessPause& operator=(const ProcessPause&) = delete;
  ~ProcessPause() {
    if (root_) root_->SetPaused(was_paused_);
  }

 private:
  WeakRef<CRootBrilliant> root_;
  bool was_paused_ = false;
};

bool HasPropertyPage(const CDumbObject& object) {
  return object.GetFlagProperty(property::kEditProperties);
}

bool HasOwnEdit(const CDumbObject& object) {
  return IsShowingAll() || object.GetFlagProperty(property::kEditEnable, true);
}

void Replace(CDumbObject& child, CDumbObject& source) {
  if (child.GetLinkType() != LinkType::kStandIn) return child.CopyFrom(source);
  if (!child.SetLink(source, LinkType::kStandIn)) return;
  child.SetName(source.GetName());
  child.SetDescription(source.GetDescription());
  source.SetFlag(kUpdateProperty, true);
}

}  // namespace

CSmartListDlg::CSmartListDlg(ObjectEditor& editor, CSmartObject& object,
                             const ChildListOptions& options)
    : editor_(editor),
      object_(object),
      options_(options),
      list_({.editable_labels = options.editable_labels, .sortable = options.sortable}) {}

void CSmartListDlg::SetTree(const Source& source) {
  source_ = source;
  source_list_.emplace(CSmartListCtrl::Options{.editable_labels = false,
                                               .sortable = source.sortable,
                                               .small_images = true,
                                               .drag_enabled = true,
                                               .column_limit = source.column_limit});
  if (source.tree) source.tree->SetDataObject(object_);
}

bool CSmartListDlg::DoModal() {
  const ProcessPause pause(!options_.keep_processes_running);
  list_.SetDeleteLastChild((source_list_ || IsShown(Command::kAdd)) &&
                           object_.GetFlagProperty(property::kDeleteLastChildMode));
  list_.Show(dynamic_cast<CSmartObject*>(&object_.FindLinkRoot()));
  ReadTexts();

  const auto show_source = [this] {
    CDumbObject* real = source_.object ? &source_.object->FindLinkRoot() : nullptr;
    source_list_->Show(dynamic_cast<CSmartObject*>(real));
  };
  if (source_list_) show_source();
  if (!source_.tree) return editor_.Run(*this);

  source_.tree->WhenSelectionChanged(show_source);
  source_.tree->Populate();
  const bool confirmed = editor_.Run(*this);
  source_.tree->WhenSelectionChanged(nullptr);
  return confirmed;
}

void CSmartListDlg::OnOK() {
  StoreTexts();
  StoreTreeSelection();
}

void CSmartListDlg::ReadTexts() {
  name_text = object_.GetName();
  description_text = object_.GetDescription();
}

void CSmartListDlg::StoreTexts() {
  if (name_text != object_.GetName()) object_.SetName(name_text);
  if (description_text != object_.GetDescription()) object_.SetDescription(description_text);
}

void CSmartListDlg::StoreTreeSelection() const {
  if (source_.tree) source_.tree->StoreSelection();
}

std::string CSmartListDlg::GetCountText() const {
  const int count = list_.GetItemCount();
  return Format(count == 1 ? "%d item" : "%d items", count);
}

CDumbObject* CSmartListDlg::CurrentChild() const { return list_.GetChild(list_.current_row()); }

CDumbObject& CSmartListDlg::GetTarget() const {
  CDumbObject* target = CurrentChild();
  if (!target && source_list_) target = source_list_->GetChild(source_list_->current_row());
  return target ? *target : object_;
}

bool CSmartListDlg::IsShown(Command command) const {
  const auto has = [this](int buttons) { return (options_.buttons & buttons) != 0; };
  switch (command) {
    case Command::kEdit:
      return has(list_button::kEdit);
    case Command::kAdd:
      return has(list_button::kAdd);
    case Command::kCopy:
      return has(list_button::kCopy);
    case Command::kDelete:
      return has(list_button::kAdd | list_button::kCopy);
    case Command::kReplace:
      return has(list_button::kReplace);
    case Command::kUp:
    case Command::kDown:
      return has(list_button::kUpAndDown);
    case Command::kOpen:
    case Command::kSave:
      return has(list_button::kOpenAndSave);
    case Command::kEditLinkObject:
      return link_object() != nullptr;
    case Command::kHelp:
      return has(list_button::kHelp);
    case Command::kProperties:
      break;
  }
  return true;
}

bool CSmartListDlg::IsEnabled(Command command) const {
  const std::vector<int> selected = list_.GetSelectedRows();
  const std::size_t offered = source_list_ ? source_list_->GetSelectedRows().size() : 0;
  switch (command) {
    case Command::kEdit:
      return selected.size() == 1 && CurrentChild() && HasOwnEdit(*CurrentChild());
    case Command::kAdd:
      return !source_list_ || offered > 0;
    case Command::kCopy:
      return selected.size() == 1;
    case Command::kDelete:
      return !selected.empty() &&
             std::ranges::all_of(selected, [this](int row) { return list_.IsItemDeletable(row); });
    case Command::kReplace:
      return offered > 0 && selected.size() == offered;
    case Command::kUp:
    case Command::kDown:
      return selected.size() == 1 && list_.GetItemCount() > 1;
    case Command::kProperties:
      return selected.size() <= 1 && HasPropertyPage(GetTarget());
    default:
      return true;
  }
}

void CSmartListDlg::Execute(Command command) {
  switch (command) {
    case Command::kEdit:
      return EditCurrent();
    case Command::kAdd:
      return source_list_ ? AddSourceRows() : AddNewChild();
    case Command::kCopy:
      return CopyCurrent();
    case Command::kDelete:
      return DeleteSelected();
    case Command::kReplace:
      return ReplaceSelected();
    case Command::kUp:
      return list_.MoveItemUp(list_.current_row());
    case Command::kDown:
      return list_.MoveItemDown(list_.current_row());
    case Command::kHelp:
      return CShellOpener::ShowHelpPage(object_.GetTypeName());
    case Command::kOpen:
      if (object_.OpenWithDialog()) ReadTexts();
      break;
    case Command::kSave:
      StoreTexts();
      object_.SaveWithDialog();
      break;
    case Command::kProperties:
      EditTargetProperties();
      break;
    case Command::kEditLinkObject:
      if (link_object_) link_object_->FindLinkRoot().Edit(editor_);
      break;
  }
  list_.Refill();
}

void CSmartListDlg::EditTargetProperties() {
  CDumbObject& target = GetTarget();
  if (!HasPropertyPage(target)) return;
  if (&target != &object_) {
    target.EditProperties(editor_);
    return;
  }
  // The page may edit the same two texts, which OK must not put back afterwards.
  const std::string name = object_.GetName();
  const std::string description = object_.GetDescription();
  object_.EditProperties(editor_);
  if (object_.GetName() != name) name_text = object_.GetName();
  if (object_.GetDescription() != description) description_text = object_.GetDescription();
}

void CSmartListDlg::AddNewChild() {
  const WeakRef<CDumbObject> child = object_.CreateChildAtEnd();
  if (child && HasPropertyPage(*child.get())) child->EditProperties(editor_);
  list_.Refill();
  SelectRowOf(child.get());
}

void CSmartListDlg::AddSourceRows() {
  const WaitCursor wait;
  // Adding a child can make the tree list its entries again.
  std::vector<WeakRef<CDumbObject>> entries;
  for (const int row : source_list_->GetSelectedRows()) {
    entries.emplace_back(source_list_->GetChild(row));
  }
  source_list_->SetSelection({});
  for (const auto& entry : entries) {
    if (entry) AddFromSource(*entry.get());
  }
  if (source_.add_mode != AddMode::kStandIns) StoreTreeSelection();
  list_.Refill();
  SelectRowOf(object_.GetChildAt(object_.GetChildCount() - 1));
}

void CSmartListDlg::AddFromSource(CDumbObject& entry) {
  using Collector = CSmartObjectCollector;
  const AddMode mode = source_.add_mode;
  const bool clones = mode == AddMode::kClones || mode == AddMode::kClonesOfOriginals;
  const Collector::Form form = clones ? Collector::Form::kClone : Collector::Form::kStandIn;

  if (mode == AddMode::kStandIns || mode == AddMode::kClones) {
    CDumbObject* added = object_.AddChild(Collector::Represent(entry, form));
    if (added && clones && source_.tree) source_.tree->OnObjectAdded(*added);
    return;
  }

  CDumbObject* original = ResolvePath(entry.GetStringProperty(property::kOriginalPath));
  if (!original || !source_.tree) return;
  const CSmartObject* container = original->AsContainer();
  if (original->GetIntProperty(property::kType) < 0 ||
      (container && container->GetChildCount() > 0)) {
    Collector::AddMembers(*original, object_, source_.tree->listing().class_filter, form);
  } else {
    object_.AddChild(Collector::Represent(*original, form));
  }
}

void CSmartListDlg::EditCurrent() {
  const WeakRef<CDumbObject> child = CurrentChild();
  if (!child) return;
  if (HasOwnEdit(*child.get())) {
    child->FindLinkRoot().Edit(editor_);
  } else if (HasPropertyPage(*child.get())) {
    child->EditProperties(editor_);
  }
  list_.Refill();
  SelectRowOf(child.get());
}

void CSmartListDlg::CopyCurrent() {
  const CDumbObject* child = CurrentChild();
  if (!child) return;
  const CDumbObject& copy = object_.AddChildCopy(*child);
  list_.Refill();
  SelectRowOf(&copy);
}

void CSmartListDlg::DeleteSelected() {
  const int row = list_.current_row();
  list_.DeleteSelected();
  list_.SelectItem(std::min(row, list_.GetItemCount() - 1));
}

void CSmartListDlg::ReplaceSelected() {
  if (!source_list_) return;
  const std::vector<int> rows = list_.GetSelectedRows();
  const std::vector<int> source_rows = source_list_->GetSelectedRows();
  for (std::size_t i = 0; i < std::min(rows.size(), source_rows.size()); ++i) {
    CDumbObject* child = list_.GetChild(rows[i]);
    CDumbObject* source = source_list_->GetChild(source_rows[i]);
    if (child && source) Replace(*child, *source);
  }
  StoreTreeSelection();
  list_.Refill();
}

void CSmartListDlg::SelectRowOf(const CDumbObject* child) {
  for (int row = 0; child && row < list_.GetItemCount(); ++row) {
    if (list_.GetChild(row) == child) return list_.SelectItem(row);
  }
}

}  // namespace dravex
