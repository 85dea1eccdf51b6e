// The four tabs of the Proliferation Wizard.

#include "analysis/ui/wizards/prolif_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "analysis/ui/wizards/histogram_preview.h"
#include "analysis/ui/wizards/start_page.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr Color kParentCurve = Rgb(255, 0, 0);
constexpr Color kGenerationsCurve = Rgb(0, 0, 255);
constexpr Pen kParentLine{Rgb(255, 0, 0)};
constexpr Pen kGenerationLine{Rgb(128, 128, 128), 0, PenStyle::kDot};

// "%g" drops trailing zeros and keeps six significant digits: 2.50 shows as 2.5 and 123.4567 as
// 123.457.
QString Number(double value) { return ToQt(Format("%g", value)); }

// Writes a field without taking it as typed.
void Show(QLineEdit& field, const QString& text) {
  const QSignalBlocker blocker(field);
  field.setText(text);
}

// Sets the parent's position and SD. The position goes to the sheet at once, when it is typed or
// the cursor is dropped, while the SD and its lock stay in the widgets until Leave.
class ParentPage final : public WizardPage {
 public:
  explicit ParentPage(ProlifSheet& sheet)
      : sheet_(sheet),
        preview_(new HistogramPreview(kParentCurve)),
        lock_sd_(new QCheckBox("&Lock SD")) {
    auto* layout = new QVBoxLayout(this);
    AddParagraph(*layout, "Adjust the peak cursor to identify the parent population.");
    layout->addWidget(preview_, 1);
    auto* form = new QFormLayout;
    position_ = AddNumberField(*form, "Parent &position:", {});
    layout->addLayout(form);
    AddParagraph(*layout,
                 "Do you want Dravex to lock the SD of the parent?\nIf so, edit the SD as needed.");
    auto* sd_form = new QFormLayout;
    sd_form->addRow(lock_sd_);
    sd_ = AddNumberField(*sd_form, "Parent &SD:", {});
    layout->addLayout(sd_form);

    connect(lock_sd_, &QCheckBox::toggled, sd_, &QWidget::setEnabled);
    // textEdited reports only the user's typing. When the sheet does not accept the text, the
    // cursor stays where it was and the text is left for the user to finish.
    connect(position_, &QLineEdit::textEdited, this, [this](const QString& text) {
      if (sheet_.TypeParentPosition(FromQt(text))) ShowCursor();
    });
    // During a drag only the field follows the mouse. The sheet's position does not change until
    // the drop, so typed text and the stored value may differ in between.
    preview_->on_cursor_moved = [this](int channel) { Show(*position_, QString::number(channel)); };
    preview_->on_cursor_dropped = [this](int channel) {
      sheet_.pages().parent_position = channel;
      ShowCursor();
    };
  }

  void Enter() override {
    const ProlifSettings& pages = sheet_.pages();
    preview_->SetHistogram(sheet_.work().histogram);
    Show(*position_, Number(pages.parent_position));
    sd_->setText(Number(pages.parent_sd));
    lock_sd_->setChecked(pages.lock_sd);
    // Set here as well as through the toggled signal, because that signal comes only when the box
    // changes. A new page has an unchecked box and an enabled field, so entering with lock_sd
    // false would otherwise leave the field open.
    sd_->setEnabled(pages.lock_sd);
    ShowCursor();
  }

  bool Leave() override {
    // Checked even when the lock is off. Without a number from 0.5 to 25 the page refuses to be
    // left, and neither the SD nor the lock is stored.
    const std::optional<double> sd = CheckedNumber(*sd_, 0.5, 25.0);
    if (!sd) return false;
    sheet_.pages().parent_sd = *sd;
    sheet_.pages().lock_sd = lock_sd_->isChecked();
    // Called last, so that the sheet finds the new SD and lock in its pages.
    sheet_.LeaveParent();
    return true;
  }

 private:
  // The cursor stands on whole channels, so a position of 57.8 puts it at 57. The stored position
  // keeps its fraction.
  void ShowCursor() { preview_->SetCursorChannel(TruncateToInt(sheet_.pages().parent_position)); }

  ProlifSheet& sheet_;
  HistogramPreview* preview_;
  QLineEdit* position_;
  QCheckBox* lock_sd_;
  QLineEdit* sd_;
};

