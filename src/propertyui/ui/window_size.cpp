/*
 * Stores a window's rectangle as four edges in a profile section and later restores its size from
 * them. Only the distances between the edges are read back, not the position. If they give no
 * usable size, the window's own hints decide.
 */
#include "propertyui/ui/window_size.h"

#include <cstdint>

#include <QScreen>
#include <QWidget>

#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr std::string_view kLeft = "LEFT";
constexpr std::string_view kTop = "TOP";
constexpr std::string_view kRight = "RIGHT";
constexpr std::string_view kBottom = "BOTTOM";

// Edges of 100 and 740 give 640. Subtracting in 64 bits keeps extreme stored values from
// overflowing.
int StoredExtent(std::string_view section, std::string_view from, std::string_view to) {
  const Profile& profile = Host().profile;
  return SaturateToInt(std::int64_t{profile.GetInt(section, to, 0)} -
                       profile.GetInt(section, from, 0));
}

}  // namespace

void RestoreWindowSize(QWidget& window, std::string_view section) {
  const QSize stored(StoredExtent(section, kLeft, kRight), StoredExtent(section, kTop, kBottom));
  // isEmpty holds if either extent is zero or negative, so one bad pair of edges discards both.
  if (stored.isEmpty()) return FitToContents(window);
  window.resize(stored.boundedTo(window.screen()->availableSize()));
}

void SaveWindowRectangle(const QWidget& window, std::string_view section) {
  QPoint corner = window.geometry().topLeft();
  if (const QWidget* parent = window.parentWidget()) corner = parent->mapFromGlobal(corner);
  Profile& profile = Host().profile;
  // Lives to the end of the function and so spans all four writes.
  const Profile::Batch batch(profile);
  profile.WriteInt(section, kLeft, corner.x());
  profile.WriteInt(section, kTop, corner.y());
  profile.WriteInt(section, kRight, corner.x() + window.width());
  profile.WriteInt(section, kBottom, corner.y() + window.height());
}

QSize LargestFirstSize(const QWidget& window) { return window.screen()->availableSize() * 2 / 3; }

void FitToContents(QWidget& window) {
  const QSize room = LargestFirstSize(window);
  // The minimum is applied last and wins: a hint of 1500 is cut to a room of 1280, then raised to
  // a minimum of 1400.
  window.resize(window.sizeHint().boundedTo(room).expandedTo(window.minimumSizeHint()));
}

}  // namespace dravex
