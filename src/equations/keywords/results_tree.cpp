/*
 * Builds the tree of result groups and refills it from a data file. CreateResultsTree must come
 * first, because RefreshResultsTree empties and fills the groups it finds but does not add any. A
 * keyword's prefix decides its group.
 */
#include "equations/keywords/results_tree.h"

#include "datafiles/fm.h"
#include "equations/keywords/keyword_prefixes.h"

namespace dravex {
namespace {

constexpr std::string_view kFileGroup = "File keywords";

struct ResultGroup {
  std::string_view name;
  std::string_view prefix;
};

constexpr ResultGroup kResultGroups[] = {
    {"Analysis keywords", keyword_prefix::kAnalysis},
    {"Configuration keywords", keyword_prefix::kConfiguration},
    {"Model Component keywords", keyword_prefix::kComponent},
    {"Internal keywords", keyword_prefix::kProgram},
    {"User Equation keywords", keyword_prefix::kUser},
};

// No prefix in the table is the start of another, since "CF_" does not begin with "C_", so the
// order of the groups does not affect the match. A name without a known prefix, such as BAD_INFO,
// belongs to the file group.
std::string_view GroupNameFor(std::string_view keyword) {
  for (const ResultGroup& group : kResultGroups) {
    if (keyword.starts_with(group.prefix)) return group.name;
  }
  return kFileGroup;
}

CKwTreeList* FindGroup(const CKwTreeList& results, std::string_view name) {
  // Null when there is no such child or it is not a group.
  return dynamic_cast<CKwTreeList*>(results.FindChildByName(name));
}

}  // namespace

std::unique_ptr<CKwTreeList> CreateResultsTree() {
  auto results =
      std::make_unique<CKwTreeList>(kResultsTreeName, "Contains all available information.");
  results->AddKeywordTreeList(kFileGroup);
  for (const ResultGroup& group : kResultGroups) results->AddKeywordTreeList(group.name);
  return results;
}

void RefreshResultsTree(CKwTreeList& results, const CFM& data_file) {
  for (CKwTreeList* group : results.GetChildren<CKwTreeList>()) group->DeleteChildList();
  if (CKwTreeList* group = FindGroup(results, kFileGroup)) {
    group->SetKeywordValues(data_file.text_keywords());
  }
  for (const KeywordMap::Entry& keyword : data_file.analysis_keywords()) {
    // A keyword whose group is absent is left out.
    if (CKwTreeList* group = FindGroup(results, GroupNameFor(keyword.key))) {
      group->SetKeywordValue(keyword.key, keyword.value);
    }
  }
}

}  // namespace dravex
