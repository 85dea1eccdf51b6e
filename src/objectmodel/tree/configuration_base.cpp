#include "objectmodel/tree/configuration_base.h"

#include "objectmodel/utilities/number_formatter.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

const TreeClassRegistration<CConfigurationBase> kRegistration;

constexpr int kProfileDecimals = 2;

std::string ProfileText(const CKmrVariant& value) {
  return value.GetType() == CKmrVariant::Type::kDouble
             ? CNumberFormatter::DoubleToText(value.GetDouble(), kProfileDecimals)
             : value.Format();
}

}  // namespace

// The profile itself tells the user when it cannot be written.
bool CConfigurationBase::SaveSettings(bool do_children) {
  Profile::Batch batch(Host().profile);
  const bool saved = Walk(&CConfigurationBase::SaveOwnSettings, GetName(), do_children);
  return batch.Commit() && saved;
}

bool CConfigurationBase::LoadSettings(bool do_children) {
  return Walk(&CConfigurationBase::LoadOwnSettings, GetName(), do_children);
}

bool CConfigurationBase::Walk(Step step, const std::string& section, bool do_children) {
  if (!(this->*step)(Host().profile, section)) return false;
  if (!do_children || !GetFlagProperty(property::kDoChildren, true)) return true;
  for (int index = 0; index < GetChildCount(); ++index) {
    auto* child = GetChildAs<CConfigurationBase>(index);
    if (child && !child->Walk(step, GetChildSection(*child, index), true)) return false;
  }
  return true;
}

std::string CConfigurationBase::GetChildSection(const CConfigurationBase& child,
                                                int /*index*/) const {
  return child.GetName();
}

void CConfigurationBase::SaveProperty(Profile& profile, std::string_view section,
                                      std::string_view name) const {
  if (const CKmrVariant* value = Find(name))
    profile.WriteString(section, name, ProfileText(*value));
}

void CConfigurationBase::LoadProperty(const Profile& profile, std::string_view section,
                                      std::string_view name) {
  const CKmrVariant* value = Find(name);
  const std::string text = profile.GetString(section, name, value ? ProfileText(*value) : "");
  switch (value ? value->GetType() : CKmrVariant::Type::kText) {
    case CKmrVariant::Type::kInt:
      return SetInt(name, profile.GetInt(section, name, value->GetInt()));
    case CKmrVariant::Type::kDouble:
      return SetDouble(name, profile.GetDouble(section, name, StrToDouble(ProfileText(*value))));
    default:
      return SetString(name, text);
  }
}

}  // namespace dravex
