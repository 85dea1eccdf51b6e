#pragma once

#include <functional>
#include <optional>

namespace dravex {

// How AutoDebris cuts nuclei. A second or third cut number of 0 is off.
struct AutoDebrisSettings {
  static constexpr int kMinResolution = 50;
  static constexpr int kMaxResolution = 200;
  static constexpr int kMaxFirstCut = 2;
  static constexpr int kMaxSecondCut = 10;
  static constexpr int kMaxThirdCut = 15;

  int resolution = 100;
  int first_cut = 1;
  int second_cut = 5;
  int third_cut = 12;

  // Each value brought within its limits.
  AutoDebrisSettings Limited() const;
  // A cut that does not follow the one before it is switched off, with those after it.
  AutoDebrisSettings WithOrderedCuts() const;

  bool operator==(const AutoDebrisSettings&) const = default;
};

// What the model reads of the program options.
struct ModelOptions {
  AutoDebrisSettings auto_debris;

  // Overrides applied to the model of a report that is read. Empty means "No over-ride".
  std::optional<bool> standards_generate_debris;
  std::optional<bool> standards_generate_aggs;
  bool dependent_g2ms = false;
};

// Asked each time, because the options change while the model lives.
using ModelOptionsSource = std::function<ModelOptions()>;

}  // namespace dravex
