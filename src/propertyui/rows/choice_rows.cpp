/*
 * Implements the check box row and the list row. Both keep the value apart from what the editor
 * shows: ShowValue copies the value to the editor, and ReadEditor copies it back and tells whether
 * it is new. A list row can also remember its entries in the profile, under keys made from its
 * caption, so rows with the same caption share one list.
 */
#include "propertyui/rows/choice_rows.h"

#include <algorithm>

#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr std::string_view kUserListSection = "PropertyUserList";

std::string UserEntryKey(const std::string& caption, int index) {
  // Caption Style and index 2 give StyleItem2. The number of entries is stored under the bare
  // caption.
  return Format("%sItem%d", caption, index);
}

}  // namespace

CBoolPropertyItem::CBoolPropertyItem(std::string_view caption, std::string_view description,
                                     bool state, std::string_view check_text)
    : CPropertyItem(PropertyKind::kCheck, caption, description),
      state_(state),
      check_text_(check_text) {}

bool CBoolPropertyItem::GetValue() {
  ReadBack();
  return state_;
}

void CBoolPropertyItem::Check(bool checked) {
  editor_checked_ = checked;
  // The read-back comes before the report, so that a handler asking for the value gets the new
  // state.
  ReadBack();
  ReportEdited();
}

CPropertyComboItem::CPropertyComboItem(std::string_view caption, std::string_view description,
                                       std::vector<std::string> entries)
    : CPropertyItem(PropertyKind::kChoice, caption, description), entries_(std::move(entries)) {}

const std::string& CPropertyComboItem::GetValue() {
  ReadBack();
  return text_;
}

int CPropertyComboItem::GetIndex() {
  ReadBack();
  return index_;
}

void CPropertyComboItem::SetText(std::string_view text) {
  text_ = text;
  // The old position no longer belongs to the text. PositionOfValue looks the text up when the row
  // is shown.
  index_ = -1;
}

void CPropertyComboItem::SetIndex(int index) {
  text_.clear();
  index_ = index;
}

void CPropertyComboItem::SetEntries(std::vector<std::string> entries) {
  entries_ = std::move(entries);
  // The new list replaces the remembered entries as well, so they are added again.
  if (remember_entries_) LoadUserEntries();
}

void CPropertyComboItem::RememberUserEntries() {
  remember_entries_ = true;
  LoadUserEntries();
}

void CPropertyComboItem::Select(int index) {
  // An index outside the list is ignored and not reported.
  if (!IsIndexOf(entries_, index)) return;
  editor_index_ = index;
  editor_text_ = entries_[index];
  ReportEdited();
}

void CPropertyComboItem::Type(std::string text) {
  if (!typing_allowed_) return;
  // Index -1 makes ReadEditor take the typed text instead of an entry. Unlike Select, typing is
  // not reported to the handlers.
  editor_index_ = -1;
  editor_text_ = std::move(text);
}

void CPropertyComboItem::ShowValue() {
  editor_index_ = PositionOfValue();
  if (editor_index_ >= 0) {
    editor_text_ = entries_[editor_index_];
  } else {
    // Without typing, a text that matches no entry is shown as blank, but text_ keeps it.
    editor_text_ = typing_allowed_ ? text_ : std::string();
  }
}

bool CPropertyComboItem::ReadEditor() {
  bool is_new = changed();
  if (IsIndexOf(entries_, editor_index_)) {
    const std::string& chosen = entries_[editor_index_];
    // This must compare before the two lines below overwrite the old value. A value set by
    // position has no text yet, so positions are compared: SetIndex(0) followed by Select(2) is a
    // change. Otherwise the texts decide.
    is_new = text_.empty() ? index_ >= 0 && index_ != editor_index_ : text_ != chosen;
    index_ = editor_index_;
    text_ = chosen;
  } else if (typing_allowed_) {
    text_ = editor_text_;
  }
  if (remember_entries_) SaveUserEntries();
  return is_new;
}

int CPropertyComboItem::PositionOfValue() const {
  // The position comes first, because two entries may read the same.
  if (IsIndexOf(entries_, index_) && (text_.empty() || entries_[index_] == text_)) return index_;
  if (text_.empty()) return -1;
  auto found = std::ranges::find(entries_, text_);
  if (found == entries_.end()) {
    // Case is ignored only after the exact search fails. With the entries Left and left, the text
    // left finds position 1, where ignoring case at once would give 0.
    found = std::ranges::find_if(entries_, [&](auto& entry) { return EqualsNoCase(entry, text_); });
  }
  return found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
}

void CPropertyComboItem::AddEntry(const std::string& text) {
  if (!text.empty() && std::ranges::find(entries_, text) == entries_.end()) {
    entries_.push_back(text);
  }
}

void CPropertyComboItem::LoadUserEntries() {
  const Profile& profile = Host().profile;
  // The stored count is capped by the number of keys in the section, so an oversized count cannot
  // make the loop run on.
  const int count = std::min(profile.GetInt(kUserListSection, caption(), 0),
                             SizeOf(profile.Keys(kUserListSection)));
  for (int i = 0; i < count; ++i) {
    // AddEntry skips empty texts and those already in the list, so loading twice adds nothing new.
    AddEntry(profile.GetString(kUserListSection, UserEntryKey(caption(), i)));
  }
}

void CPropertyComboItem::SaveUserEntries() {
  // The text in the editor joins the list before the count is written, so the count and the
  // numbered keys agree. The entries supplied by the program are written along with the user's.
  AddEntry(editor_text_);
  Profile& profile = Host().profile;
  const Profile::Batch batch(profile);
  profile.WriteInt(kUserListSection, caption(), SizeOf(entries_));
  for (int i = 0; i < SizeOf(entries_); ++i) {
    profile.WriteString(kUserListSection, UserEntryKey(caption(), i), entries_[i]);
  }
}

}  // namespace dravex
