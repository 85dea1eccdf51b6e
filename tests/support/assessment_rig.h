/*
 * Lets a test assess the quality and S-phase of a fit without any dialog on screen. A test's
 * function changes the cut-off table through scripted dialogs, while Analyze loads a curve, builds
 * the model and its report equations, and runs the fitter. DiagnoseFit replaces the empty step of
 * EquationsRig and works from the same model, equations and cut-offs.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/assessment/dlg_s_cut_offs.h"
#include "analysis/assessment/fit_dx.h"
#include "support/equations_rig.h"
#include "support/test_fit.h"

namespace dravex {

struct ScriptedAssessmentDialogs final : AssessmentDialogs {
  std::optional<CutOffTable> EditCutOffs(const CutOffTable& table) override {
    if (!edit) return std::nullopt;
    // The edit works on a copy, so `table` keeps its values and the change reaches the caller only
    // through the result.
    CutOffTable edited = table;
    edit(edited);
    return edited;
  }
  ReminderChoice RemindToSetCutOffs(const std::string& tissue) override {
    reminded.push_back(tissue);
    return choice;
  }
  void ShowFitDiagnostics(const CFitDX&) override {}

  std::function<void(CutOffTable&)> edit;  // Without it the dialog is cancelled.
  ReminderChoice choice = ReminderChoice::kRemindLater;
  std::vector<std::string> reminded;
};

// Fits whose quality is graded and whose S-phase is assessed, as the document does it.
struct AssessmentRig : EquationsRig {
  void EditCutOffs(std::function<void(CutOffTable&)> edit) {
    ScriptedAssessmentDialogs dialogs;
    dialogs.edit = std::move(edit);
    cut_offs.Edit(dialogs);
  }
  void ActivateAssessment() {
    EditCutOffs([](CutOffTable& table) { table.assessment_active = true; });
  }

  bool Analyze(const std::vector<double>& curve, const std::vector<CycleLayout>& cycles) {
    SetCounts(RoundedCounts(curve));
    BuildStandardModel(model, cycles);
    model.BuildReportEquations(equations, {});
    return fitter.CalculateModel();
  }
  // 50,000 events in one cycle.
  bool AnalyzeDiploid(double percent_s) {
    // One percent of 50,000 is 500: at 8 percent, 4,000 events are in S-phase, 41,000 in G1 and
    // 5,000 in G2M.
    const double s = 500 * percent_s;
    return Analyze(WithDebrisAndNoise(CycleCurve({{75, 45000 - s, s, 5000}})), {CycleAt(74)});
  }
  // 40 % of the events are aneuploid, and 15 % of those in S-phase.
  bool AnalyzeAneuploid() {
    // The diploid cycle has 30,000 events, 900 of them (3 %) in S-phase; the aneuploid one has
    // 20,000, with 3,000.
    return Analyze(
        WithDebrisAndNoise(CycleCurve({{50, 27000, 900, 2100}, {75, 15000, 3000, 2000}})),
        {CycleAt(50), CycleAt(75, "An1", PloidyClass::kAneuploid)});
  }

  void DiagnoseFit(CNonLin& /*fitter*/, FitPurpose purpose) override {
    diagnostics.ComputeDiagnostics(model, equations);
    diagnostics.BuildSPhaseDistribution(fitter, purpose, equations, cut_offs, file);
  }

  CDlgSCutOffs cut_offs;
  CFitDX diagnostics;
};

}  // namespace dravex
