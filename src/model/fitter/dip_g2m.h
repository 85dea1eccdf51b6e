#pragma once

#include "model/definition/model.h"

namespace dravex {

// A tetraploid G0-G1 peak lies where the diploid G2-M peak lies, and no fit can tell the two apart.
// This moves as much of its area to the diploid G2-M as makes that `fraction` of the diploid cycle.
// Curves stay as they were fitted. Only a standard model and a fraction inside (0, 1) are affected.
void ApplyDipG2M(CModel& model, double fraction);

}  // namespace dravex
