#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/definition/model_options.h"
#include "model/definition/parts/detail.h"
#include "model/definition/parts/mod_data.h"
#include "platform/geometry.h"
#include "platform/storage/archive.h"

namespace dravex {

enum class ComponentCode {
  kGaussian = 0,
  kRectangle = 1,
  kTrapezoid = 2,
  kPolynomial = 3,
  kExponential = 4,
  kAutoDebris = 5,
  kUnused = 6,
  kWeibull = 7,
  kAutoAggregate = 8,
};

// Component ids of the standard layout. Each cell cycle takes three: G1, G2, S.
inline constexpr int kDebrisId = 0;
inline constexpr int kAggregatesId = 1;
inline constexpr int kFirstStandardId = 2;
inline constexpr int kApoptosisId = 4;
inline constexpr int kFirstCycleId = 5;
inline constexpr int kComponentsPerCycle = 3;
inline constexpr int kMaxStandards = 2;

inline constexpr int kNoRange = -1;
inline constexpr int kNoHatch = -1;

// Files with ids or compartment counts beyond these are refused: arrays are sized by them.
inline constexpr int kMaxComponentId = 32767;
inline constexpr int kMaxCompartments = 256;

struct ComponentFields {
  int id = 0;
  bool active = false;  // Takes part in the fit; recomputed before each one.
  std::string name;
  ComponentCode code = ComponentCode::kGaussian;
  int range_id = kNoRange;   // Position of the range that supplies the starting estimates.
  int num_compartments = 0;  // 0 switches the component off.
  int special_code = 0;      // An option of the shape.
  Color color = kBlack;
  int hatch = kNoHatch;
  bool generate_debris = true;
  bool generate_aggs = true;

  bool HasPossibleSizes() const {
    return id >= -1 && id <= kMaxComponentId && num_compartments >= 0 &&
           num_compartments <= kMaxCompartments;
  }
  bool operator==(const ComponentFields&) const = default;
};

// One term of the model curve: its shape, its parameters, the areas that the fitter solves for and
// the curve that it last computed.
class CComponent : public ComponentFields, public Serializable {
 public:
  CComponent() = default;
  explicit CComponent(const ComponentFields& fields) : ComponentFields(fields) {}

  // One area per compartment, as the fitter sizes them. Outside the array they read as 0 and
  // cannot be set.
  std::vector<double>& coefficients() { return coefficients_; }
  const std::vector<double>& coefficients() const { return coefficients_; }
  double GetCoefficient(int index) const;
  void SetCoefficient(int index, double value);

  // Both replace the present curve.
  CModData& CreateModData(int first_channel, int last_channel);
  void SetModData(const CModData& source);
  CModData* GetModData() { return curve_.get(); }
  const CModData* GetModData() const { return curve_.get(); }
  void DeleteModData() { curve_.reset(); }

  const std::vector<std::unique_ptr<CDetail>>& details() const { return details_; }
  int GetDetailCount() const;
  // Null outside the array.
  CDetail* GetDetail(int index);
  const CDetail* GetDetail(int index) const;
  CDetail& AddDetail(const DetailFields& fields);
  // The same, with the id and the name that the new detail's position gives it.
  CDetail& AppendDetail(DetailFields fields);

  // Applies the overrides for loaded reports; true when one of them concerns this component.
  bool ApplyStandardsOptions(const ModelOptions& options);

  void Serialize(Archive& archive) override;

 private:
  void SerializeCoefficients(Archive& archive, int version);
  CDetail* MeanOfG2Peak();

  std::vector<double> coefficients_{0.0};
  std::unique_ptr<CModData> curve_;
  std::vector<std::unique_ptr<CDetail>> details_;
};

std::string GetDetailName(ComponentCode code, int detail_index);
int GetDetailCountForType(ComponentCode code, int num_compartments);

}  // namespace dravex
