#pragma once

#include <string>
#include <string_view>

namespace dravex {

class CDVAllUserEquations;
class CSmartProperties;

// Where the profile keeps the name of the user who logged in.
inline constexpr std::string_view kLoginSection = "Login";
inline constexpr std::string_view kUserNameKey = "UserName";

// Stored in reports as its number.
enum class AnalysisState { kNotAnalyzed = 0, kManual = 1, kAutomatic = 2 };

struct PeakFinderValues {
  bool is_default = true;
  double low_cv = 0.0;
  double high_cv = 0.0;
  double rel_height = 0.0;
  double pcnt_start_channel = 0.0;
  double cc_threshold = 0.0;
};

// What keyword references and keyword lines read from the document and its settings.
class ProgramValues {
 public:
  virtual ~ProgramValues() = default;

  virtual std::string GetDataFolder() const = 0;
  virtual std::string GetReportFolder() const = 0;
  // Of the report file last opened.
  virtual std::string GetReportPath() const = 0;
  // The name that a report of the current data gets when none is given.
  virtual std::string GetAutomaticReportName() const = 0;
  virtual double GetReportVersion() const = 0;
  virtual AnalysisState GetAnalysisState() const = 0;
  virtual PeakFinderValues GetPeakFinderValues() const = 0;
  // The properties of the automatic-analysis settings.
  virtual const CSmartProperties& GetAutoAnalysisSettings() const = 0;
  // Null while the program options have none.
  virtual const CDVAllUserEquations* GetUserEquations() const = 0;
};

}  // namespace dravex
