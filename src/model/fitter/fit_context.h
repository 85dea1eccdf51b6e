#pragma once

#include <optional>

#include "model/definition/parts/channel_span.h"

namespace dravex {

class Archive;
class CNonLin;

// The program options that the fitter reads.
struct FitOptions {
  static constexpr double kDefaultLinearityIncrement = 0.01;

  double low_linearity = 1.9;
  double high_linearity = 2.05;
  double linearity_increment = kDefaultLinearityIncrement;
  // The G2-M fraction of a diploid cycle whose G2-M peak is hidden under a tetraploid G0-G1 peak.
  double dip_g2m = 0.08;
};

enum class FitPurpose {
  kResult,
  kCandidate,  // One of the linearity search's tries, for which no S-phase is assessed.
};

// What the fitter needs from the document that it works for.
class FitContext {
 public:
  virtual ~FitContext() = default;

  virtual FitOptions GetFitOptions() const = 0;

  // The half-height bounds of the found peak in which `channel` lies, if it lies in one.
  virtual std::optional<ChannelSpan> PeakBoundsAt(int channel) const = 0;

  // Has the model estimate all its ranges and take its initial estimates from them.
  virtual void EstimateStartingValues() = 0;

  // Computes the fit diagnostics and the S-phase assessment. This is the one moment at which
  // CNonLin::EvaluateAt can be used.
  virtual void DiagnoseFit(CNonLin& fitter, FitPurpose purpose) = 0;

  // Recalculates the report equations and keywords. It follows every fit, even one that failed.
  virtual void UpdateEquationsAndKeywords() = 0;

  // Ends CNonLin::CalculateModel. Unless `fitted`, there is no result and no record may be stored.
  // Returns false to stop a batch.
  virtual bool NotifyAnalysisComplete(bool fitted) = 0;

  // The equations are stored as the last item of the fitter's stored form.
  virtual void SerializeEquations(Archive& archive) = 0;
};

}  // namespace dravex
