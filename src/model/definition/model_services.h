#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/definition/model_definition.h"
#include "model/definition/parts/channel_span.h"
#include "model/definition/parts/component.h"
#include "platform/geometry.h"

// What the model needs of the peak finder, the single-peak analysis, the equations and the
// analysis settings.
namespace dravex {

// The valid peaks of the histogram, numbered from 0 in channel order.
class PeakList {
 public:
  virtual ~PeakList() = default;

  virtual ChannelSpan SearchedChannels() const = 0;
  // Both answer -1 when there is no such peak.
  virtual int GetValidPeakChannel(int index) const = 0;
  virtual int GetValidPeakWidth(int index) const = 0;
};

struct GaussianEstimate {
  double mean = 0.0;
  double height = 0.0;
  double sd = 0.0;
  double area = 0.0;
  double correlation = 0.0;
  double error = 0.0;
};

// amplitude * exp(-rate * channel), from channel `first` to `last`.
struct ExponentialEstimate {
  double first = 0.0;
  double amplitude = 0.0;
  double rate = 0.0;
  double last = 0.0;
  double correlation = 0.0;
};

// Estimates simple shapes straight from the histogram, and keeps one result for each range.
class RangeEstimator {
 public:
  virtual ~RangeEstimator() = default;

  virtual ChannelSpan ShownChannels() const = 0;
  virtual GaussianEstimate AnalyzePeak(int first, int last) = 0;
  virtual ExponentialEstimate FitExponential(int first1, int last1, int first2, int last2,
                                             double tolerance, double minimum_fraction) = 0;
  virtual void StoreResult(int index, const GaussianEstimate& estimate, Color color) = 0;
  virtual void StoreResult(int index, const ExponentialEstimate& estimate, Color color) = 0;
  // The six values stored for a range, in order, whichever kind they are.
  virtual std::optional<GaussianEstimate> StoredEstimate(int index) const = 0;
};

// Takes the named results that are computed after every fit.
class KeywordLineSink {
 public:
  virtual ~KeywordLineSink() = default;

  virtual void ClearKeywordLines() = 0;
  // Without a name the line only defines a temporary value.
  virtual void AddKeyword(std::string_view name, std::string_view expression) = 0;
  virtual void AddComponentKeywords() = 0;
  virtual void AddUserKeywords() = 0;
};

// What the DNA index is measured against, beside the diploid G1.
enum class PloidyMode { kNone = 0, kExternalReference = 1, kStandard1 = 2, kStandard2 = 3 };

struct ReportSetup {
  PloidyMode ploidy_mode = PloidyMode::kNone;  // Any other value counts as none.
  // The channels that will be fitted. A G2 outside them takes no part in the fit.
  std::optional<ChannelSpan> shown_channels;
};

// The configured names of the internal standards; empty where there is none.
using StandardNames = std::array<std::string, kMaxStandards>;

// The G2/G1 ratio of a perfectly linear instrument.
inline constexpr double kIdealLinearity = 2.0;

enum class SPhaseShape { kRectangle = 0, kTrapezoid = 1, kPolynomial = 2 };

// One cell cycle, as CModel::AddCycle builds it.
struct CycleLayout {
  std::string name;  // "Dip", "An1" and so on: the components are this plus " G1", " G2", " S".
  PloidyClass ploidy = PloidyClass::kDiploid;
  double g2_g1_ratio = kIdealLinearity;
  int g1_position = 0;
  double g1_sd = 1.0;
  bool g2m_active = true;
  int g2m_position = 0;
  DependCode g2m_dependency = DependCode::kFloating;
  bool s_phase_active = true;
  SPhaseShape s_phase_shape = SPhaseShape::kRectangle;
  bool s_phase_depends_on_g1 = false;  // Its upper bound follows the G1 and not the G2.
  int s_phase_compartments = 1;
};

}  // namespace dravex
