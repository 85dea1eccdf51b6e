/*
 * Spells twelve setting names once as compile-time constants, so that writing a name and looking
 * it up can use one spelling.
 */
#pragma once

// The properties of the automatic-analysis settings that are reported as keywords.
namespace dravex::auto_setting {

// These are pointers to C strings: comparing one with another char pointer by == compares
// addresses, so compare through a std::string_view.
inline constexpr const char* kAutoDebris = "AutoDebris";
inline constexpr const char* kAutoAggregates = "AutoAggregates";
inline constexpr const char* kApoptosis = "Apoptosis";
inline constexpr const char* kLinearity = "Linearity";
inline constexpr const char* kSPhaseDIThreshold = "SPhaseDIThreshold";
inline constexpr const char* kSPhaseShape = "SPhaseShape";
inline constexpr const char* kSPhaseCompartments = "SPhaseCompartments";
inline constexpr const char* kG2MThreshold = "G2MThreshold";
inline constexpr const char* kTetraploidSlop = "TetraploidSlop";
inline constexpr const char* kPloidyMode = "PloidyMode";
inline constexpr const char* kDiploidToStandardRatio = "DiploidToStandardRatio";
inline constexpr const char* kExternalReferenceMean = "ExternalReferenceMean";

}  // namespace dravex::auto_setting
