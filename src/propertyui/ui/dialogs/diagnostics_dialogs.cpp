#include "propertyui/ui/dialogs/diagnostics_dialogs.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"
#include "propertyui/object_diagnostics.h"
#include "propertyui/ui/controls.h"
#include "propertyui/ui/dialogs/stock_dialogs.h"

namespace dravex {
namespace {

// In lines of text.
constexpr QSize kPropertiesSize(36, 36);
constexpr QSize kNotificationsSize(44, 18);

QTreeWidget* MakeTable(const QStringList& titles) {
  auto* table = new QTreeWidget;
  table->setHeaderLabels(titles);
  table->setRootIsDecorated(false);
  table->setAllColumnsShowFocus(true);
  table->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return table;
}

void AddFact(QFormLayout& form, const QString& label, const std::string& text) {
  auto* box = new QLineEdit(ToQt(text));
  box->setReadOnly(true);
  box->setCursorPosition(0);
  form.addRow(label, box);
}

}  // namespace

CShowPropertiesDlg::CShowPropertiesDlg(CDumbObject& object)
    : QDialog(DialogParent()), object_(object), list_(MakeTable({"Name", "Value"})) {
  const ObjectSummary summary = Summarize(object);
  setWindowTitle(ToQt(summary.title));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  AddFact(*form, "Name:", summary.name);
  AddFact(*form, "Path:", summary.path);
  AddFact(*form, "Parent:", summary.parent);
  AddFact(*form, "Link Type:", summary.link_type);
  AddFact(*form, "Link:", summary.link);
  AddFact(*form, "Size:", Format("%d", summary.size));
  AddFact(*form, "Tree:", Format("%d", summary.tree_size));
  AddFact(*form, "Objs:", Format("%d", summary.descendants));
  layout->addWidget(list_, 1);

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  AddButton(*buttons, "&Show Common Interface Notifications...", [this] {
    CNotificationsDlg notifications(object_);
    RunDialog(notifications);
  });
  AddButton(*buttons, "&Make Map File", [this] { MakeMapFile(object_); });
  buttons->addStretch();
  AddButton(*buttons, "OK", [this] { accept(); })->setDefault(true);

  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { EditCurrentValue(); });
  new QShortcut(Qt::Key_F2, this, [this] { EditCurrentValue(); });
  ListProperties();
  list_->setFocus();
  resize(kPropertiesSize * fontMetrics().height());
}

void CShowPropertiesDlg::ListProperties() {
  for (const auto& [name, value] : object_.GetProperties()) {
    new QTreeWidgetItem(list_, {ToQt(name), ToQt(value.Format())});
  }
}

void CShowPropertiesDlg::EditCurrentValue() {
  QTreeWidgetItem* row = list_->currentItem();
  if (!row) return;
  const std::string name = FromQt(row->text(0));
  CEditPropertyValueDlg editor(name, object_.GetStringProperty(name));
  if (!RunDialog(editor)) return;
  SetPropertyFromText(object_, name, editor.GetValue());
  row->setText(1, ToQt(object_.GetStringProperty(name)));
}

CNotificationsDlg::CNotificationsDlg(const CDumbObject& object) : QDialog(DialogParent()) {
  setWindowTitle(ToQt("Show Notifications for " + object.GetName()));
  QTreeWidget* list = MakeTable({"Target of Send", "Sender ID", "Receiver ID"});
  for (const LinkRecord& record : GetLinkRecords(object)) {
    new QTreeWidgetItem(list, {ToQt(record.target), ToQt(DescribeMessage(record.message)),
                               ToQt(DescribeMessage(record.code))});
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list);
  layout->addWidget(MakePlainLabel(
      "Negative numbers indicate that the notification is actually registered to the target."));
  layout->addWidget(MakeButtonBox(*this, QDialogButtonBox::Ok));
  resize(kNotificationsSize * fontMetrics().height());
}

}  // namespace dravex