// Sets the number of generations, the decades and the spacing, with markers that preview where the
// generations fall. Accepted typing goes to the sheet at once and redraws the markers; Leave
// checks the fields against their limits and stores them again, together with the model option.
class GenerationsPage final : public WizardPage {
 public:
  explicit GenerationsPage(ProlifSheet& sheet)
      : sheet_(sheet), preview_(new HistogramPreview(kGenerationsCurve)), option_(new QComboBox) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preview_, 1);
    auto* form = new QFormLayout;
    generations_ = AddNumberField(*form, "How many &generations do you want to model?", {});
    decades_ = AddNumberField(*form, "How many log &decades in the sample?", {});
    spacing_ = AddNumberField(*form, "Edit the &spacing between generations, if needed.", {});
    option_->addItems({"Standard", "Floating"});
    option_->setAccessibleName("Model option");
    form->addRow("Choose the &model option that you want to use.", option_);
    layout->addLayout(form);

    connect(generations_, &QLineEdit::textEdited, this, [this](const QString& text) {
      if (sheet_.TypeGenerations(FromQt(text))) ShowMarkers();
    });
    connect(spacing_, &QLineEdit::textEdited, this, [this](const QString& text) {
      if (sheet_.TypeSpacing(FromQt(text))) ShowMarkers();
    });
    // The spacing depends on the decades, so its field is rewritten after each accepted change.
    // Leave reads that field back, so the spacing kept is the one shown with two decimals: 23.4567
    // becomes 23.46.
    connect(decades_, &QLineEdit::textEdited, this, [this](const QString& text) {
      if (!sheet_.TypeDecades(FromQt(text))) return;
      Show(*spacing_, ToQt(Format("%.2f", sheet_.pages().spacing)));
      ShowMarkers();
    });
  }

  void Enter() override {
    // Comes before the fields and markers are filled, so that they show the spacing as it stands
    // after this call.
    sheet_.DeriveSpacing();
    const ProlifSettings& pages = sheet_.pages();
    preview_->SetHistogram(sheet_.work().histogram);
    Show(*generations_, QString::number(pages.generations));
    Show(*decades_, Number(pages.decades));
    Show(*spacing_, Number(pages.spacing));
    // The index is the option's numeric value, and Leave casts it back. The texts added in the
    // constructor must keep the order of ProlifOption.
    option_->setCurrentIndex(static_cast<int>(pages.option));
    ShowMarkers();
  }

  bool Leave() override {
    // All three fields are checked before the first one is stored here, so a refusal never leaves
    // this method's values half written.
    const std::optional<double> decades = CheckedNumber(*decades_, 0.0, 7.0);
    if (!decades) return false;
    const std::optional<int> generations =
        CheckedInteger(*generations_, 1, ProlifSettings::kMaxGenerations);
    if (!generations) return false;
    const std::optional<double> spacing = CheckedNumber(*spacing_, 1.0, 256.0);
    if (!spacing) return false;
    ProlifSettings& pages = sheet_.pages();
    pages.decades = *decades;
    pages.generations = *generations;
    pages.spacing = *spacing;
    pages.option = static_cast<ProlifOption>(option_->currentIndex());
    sheet_.LeaveGenerations();
    return true;
  }

 private:
  // The parent where the wizard has it, and each generation one spacing further left.
  void ShowMarkers() {
    const ProlifSettings& pages = sheet_.pages();
    // Taken from the wizard's settings, not from the sheet's pages, which the other values here
    // come from.
    const double parent = sheet_.wizard().settings().parent_position;
    std::vector<HistogramPreview::Marker> markers = {{parent, kParentLine}};
    for (int k = 1; k <= pages.generations; ++k) {
      // With the parent at 200, a spacing of 30 and 7 generations, the lines fall at 170, 140,
      // 110, 80, 50 and 20. The seventh would be at -10 and is left out, as is a line at exactly
      // 0.
      const double channel = parent - k * pages.spacing;
      if (channel > 0.0) markers.push_back({channel, kGenerationLine});
    }
    preview_->SetMarkers(std::move(markers));
  }

  ProlifSheet& sheet_;
  HistogramPreview* preview_;
  QLineEdit* generations_;
  QLineEdit* decades_;
  QLineEdit* spacing_;
  QComboBox* option_;
};

