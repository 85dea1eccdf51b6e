/*
 * Holds four edges and passes them to or from an archive.
 */
#pragma once

#include "objectmodel/utilities/validation_base.h"
#include "platform/storage/archive.h"

namespace dravex {

// A rectangle of 32-bit edges.
class CRectF : public Serializable, public CValidationBase {
 public:
  CRectF() : CValidationBase("CRectF") {}
  // The edges are taken as given, neither ordered nor checked, so left may exceed right. The
  // stored order differs from this one.
  CRectF(int left, int top, int right, int bottom)
      : CValidationBase("CRectF"), left_(left), top_(top), right_(right), bottom_(bottom) {}

  int left() const { return left_; }
  int top() const { return top_; }
  int right() const { return right_; }
  int bottom() const { return bottom_; }

  void Serialize(Archive& archive) override;

 private:
  int left_ = 0;
  int top_ = 0;
  int right_ = 0;
  int bottom_ = 0;
};

}  // namespace dravex
