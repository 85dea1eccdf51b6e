// The six tabs of the Synchronization Wizard, and its adjustment dialog.

#include "analysis/ui/wizards/sync_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/ui/wizards/histogram_preview.h"
#include "analysis/ui/wizards/start_page.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr Color kG0G1Curve = Rgb(255, 0, 0);
constexpr Color kG2MCurve = Rgb(0, 0, 255);

// Up to six significant digits without trailing zeros, so 2.00 shows as 2; TwoDecimals keeps the
// zeros.
QString Number(double value) { return ToQt(Format("%g", value)); }
QString TwoDecimals(double value) { return ToQt(Format("%.2f", value)); }

void Show(QLineEdit& field, const QString& text) {
  // Keeps the field's signals from the handlers while code, not the user, changes the text. Fields
  // that are derived from each other would otherwise be open to feeding their changes back.
  const QSignalBlocker blocker(field);
  field.setText(text);
}

// Radio buttons in a group box under its hint, numbered from 0 in their order.
QButtonGroup* AddChoices(QVBoxLayout& layout, const QString& title, const QString& hint,
                         const QStringList& texts) {
  auto* box = new QGroupBox(title);
  auto* box_layout = new QVBoxLayout(box);
  if (!hint.isEmpty()) AddParagraph(*box_layout, hint);
  auto* group = new QButtonGroup(box);
  for (const QString& text : texts) {
    auto* button = new QRadioButton(text);
    // The count before the button is added gives ids 0, 1, 2 and so on. Without an explicit id Qt
    // hands out negative ones, and the pages cast these ids to enums and look buttons up by them.
    group->addButton(button, group->buttons().size());
    box_layout->addWidget(button);
  }
  layout.addWidget(box);
  return group;
}

// Sets the G0-G1 channel, its SD and whether they are locked. The channel reaches the sheet when
// it is typed or dropped; the SD and the mode wait for Leave.
class G0G1Page final : public WizardPage {
 public:
  explicit G0G1Page(SyncSheet& sheet) : sheet_(sheet), preview_(new HistogramPreview(kG0G1Curve)) {
    auto* layout = new QVBoxLayout(this);
    AddParagraph(*layout,
                 "Adjust the G0-G1 peak cursor, if needed, to identify the peak.\n\nDo you want "
                 "Dravex to lock this position and SD, or adjust them automatically?");
    layout->addWidget(preview_, 1);
    auto* form = new QFormLayout;
    channel_ = AddNumberField(*form, "G0-G1 &channel:", {});
    sd_ = AddNumberField(*form, "G0-G1 &SD:", {});
    layout->addLayout(form);
    // The ids of these buttons are cast to G0G1Mode, so their order has to follow the values of
    // that enum.
    modes_ = AddChoices(*layout, {}, {}, {"&Lock position and SD.", "&Adjust automatically."});

    connect(modes_, &QButtonGroup::idClicked, this,
            [this](int mode) { sd_->setEnabled(mode == static_cast<int>(G0G1Mode::kLock)); });
    connect(channel_, &QLineEdit::textEdited, this, [this](const QString& text) {
      if (sheet_.TypeG1Channel(FromQt(text))) ShowCursor();
    });
    // Only the text follows the drag. The sheet gets the channel on the drop, and ShowCursor then
    // places the cursor from the stored value.
    preview_->on_cursor_moved = [this](int channel) { Show(*channel_, QString::number(channel)); };
    preview_->on_cursor_dropped = [this](int channel) {
      sheet_.pages().g1_channel = channel;
      ShowCursor();
    };
  }

  void Enter() override {
    const SyncSettings& pages = sheet_.pages();
    preview_->SetHistogram(sheet_.work().histogram);
    Show(*channel_, Number(pages.g1_channel));
    sd_->setText(Number(pages.g1_sd));
    // One button is checked from here on, so checkedId in Leave always names a mode and not -1,
    // Qt's value for none.
    modes_->button(static_cast<int>(pages.mode))->setChecked(true);
    // idClicked comes only from the user's clicks, so checking the button in code does not enable
    // or disable the field.
    sd_->setEnabled(pages.mode == G0G1Mode::kLock);
    ShowCursor();
  }

  bool Leave() override {
    // The limits are so wide that they serve to require a number, not to narrow its range.
    const std::optional<double> sd = CheckedNumber(*sd_, -1e300, 1e300);
    if (!sd) return false;
    SyncSettings& pages = sheet_.pages();
    pages.g1_sd = *sd;
    pages.mode = static_cast<G0G1Mode>(modes_->checkedId());
    // Unlike on the other pages, the sheet has a say in whether this one can be left. The SD and
    // the mode are stored before it is asked, and they stay stored if it refuses.
    return sheet_.LeaveG0G1();
  }

