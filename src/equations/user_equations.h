#pragma once

#include <string>
#include <string_view>

#include "objectmodel/tree/configuration_base.h"

namespace dravex {

// An equation of the user's own. Its output is stored with every result, as the keyword "USER_"
// followed by the equation's name.
class CDVUserEquation final : public TreeClass<CDVUserEquation, CConfigurationBase> {
 public:
  static constexpr TreeClassInfo kClass{"CDVUserEquation", 62244};
  static constexpr const char* kEquationName = "EquationName";
  static constexpr const char* kEquationText = "EquationText";

  CDVUserEquation();
  explicit CDVUserEquation(std::string_view name);

  std::string GetEquationName() const { return GetStringProperty(kEquationName); }
  std::string GetEquationText() const { return GetStringProperty(kEquationText); }

  bool Edit(ObjectEditor& editor) override { return EditProperties(editor); }
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;

 protected:
  bool SaveOwnSettings(Profile& profile, const std::string& section) override;
  bool LoadOwnSettings(Profile& profile, const std::string& section) override;

 private:
  void SetDefaults();
};

// The user equations, a child of the program options. The profile keeps them by position, in the
// sections "Equation0", "Equation1" and so on, whatever the objects are called.
class CDVAllUserEquations final : public TreeClass<CDVAllUserEquations, CConfigurationBase> {
 public:
  static constexpr TreeClassInfo kClass{"CDVAllUserEquations", 61838};
  static constexpr int kMaxEquations = 1000;

  CDVAllUserEquations();
  explicit CDVAllUserEquations(std::string_view name, std::string_view description = {});

  bool Edit(ObjectEditor& editor) override;

 protected:
  bool SaveOwnSettings(Profile& profile, const std::string& section) override;
  bool LoadOwnSettings(Profile& profile, const std::string& section) override;
  std::string GetChildSection(const CConfigurationBase& child, int index) const override;

 private:
  void SetDefaults();
};

}  // namespace dravex
