#pragma once

#include <string>
#include <vector>

#include "objectmodel/notify/messages.h"
#include "platform/geometry.h"

namespace dravex {

class CModelDefinition;
class ReportDialogs;

struct CColorListItem {
  std::string name;
  Color color = kBlack;
  int hatch = -1;
};

// What "Edit Colors" shows and changes.
struct ModelColors {
  std::vector<CColorListItem> items;  // In the order of the model's components.
  bool opaque = false;
  bool reset_all = false;  // The dialog was left with "Reset All".
};

// Lets the user choose the colours and hatches of the components. An administrator can also make
// them the program's defaults; "Reset All" removes those. False when nothing changed.
bool EditModelColors(CModelDefinition& model, UserGroup user, ReportDialogs& dialogs);

}  // namespace dravex
