/*
 * Keeps named equations as children of a list node and moves their names and texts between string
 * properties, the edit dialog and the profile. The list itself stores only how many children it
 * has; each child reads and writes its own two strings. Loading therefore starts with the list,
 * which makes that many blank children for the stored strings to go into. The position of a child
 * ties it to its profile section.
 */
#include "equations/user_equations.h"

#include <algorithm>

#include "objectmodel/tree/object_editor.h"
#include "platform/text/numbers.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

const TreeClassRegistration<CDVUserEquation> kEquationRegistration;
const TreeClassRegistration<CDVAllUserEquations> kListRegistration;

constexpr int kEquationImage = 7;
constexpr std::string_view kCountKey = "NumUserEquations";
constexpr std::string_view kNameRow = "Equation name";
constexpr std::string_view kTextRow = "Equation";

struct Example {
  const char* description;
  const char* text;
};

// Shown in the dialog as disabled rows. In the last one, an SD of 2 and a mean of 50 give 2*100/50
// = 4.
constexpr Example kExamples[] = {
    {"Area of model component 1, compartment 0.", "a[1,0]"},
    {"Area of model component 1, all compartments.", "a[1,*]"},
    {"Percent of model component 1 of all modeled data.", "a[1,*]*100/a[*,*]"},
    {"Model component 1, detail 0 (mean)", "m[1,0]"},
    {"%CV of model component 4.", "m[4,1]*100/m[4,0]"},
};

// Used both for the names of loaded children and for their profile sections, counting from
// "Equation0". With another format, equations already stored would no longer be found.
std::string NameAt(int position) { return Format("Equation%d", position); }

}  // namespace

CDVUserEquation::CDVUserEquation() { SetDefaults(); }

CDVUserEquation::CDVUserEquation(std::string_view name) : TreeClass(name) { SetDefaults(); }

void CDVUserEquation::SetDefaults() {
  SetInt(property::kImageIndex, kEquationImage);
  SetFlag(property::kEditProperties, true);
  SetString(kEquationName, "");
  SetString(kEquationText, "");
}

void CDVUserEquation::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  dialog.AddTextRow(kNameRow, "Enter a name for this user equation.", GetEquationName());
  dialog.AddTextRow(kTextRow, "Enter the equation to evaluate.", GetEquationText());
  dialog.AddHeadingRow("Examples", "Lines below show some examples of legal equations.");
  int number = 0;
  for (const Example& example : kExamples) {
    dialog.AddTextRow(Format("Example%d", ++number), example.description, example.text,
                      /*multi_line=*/false, /*enabled=*/false);
  }
}

// Reads the two editable rows back by the labels that FillPropertyDialog gave them, so both must
// use the same constants. Any text is accepted, even an empty one; the equation is not compiled
// here.
bool CDVUserEquation::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  SetString(kEquationName, dialog.GetTextRow(kNameRow));
  SetString(kEquationText, dialog.GetTextRow(kTextRow));
  return true;
}

bool CDVUserEquation::SaveOwnSettings(Profile& profile, const std::string& section) {
  profile.WriteString(section, kEquationName, GetEquationName());
  profile.WriteString(section, kEquationText, GetEquationText());
  return true;
}

// The current value is the fallback, so a key missing from the profile leaves that property as it
// was.
bool CDVUserEquation::LoadOwnSettings(Profile& profile, const std::string& section) {
  SetString(kEquationName, profile.GetString(section, kEquationName, GetEquationName()));
  SetString(kEquationText, profile.GetString(section, kEquationText, GetEquationText()));
  return true;
}

CDVAllUserEquations::CDVAllUserEquations() { SetDefaults(); }

CDVAllUserEquations::CDVAllUserEquations(std::string_view name, std::string_view description)
    : TreeClass(name, description) {
  SetDefaults();
}

void CDVAllUserEquations::SetDefaults() {
  SetInt(property::kImageIndex, kEquationImage);
  SetFlag(property::kUserDeletable, false);
  // Cleared first so that the list has just these two columns. Their keys are the property names
  // of the children.
  ClearColumns();
  AddColumn(CDVUserEquation::kEquationName, "Name");
  AddColumn(CDVUserEquation::kEquationText, "Equation");
}

bool CDVAllUserEquations::Edit(ObjectEditor& editor) {
  return editor.ShowChildren(
      *this, {.buttons = list_button::kEdit | list_button::kCopy | list_button::kHelp,
              .description_editable = false,
              .editable_labels = true});
}

bool CDVAllUserEquations::SaveOwnSettings(Profile& profile, const std::string& section) {
  profile.WriteInt(section, kCountKey, GetChildCount());
  return true;
}

// The old children go first, so loading again replaces the list instead of adding to it. Without a
// stored count there is one blank equation; a count of 5000 is cut to 1000, and zero or a negative
// count leaves the list empty.
bool CDVAllUserEquations::LoadOwnSettings(Profile& profile, const std::string& section) {
  RemoveAllChildren();
  const int count = std::min(profile.GetInt(section, kCountKey, 1), kMaxEquations);
  for (int i = 0; i < count; ++i) AddChild(std::make_unique<CDVUserEquation>(NameAt(i)));
  return true;
}

// Only the index counts. When an earlier child is removed, those after it move down a section at
// the next save.
std::string CDVAllUserEquations::GetChildSection(const CConfigurationBase& /*child*/,
                                                 int index) const {
  return NameAt(index);
}

}  // namespace dravex
