/*
 * Turns a failed check into one prompt for the user, naming the class given at construction; other
 * statuses are dropped.
 */
#include "objectmodel/utilities/validation_base.h"

#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex {

void CValidationBase::Report(std::string_view message, Status status) const {
  if (status != Status::kFailure) return;
  Host().prompts.Tell({Format("Validation Failure: %s for %s", message, class_name_)});
}

}  // namespace dravex