 private:
  // Whole channels only: a G0-G1 channel of 50.7 puts the cursor at 50, while the stored value
  // keeps its fraction.
  void ShowCursor() { preview_->SetCursorChannel(TruncateToInt(sheet_.pages().g1_channel)); }

  SyncSheet& sheet_;
  HistogramPreview* preview_;
  QLineEdit* channel_;
  QLineEdit* sd_;
  QButtonGroup* modes_;
};

// Shows one setting in two ways, as the G2-M channel and as the G2/G1 ratio. The page's text gives
// the link: with G0-G1 at 50, a ratio of 1.95 puts G2-M at 97.5. Changing either field, or
// dropping the cursor, updates the sheet and then the other field.
class G2MPage final : public WizardPage {
 public:
  explicit G2MPage(SyncSheet& sheet) : sheet_(sheet), preview_(new HistogramPreview(kG2MCurve)) {
    auto* layout = new QVBoxLayout(this);
    AddParagraph(*layout,
                 "Enter a value for the G2/G1 ratio to use for setting the G2-M position.\n\n"
                 "Alternately, you may adjust the G2-M peak cursor to identify the peak and set "
                 "the G2/G1 ratio.\n\nThe model multiplies the G2/G1 ratio by the G0G1 position "
                 "to locate the G2-M peak.");
    layout->addWidget(preview_, 1);
    auto* form = new QFormLayout;
    channel_ = AddNumberField(*form, "G2-M &channel:", {});
    ratio_ = AddNumberField(*form, "G2/G1 &ratio:", {});
    layout->addLayout(form);

    // Only the other field is rewritten. Formatting the one being edited would change the text
    // under the user's hands, turning a typed "2" into "2.00". Text that the sheet does not accept
    // leaves the channel and the cursor as they were.
    connect(ratio_, &QLineEdit::textEdited, this, [this](const QString& text) {
      if (!sheet_.TypeRatio(FromQt(text))) return;
      Show(*channel_, TwoDecimals(sheet_.g2m_channel()));
      ShowCursor();
    });
    connect(channel_, &QLineEdit::textEdited, this, [this](const QString& text) {
      if (!sheet_.TypeG2MChannel(FromQt(text))) return;
      Show(*ratio_, TwoDecimals(sheet_.pages().ratio));
      ShowCursor();
    });
    // A preview during the drag: RatioFor is asked for the ratio to show, and DropG2MCursor is not
    // called before the release. When there is no ratio for the channel, the field keeps its last
    // text.
    preview_->on_cursor_moved = [this](int channel) {
      Show(*channel_, QString::number(channel));
      if (const std::optional<double> ratio = sheet_.RatioFor(channel)) {
        Show(*ratio_, TwoDecimals(*ratio));
      }
    };
    preview_->on_cursor_dropped = [this](int channel) {
      sheet_.DropG2MCursor(channel);
      // Read back from the sheet after the drop, so the field shows the ratio that was stored and
      // not the last one previewed.
      Show(*ratio_, TwoDecimals(sheet_.pages().ratio));
      ShowCursor();
    };
  }

  void Enter() override {
    preview_->SetHistogram(sheet_.work().histogram);
    Show(*channel_, TwoDecimals(sheet_.g2m_channel()));
    Show(*ratio_, Number(sheet_.pages().ratio));
    ShowCursor();
  }

  bool Leave() override {
    // The fields are not read or checked here. The sheet already has what was accepted while
    // typing or dropped with the cursor, so a text it did not accept has no effect.
    sheet_.LeaveG2M();
    return true;
  }

 private:
  // The channel comes from the sheet on each call. Truncation puts the cursor for 97.5 at 97.
  void ShowCursor() { preview_->SetCursorChannel(TruncateToInt(sheet_.g2m_channel())); }

  SyncSheet& sheet_;
  HistogramPreview* preview_;
  QLineEdit* channel_;
  QLineEdit* ratio_;
};

