/*
 * Builds message boxes, question boxes and icons with Qt, and runs modal dialogs in one common
 * way. ShowMessageBox and ShowQuestionBox fill a QMessageBox whose parent comes from
 * DialogParent() and pass it to RunDialog, which takes other dialogs too. Two pieces of state are
 * shared: the unattended flag, which sends messages and questions to UnattendedPrompts() instead,
 * and the main window. Both are read when a dialog is about to be shown, so they must be set
 * before that.
 */
#include "platform/qt/dialogs.h"

#include <array>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QIconEngine>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include "platform/host/host.h"
#include "platform/qt/convert.h"

// Resources in a static library must be asked for, and outside any namespace.
static void LoadIconResources() { Q_INIT_RESOURCE(icons); }

namespace dravex {
namespace {

bool is_unattended = false;

// The QPointer turns null when the window is destroyed, so DialogParent() then gives null and not
// a dangling pointer.
QPointer<QWidget>& MainWindow() {
  static QPointer<QWidget> window;
  return window;
}

// Read in both directions: from the preselected answer to its button, and from the clicked button
// back to an answer.
constexpr std::array<std::pair<Answer, QMessageBox::StandardButton>, 4> kAnswerButtons = {{
    {Answer::kOk, QMessageBox::Ok},
    {Answer::kCancel, QMessageBox::Cancel},
    {Answer::kYes, QMessageBox::Yes},
    {Answer::kNo, QMessageBox::No},
}};

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation:
      return QMessageBox::Information;
    case MessageIcon::kQuestion:
      return QMessageBox::Question;
    case MessageIcon::kWarning:
      return QMessageBox::Warning;
    case MessageIcon::kError:
      return QMessageBox::Critical;
    case MessageIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(Buttons buttons) {
  if (buttons == Buttons::kOkCancel) return QMessageBox::Ok | QMessageBox::Cancel;
  if (buttons == Buttons::kYesNo) return QMessageBox::Yes | QMessageBox::No;
  return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
}

void Fill(QMessageBox& box, const std::string& title, const std::string& text, MessageIcon icon) {
  box.setWindowTitle(ToQt(title.empty() ? kProgramName : title));
  // Texts quote file names and keywords, which must not be taken for markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQt(text));
  box.setIcon(ToQtIcon(icon));
}

// Draws an SVG at whatever size is asked for, without needing Qt's icon plug-in.
class SvgIconEngine final : public QIconEngine {
 public:
  explicit SvgIconEngine(QString file) : file_(std::move(file)) {}

  QIconEngine* clone() const override { return new SvgIconEngine(file_); }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The rectangle is in logical units and the pixmap in device pixels: 16 x 16 at a ratio of 2
    // is rendered at 32 x 32 and drawn into the 16 x 16 rectangle, which keeps it sharp.
    const QSize size = rect.size() * painter->device()->devicePixelRatio();
    painter->drawPixmap(rect, pixmap(size, mode, state));
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
    // Just the last size is kept, in its normal look; the disabled look is derived from it below.
    // A new QPixmap holds undefined pixels, hence the transparent fill.
    if (size != cached_.size()) {
      cached_ = QPixmap(size);
      cached_.fill(Qt::transparent);
      QPainter painter(&cached_);
      // An icon of the program's own resources, which never reads a file of that name.
      QSvgRenderer renderer(QResource(file_).uncompressedData());
      renderer.setAspectRatioMode(Qt::KeepAspectRatio);
      renderer.render(&painter);
    }
    if (mode != QIcon::Disabled) return cached_;
    QStyleOption option;
    option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, cached_, &option);
  }

 private:
  QString file_;
  QPixmap cached_;
};

}  // namespace

void SetUnattended(bool unattended) { is_unattended = unattended; }

bool IsUnattended() { return is_unattended; }

QWidget* DialogParent() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : MainWindow().data();
}

void SetMainWindow(QWidget* window) { MainWindow() = window; }

bool RunDialog(QDialog& dialog) {
  if (is_unattended) {
    UnattendedPrompts().Tell(
        {"Cancelled, since there is no display.", FromQt(dialog.windowTitle())});
    return false;
  }
  // Setting the wait cursors aside, rather than covering them, lets controls show their own.
  std::vector<QCursor> cursors;
  // Override cursors form a stack. Taking them from the top and inserting at the front gives
  // bottom-to-top order: with A below B, the list is {B}, then {A, B}. Setting them again in that
  // order rebuilds the same stack.
  for (; QApplication::overrideCursor(); QApplication::restoreOverrideCursor()) {
    cursors.insert(cursors.begin(), *QApplication::overrideCursor());
  }
  const bool accepted = dialog.exec() == QDialog::Accepted;
  for (const QCursor& cursor : cursors) QApplication::setOverrideCursor(cursor);
  return accepted;
}

QDialogButtonBox* MakeButtonBox(QDialog& dialog, QDialogButtonBox::StandardButtons buttons) {
  auto* box = new QDialogButtonBox(buttons, &dialog);
  QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return box;
}

void ShowMessageBox(const Message& message) {
  // Tested before RunDialog, which would pass on the title but not the text.
  if (is_unattended) return UnattendedPrompts().Tell(message);
  QMessageBox box(DialogParent());
  Fill(box, message.title, message.text, message.icon);
  RunDialog(box);
}

Answer ShowQuestionBox(const Question& question) {
  if (is_unattended) return UnattendedPrompts().Ask(question);
  QMessageBox box(DialogParent());
  Fill(box, question.title, question.text, question.icon);
  box.setStandardButtons(ToQtButtons(question.buttons));
  // Must follow setStandardButtons, since a box accepts as default just a button that it already
  // has.
  for (const auto& [answer, button] : kAnswerButtons) {
    if (answer == question.preselected) box.setDefaultButton(button);
  }
  // The result is of no use here: for a QMessageBox, exec() returns the number of the button, not
  // QDialog::Accepted.
  RunDialog(box);
  for (const auto& [answer, button] : kAnswerButtons) {
    if (button == box.standardButton(box.clickedButton())) return answer;
  }
  // Reached when no button of the table was clicked. The answer is then the one that declines: No
  // where the box has no Cancel.
  return question.buttons == Buttons::kYesNo ? Answer::kNo : Answer::kCancel;
}

QIcon LoadIcon(std::string_view name) {
  LoadIconResources();
  // The QIcon takes ownership of the engine.
  return QIcon(new SvgIconEngine(":/icons/" + ToQt(name) + ".svg"));
}

}  // namespace dravex
