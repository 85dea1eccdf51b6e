#pragma once

#include <optional>
#include <string_view>

#include "analysis/wizards/prolif_wizard.h"

namespace dravex {

inline constexpr std::string_view kSyncModelName = "Sync Wizard Model";

enum class G0G1Mode { kLock = 0, kAdjust = 1 };
enum class SyncShape { kRectangles = 0, kTrapezoids = 1 };
enum class SyncSpacing { kEqual = 0, kExponential = 1 };
enum class PercentReport { kAllCompartments = 0, kComponentsOnly = 1 };
enum class MeanReport { kCompute = 0, kOmit = 1 };

struct SyncSettings {
  static constexpr int kMaxCompartments = 10;

  WizardStart start = WizardStart::kNewModel;
  double g1_channel = 75.0;
  double g1_sd = 2.0;
  G0G1Mode mode = G0G1Mode::kAdjust;
  double ratio = 2.0;  // G2/G1.
  SyncShape shape = SyncShape::kRectangles;
  int compartments = 3;
  SyncSpacing spacing = SyncSpacing::kEqual;
  bool debris = false;
  // Negative stands for the start of the data window, plus 5 or 55 channels.
  int debris_lower = -1;
  int debris_upper = -1;
  bool aggregates = false;
  PercentReport percents = PercentReport::kAllCompartments;
  MeanReport means = MeanReport::kCompute;
  int reserved = 0;
  bool report_cv = true;

  bool operator==(const SyncSettings&) const = default;
};

// The Synchronization Wizard: builds and adjusts a one-cycle model for synchronized cell lines,
// a G0-G1 peak that floats within a small range or stays locked, a G2-M peak tied to it by the
// G2/G1 ratio, an S-phase of one to ten compartments, and optional debris and aggregates. While it
// is active, each fit first checks that the G0-G1 peak is still under its range.
class CSynchWizard final : public ModelWizard {
 public:
  static constexpr int kDebrisId = 0;
  static constexpr int kAggregatesId = 1;
  static constexpr int kG0G1Id = 5;
  static constexpr int kG2MId = 6;
  static constexpr int kSPhaseId = 7;
  static constexpr int kDebrisRange = 0;
  static constexpr int kG1Range = 1;
  // The most channels that the pages accept, whatever the data.
  static constexpr double kLastChannel = 1023.0;

  CSynchWizard() : ModelWizard(kSyncModelName, "Are you finished using the Sync Wizard?") {}

  // The G2-M channel that a G0-G1 channel and a ratio give.
  static double G2MChannel(double g1_channel, double ratio);

  const SyncSettings& settings() const { return settings_; }
  SyncSettings& settings() { return settings_; }

  void ResetToDefaults(const WizardWork& work) override;
  bool CheckCurrentModel(const CModel& model) override;

  void BuildNewModel(const WizardWork& work) const;
  void UpdateExistingModel(const WizardWork& work) const;
  void BuildReportEquations(CModelDefinition& definition) const;
  void BuildKeywordLines(KeywordLineSink& keywords) const;

  // Before a fit: offers to follow a G0-G1 peak that has left its range. False when the user
  // chose to stop the analysis.
  bool CheckG0G1Range(CModel& model, CFindPeaks& peaks, int channels, WizardDialogs* dialogs);

  void Serialize(Archive& archive);

 private:
  WizardStart& start() override { return settings_.start; }
  bool ShowSheet(WizardDialogs& dialogs, const WizardWork& work, bool can_edit) override;
  void MakeModel(const WizardWork& work) const override;
  void FinishModel(const WizardWork& work) const;
  void Sanitize();

  SyncSettings settings_;
};

// The six pages of the Synchronization Wizard while it is shown.
class SyncSheet {
 public:
  SyncSheet(CSynchWizard& wizard, const WizardWork& work, bool can_edit);

  const WizardWork& work() const { return work_; }
  const CSynchWizard& wizard() const { return wizard_; }
  SyncSettings& pages() { return pages_; }
  const SyncSettings& pages() const { return pages_; }
  // The G2-M page's channel, which the wizard keeps as a ratio.
  double g2m_channel() const { return g2m_channel_; }
  bool can_edit() const { return can_edit_; }
  bool adjusting() const { return wizard_.settings().start == WizardStart::kAdjustModel; }

  // Typing; each returns whether the text was taken.
  bool TypeG1Channel(std::string_view text);
  // These two also change the other field of the G2-M page.
  bool TypeRatio(std::string_view text);
  bool TypeG2MChannel(std::string_view text);
  // Where the G2-M cursor was dropped.
  void DropG2MCursor(int channel);
  // The ratio that a G2-M channel gives, to two decimals; nothing while there is no G0-G1 channel.
  std::optional<double> RatioFor(double g2m_channel) const;

  void LeaveStart();
  // False, after telling the user, for a locked SD that is not above 0.
  bool LeaveG0G1();
  void LeaveG2M();
  void Finish();

 private:
  void LoadPages();

  CSynchWizard& wizard_;
  const WizardWork& work_;
  bool can_edit_;
  SyncSettings pages_;
  double g2m_channel_ = 150.0;
};

}  // namespace dravex
