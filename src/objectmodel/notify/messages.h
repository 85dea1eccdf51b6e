#pragma once

// The numbers that the object model sends and asks. Other folders define theirs beside the sender.
namespace dravex {

// How a message travels. NOTIFY_CHANGED carries its change code in place of a mode.
inline constexpr int kModePlain = 0;     // To the linked targets.
inline constexpr int kModeDownTree = 1;  // To the children.
inline constexpr int kModeWithData = 3;  // To the linked targets, with data.

inline constexpr int kLinkPriority = 10;

// A tree object is being destroyed. Data: its CDumbObject*.
inline constexpr int NOTIFY_LINK = 4519997;
// A tree object's name or description changed. The mode is one of the two change codes.
inline constexpr int NOTIFY_CHANGED = 4519998;
inline constexpr int CHANGE_DESCRIPTION = 4520000;
inline constexpr int CHANGE_NAME = 4520001;
// Pairs a mirroring child with the child it mirrors. It is never sent.
inline constexpr int NOTIFY_MIRROR = 4520002;
// A container's children changed. After a removal the data is the child's position, an int*.
inline constexpr int NOTIFY_CHILDREN_CHANGED = 6987496;

// From the root to a status display. The pane messages are for pane 1; add one for each further.
inline constexpr int NOTIFY_STATUS_TEXT = 2978196;       // Data: std::string*.
inline constexpr int NOTIFY_STATUS_PANE_TEXT = 2978197;  // Data: std::string*.
inline constexpr int NOTIFY_STATUS_PANE_SIZE = 2978203;  // Data: int*.
inline constexpr int NOTIFY_STATUS_MAX_PANES = 2978209;  // The display replies with an int*.

// Queries, which the document answers.
inline constexpr int QUERY_USER_GROUP = 2465097;     // UserGroup.
inline constexpr int QUERY_EDIT_LOCK = 4520004;      // bool.
inline constexpr int QUERY_HISTOGRAM = 5057898;      // CData*.
inline constexpr int QUERY_CONFIGURATION = 6987497;  // CSmartObject*: the root of the tree.

enum class UserGroup { kStandard = 0, kAdvanced = 1, kAdministrator = 2 };

}  // namespace dravex
