/*
 * Loads, edits and stores a table of percentage cut-offs per tissue, with the current tissue and a
 * switch for the assessment. The constructor fills the table from the host's profile or, failing
 * that, with four default tissues. Edit takes over a whole new table and saves it. Remind asks
 * about a current tissue whose cut-offs are not set yet, and may lead on to Edit.
 */
#include "analysis/assessment/dlg_s_cut_offs.h"

#include <limits>
#include <optional>
#include <utility>

#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr std::string_view kSection = "SCUTOFFS";
constexpr std::string_view kCurrentTissueKey = "CURTISSUE";
constexpr std::string_view kAssessmentKey = "ASSESSMENT";
constexpr std::string_view kCountKey = "NUMBOUNDARIES";
// The tissue, the flag and three pairs of low and high.
constexpr int kFieldCount = 8;

std::string TissueKey(int number) { return Format("SCutOff%d", number); }

// [Colon][0][5.0][10.0][10.0][20.0][10.0][20.0]
std::string ToProfileText(const CSCutOffs& entry) {
  // The percentages keep one decimal, so 12.34 comes back from the profile as 12.3.
  std::string text = Format("[%s][%d]", entry.tissue, entry.is_set ? 1 : 0);
  for (const CutOffPair& pair : entry.percent.values) {
    text += Format("[%.1f][%.1f]", pair.low, pair.high);
  }
  return text;
}

std::optional<CSCutOffs> FromProfileText(std::string_view text) {
  // Both brackets become separators, and the empty pieces between them are dropped. An entry with
  // an empty tissue name therefore comes out one field short and is refused.
  std::vector<std::string> fields = Split(ReplaceAll(text, "]", "["), '[');
  std::erase(fields, "");
  if (SizeOf(fields) < kFieldCount) return std::nullopt;

  auto field = fields.begin();
  CSCutOffs entry;
  entry.tissue = *field++;
  entry.is_set = StrToInt(*field++) != 0;
  for (CutOffPair& pair : entry.percent.values) {
    pair.low = StrToDouble(*field++);
    pair.high = StrToDouble(*field++);
  }
  return entry;
}

}  // namespace

CDlgSCutOffs::CDlgSCutOffs() {
  if (LoadFromProfile()) return;
  // A failed load leaves the list of tissues empty, but it may already have read the assessment
  // switch, which is kept.
  table_.current_tissue = "Breast";
  for (const char* tissue : {"Colon", "Breast", "Prostate", "All"}) {
    table_.tissues.push_back({.tissue = tissue});
  }
}

bool CDlgSCutOffs::LoadFromProfile() {
  const Profile& profile = Host().profile;
  table_.current_tissue = profile.GetString(kSection, kCurrentTissueKey);
  if (table_.current_tissue.empty()) return false;
  table_.assessment_active = StrToInt(profile.GetString(kSection, kAssessmentKey)) != 0;

  // Keys of a longer table may be left over. The first is read whatever the count says.
  const std::string count = profile.GetString(kSection, kCountKey);
  // Without a count, reading goes on to the first empty key. With a count of 2 and four stored
  // entries, only the first two are read.
  const int limit = count.empty() ? std::numeric_limits<int>::max() : StrToInt(count);
  for (int number = 1; number == 1 || number <= limit; ++number) {
    const std::string text = profile.GetString(kSection, TissueKey(number));
    if (text.empty()) break;
    // An entry with too few fields is skipped and the loop goes on, while an empty one ends it.
    if (auto entry = FromProfileText(text)) table_.tissues.push_back(std::move(*entry));
  }
  return !table_.tissues.empty();
}

bool CDlgSCutOffs::SaveToProfile() const {
  Profile& profile = Host().profile;
  Profile::Batch batch(profile);
  profile.WriteString(kSection, kCurrentTissueKey, table_.current_tissue);
  profile.WriteInt(kSection, kAssessmentKey, table_.assessment_active ? 1 : 0);
  profile.WriteInt(kSection, kCountKey, SizeOf(table_.tissues));
  int number = 0;
  for (const CSCutOffs& entry : table_.tissues) {
    profile.WriteString(kSection, TissueKey(++number), ToProfileText(entry));
  }
  return batch.Commit();
}

std::vector<std::string> CDlgSCutOffs::TissueNames() const {
  std::vector<std::string> names;
  names.reserve(table_.tissues.size());
  for (const CSCutOffs& entry : table_.tissues) names.push_back(entry.tissue);
  return names;
}

bool CDlgSCutOffs::Edit(AssessmentDialogs& dialogs) {
  std::optional<CutOffTable> edited = dialogs.EditCutOffs(table_);
  if (!edited) return false;
  table_ = std::move(*edited);
  // A change that cannot be stored is told by the profile, which keeps it for the next write.
  SaveToProfile();
  return true;
}

bool CDlgSCutOffs::Remind(AssessmentDialogs& dialogs, bool may_edit) {
  const CSCutOffs* current = GetCurrentCutOffs();
  if (!table_.assessment_active || !current || current->is_set) return false;

  const ReminderChoice choice = dialogs.RemindToSetCutOffs(current->tissue);
  if (choice == ReminderChoice::kDisable) {
    table_.assessment_active = false;
    Host().profile.WriteInt(kSection, kAssessmentKey, 0);
  }
  // True only when the user chose to set them now, editing is allowed and the edit was not
  // cancelled. Reminding later changes nothing, so the next call asks again.
  return choice == ReminderChoice::kSetNow && may_edit && Edit(dialogs);
}

}  // namespace dravex
