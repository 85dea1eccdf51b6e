// The property page of the program options.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "analysis/settings_pages.h"
#include "app/settings/dv_config.h"
#include "app/settings/group_passwords.h"
#include "equations/user_equations.h"
#include "model/editing/model_editors.h"
#include "platform/text/numbers.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

constexpr std::array kResolutions = {256, 1024};

// The captions are more than labels: the reading functions below find each row by the same
// constant, so a row must be added and read under one caption, and no two rows of the page may
// share one.
constexpr const char* kResolutionRow = "Desired resolution";
constexpr const char* kAutoScaleXRow = "Auto-scale X";
constexpr const char* kAutoScaleYRow = "Auto-scale Y";
constexpr const char* kGraphicRow = "Graphic output";
constexpr const char* kLowLinearityRow = "Low linearity";
constexpr const char* kHighLinearityRow = "High linearity";
constexpr const char* kIncrementRow = "Increment";
constexpr const char* kYZoomRow = "Y Zoom Factor";
constexpr const char* kXLowRow = "X Low Scale";
constexpr const char* kXHighRow = "X High Scale";
constexpr const char* kDipG2MRow = "Dip G2M Fraction";
constexpr const char* kPasswordRequiredRow = "Password required";
constexpr const char* kDebrisResolutionRow = "Internal resolution";
constexpr const char* kGenerateDebrisRow = "Generate debris for standards";
constexpr const char* kGenerateAggregatesRow = "Generate aggregates for standards";
constexpr const char* kDependentG2MRow = "Force dependent G2M";

void AddBasicRows(CEditPropertyDlgBase& dialog, const ProgramOptions& options) {
  std::vector<std::string> resolutions;
  int selected = 0;
  for (const int resolution : kResolutions) {
    // The size before the push is the index that this resolution is about to get: at 1024 the list
    // holds just "256", so `selected` becomes 1. An option that matches neither entry leaves 0,
    // which shows 256.
    if (resolution == options.desired_resolution) selected = SizeOf(resolutions);
    resolutions.push_back(std::to_string(resolution));
  }
  dialog.AddChoiceRowByIndex(kResolutionRow, "Resolution for histogram, if possible.", selected,
                             resolutions);
  dialog.AddBoolRow(kAutoScaleXRow, "Enables auto-scaling of X-axis for each data file.",
                    options.auto_scale_x);
  dialog.AddBoolRow(kAutoScaleYRow, "Enables auto-scaling of Y-axis for each data file.",
                    options.auto_scale_y);
  // The indices 0 and 1 equal the values of GraphicFormat, which lets ValidatePropertyDialog cast
  // the chosen index straight back. The order of the two texts must therefore follow the enum.
  dialog.AddChoiceRowByIndex(kGraphicRow, "Format for graphics files.",
                             options.graphic_format == GraphicFormat::kBitmap ? 0 : 1,
                             {"Bitmap", "Picture"});
}

void AddLinearityRows(CEditPropertyDlgBase& dialog, const FitOptions& fit) {
  dialog.AddHeadingRow("AutoLinearity Settings");
  // The ranges of the two boundaries do not meet: low ends at 1.94 and high begins at 1.95, so
  // values within them keep low below high.
  dialog.AddRealRow(kLowLinearityRow, "Low linearity boundary for auto detection.",
                    fit.low_linearity, 1.85, 1.94);
  dialog.AddRealRow(kHighLinearityRow, "High linearity boundary for auto detection.",
                    fit.high_linearity, 1.95, 2.2);
  // The number of decimals follows the present value, because the smallest increment allowed,
  // 0.005, does not fit in two.
  dialog.AddRealRow(kIncrementRow, "Linearity increment for testing.", fit.linearity_increment,
                    0.005, 0.02, IncrementDecimals(fit.linearity_increment));
}

void AddZoomRows(CEditPropertyDlgBase& dialog, const ProgramOptions& options) {
  const auto add = [&](const char* caption, const char* description, int value) {
    // Unlike the linearity rows, these carry no bounds of their own. It is GetOptions that
    // promises values the program can work with.
    dialog.AddIntRow(caption, description, value, kNoIntMinimum, kNoIntMaximum);
  };
  dialog.AddHeadingRow("Initial zoom settings");
  add(kYZoomRow, "Enter initial y scale factor for y zoom report objects.", options.zoom_factor);
  add(kXLowRow, "Enter initial x low scale for x zoom report objects.", options.x_zoom_low);
  add(kXHighRow, "Enter initial x high scale for x zoom report objects.", options.x_zoom_high);
}

// These buttons act at once: GroupPasswords::Edit writes the password file itself, so cancelling
// the page afterwards does not take a new password back. `group` is captured by value since the
// loop variable is gone when the button is pressed, while the dialog is captured by reference and
// must outlive the callback.
void AddPasswordRows(CEditPropertyDlgBase& dialog) {
  for (const UserGroup group : {UserGroup::kAdvanced, UserGroup::kAdministrator}) {
    dialog.AddButtonRow(Format("%s password", NameOf(group)),
                        "Set or remove the password of this user group.", "Set...",
                        [group, &dialog] { GroupPasswords::Edit(group, dialog.editor()); });
  }
}

void AddDebrisRows(CEditPropertyDlgBase& dialog, const AutoDebrisSettings& debris) {
  dialog.AddHeadingRow("AutoDebris settings (Advanced)");
  dialog.AddIntRow(
      kDebrisResolutionRow,
      "Enter internal resolution used by auto debris to calculated cut distributions (eg. 100).",
      debris.resolution, AutoDebrisSettings::kMinResolution, AutoDebrisSettings::kMaxResolution);
  AddCutNumberRows(dialog, debris);
}

