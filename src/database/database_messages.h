#pragma once

// The numbers that result databases and their list send and hear.
namespace dravex {

// From the document after a fit, down to the databases. Data: int*, preset to 1, which an active
// database that stored nothing sets to 0.
inline constexpr int NOTIFY_DATABASE_SAVE = 2319596;
// From a database to its list, and on to the list's links.
inline constexpr int NOTIFY_DATABASE_MAP_CHANGED = 2319597;
inline constexpr int NOTIFY_DATABASE_ACCEPTED = 2319598;
// A database's buttons; the list sends the first when its dialog was confirmed, the second when
// its page was.
inline constexpr int NOTIFY_DATABASE_CHOOSE = 2319599;
inline constexpr int NOTIFY_DATABASE_LOCATION = 2319600;
inline constexpr int NOTIFY_DATABASE_NEUTRALIZE = 2319601;
// The list's buttons.
inline constexpr int NOTIFY_DATABASES_ACTIVATE = 4593796;
inline constexpr int NOTIFY_DATABASES_DEACTIVATE = 4593797;
inline constexpr int NOTIFY_DATABASES_DELETE_FILES = 4593798;

// Asked up the tree for the windows of the databases: a DatabaseWindows*. None without a display.
inline constexpr int QUERY_DATABASE_WINDOWS = 2319610;

}  // namespace dravex
