#pragma once

#include <string>
#include <string_view>

#include "objectmodel/tree/smart_object.h"
#include "platform/storage/profile.h"

namespace dravex {

// The base of the settings objects. Their properties are kept in the profile, in the section named
// after the object, followed by those of their settings children.
class CConfigurationBase : public TreeClass<CConfigurationBase, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CConfigurationBase"};

  using TreeClass::TreeClass;

  // Both stop at the first object that fails. A profile that cannot be written is reported.
  bool SaveSettings(bool do_children = true);
  bool LoadSettings(bool do_children = true);

 protected:
  // The changes are written together when the last object has made its own.
  virtual bool SaveOwnSettings(Profile& /*profile*/, const std::string& /*section*/) {
    return true;
  }
  virtual bool LoadOwnSettings(Profile& /*profile*/, const std::string& /*section*/) {
    return true;
  }
  // The section of the settings child at `index`: its name, unless the container says otherwise.
  virtual std::string GetChildSection(const CConfigurationBase& child, int index) const;

  // One property under the key of its name, by the type it has: an integer, a real with two
  // decimals, or a text. A missing key leaves the value as it is, but for a real's cut decimals.
  void SaveProperty(Profile& profile, std::string_view section, std::string_view name) const;
  void LoadProperty(const Profile& profile, std::string_view section, std::string_view name);

 private:
  using Step = bool (CConfigurationBase::*)(Profile&, const std::string&);
  bool Walk(Step step, const std::string& section, bool do_children);
};

}  // namespace dravex
