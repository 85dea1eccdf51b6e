#pragma once

namespace dravex {

// The type id under which an object is on the page. The values are stored.
//
// An id does not prove an object's class: the companion program's objects carry their own numbers
// here, 1, 2, 3 and so on. Look-ups by type id therefore pass over them (see kTrivaneSubId).
enum class DragObjectType {
  kAny = -1,  // In look-ups.
  kNone = 0,
  kGraph = 1,
  kText = 2,
  kScale = 3,
  kRegion = 5,
  kArrow = 7,
  kEquations = 8,
  kLine = 9,
  kSolidRect = 11,
  kSolidEllipse = 12,
  kBitmap = 13,
  kMetafile = 14,
  kKeywords = 16,
  kLegend = 18,
  kFitDiagnostics = 19,
  kZoomGraph = 30,
};

// A sub-id is the creator's name for an object. Most objects simply repeat their type id.
constexpr int DefaultSubId(DragObjectType type) { return static_cast<int>(type); }

inline constexpr int kAnySubId = -1;  // In look-ups.
inline constexpr int kMainGraphSubId = DefaultSubId(DragObjectType::kGraph);
inline constexpr int kAssessmentSubId = 15;
inline constexpr int kOverlaySubId = 1000;
// Every object of the companion program has this sub-id, and its number as type id.
inline constexpr int kTrivaneSubId = 25;

}  // namespace dravex
