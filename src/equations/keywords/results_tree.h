#pragma once

#include <memory>
#include <string_view>

#include "equations/keywords/keyword_tree.h"

// The keywords of the data file and of the last analysis as a part of the object tree, where the
// result databases find them by their paths.
namespace dravex {

class CFM;

inline constexpr std::string_view kResultsTreeName = "Results";

// The root with its six groups, all empty.
std::unique_ptr<CKwTreeList> CreateResultsTree();

// Replaces the contents of the groups by the file's keywords. The prefix of an ANALYSIS keyword
// decides its group.
void RefreshResultsTree(CKwTreeList& results, const CFM& data_file);

}  // namespace dravex
