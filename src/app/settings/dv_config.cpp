#include "app/settings/dv_config.h"

#include <optional>
#include <type_traits>

#include "analysis/property_fields.h"
#include "analysis/settings_pages.h"
#include "app/settings/smart_log.h"
#include "equations/user_equations.h"
#include "objectmodel/utilities/number_formatter.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

const TreeClassRegistration<CDVConfig> kRegistration;

constexpr int kImageIndex = 5;
constexpr SettingsFileKind kFile{"Config Settings",
                                 "Configuration Files (*.dcf)|*.dcf|All Files (*.*)|*.*||", "dcf"};

// The value of the class's marker property tells the layouts of files apart. The first kept the
// program log among the options' children.
constexpr int kCurrentLayout = 1;

constexpr int kDecimals = 2;

std::string LayoutMarker() { return std::to_string(CDVConfig::kClass.id); }

std::optional<bool> ValueOf(OverRide over_ride) {
  if (over_ride != OverRide::kYes && over_ride != OverRide::kNo) return std::nullopt;
  return over_ride == OverRide::kYes;
}

}  // namespace

int IncrementDecimals(double increment) {
  const bool has_third = CNumberFormatter::DoubleToText(increment, kDecimals + 1).back() != '0';
  return has_third ? kDecimals + 1 : kDecimals;
}

CDVConfig::CDVConfig() : TreeClass("Configuration", "Contains program options.") {
  SetInt(LayoutMarker(), kCurrentLayout);
  InitSettingsProperties(*this, kImageIndex, kFile);
  WriteFields(*this, ProgramOptions());
}

ProgramOptions CDVConfig::GetOptions() const {
  auto options = ReadFields<ProgramOptions>(*this);
  options.auto_debris = options.auto_debris.Limited();
  // A file or the profile can hold anything, and the linearity search must come to an end.
  const auto keep_within = [](double& value, double low, double high, double fallback) {
    if (!(value >= low && value <= high)) value = fallback;
  };
  const FitOptions defaults;
  keep_within(options.fit.low_linearity, 1.0, 3.0, defaults.low_linearity);
  keep_within(options.fit.high_linearity, 1.0, 3.0, defaults.high_linearity);
  keep_within(options.fit.linearity_increment, 0.001, 1.0, defaults.linearity_increment);
  keep_within(options.fit.dip_g2m, 0.0, 1.0, defaults.dip_g2m);
  return options;
}

void CDVConfig::SetOptions(ProgramOptions options) {
  if (!IsAdministrator()) options.password_required = GetOptions().password_required;
  WriteFields(*this, options);
}

ModelOptions CDVConfig::GetModelOptions() const {
  const ProgramOptions options = GetOptions();
  return {.auto_debris = options.auto_debris,
          .standards_generate_debris = ValueOf(options.standards_generate_debris),
          .standards_generate_aggs = ValueOf(options.standards_generate_aggs),
          .dependent_g2ms = options.dependent_g2ms};
}

CDVAllUserEquations* CDVConfig::GetUserEquations() const {
  return FindChildOfClass<CDVAllUserEquations>();
}

void CDVConfig::AddUserEquationsIfMissing() {
  if (GetUserEquations()) return;
  AddChild(std::make_unique<CDVAllUserEquations>("User Equations",
                                                 "Contains additional user equations."));
}

void CDVConfig::Activate() {
  AddUserEquationsIfMissing();
  LoadSettings();
}

void CDVConfig::CopyFrom(const CDumbObject& source) {
  // The name is the profile section, which a file must not redirect.
  const std::string name = GetName();
  const bool password_required = GetOptions().password_required;
  CConfigurationBase::CopyFrom(source);
  SetName(name);

  ProgramOptions options = GetOptions();
  if (!IsAdministrator()) options.password_required = password_required;
  WriteFields(*this, options);
  AddUserEquationsIfMissing();
}

void CDVConfig::Serialize(Archive& archive) {
  CConfigurationBase::Serialize(archive);
  if (archive.IsReading() && GetIntProperty(LayoutMarker()) < kCurrentLayout) {
    if (const auto* log = FindChildOfClass<CSmartLog>()) RemoveChild(*log);
  }
  SetInt(LayoutMarker(), kCurrentLayout);
}

bool CDVConfig::SaveOwnSettings(Profile& profile, const std::string& section) {
  ProgramOptions options = GetOptions();
  options.ForEachSaved([&]<class T>(const char* /*name*/, const char* key, const T& value) {
    if constexpr (std::is_same_v<T, double>) {
      const bool is_increment = &value == &options.fit.linearity_increment;
      const int decimals = is_increment ? IncrementDecimals(value) : kDecimals;
      profile.WriteString(section, key, CNumberFormatter::DoubleToText(value, decimals));
    } else {
      profile.WriteInt(section, key, static_cast<int>(value));
    }
  });
  return true;
}

bool CDVConfig::LoadOwnSettings(Profile& profile, const std::string& section) {
  ProgramOptions options = GetOptions();
  options.ForEachSaved([&]<class T>(const char* /*name*/, const char* key, T& value) {
    if constexpr (std::is_same_v<T, double>) {
      value = profile.GetDouble(section, key, value);
    } else {
      value = static_cast<T>(profile.GetInt(section, key, static_cast<int>(value)));
    }
  });
  WriteFields(*this, options);
  return true;
}

}  // namespace dravex
