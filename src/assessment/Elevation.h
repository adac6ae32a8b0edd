// Starting the program again with administrator rights, and the elevation
// shield on the button that does it.
#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

namespace elevation {

// Starts `program` with `parameters` through the shell's "runas" verb, with
// `owner` as the owner of any prompt. True when the shell reports the start;
// otherwise `reason` holds the system's text.
bool RunElevated(QWidget* owner, const QString& program, const QString& parameters, QString* reason = nullptr);

// True when this system shows an elevation shield: Windows Vista and later.
bool SystemShowsShield();

// Shows or removes the shield on the button where the system has one;
// elsewhere nothing happens.
void SetButtonShield(QAbstractButton* button, bool displayShield);

}  // namespace elevation
