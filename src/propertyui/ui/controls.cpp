#include "propertyui/ui/controls.h"

#include <utility>

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"

namespace dravex {

QPushButton* AddButton(QBoxLayout& layout, const QString& text, std::function<void()> action) {
  auto* button = new QPushButton(text);
  QObject::connect(button, &QPushButton::clicked, button, std::move(action));
  layout.addWidget(button);
  return button;
}

QLabel* MakePlainLabel(std::string_view text) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setText(ToQt(text));
  return label;
}

QLabel* MakeCaption(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text);
  label->setBuddy(buddy);
  return label;
}

QString WithoutMnemonic(std::string_view text) { return ToQt(text).replace('&', "&&"); }

void UnmarkUnchosenRow(QAbstractItemView& view) {
  QItemSelectionModel* selection = view.selectionModel();
  if (selection && !selection->hasSelection() && selection->currentIndex().isValid()) {
    selection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
  }
}

QIcon CachedIcon(std::string_view name) {
  // Kept on the application, because an icon's pixmaps must not outlive it.
  const QByteArray key = "icon:" + ToQt(name).toUtf8();
  if (!qApp->property(key).isValid()) qApp->setProperty(key, LoadIcon(name));
  return qApp->property(key).value<QIcon>();
}

}  // namespace dravex