// Holds the options for the start generation, the background and the export. The sheet sees none
// of them until Leave, which stores nothing if the start generation is refused.
class OtherPage final : public WizardPage {
 public:
  explicit OtherPage(ProlifSheet& sheet)
      : sheet_(sheet),
        background_(new QCheckBox("&Background ")),
        cytokinesis_(new QCheckBox("&Asymmetric cytokinesis")),
        export_(new QCheckBox("&Export partition table")),
        prompt_(new QCheckBox("&Prompt for file name")) {
    auto* layout = new QVBoxLayout(this);
    auto* proliferation = new QGroupBox("Proliferation Options");
    auto* proliferation_layout = new QVBoxLayout(proliferation);
    AddParagraph(*proliferation_layout,
                 "What generation is the start of true proliferation?  Precursor Frequency and "
                 "UGPI use this value.  The first daughter population is generation 2.");
    auto* form = new QFormLayout;
    start_ = AddNumberField(*form, "&Start of true proliferation:", {});
    proliferation_layout->addLayout(form);
    layout->addWidget(proliferation);

    auto* background = new QGroupBox("Background Options");
    auto* background_layout = new QVBoxLayout(background);
    AddParagraph(*background_layout,
                 "If you want to perform background subtraction, check this item.");
    background_layout->addWidget(background_);
    AddParagraph(*background_layout,
                 "Enable to adjust the Standard Deviations of the generations by "
                 "interpolation.\nNote: Background must be enabled.");
    background_layout->addWidget(cytokinesis_);
    layout->addWidget(background);

    auto* exporting = new QGroupBox("Export Options");
    auto* export_layout = new QVBoxLayout(exporting);
    AddParagraph(*export_layout,
                 "Enable this option to export a partition table after analysis.  The table is "
                 "stored in text format for import into other apps.");
    export_layout->addWidget(export_);
    export_layout->addWidget(prompt_);
    layout->addWidget(exporting);
    layout->addStretch(1);

    // Asymmetric cytokinesis needs the background option. Switching the background off also clears
    // the dependent box, so Leave cannot store it alone, and switching it on again does not bring
    // the old choice back.
    connect(background_, &QCheckBox::toggled, this, [this](bool on) {
      cytokinesis_->setEnabled(on);
      if (!on) cytokinesis_->setChecked(false);
    });
  }

  void Enter() override {
    const ProlifSettings& pages = sheet_.pages();
    start_->setText(QString::number(pages.start_generation));
    background_->setChecked(pages.background);
    // Follows the background box, whose handler may clear this one. The state is set in full here,
    // because toggled does not fire when the background box keeps its value. Settings with
    // cytokinesis on but background off show an unchecked, disabled box.
    cytokinesis_->setChecked(pages.background && pages.cytokinesis);
    cytokinesis_->setEnabled(pages.background);
    export_->setChecked(pages.export_partitions);
    prompt_->setChecked(pages.prompt_for_file);
  }

  bool Leave() override {
    // The lower limit is the first daughter population, which the page's text counts as generation
    // 2.
    const std::optional<int> start = CheckedInteger(*start_, 2, 10);
    if (!start) return false;
    ProlifSettings& pages = sheet_.pages();
    pages.start_generation = *start;
    pages.background = background_->isChecked();
    pages.cytokinesis = cytokinesis_->isChecked();
    pages.export_partitions = export_->isChecked();
    pages.prompt_for_file = prompt_->isChecked();
    return true;
  }

 private:
  ProlifSheet& sheet_;
  QCheckBox* background_;
  QCheckBox* cytokinesis_;
  QCheckBox* export_;
  QCheckBox* prompt_;
  QLineEdit* start_;
};

}  // namespace

// The pages and hooks hold references to the sheet, which the caller keeps alive; the dialog is a
// local and goes first. The start choice is passed by reference too, so StartPage writes it
// straight into the sheet's pages. Whether the current model can be edited is asked once, when the
// dialog is built.
bool RunProlifWizardDlg(ProlifSheet& sheet) {
  WizardSheetDlg dialog("Proliferation Wizard", DialogParent());
  dialog.AddPage(
      new StartPage({"Welcome to the Proliferation Wizard.\nChoose options for each tab, then "
                     "click the Finish button.",
                     "Start from scratch.  Create a new cell proliferation model.",
                     "Edit the current cell proliferation model."},
                    sheet.pages().start, sheet.can_edit(),
                    {.adjusting = [&sheet] { return sheet.adjusting(); },
                     .leave = [&sheet] { sheet.LeaveStart(); },
                     .open_data = sheet.work().choose_data_file}),
      "Start");
  dialog.AddPage(new ParentPage(sheet), "Parent");
  dialog.AddPage(new GenerationsPage(sheet), "Generations");
  dialog.AddPage(new OtherPage(sheet), "Other");
  return RunDialog(dialog);
}

}  // namespace dravex
