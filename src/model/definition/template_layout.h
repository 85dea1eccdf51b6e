#pragma once

#include <array>
#include <string_view>

// Models made from the templates of earlier versions, as old reports hold them.
namespace dravex::template_layout {

// Their names start with one of these. "F_" models estimate their debris through the second
// debris component.
inline constexpr std::string_view kFPrefix = "F_";
inline constexpr std::string_view kPPrefix = "P_";

inline constexpr int kDebrisId = 0;
inline constexpr int kSecondDebrisId = 8;
inline constexpr std::array kG1Ids = {1, 4, 10};  // Each followed by its G2 and its S.
inline constexpr int kAggregatesId = 14;
inline constexpr int kApoptosisId = 15;
inline constexpr int kFirstStandardId = 16;

}  // namespace dravex::template_layout
