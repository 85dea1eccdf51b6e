/*
 * Keeps one term of the model curve and owns its details, areas and last curve. Lookups by index
 * are checked, so a position outside the array yields null or 0. One Serialize both reads and
 * writes, and the order of its calls is the stored format. The version it gets back decides which
 * parts follow and which older data is converted; tying an old G2 needs the details, so that comes
 * after they are read.
 */
#include "model/definition/parts/component.h"

#include <array>
#include <cstdint>

#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

const ClassRegistration<CComponent> kRegistration("CComponent");

// The stored versions that first had each of these.
constexpr int kVersionWithHatch = 2;
constexpr int kVersionWithPlainCoefficients = 3;
constexpr int kVersionWithCurve = 4;
constexpr int kVersionWithFixedG2 = 5;
constexpr int kVersionWithGeneration = 6;

// Version 2 was written with both forms of the coefficients. The old one starts with its own
// 32-bit version and a 16-bit count, and components then had one or three coefficients.
bool OldDoubleArrayFollows(const Archive& archive) {
  std::array<std::uint8_t, 6> start{};
  if (archive.Remaining() < start.size()) return false;
  // Reads through a copy, so the caller's archive keeps its position and these bytes can be read
  // again.
  Archive(archive).Raw(start);
  // Tests the low bytes of the version and the count: 01 00 00 00 03 00 passes as version 1 with
  // three coefficients.
  return (start[0] == 1 || start[0] == 2) && (start[4] == 1 || start[4] == 3);
}

std::vector<double> ReadOldDoubleArray(Archive& archive) {
  archive.Version(2, 1);
  std::uint16_t count = 0;
  archive.UInt16(count);
  // A count that promises more doubles than the archive still holds is caught before the vector is
  // sized.
  archive.RequireRoom(count, sizeof(double));
  std::vector<double> values(count);
  for (double& value : values) archive.Double(value);
  return values;
}

}  // namespace

double CComponent::GetCoefficient(int index) const {
  return IsIndexOf(coefficients_, index) ? coefficients_[index] : 0.0;
}

void CComponent::SetCoefficient(int index, double value) {
  if (IsIndexOf(coefficients_, index)) coefficients_[index] = value;
}

CModData& CComponent::CreateModData(int first_channel, int last_channel) {
  curve_ = std::make_unique<CModData>(first_channel, last_channel);
  return *curve_;
}

// The copy is made before the old curve is released, so even this component's own curve may be
// passed.
void CComponent::SetModData(const CModData& source) { curve_ = std::make_unique<CModData>(source); }

int CComponent::GetDetailCount() const { return SizeOf(details_); }

CDetail* CComponent::GetDetail(int index) {
  return IsIndexOf(details_, index) ? details_[index].get() : nullptr;
}

const CDetail* CComponent::GetDetail(int index) const {
  return IsIndexOf(details_, index) ? details_[index].get() : nullptr;
}

CDetail& CComponent::AddDetail(const DetailFields& fields) {
  // Details are held by pointer, so the reference stays valid when later ones make the vector
  // grow.
  return *details_.emplace_back(std::make_unique<CDetail>(fields));
}

CDetail& CComponent::AppendDetail(DetailFields fields) {
  // Counted before the detail is added, so the id equals its position: the third detail of a
  // rectangle gets id 2 and the name "Upper Bnd".
  fields.id = GetDetailCount();
  fields.name = GetDetailName(code, fields.id);
  return AddDetail(fields);
}

CDetail* CComponent::MeanOfG2Peak() {
  // The name decides, so renaming a G2 peak changes what is done to it here and on reading old
  // versions.
  const bool is_g2 = code == ComponentCode::kGaussian && Contains(name, "G2");
  return is_g2 ? GetDetail(kMeanDetail) : nullptr;
}

bool CComponent::ApplyStandardsOptions(const ModelOptions& options) {
  bool applied = false;
  // Ids 2 and 3 pass. An empty override keeps the stored flag; one that equals the flag still
  // counts as applied.
  if (id >= kFirstStandardId && id < kFirstStandardId + kMaxStandards) {
    generate_debris = options.standards_generate_debris.value_or(generate_debris);
    generate_aggs = options.standards_generate_aggs.value_or(generate_aggs);
    applied = options.standards_generate_debris.has_value() ||
              options.standards_generate_aggs.has_value();
  }
  CDetail* mean = MeanOfG2Peak();
  if (options.dependent_g2ms && mean && mean->depend_code == DependCode::kFloating) {
    mean->depend_code = DependCode::kDependent;
    // A G2 directly follows its G1, so id 6 is tied to id 5. The stored `multiply` is kept as the
    // ratio.
    mean->depend_component_id = id - 1;
    mean->depend_detail_id = kMeanDetail;
    mean->add = 0.0;
    applied = true;
  }
  return applied;
}

