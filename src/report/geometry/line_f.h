/*
 * Keeps two end points by value, in the order given, and lets an archive store or refill them;
 * there are no setters for moving one end alone.
 */
#pragma once

#include "objectmodel/utilities/validation_base.h"
#include "report/geometry/point_f.h"

namespace dravex {

// A line from one CPointF to another.
class CLineF : public Serializable, public CValidationBase {
 public:
  CLineF() : CValidationBase("CLineF") {}
  CLineF(const CPointF& start, const CPointF& end)
      : CValidationBase("CLineF"), start_(start), end_(end) {}

  const CPointF& start() const { return start_; }
  const CPointF& end() const { return end_; }

  void Serialize(Archive& archive) override;

 private:
  CPointF start_;
  CPointF end_;
};

}  // namespace dravex
