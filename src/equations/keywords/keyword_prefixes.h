#pragma once

// The start of a result keyword's name tells where it comes from.
namespace dravex::keyword_prefix {

inline constexpr const char* kAnalysis = "Z_";
inline constexpr const char* kComponent = "C_";
inline constexpr const char* kConfiguration = "CF_";
inline constexpr const char* kProgram = "DV_";
inline constexpr const char* kUser = "USER_";

}  // namespace dravex::keyword_prefix