void CComponent::Serialize(Archive& archive) {
  const int version = archive.Version(kVersionWithGeneration, 1);
  archive.Int32(id);
  archive.Flag(active);
  archive.Text(name);
  archive.Enum(code);
  archive.Int32(range_id);
  archive.Int32(num_compartments);
  archive.Int32(special_code);
  archive.UInt32(color);
  if (version >= kVersionWithHatch) archive.Int32(hatch);
  if (version < kVersionWithPlainCoefficients &&
      (code == ComponentCode::kAutoDebris || code == ComponentCode::kUnused)) {
    // AutoDebris took over from the second debris shape of those versions.
    active = code == ComponentCode::kAutoDebris;
    // The stored count is replaced: AutoDebris gets one compartment, and an unused shape gets 0,
    // which switches it off.
    num_compartments = active ? 1 : 0;
  }
  archive.Require(HasPossibleSizes());

  // Versions before 4 store no curve flag. A curve left from earlier use would make `has_curve`
  // true and cause a read of something that is not there.
  if (archive.IsReading()) curve_.reset();
  bool has_curve = curve_ != nullptr;
  if (version >= kVersionWithCurve) archive.Flag(has_curve);
  if (has_curve) archive.OptionalObject(curve_);

  if (version >= kVersionWithGeneration) {
    archive.Flag(generate_debris);
    archive.Flag(generate_aggs);
  } else {
    generate_debris = generate_aggs = true;
  }

  archive.Objects(details_);
  SerializeCoefficients(archive, version);

  // Before that version "fixed" was how a G2 was tied to its G1.
  CDetail* g2_mean = version < kVersionWithFixedG2 ? MeanOfG2Peak() : nullptr;
  if (g2_mean && g2_mean->depend_code == DependCode::kFixed) {
    g2_mean->depend_code = DependCode::kDependent;
  }
}

void CComponent::SerializeCoefficients(Archive& archive, int version) {
  // Version 1 has the old form and version 3 onwards the plain one. In version 2 the bytes
  // themselves must tell.
  if (version == 1 || (version < kVersionWithPlainCoefficients && OldDoubleArrayFollows(archive))) {
    coefficients_ = ReadOldDoubleArray(archive);
    return;
  }
  archive.Collection(coefficients_, sizeof(double),
                     [&archive](double& value) { archive.Double(value); });
}

std::string GetDetailName(ComponentCode code, int detail_index) {
  const auto pick = [detail_index](const std::array<std::string_view, 4>& names) {
    // The lists of three leave their fourth entry empty, so position 3 gives an empty name there,
    // as does a position outside the array.
    return std::string(IsIndexOf(names, detail_index) ? names[detail_index] : "");
  };
  switch (code) {
    case ComponentCode::kGaussian:
      return detail_index == kMeanDetail ? "Mean" : "SD";
    case ComponentCode::kRectangle:
    case ComponentCode::kTrapezoid:
    case ComponentCode::kPolynomial:
      return pick({"Lower Bnd", "Lower SD", "Upper Bnd", "Upper SD"});
    case ComponentCode::kExponential:
    case ComponentCode::kUnused:
      return pick({"Lower Bnd", "Rate Constant", "Upper Bnd"});
    case ComponentCode::kAutoDebris:
      return pick({"Lower Bnd", "Rate Const", "Upper Bnd"});
    case ComponentCode::kWeibull:
      return pick({"Center", "Width", "Upper Bnd", "Shape"});
    case ComponentCode::kAutoAggregate:
      return pick({"Lower Bnd", "Stickiness", "Upper Bnd", "Linearity"});
  }
  return "Unknown detail";
}

int GetDetailCountForType(ComponentCode code, int num_compartments) {
  if (code == ComponentCode::kGaussian && num_compartments == 1) return 2;
  // Relies on exponential, AutoDebris and unused being neighbours in the enum, 4 to 6. A Gaussian
  // whose compartment count is not 1 falls through to four details.
  return code >= ComponentCode::kExponential && code <= ComponentCode::kUnused ? 3 : 4;
}

}  // namespace dravex
