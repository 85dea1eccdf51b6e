#pragma once

#include <functional>
#include <string>

#include "analysis/peaks/peak_settings.h"
#include "objectmodel/tree/configuration_base.h"

namespace dravex {

class CFindPeaks;
class PeakFinderDialogs;

// The peak finder's settings: their property page, their profile section and their ".pf" files.
class CDVPeakFinder final : public TreeClass<CDVPeakFinder, CConfigurationBase>,
                            public PeakSettingsSource {
 public:
  static constexpr TreeClassInfo kClass{"CDVPeakFinder", 29953};

  CDVPeakFinder();

  // From now on `finder` searches with these settings. Without `dialogs` the page cannot show the
  // graphical peak finder; `choose_data_file` serves that dialog's "New file..." button.
  void Attach(CFindPeaks& finder, PeakFinderDialogs* dialogs = nullptr,
              std::function<void()> choose_data_file = {});

  PeakSettings GetPeakSettings() const override;
  void SetPeakSettings(const PeakSettings& settings);

  void Activate() override { LoadSettings(); }
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ApplyPropertyDialog(CEditPropertyDlgBase& dialog) override;

 private:
  bool SaveOwnSettings(Profile& profile, const std::string& section) override;
  bool LoadOwnSettings(Profile& profile, const std::string& section) override;
  void ApplyToFinder();
  void ShowPeakFinderDialog(CEditPropertyDlgBase& page);

  CFindPeaks* finder_ = nullptr;
  PeakFinderDialogs* dialogs_ = nullptr;
  std::function<void()> choose_data_file_;
};

}  // namespace dravex