// Chooses the shape, number and spacing of the S-phase compartments. Nothing reaches the sheet
// until Leave, which has no input to refuse, as each control offers only valid choices.
class SPhasePage final : public WizardPage {
 public:
  explicit SPhasePage(SyncSheet& sheet) : sheet_(sheet), compartments_(new QComboBox) {
    auto* layout = new QVBoxLayout(this);
    // The button ids become SyncShape values in Leave, so the texts must stay in the order of that
    // enum. The same holds for the spacing choices below and SyncSpacing.
    shapes_ =
        AddChoices(*layout, "S-Phase Shape", "Choose the shape you want to use to model S-Phase.",
                   {"&Rectangle(s)", "&Trapezoid(s)"});

    auto* number = new QGroupBox("Number of Compartments");
    auto* number_layout = new QVBoxLayout(number);
    // Counts start at 1 but combo box indexes at 0, so 3 compartments are item 2. Enter subtracts
    // the one and Leave adds it back.
    for (int count = 1; count <= SyncSettings::kMaxCompartments; ++count) {
      compartments_->addItem(QString::number(count));
    }
    compartments_->setAccessibleName("Number of Compartments");
    AddParagraph(*number_layout,
                 "Choose the number of compartments you want in your S-Phase model.");
    number_layout->addWidget(compartments_, 0, Qt::AlignLeft);
    layout->addWidget(number);

    spacings_ = AddChoices(*layout, "Compartment Spacing",
                           "Choose the spacing for compartments.\nThis only takes effect if more "
                           "than 1 compartment is used.",
                           {"&Equal spacing.", "E&xponential spacing."});
    layout->addStretch(1);
  }

  void Enter() override {
    const SyncSettings& pages = sheet_.pages();
    shapes_->button(static_cast<int>(pages.shape))->setChecked(true);
    compartments_->setCurrentIndex(pages.compartments - 1);
    spacings_->button(static_cast<int>(pages.spacing))->setChecked(true);
  }

  bool Leave() override {
    SyncSettings& pages = sheet_.pages();
    pages.shape = static_cast<SyncShape>(shapes_->checkedId());
    pages.compartments = compartments_->currentIndex() + 1;
    pages.spacing = static_cast<SyncSpacing>(spacings_->checkedId());
    return true;
  }

 private:
  SyncSheet& sheet_;
  QButtonGroup* shapes_;
  QComboBox* compartments_;
  QButtonGroup* spacings_;
};

// Two independent switches, read from the sheet on Enter and written back on Leave, which always
// succeeds.
class OtherPage final : public WizardPage {
 public:
  explicit OtherPage(SyncSheet& sheet)
      : sheet_(sheet),
        aggregates_(new QCheckBox("&Aggregates")),
        debris_(new QCheckBox("&Debris")) {
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox("Debris and Aggregates");
    auto* box_layout = new QVBoxLayout(box);
    AddParagraph(*box_layout, "Check the boxes if you need to model debris or aggregates.");
    box_layout->addWidget(debris_);
    box_layout->addWidget(aggregates_);
    layout->addWidget(box);
    layout->addStretch(1);
  }

  void Enter() override {
    aggregates_->setChecked(sheet_.pages().aggregates);
    debris_->setChecked(sheet_.pages().debris);
  }

  bool Leave() override {
    sheet_.pages().aggregates = aggregates_->isChecked();
    sheet_.pages().debris = debris_->isChecked();
    return true;
  }

 private:
  SyncSheet& sheet_;
  QCheckBox* aggregates_;
  QCheckBox* debris_;
};

// Chooses what the report contains. The positions in both combo boxes are enum values, so their
// texts must stay in the order of PercentReport and MeanReport.
class ReportPage final : public WizardPage {
 public:
  explicit ReportPage(SyncSheet& sheet)
      : sheet_(sheet),
        percents_(new QComboBox),
        means_(new QComboBox),
        report_cv_(new QCheckBox("Report %&CV")) {
    const auto add_group = [this](const QString& title, QWidget* control) {
      auto* box = new QGroupBox(title);
      auto* box_layout = new QVBoxLayout(box);
      box_layout->addWidget(control);
      // The group's title serves as the control's accessible name, since a combo box has no text
      // of its own that says what it is for.
      control->setAccessibleName(title);
      layout()->addWidget(box);
    };
    // Installs itself as the page's layout. It must exist before the first add_group call, which
    // reaches it through layout().
    new QVBoxLayout(this);
    percents_->addItems(
        {"All components and sub-compartments.", "Only components, no sub-compartments."});
    means_->addItems({"Compute means.", "Don't compute means."});
    add_group("Percent report options", percents_);
    add_group("Mean report options", means_);
    add_group("Other report options", report_cv_);
    // layout() returns a plain QLayout, which has no addStretch. The cast holds because the layout
    // made above is a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addStretch(1);
  }

