#pragma once

#include <string>

#include "objectmodel/tree/configuration_base.h"

namespace dravex {

struct StandardSettings {
  static constexpr const char* kName = "StandardName";
  static constexpr const char* kExpectedPosition = "ExpectedPosition";
  static constexpr const char* kGenerateDebris = "GenerateDebris";

  std::string name;
  double expected_position = 0.0;  // A channel; 0 or less when it is not known.
  bool generate_debris = false;
  bool generate_aggs = false;

  void ForEach(auto visit) {
    visit(kName, name);
    visit(kExpectedPosition, expected_position);
    visit(kGenerateDebris, generate_debris);
    visit("GenerateAggs", generate_aggs);
  }

  bool operator==(const StandardSettings&) const = default;
};

// An internal standard: reference particles of a known channel, mixed into the sample.
class CDVStandard final : public TreeClass<CDVStandard, CConfigurationBase> {
 public:
  static constexpr TreeClassInfo kClass{"CDVStandard", 15784};

  // "Standard1" for `number` 1.
  explicit CDVStandard(int number = 1);

  StandardSettings GetSettings() const;
  void SetSettings(const StandardSettings& settings);

  void Activate() override { LoadSettings(); }
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;

 private:
  bool SaveOwnSettings(Profile& profile, const std::string& section) override;
  bool LoadOwnSettings(Profile& profile, const std::string& section) override;
};

// The internal standards, in order.
class CDVAllStandards final : public TreeClass<CDVAllStandards, CConfigurationBase> {
 public:
  static constexpr TreeClassInfo kClass{"CDVAllStandards", 53119};

  CDVAllStandards();

  // Removes standards from the end, or appends them with the settings that the profile has.
  void SetCount(int count);
  // Null when there is none at that position.
  CDVStandard* GetStandard(int index) const { return GetChildAs<CDVStandard>(index); }

  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& /*dialog*/) override { return true; }
};

}  // namespace dravex
