#pragma once

#include <string>

#include "model/definition/model_options.h"
#include "model/fitter/fit_context.h"
#include "objectmodel/tree/configuration_base.h"

namespace dravex {

class CDVAllUserEquations;

// The values of both are stored.
enum class GraphicFormat { kBitmap = 0, kPicture = 1 };
enum class OverRide { kNone = -1, kYes = 0, kNo = 1 };

struct ProgramOptions {
  int desired_resolution = 256;
  bool auto_scale_x = true;
  bool auto_scale_y = true;
  int zoom_factor = 25;  // Of a new Y zoom graph.
  int x_zoom_low = 40;   // The channels of a new X zoom graph.
  int x_zoom_high = 60;
  bool password_required = true;
  AutoDebrisSettings auto_debris;
  GraphicFormat graphic_format = GraphicFormat::kPicture;
  FitOptions fit;
  // These three act on the model of each report that is read, and never reach the profile.
  OverRide standards_generate_debris = OverRide::kNone;
  OverRide standards_generate_aggs = OverRide::kNone;
  bool dependent_g2ms = false;

  // Visits the property's name, its key in the profile, and the value.
  void ForEachSaved(auto visit) {
    const auto same = [&](const char* name, auto& value) { visit(name, name, value); };
    same("DesiredResolution", desired_resolution);
    same("AutoScaleX", auto_scale_x);
    same("AutoScaleFiles", auto_scale_y);
    same("ZoomFactor", zoom_factor);
    visit("XLowZoomFactor", "XLowZoomScale", x_zoom_low);
    visit("XHighZoomFactor", "XHighZoomScale", x_zoom_high);
    same("PasswordRequired", password_required);
    same("AutoDebrisResolution", auto_debris.resolution);
    same("AutoDebrisFirstCut", auto_debris.first_cut);
    same("AutoDebrisSecondCut", auto_debris.second_cut);
    same("AutoDebrisThirdCut", auto_debris.third_cut);
    same("GraphicFormat", graphic_format);
    same("LowLinearity", fit.low_linearity);
    same("HighLinearity", fit.high_linearity);
    same("LinearityIncrement", fit.linearity_increment);
    visit("DipG2M", "DipG2MFraction", fit.dip_g2m);
  }

  void ForEach(auto visit) {
    ForEachSaved([&](const char* name, const char* /*key*/, auto& value) { visit(name, value); });
    visit("GenDebrisForStandards", standards_generate_debris);
    visit("GenAggsForStandards", standards_generate_aggs);
    visit("DependentG2Ms", dependent_g2ms);
  }
};

// The program options: their property page, their profile section and their ".dcf" files. The user
// equations are its child.
class CDVConfig final : public TreeClass<CDVConfig, CConfigurationBase> {
 public:
  static constexpr TreeClassInfo kClass{"CDVConfig", 50370};

  CDVConfig();

  // Always within what the program can work with.
  ProgramOptions GetOptions() const;
  // Only an administrator can change whether passwords are required, by this or any other way.
  void SetOptions(ProgramOptions options);
  void ResetDefaults() { SetOptions({}); }

  ModelOptions GetModelOptions() const;
  CDVAllUserEquations* GetUserEquations() const;

  void Activate() override;
  void CopyFrom(const CDumbObject& source) override;
  void Serialize(Archive& archive) override;
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;

 private:
  bool SaveOwnSettings(Profile& profile, const std::string& section) override;
  bool LoadOwnSettings(Profile& profile, const std::string& section) override;
  void AddUserEquationsIfMissing();
  void AddAdvancedRows(CEditPropertyDlgBase& dialog, const ProgramOptions& options);
  bool IsAdministrator() const { return QueryUserGroup() == UserGroup::kAdministrator; }
};

// Two, or three for a value such as 0.005 that two would turn into another.
int IncrementDecimals(double increment);

}  // namespace dravex
