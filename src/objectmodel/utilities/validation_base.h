#pragma once

#include <string>
#include <string_view>

namespace dravex {

// A uniform way for a class to check itself and to tell the user of a failure.
class CValidationBase {
 public:
  enum class Status { kFailure, kPassed, kInformation };

  explicit CValidationBase(std::string_view class_name = {}) : class_name_(class_name) {}
  virtual ~CValidationBase() = default;

  virtual void Validate() {}
  // Only a failure is shown.
  void Report(std::string_view message, Status status) const;

 private:
  std::string class_name_;
};

}  // namespace dravex
