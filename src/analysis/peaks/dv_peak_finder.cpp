/*
 * Keeps the limits of the peak search as properties and moves them between the property page, the
 * profile and the attached finder. The properties are the master copy: the page fills its rows
 * from them, validation writes the rows back, and applying hands them to the finder. The finder
 * also pulls them at the start of each search, except while the graphical dialog runs and its
 * sliders own the finder's limits.
 */
#include "analysis/peaks/dv_peak_finder.h"

#include <array>
#include <string_view>
#include <utility>

#include "analysis/peaks/peak_find_dlg.h"
#include "analysis/property_fields.h"
#include "analysis/settings_pages.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

const TreeClassRegistration<CDVPeakFinder> kRegistration;

constexpr int kImageIndex = 2;
constexpr SettingsFileKind kFile{"PeakFinder", "PeakFinder Files (*.pf)|*.pf|All Files (*.*)|*.*||",
                                 "pf"};

// Ties one row of the page to one field. The member pointer lets filling and validation share the
// table. The caption is also the key by which validation finds the row, so captions must be
// unique.
struct LimitRow {
  std::string_view caption;
  std::string_view description;
  double minimum;
  double maximum;
  double PeakSettings::*setting;
};

// The array size must match the rows, since a missing one would leave a null member pointer for
// the loops below. The two CV ranges meet at 5, so values within them cannot put the low limit
// above the high one.
constexpr std::array<LimitRow, 5> kLimitRows = {{
    {"Start at", "% of scale for first peak", 0.0, 30.0, &PeakSettings::pcnt_start_channel},
    {"Low %CV", "Low CV to accept", 0.0, 5.0, &PeakSettings::low_cv},
    {"High %CV", "High CV to accept", 5.0, 30.0, &PeakSettings::high_cv},
    {"Rise", "Relative height of peak", 0.5, 5.0, &PeakSettings::rel_height},
    {"Correlation", "How Gaussian is the peak", 0.5, 1.0, &PeakSettings::cc_threshold},
}};

}  // namespace

CDVPeakFinder::CDVPeakFinder()
    : TreeClass("Peak Finder settings", "Contains settings for Peak Finder.") {
  InitSettingsProperties(*this, kImageIndex, kFile);
  SetPeakSettings({});
}

void CDVPeakFinder::Attach(CFindPeaks& finder, PeakFinderDialogs* dialogs,
                           std::function<void()> choose_data_file) {
  // Only pointers are kept: the finder and the dialogs must outlive their use here, and this
  // object must outlive the finder's searches.
  finder_ = &finder;
  dialogs_ = dialogs;
  choose_data_file_ = std::move(choose_data_file);
  finder.SyncSettingsWith(this);
}

PeakSettings CDVPeakFinder::GetPeakSettings() const { return ReadFields<PeakSettings>(*this); }

void CDVPeakFinder::SetPeakSettings(const PeakSettings& settings) { WriteFields(*this, settings); }

void CDVPeakFinder::ApplyToFinder() {
  if (finder_) finder_->SetSettings(GetPeakSettings());
}

bool CDVPeakFinder::SaveOwnSettings(Profile& profile, const std::string& section) {
  // The settings are read only to walk over the field names; the values passed along are ignored.
  GetPeakSettings().ForEach([&](auto name, auto) { SaveProperty(profile, section, name); });
  return true;
}

bool CDVPeakFinder::LoadOwnSettings(Profile& profile, const std::string& section) {
  GetPeakSettings().ForEach([&](auto name, auto) { LoadProperty(profile, section, name); });
  return true;
}

void CDVPeakFinder::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  if (ShowsAdvancedRows(*this)) {
    dialog.AddButtonRow("Peak Finder", "Show the graphical Peak Finder", "Show...",
                        [this, &dialog] { ShowPeakFinderDialog(dialog); });
    dialog.AddHeadingRow();
    const PeakSettings settings = GetPeakSettings();
    for (const LimitRow& row : kLimitRows) {
      dialog.AddRealRow(row.caption, row.description, settings.*row.setting, row.minimum,
                        row.maximum);
    }
    dialog.AddHeadingRow();
  }
  AddSettingsFileRows(dialog, *this, [this] { SetPeakSettings({}); });
}

bool CDVPeakFinder::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  // Starting from the stored settings keeps the fields that have no row. The limits are on the
  // page only when advanced rows are shown, hence the check for each row.
  PeakSettings settings = GetPeakSettings();
  for (const LimitRow& row : kLimitRows) {
    if (dialog.FindRow(row.caption)) settings.*row.setting = dialog.GetRealRow(row.caption);
  }
  SetPeakSettings(settings);
  return true;
}

bool CDVPeakFinder::ApplyPropertyDialog(CEditPropertyDlgBase& /*dialog*/) {
  ApplyToFinder();
  return true;
}

void CDVPeakFinder::ShowPeakFinderDialog(CEditPropertyDlgBase& page) {
  // The rows are accepted last, so nothing is taken from the page when the dialog cannot open.
  if (!finder_ || !dialogs_ || !AcceptRows(page, *this)) return;

  // The sliders drive the finder meanwhile, also through the search of a newly opened file.
  finder_->SyncSettingsWith(nullptr);
  CPeakFindDlg dialog(*finder_, choose_data_file_);
  const bool confirmed = dialogs_->Run(dialog);
  finder_->SyncSettingsWith(this);

  // OK takes the limits as the sliders show them; the settings that have no slider stay as the
  // page had them, even when Reset gave the finder its defaults. Cancel leaves the settings as
  // they were: the finder keeps the sliders' limits and its peaks until its next search, which
  // takes the settings again.
  if (confirmed) {
    SetPeakSettings(dialog.SliderSettings(GetPeakSettings()));
    // With the old rows still in place, the next validation would write their limits back over
    // those of the sliders.
    page.Refill();
  }
}

}  // namespace dravex
