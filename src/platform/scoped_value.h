#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace dravex {

// Gives a variable a value until the end of the scope: busy flags and re-entry guards.
template <class T>
class ScopedValue {
 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), previous_(std::exchange(variable, std::move(value))) {}
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = std::move(previous_); }

 private:
  T& variable_;
  T previous_;
};

// Takes a step when it goes. As a member it goes after every member declared below it, which makes
// it the place for what must come last, such as the closing lines of a log.
class FinalStep {
 public:
  explicit FinalStep(std::function<void()> step) : step_(std::move(step)) {}
  FinalStep(const FinalStep&) = delete;
  FinalStep& operator=(const FinalStep&) = delete;
  ~FinalStep() { step_(); }

 private:
  std::function<void()> step_;
};

}  // namespace dravex
