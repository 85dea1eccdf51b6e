#pragma once

#include "model/definition/model.h"
#include "objectmodel/notify/messages.h"
#include "objectmodel/tree/object_editor.h"

// The three dialogs in which the user changes the model. Cancelling one changes nothing.
namespace dravex {

class CEditPropertyDlgBase;

// The three cut numbers of AutoDebris as rows, on the model's page and on the program options'.
void AddCutNumberRows(CEditPropertyDlgBase& dialog, const AutoDebrisSettings& debris);
// `debris` with the cut numbers of the rows, in order; the rest stays as it is.
AutoDebrisSettings ReadCutNumberRows(CEditPropertyDlgBase& dialog, AutoDebrisSettings debris);

// The switches of a standard model on one page; the cut numbers are for advanced users and
// administrators. False when it was cancelled, or when the model has another layout.
bool EditQuickModel(CModel& model, ObjectEditor& editor, UserGroup user);

enum class FullModelEdit {
  kCancelled,
  kConfirmed,
  // The components are now others, and the keyword lines were generated for them. Results computed
  // from the earlier lines are for the caller to drop.
  kConfirmedWithNewKeywords,
};

// Components, ranges and report lines as an object tree, with Open and Save. The model takes the
// name and the folder of the file last opened or saved.
FullModelEdit EditFullModel(CModel& model, ObjectEditor& editor, KeywordLineSink& keywords,
                            const ReportSetup& setup);

// The report lines alone. The results of the last fit stay.
bool EditModelEquations(CModel& model, ObjectEditor& editor);

}  // namespace dravex
