/*
 * Gives the object tree its keyword classes: a single keyword, a group that finds its keywords by
 * name, and a list that takes its description from a linked object. The constructors set icon,
 * flags and columns. Property dialogs are filled from an object's properties and read back through
 * the same row captions. Groups are filled one keyword at a time, so a later value for a name
 * replaces the earlier one.
 */
#include "equations/keywords/keyword_tree.h"

#include <array>
#include <memory>

#include "datafiles/keyword_map.h"
#include "objectmodel/tree/object_editor.h"
#include "propertyui/lists/object_display.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

const TreeClassRegistration<CKWValue> kValueRegistration;
const TreeClassRegistration<CKwTreeList> kGroupRegistration;
const TreeClassRegistration<CAllKwValues> kListRegistration;

// The image numbers are positions in kKeywordIcons, counted from zero: 2 is "keyword", 3
// "object_list" and 5 "keyword_group". Moving an icon in the array means changing its number too.
constexpr int kValueImage = 2;
constexpr int kListImage = 3;
constexpr int kGroupImage = 5;
constexpr std::array<std::string_view, 6> kKeywordIcons = {
    "object_container", "object_item", "keyword", "object_list", "object_item", "keyword_group",
};

// The captions are also the keys by which ValidatePropertyDialog finds the rows that
// FillPropertyDialog added, so both must use the same constants.
constexpr std::string_view kKeywordCaption = "Keyword";
constexpr std::string_view kValueRow = "Value";
constexpr std::string_view kRequiredRow = "Required";
constexpr std::string_view kPartialMatchRow = "Partial match";

// The three classes have no data of their own, but a version number after their base's form.
constexpr int kVersion = 0;

}  // namespace

CKWValue::CKWValue() { SetInt(property::kImageIndex, kValueImage); }

CKWValue::CKWValue(std::string_view name, std::string_view value) : TreeClass(name) {
  SetInt(property::kImageIndex, kValueImage);
  SetString(property::kValue, value);
}

void CKWValue::Serialize(Archive& archive) {
  // The base's data comes before the version number, and this order is part of the stored form.
  CDumbObject::Serialize(archive);
  archive.Version(kVersion);
}

void CKWValue::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  dialog.AddTextRow(kKeywordCaption, "View or edit the keyword name.", GetName());
  dialog.AddTextRow(kValueRow, "View or edit the keyword value.", GetValueText());
  if (!GetFlagProperty(kIsValidationKeyword)) return;
  dialog.AddBoolRow(kRequiredRow,
                    "If enabled, this keyword must validation for the file to pass validation.",
                    GetFlagProperty(kIsRequired));
  dialog.AddBoolRow(kPartialMatchRow,
                    "If enabled, validation passes if the keyword contains the test value.",
                    GetFlagProperty(kPartialMatch));
}

bool CKWValue::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  // The entries are taken over without a check, and the result is always true, so this class does
  // not refuse any input.
  SetName(dialog.GetTextRow(kKeywordCaption));
  SetString(property::kValue, dialog.GetTextRow(kValueRow));
  // The same condition as in FillPropertyDialog, since the two option rows exist in the dialog
  // only for validation keywords.
  if (GetFlagProperty(kIsValidationKeyword)) {
    SetFlag(kIsRequired, dialog.GetBoolRow(kRequiredRow));
    SetFlag(kPartialMatch, dialog.GetBoolRow(kPartialMatchRow));
  }
  return true;
}

CKwTreeList::CKwTreeList() { SetDefaults(); }

CKwTreeList::CKwTreeList(std::string_view name, std::string_view description)
    : TreeClass(name, description) {
  SetDefaults();
}

void CKwTreeList::SetDefaults() {
  SetInt(property::kImageIndex, kGroupImage);
  SetFlag(property::kUserDeletable, false);
  // Clearing first makes the four columns below the only ones, in this order.
  ClearColumns();
  AddColumn(property::kName, kKeywordCaption);
  AddColumn(property::kValue);
  AddColumn(property::kPath);
  AddColumn(property::kDescription);
}

void CKwTreeList::AddKeywordTreeList(std::string_view name) {
  // Appends without looking for a group of that name, unlike SetKeywordValue.
  AddChild(std::make_unique<CKwTreeList>(name));
}

void CKwTreeList::SetKeywordValue(std::string_view name, std::string_view value) {
  // An existing keyword keeps its spelling and place: setting "Dye" and then "DYE" leaves one
  // child, named "Dye", with the second value.
  if (CDumbObject* keyword = FindChildByName(name)) {
    keyword->SetString(property::kValue, value);
  } else {
    AddChild(std::make_unique<CKWValue>(name, value));
  }
}

void CKwTreeList::SetKeywordValues(const KeywordMap& keywords) {
  for (const KeywordMap::Entry& keyword : keywords) SetKeywordValue(keyword.key, keyword.value);
}

void CKwTreeList::Serialize(Archive& archive) {
  CSmartObject::Serialize(archive);
  archive.Version(kVersion);
}

std::any CKwTreeList::GetData(int query) const {
  // Only the icon query is answered here; the others go to the base class.
  if (query == DATA_ICONS) return IconStrip(kKeywordIcons);
  return CSmartObject::GetData(query);
}

CAllKwValues::CAllKwValues() {
  SetInt(property::kImageSize, 0);
  SetInt(property::kImageIndex, kListImage);
  SetFlag(property::kUniqueName, false);
  SetFlag(property::kUserDeletable, false);
  SetFlag(property::kReplaceChildren, false);
  ClearColumns();
  AddColumn(property::kName, kKeywordCaption);
  AddColumn(property::kValue);
}

void CAllKwValues::Serialize(Archive& archive) {
  CSmartObject::Serialize(archive);
  archive.Version(kVersion);
}

bool CAllKwValues::Edit(ObjectEditor& editor) {
  return editor.ShowChildren(
      *this, {.buttons = list_button::kHelp, .description_editable = false, .sortable = true});
}

void CAllKwValues::OnAttached() {
  // Without a link there is no object to follow, and the description stays as it was.
  if (!GetLink()) return;
  Connect(*GetLink(), NOTIFY_CHANGED);
  Notify(NOTIFY_CHANGED, CHANGE_NAME);
}

void CAllKwValues::OnLinkedChanged(int change) {
  const CDumbObject* linked = GetLink();
  // The description is built from the linked object's name and description alone, so other changes
  // do not matter. A name "Run" with the description "Control" gives "Run: Control".
  if (!linked || (change != CHANGE_NAME && change != CHANGE_DESCRIPTION)) return;
  SetString(property::kDescription, linked->GetName() + ": " + linked->GetDescription());
  Notify(NOTIFY_CHANGED, CHANGE_DESCRIPTION);
}

}  // namespace dravex
