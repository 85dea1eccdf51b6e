#pragma once

#include <string>
#include <vector>

#include "analysis/assessment/assessment_dialogs.h"
#include "analysis/assessment/s_cut_offs.h"

namespace dravex {

// The laboratory's table of S-phase cut-offs, its current tissue and the switch of the assessment.
// They live in the profile, not in reports.
class CDlgSCutOffs {
 public:
  // Reads the profile; without a table there, starts with four tissues whose cut-offs are not set.
  CDlgSCutOffs();

  const CutOffTable& table() const { return table_; }
  bool assessment_active() const { return table_.assessment_active; }
  std::vector<std::string> TissueNames() const;
  const std::string& current_tissue() const { return table_.current_tissue; }
  // For the length of a fit that must not be assessed; the profile keeps the user's choice.
  void SetAssessmentActive(bool active) { table_.assessment_active = active; }
  // It reaches the profile with the next confirmed edit.
  void SetCurrentTissue(std::string name) { table_.current_tissue = std::move(name); }
  // Null when no tissue has the current name.
  const CSCutOffs* GetCurrentCutOffs() const { return table_.Current(); }

  // Shows the S-Phase Cutoffs dialog. On OK, takes over the result, saves it and returns true.
  bool Edit(AssessmentDialogs& dialogs);

  // For the start of an analysis: if it would be assessed by cut-offs that nobody has set, offers
  // to set them (which only a user who `may_edit` can) or to switch the assessment off. Returns
  // whether the table was edited.
  bool Remind(AssessmentDialogs& dialogs, bool may_edit);

 private:
  bool LoadFromProfile();
  bool SaveToProfile() const;

  CutOffTable table_;
};

}  // namespace dravex
