#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dravex {

// The three S-phase fractions of a sample.
enum class SPhase { kDiploid, kAneuploid, kTotal };
inline constexpr std::array kSPhases = {SPhase::kDiploid, SPhase::kAneuploid, SPhase::kTotal};

template <class T>
struct PerSPhase {
  T& operator[](SPhase phase) { return values[static_cast<std::size_t>(phase)]; }
  const T& operator[](SPhase phase) const { return values[static_cast<std::size_t>(phase)]; }
  bool operator==(const PerSPhase&) const = default;

  std::array<T, kSPhases.size()> values{};
};

// Where Low turns into Intermediate, and Intermediate into High.
struct CutOffPair {
  double low = 0.0;
  double high = 0.0;

  bool operator==(const CutOffPair&) const = default;
};

// A laboratory's S-phase cut-offs for one tissue.
struct CSCutOffs {
  // The profile keeps the fields between brackets and skips empty ones.
  static bool IsValidTissueName(std::string_view name);

  std::string tissue;
  bool is_set = false;  // The user has entered or confirmed the values.
  PerSPhase<CutOffPair> percent{{{{5.0, 10.0}, {10.0, 20.0}, {10.0, 20.0}}}};

  bool operator==(const CSCutOffs&) const = default;
};

// Everything that the S-Phase Cutoffs dialog edits.
struct CutOffTable {
  // The last tissue of the current name, case ignored; null when there is none.
  const CSCutOffs* Current() const;

  std::vector<CSCutOffs> tissues;
  std::string current_tissue;
  bool assessment_active = false;
};

}  // namespace dravex
