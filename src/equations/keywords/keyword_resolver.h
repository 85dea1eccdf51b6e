#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/keyword_map.h"
#include "equations/language/virtual_machine.h"

namespace dravex {

class CFM1P;
class CModel;
class CNonLin;
class ProgramValues;

// Gives keyword references their texts, and lists the values of the program and its configuration
// that are stored with every result.
class KeywordResolver final : public KeywordTexts {
 public:
  // All three must outlive the object.
  KeywordResolver(const CNonLin& fitter, const CFM1P& data_file, const ProgramValues& program);

  // A program value, a part of a model range, a TEXT or an ANALYSIS keyword of the data file, in
  // this order. A name that is none of these stands for itself.
  std::string GetKeywordText(std::string_view name) const override;

  // The DV_ and CF_ keywords.
  std::vector<KeywordMap::Entry> ProgramKeywords() const;

  // What the program values are read from.
  struct Sources {
    const CNonLin& fitter;
    const CModel& model;
    const CFM1P& data_file;
    const ProgramValues& program;
  };

 private:
  std::optional<std::string> FindRangePart(std::string_view name) const;
  std::optional<std::string> FindFileKeyword(std::string_view name) const;

  Sources sources_;
};

}  // namespace dravex
