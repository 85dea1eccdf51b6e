#pragma once

#include "platform/storage/archive.h"

namespace dravex {

// A point of two 32-bit coordinates. Archives can create one by name; the program makes none.
class CPointF : public Serializable {
 public:
  CPointF() = default;
  CPointF(int x, int y) : x_(x), y_(y) {}

  int x() const { return x_; }
  int y() const { return y_; }
  void Copy(const CPointF& point);

  void Serialize(Archive& archive) override;

 private:
  int x_ = 0;
  int y_ = 0;
};

}  // namespace dravex
