#pragma once

// The properties of result databases and their fields. The names are stored in files.
namespace dravex::db_property {

// A database.
inline constexpr const char* kDatabaseActive = "DatabaseActive";
inline constexpr const char* kPrompt = "Prompt";
inline constexpr const char* kShowViewer = "ShowViewer";
inline constexpr const char* kViewerFontSize = "ViewerFontSize";
inline constexpr const char* kDatabasePath = "DatabasePath";
inline constexpr const char* kDatabaseInitialized = "DatabaseInitialized";
inline constexpr const char* kInEditMapping = "InEditMapping";
// Set by each login; 1 when absent.
inline constexpr const char* kEnableEditMapping = "EnableEditMapping";

// A field.
inline constexpr const char* kMappedKeyword = "MappedKeyword";
inline constexpr const char* kKeywordPath = "KeywordPath";
inline constexpr const char* kFieldType = "FieldType";
inline constexpr const char* kFieldSize = "FieldSize";
inline constexpr const char* kFieldId = "FieldId";
inline constexpr const char* kFieldDecimalCount = "FieldDecimalCount";
inline constexpr const char* kDisplayWidth = "DisplayWidth";
inline constexpr const char* kDisplay = "Display";
// The name a field had in the data file, while the keyword map dialog renames it.
inline constexpr const char* kFormerName = "FormerName";

}  // namespace dravex::db_property
