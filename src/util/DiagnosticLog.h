// The diagnostic log "OmbrelWEI.log": one time-stamped line per message while
// the log switch is on. Writing never fails its caller.
#pragma once

#include <QString>
#include <QTime>

namespace diagnosticlog {

inline const QString FileName = QStringLiteral("OmbrelWEI.log");

// The log switch. Off until the main window has read the settings.
bool LogEnabled();
void SetLogEnabled(bool enabled);

// True until the first line of this run has been written; that write empties
// an existing log, so each run starts a fresh one.
bool LogFirstWrite();

// The full path of the log file.
QString LogFilePath();

// The stamp of a line: hour without leading zero, two-digit minute and
// second, three-digit milliseconds, e.g. "9:05:03.007".
QString FormatLogStamp(const QTime& time);

// The message with its line breaks and other control characters (all but the
// tab) written as "\r", "\n" and "\xHH", so that no text a message carries,
// such as a file name, can start a line of its own.
QString EscapeControlCharacters(const QString& message);

// Tests start a new "run": the next enabled line empties the log again.
void ResetForTesting();

}  // namespace diagnosticlog

// Writes one line "stamp: message" when the log switch is on. Each call opens
// and closes the file, so the log is complete up to the last line even if the
// process dies. A file that cannot be written, or that is marked read-only,
// is skipped silently.
void WriteLog(const QString& message);