void AddOverRideRows(CEditPropertyDlgBase& dialog, const ProgramOptions& options) {
  const auto add = [&](const char* caption, const char* description, OverRide value) {
    // The enum starts at -1 and the choices at 0, so each value is shown one higher: kNone (-1) at
    // 0, kYes (0) at 1, kNo (1) at 2. ReadAdvancedRows subtracts the one again, and both places
    // must change together.
    const int index = value == OverRide::kYes ? 1 : value == OverRide::kNo ? 2 : 0;
    dialog.AddChoiceRowByIndex(caption, description, index, {"No over-ride", "Yes", "No"});
  };
  dialog.AddHeadingRow("Over-ride settings (Advanced)");
  add(kGenerateDebrisRow, "Change the way standards generate debris upon loading a report.",
      options.standards_generate_debris);
  add(kGenerateAggregatesRow, "Change the way standards generate aggregates upon loading a report.",
      options.standards_generate_aggs);
  dialog.AddBoolRow(
      kDependentG2MRow,
      "Make all G2M's dependent on G1 upon loading a report. Must do AutoLinearity afterwords.",
      options.dependent_g2ms);
}

// Reads the rows that AddAdvancedRows adds, so it may run only when those were shown. A row added
// there needs its line here, or what the user enters in it is dropped.
void ReadAdvancedRows(CEditPropertyDlgBase& dialog, ProgramOptions& options) {
  // The whole struct is replaced, not updated, so a further member of FitOptions that is not named
  // here would lose its present value.
  options.fit = {.low_linearity = dialog.GetRealRow(kLowLinearityRow),
                 .high_linearity = dialog.GetRealRow(kHighLinearityRow),
                 .linearity_increment = dialog.GetRealRow(kIncrementRow),
                 .dip_g2m = dialog.GetRealRow(kDipG2MRow)};
  // The row is present for other users than administrators too, merely disabled, so it can be read
  // without a check. SetOptions has the last word on whether a change counts.
  options.password_required = dialog.GetBoolRow(kPasswordRequiredRow);
  options.auto_debris =
      ReadCutNumberRows(dialog, {.resolution = dialog.GetIntRow(kDebrisResolutionRow)});
  options.zoom_factor = dialog.GetIntRow(kYZoomRow);
  options.x_zoom_low = dialog.GetIntRow(kXLowRow);
  options.x_zoom_high = dialog.GetIntRow(kXHighRow);
  const auto over_ride = [&](const char* caption) {
    // Undoes the shift made in AddOverRideRows: index 0 gives kNone (-1), 1 gives kYes (0) and 2
    // gives kNo (1).
    return static_cast<OverRide>(dialog.GetChoiceRowIndex(caption) - 1);
  };
  options.standards_generate_debris = over_ride(kGenerateDebrisRow);
  options.standards_generate_aggs = over_ride(kGenerateAggregatesRow);
  options.dependent_g2ms = dialog.GetBoolRow(kDependentG2MRow);
}

}  // namespace

void CDVConfig::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  const ProgramOptions options = GetOptions();
  AddBasicRows(dialog, options);
  // ValidatePropertyDialog asks the same question before it reads these rows, and the two answers
  // must agree for as long as the page is open.
  if (ShowsAdvancedRows(*this)) AddAdvancedRows(dialog, options);
  dialog.AddHeadingRow();
  AddSettingsFileRows(dialog, *this, [this] { ResetDefaults(); });
}

void CDVConfig::AddAdvancedRows(CEditPropertyDlgBase& dialog, const ProgramOptions& options) {
  AddLinearityRows(dialog, options.fit);
  AddZoomRows(dialog, options);

  dialog.AddHeadingRow("Advanced settings");
  dialog.AddRealRow(kDipG2MRow, "This fraction is used to adjust tetraploid model equations.",
                    options.fit.dip_g2m, 0.0, 0.1);
  dialog
      .AddBoolRow(kPasswordRequiredRow, "Enables/disables passwords for user groups.",
                  options.password_required)
      .Enable(IsAdministrator());
  if (IsAdministrator()) AddPasswordRows(dialog);
  dialog.AddButtonRow("User equations", "Edit user-defined equations.", "Edit Eqns...",
                      [this, &dialog] {
                        // The equations are looked up when the button is pressed, not when the
                        // page is filled. Without such a child the button does nothing.
                        if (auto* equations = GetUserEquations()) equations->Edit(dialog.editor());
                      });

  AddDebrisRows(dialog, options.auto_debris);
  AddOverRideRows(dialog, options);
}

bool CDVConfig::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  // Starting from the present options keeps the values of rows that were not shown: without the
  // advanced rows, the zoom, linearity, debris and over-ride settings pass through unchanged.
  ProgramOptions options = GetOptions();
  const int resolution = dialog.GetChoiceRowIndex(kResolutionRow);
  // The clamp keeps the array access in range for an index that names no entry: -1 would give 256,
  // and 2 would give 1024.
  options.desired_resolution = kResolutions[std::clamp(resolution, 0, SizeOf(kResolutions) - 1)];
  options.auto_scale_x = dialog.GetBoolRow(kAutoScaleXRow);
  options.auto_scale_y = dialog.GetBoolRow(kAutoScaleYRow);
  options.graphic_format = static_cast<GraphicFormat>(dialog.GetChoiceRowIndex(kGraphicRow));
  if (ShowsAdvancedRows(*this)) ReadAdvancedRows(dialog, options);
  // Everything goes through SetOptions in one call, so its rule about who may change the password
  // requirement holds for this page as well.
  SetOptions(options);
  return true;
}

}  // namespace dravex
