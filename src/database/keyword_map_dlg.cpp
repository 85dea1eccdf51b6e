/*
 * Edits a database's field map on a private copy, which reaches the database only when OnOK passes
 * it to ApplyMap. SelectGroup fills the sorted keyword list, and the indexes given to Add and
 * Replace refer to that list, while field indexes refer to the copied map. The editing methods set
 * a shared changed flag, which decides whether OnOK recounts the records and asks for
 * confirmation.
 */
#include "database/keyword_map_dlg.h"

#include <algorithm>

#include "database/database_properties.h"
#include "database/smart_database.h"
#include "equations/keywords/keyword_tree.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "propertyui/shell_opener.h"

namespace dravex {
namespace {

// Walks the tree depth first and appends to what was found before. The pointers belong to the
// tree, so they are good only as long as it is.
void CollectKeywords(const CSmartObject& group, std::vector<const CKWValue*>& found) {
  for (const CDumbObject* child : group.GetChildren()) {
    if (const auto* keyword = dynamic_cast<const CKWValue*>(child)) {
      found.push_back(keyword);
    } else if (const CSmartObject* inner = child->AsContainer()) {
      CollectKeywords(*inner, found);
    }
  }
}

}  // namespace

CKeywordMapDlg::CKeywordMapDlg(CSmartDatabase& database, const CKmrRecordDefinition& map,
                               CSmartObject* results)
    : database_(database), results_(results), map_(map.GetName(), map.GetDescription()) {
  map_.CopyDefinitionFrom(&map);
  map_.SetInt(property::kSearchMode, 0);
  // Without results there is no group to choose from, and the keyword list stays empty; the fields
  // can still be moved, renamed or deleted.
  if (results && results->GetChildCount() > 0) {
    SelectGroup(results->GetChildAt(0)->AsContainer());
  }
}

void CKeywordMapDlg::SelectGroup(CSmartObject* group) {
  // The pointer is kept, because Add later looks up subgroups in it by name. Passing null empties
  // the list.
  group_ = group;
  keywords_.clear();
  if (!group) return;
  for (const CDumbObject* child : group->GetChildren()) {
    const bool is_group = child->AsContainer() != nullptr;
    keywords_.push_back({child->GetName(), is_group ? std::string() : child->GetValueText(),
                         child->GetPath(), is_group});
  }
  // Sorting ignores case and is stable, so names that differ only in case keep their order from
  // the tree. List indexes therefore need not match child indexes.
  std::ranges::stable_sort(keywords_, [](const Keyword& a, const Keyword& b) {
    return CompareNoCase(a.name, b.name) < 0;
  });
}

std::string CKeywordMapDlg::NameText() const { return database_.database_file(); }

std::string CKeywordMapDlg::FieldsText() const { return Format("%d", map_.FieldCount()); }

std::string CKeywordMapDlg::MaxText() const {
  const int limit = database_.MaxFields();
  // A negative limit means that the database sets none.
  return limit < 0 ? "unlimited" : Format("%d", limit);
}

std::string CKeywordMapDlg::RecordsText() const { return Format("%d", database_.RecordCount()); }

// Fields and keywords are paired one to one, so the counts must match, and a group can't stand in
// for a keyword.
bool CKeywordMapDlg::CanReplace(std::span<const int> fields, std::span<const int> keywords) const {
  return !fields.empty() && fields.size() == keywords.size() &&
         std::ranges::all_of(keywords, [this](int index) {
           return IsIndexOf(keywords_, index) && !keywords_[index].is_group;
         });
}

// Looks at the first index only, so the selection must be in ascending order; CanMoveDown relies
// on the same order for the last one.
bool CKeywordMapDlg::CanMoveUp(std::span<const int> fields) const {
  return !fields.empty() && fields.front() > 0;
}

bool CKeywordMapDlg::CanMoveDown(std::span<const int> fields) const {
  return !fields.empty() && fields.back() < map_.FieldCount() - 1;
}

// Tests the total after adding. With 98 fields and a limit of 100, 2 more pass and 3 are refused,
// since 101 exceeds it. The hard limit refuses outright, whereas the recommended one leaves the
// choice to the user.
bool CKeywordMapDlg::AllowFields(int count) const {
  const int fields = map_.FieldCount() + count;
  const int limit = database_.MaxFields();
  const int recommended = database_.RecommendedFields();
  if (limit > 0 && limit < fields) {
    Host().prompts.Tell(
        {Format("Sorry.  The database allows up to %d fields.  You cannot add %d more fields.",
                limit, count)});
    return false;
  }
  if (recommended > 0 && recommended < fields) {
    return Host().prompts.Confirm(
        Format("If you continue you will have %d fields in the "
               "database. The recommended limit is %d.  Do you want to "
               "continue?",
               fields, recommended));
  }
  return true;
}

bool CKeywordMapDlg::AddField(const std::string& keyword, const std::string& path) {
  // The name is made against the map as it stands, including fields added a moment ago, and must
  // exist before the database fills in the definition.
  auto field = std::make_unique<CKmrFieldDefinition>(CSmartDatabase::NewFieldName(map_, keyword));
  database_.InitFieldDefinition(keyword, path, *field);
  map_.AddField(std::move(field));
  changed_ = true;
  return true;
}

std::vector<int> CKeywordMapDlg::Add(std::span<const int> keywords) {
  const WaitCursor wait;
  for (const int index : keywords) {
    if (!IsIndexOf(keywords_, index)) continue;
    const Keyword keyword = keywords_[index];
    if (!keyword.is_group) {
      // A refusal ends the whole run, but fields added for earlier keywords stay in the map.
      if (!AllowFields(1)) break;
      AddField(keyword.name, keyword.path);
      continue;
    }
    const auto* group =
        group_ ? dynamic_cast<CSmartObject*>(group_->FindChildByName(keyword.name)) : nullptr;
    std::vector<const CKWValue*> found;
    if (group) CollectKeywords(*group, found);
    // A group is checked as a whole before its first keyword is added, so it goes in completely or
    // not at all.
    if (!AllowFields(SizeOf(found))) break;
    for (const CKWValue* value : found) AddField(value->GetName(), value->GetPath());
  }
  return {};
}

void CKeywordMapDlg::Replace(std::span<const int> fields, std::span<const int> keywords) {
  if (!CanReplace(fields, keywords)) return;
  for (std::size_t pair = 0; pair < fields.size(); ++pair) {
    CKmrFieldDefinition* field = map_.GetField(fields[pair]);
    if (!field) continue;
    const Keyword& keyword = keywords_[keywords[pair]];
    // Only the source of the values changes; the field keeps its name and its other properties.
    // For fields {0, 4} and keywords {7, 2}, field 0 takes keyword 7 and field 4 takes keyword 2.
    field->SetString(db_property::kMappedKeyword, keyword.name);
    field->SetString(db_property::kKeywordPath, keyword.path);
    changed_ = true;
  }
}

void CKeywordMapDlg::Delete(std::span<const int> fields) {
  std::vector<int> doomed(fields.begin(), fields.end());
  // Highest index first, so that a removal doesn't shift those still to come: for {1, 3}, taking
  // out 3 leaves 1 where it was.
  std::ranges::sort(doomed, std::greater<>());
  for (const int index : doomed) {
    if (index < 0 || index >= map_.FieldCount()) continue;
    map_.RemoveField(index);
    changed_ = true;
  }
  map_.RenumberFields();
}

void CKeywordMapDlg::MoveField(int from, int to) {
  map_.MoveChild(from, to);
  map_.RenumberFields();
  changed_ = true;
}

std::vector<int> CKeywordMapDlg::MoveUp(std::span<const int> fields) {
  if (!CanMoveUp(fields)) return {fields.begin(), fields.end()};
  std::vector<int> selected;
  // Ascending order lets a block move together: {2, 3} becomes {1, 2}, which is returned as the
  // new selection.
  for (const int index : fields) {
    MoveField(index, index - 1);
    selected.push_back(index - 1);
  }
  return selected;
}

std::vector<int> CKeywordMapDlg::MoveDown(std::span<const int> fields) {
  if (!CanMoveDown(fields)) return {fields.begin(), fields.end()};
  std::vector<int> selected;
  // Runs from the last to the first. Going forward with {1, 2}, the field moved from 1 to 2 would
  // be picked up again by the second step.
  for (auto index = fields.rbegin(); index != fields.rend(); ++index) {
    MoveField(*index, *index + 1);
    selected.insert(selected.begin(), *index + 1);
  }
  return selected;
}

// A name is free when neither the data file nor the edited map has it; the field keeps the name of
// its column, so that its values stay with it.
bool CKeywordMapDlg::Rename(int index, const std::string& name) {
  CKmrFieldDefinition* field = map_.GetField(index);
  if (!field || name.empty() || name == field->GetName()) return false;
  CKmrFieldDefinition renamed(name);
  const std::optional<int> in_map = map_.FindField(name);
  if (!database_.IsFieldNameFree(renamed) || !database_.IsValidFieldName(renamed) ||
      (in_map && *in_map != index)) {
    Host().prompts.Tell(
        {"The field name you entered, " + name + " cannot be used. It may already be in use."});
    return false;
  }
  // Recorded at the first rename only, so a field renamed from A to B and then to C still
  // remembers A.
  if (!field->Find(db_property::kFormerName)) {
    field->SetString(db_property::kFormerName, field->GetName());
  }
  field->SetString(property::kName, name);
  field->UpdatePath();
  changed_ = true;
  return true;
}

// The dialog stays open after any failure, with the map as the user made it, so that OK can be
// pressed again once the cause is gone.
bool CKeywordMapDlg::OnOK() {
  if (changed_) {
    // Recounted first, so that the question gives the present number of records. With none, or
    // with an unchanged map, nothing is asked.
    database_.RecountRecords();
    const int count = database_.RecordCount();
    if (count > 0 &&
        !Host().prompts.Confirm(Format("The changes you are about to make will affect %d "
                                       "records. Do you want to continue?",
                                       count))) {
      return false;
    }
  }
  return database_.ApplyMap(map_, changed_);
}

void CKeywordMapDlg::OnHelp() const { CShellOpener::ShowHelpPage(database_.GetTypeName()); }

}  // namespace dravex
