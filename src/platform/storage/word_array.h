#pragma once

#include <cstdint>
#include <vector>

#include "platform/storage/archive.h"

namespace dravex {

// 32-bit values that are stored as an object of their own, of the class "CDWordArray". An empty
// array is the null reference.
void SerializeWordArrayObject(Archive& archive, std::vector<std::uint32_t>& values);

}  // namespace dravex