  void Enter() override {
    const SyncSettings& pages = sheet_.pages();
    percents_->setCurrentIndex(static_cast<int>(pages.percents));
    means_->setCurrentIndex(static_cast<int>(pages.means));
    report_cv_->setChecked(pages.report_cv);
  }

  bool Leave() override {
    SyncSettings& pages = sheet_.pages();
    pages.percents = static_cast<PercentReport>(percents_->currentIndex());
    pages.means = static_cast<MeanReport>(means_->currentIndex());
    pages.report_cv = report_cv_->isChecked();
    return true;
  }

 private:
  SyncSheet& sheet_;
  QComboBox* percents_;
  QComboBox* means_;
  QCheckBox* report_cv_;
};

}  // namespace

// The caller's sheet must outlive the dialog, whose pages and hooks refer to it. StartPage writes
// the start choice directly into the sheet's pages. The editing option is fixed when the dialog is
// built, while the adjusting hook asks the sheet anew on each click.
bool RunSyncWizardDlg(SyncSheet& sheet) {
  WizardSheetDlg dialog("Synchronization Wizard", DialogParent());
  dialog.AddPage(
      new StartPage({"Welcome to the Synchronization Wizard.\nChoose options for each tab, then "
                     "click the Finish button.",
                     "Start from scratch.  Create a new synchronization model.",
                     "Edit the current synchronization model."},
                    sheet.pages().start, sheet.can_edit(),
                    {.adjusting = [&sheet] { return sheet.adjusting(); },
                     .leave = [&sheet] { sheet.LeaveStart(); },
                     .open_data = sheet.work().choose_data_file}),
      "Start");
  dialog.AddPage(new G0G1Page(sheet), "G0-G1");
  dialog.AddPage(new G2MPage(sheet), "G2-M");
  dialog.AddPage(new SPhasePage(sheet), "S-Phase");
  dialog.AddPage(new OtherPage(sheet), "Other");
  dialog.AddPage(new ReportPage(sheet), "Report");
  return RunDialog(dialog);
}

// Offers to move the range, to lock it or to stop, in the order of the button ids 0, 1 and 2. The
// constructor always leaves one button checked, so choice has an answer even if the user touches
// nothing.
CSyncAdjustDlg::CSyncAdjustDlg(std::optional<int> peak_channel, int last_position, QWidget* parent)
    : QDialog(parent), choices_(new QButtonGroup(this)) {
  setWindowTitle("Sync Wizard Adjustment");
  auto* layout = new QVBoxLayout(this);
  AddParagraph(*layout,
               "The Sync Wizard cannot find a peak under the G0G1 range for this sample.\n\nIf the "
               "sample's G0G1 is visible and has shifted its position, the Sync Wizard can move "
               "the range for you.\n\nIf there is no visible G0G1 peak, lock the G0G1 in its last "
               "position.");
  auto* box = new QGroupBox("What should the Sync Wizard do?");
  auto* grid = new QGridLayout(box);
  const auto add = [&](const QString& text, std::optional<int> channel) {
    auto* button = new QRadioButton(text);
    // Taken before the button is added, so it serves as both the next id and the grid row.
    const int row = choices_->buttons().size();
    choices_->addButton(button, row);
    grid->addWidget(button, row, 0);
    if (!channel) return button;
    auto* field = new QLineEdit(QString::number(*channel));
    field->setReadOnly(true);
    // Works on a copy, because remove changes the string in place.
    field->setAccessibleName(QString(text).remove('&'));
    field->setMaximumWidth(8 * field->fontMetrics().horizontalAdvance('0'));
    grid->addWidget(field, row, 1);
    return button;
  };
  // Falls back to 0 when there is no peak, because add gives a row its channel field only when it
  // gets a value. The option itself is then disabled below.
  QRadioButton* move = add("&Move the range over the peak at channel:", peak_channel.value_or(0));
  add("&Lock G0G1 in its last position at channel:", last_position);
  add("&Stop the analysis.", std::nullopt);
  layout->addWidget(box);
  layout->addWidget(MakeButtonBox(*this, QDialogButtonBox::Ok));

  move->setEnabled(peak_channel.has_value());
  // Moving the range is preselected when a peak was found. Otherwise that button is disabled, and
  // the lock, with id 1, is chosen.
  choices_->button(peak_channel ? 0 : 1)->setChecked(true);
}

SyncAdjustment CSyncAdjustDlg::choice() const {
  // The id is the enum's value, so the three add calls in the constructor must keep the order of
  // SyncAdjustment.
  return static_cast<SyncAdjustment>(choices_->checkedId());
}

}  // namespace dravex
