/*
 * Converts text and colours between the program's types and Qt's, taking the program's text as
 * UTF-8.
 */
#pragma once

#include <string>
#include <string_view>

#include <QColor>
#include <QString>

#include "platform/geometry.h"

namespace dravex {

inline QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQt(const QString& text) { return text.toStdString(); }

inline QColor ToQColor(Color color) { return {RedOf(color), GreenOf(color), BlueOf(color)}; }
// Color has no room for transparency, so the alpha of a QColor is dropped.
inline Color FromQt(const QColor& color) { return Rgb(color.red(), color.green(), color.blue()); }

}  // namespace dravex
