// A start that reports what the score sheet shows and ends: with the
// environment variable OMBREL_SHEET_TEXT_FILE naming a file, the program
// writes the sheet's visible text into it as soon as the sheet has loaded
// after start, and then ends without its close step. Scripted checks of an
// installation use it to see that the program found its language files, its
// template and the data store, without a screen to look at.
#pragma once

#include <QString>

class QWebEngineView;

namespace sheettextreport {

// The file named by OMBREL_SHEET_TEXT_FILE; empty when the report is off.
QString RequestedFile();

// Watches `sheet` for its first page other than about:blank, writes that
// page's text (UTF-8) atomically to `fileName` and asks the program to end.
// A file that cannot be written is reported as a warning; the program ends
// all the same, and the missing file tells the caller.
void WatchSheet(QWebEngineView* sheet, const QString& fileName);

}  // namespace sheettextreport
