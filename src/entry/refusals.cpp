// SPDX-License-Identifier: GPL-3.0-or-later
// The entry form's messages for refused answers.
#include "entry/refusals.h"

#include "platform/console.h"
#include "record/places.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::entry {
namespace {

using namespace shell;

constexpr int kRunTogetherPauseMs = 1200;

void showNamesRunTogether(Program& p) {
  beep(p);
  locate(p, 21, 31);
  setColour(p, p.colours.alert);
  printText(p, "NAMES RUN TOGETHER", newline);
  // A pause long enough to read the message before the form's hint covers it again.
  pause(p, kRunTogetherPauseMs);
  setColour(p, p.colours.text);
}

// Fills row 22 only; the beep and the row 21 line come from showInvalidData, which showRefusal
// calls afterwards.
void showReadsAsDeleted(Program& p) {
  locate(p, 22, 24);
  setColour(p, p.colours.alert);
  printText(p, "NAME WOULD READ AS A DELETED RECORD", newline);
}

void showWrongPostalType(Program& p) {
  locate(p, 22, 19);
  setColour(p, p.colours.alert);
  printText(p, "WRONG ", join);
  printText(p, fieldLabels[kPostalCode], join);
  printText(p, " TYPE FOR ", join);
  printText(p, fieldLabels[kState], newline);
}

// The form the field takes, centred on row 22.
void showFieldForm(Program& p, record::FormField field) {
  std::string_view form = record::fieldForm(field);
  // Columns count from 1, hence the + 1: on an 80-column screen a 20-character form starts at
  // column 31. The cast keeps the subtraction signed.
  locate(p, 22, (platform::kColumns - static_cast<int>(form.size())) / 2 + 1);
  setColour(p, p.colours.alert);
  printText(p, form, newline);
}

}  // namespace

void showRefusal(Program& p, record::Refusal refusal, record::FormField field) {
  using record::Refusal;
  if (refusal == Refusal::none) return;
  // Returns early because this message has already beeped and used row 21, where showInvalidData
  // would print over it.
  if (refusal == Refusal::namesRunTogether) {
    showNamesRunTogether(p);
    return;
  }
  if (refusal == Refusal::wrongCountryForState) {
    showWrongPostalType(p);
  } else if (refusal == Refusal::readsAsDeleted) {
    showReadsAsDeleted(p);
  } else {
    // The one branch that depends on `field`; the others print the same text whichever field was
    // asked.
    showFieldForm(p, field);
  }
  showInvalidData(p);
}

// Leaves row 22 alone, so the detail showRefusal has just put there stays readable.
void showInvalidData(Program& p) {
  beep(p);
  locate(p, 21, 30);
  setColour(p, p.colours.alert);
  printText(p, "INVALID DATA ENTERED", newline);
}

// Only warns, and changes nothing in the record. The form calls it before and after the state
// question, so a new state is compared with the postal code still stored from before.
void warnStatePostalConflict(Program& p, std::string_view postalCode, std::string_view state) {
  // Clearing here removes a warning that the latest state answer has settled.
  if (!record::statePostalConflict(postalCode, state)) {
    clearRow(p, 21, newline);
    return;
  }
  beep(p);
  locate(p, 21, 20);
  setColour(p, p.colours.alert);
  printText(p, fieldLabels[kState], join);
  printText(p, " AND ", join);
  printText(p, fieldLabels[kPostalCode], join);
  printText(p, " TYPE CONFLICT", newline);
}

}  // namespace pelidor::entry
