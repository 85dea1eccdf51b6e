#pragma once

// The properties that all tree objects share. The names are stored in files.
namespace dravex::property {

inline constexpr const char* kClassId = "ClassID";
inline constexpr const char* kName = "Name";
inline constexpr const char* kDescription = "Description";
inline constexpr const char* kValue = "Value";
inline constexpr const char* kPath = "Path";
inline constexpr const char* kType = "Type";  // 0 for a leaf, above 0 for a container.
inline constexpr const char* kFlagForDeletion = "FlagForDeletion";
inline constexpr const char* kLinkType = "LinkType";
inline constexpr const char* kChildIdPath = "ChildIDPath";
inline constexpr const char* kOriginalPath = "OriginalPath";

// Containers.
inline constexpr const char* kUniqueName = "UniqueName";
inline constexpr const char* kReplaceChildren = "ReplaceChildren";
inline constexpr const char* kDoChildren = "DoChildren";

// Lists, trees and dialogs.
inline constexpr const char* kSearchMode = "SearchMode";
inline constexpr const char* kImageIndex = "ImageIndex";
inline constexpr const char* kImageSize = "ImageSize";
inline constexpr const char* kEditPropertyTree = "EditPropertyTree";
inline constexpr const char* kEditProperties = "EditProperties";
inline constexpr const char* kEditEnable = "EditEnable";
inline constexpr const char* kUserDeletable = "UserDeletable";
inline constexpr const char* kDeleteLastChildMode = "DeleteLastChildMode";

// Roots that are saved as files.
inline constexpr const char* kSmartFileName = "SmartFileName";
inline constexpr const char* kSmartFilePath = "SmartFilePath";
inline constexpr const char* kSmartFilterStr = "SmartFilterStr";
inline constexpr const char* kSmartFileType = "SmartFileType";

}  // namespace dravex::property
