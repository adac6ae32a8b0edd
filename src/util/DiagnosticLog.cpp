#include "util/DiagnosticLog.h"

#include "util/AppPaths.h"
#include "util/ReadOnlyFile.h"

#include <QFile>
#include <QStringEncoder>

namespace diagnosticlog {
namespace {

bool logEnabled = false;
bool logFirstWrite = true;

// Appends one line; falls back to creating the file anew when it cannot be
// opened for appending. Returns quietly when neither works.
void AppendLine(const QString& path, const QByteArray& line)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
    }
    // One write call per line: with O_APPEND a line is never interleaved
    // with a line of a second instance.
    file.write(line);
}

}  // namespace

QString EscapeControlCharacters(const QString& message)
{
    QString escaped;
    escaped.reserve(message.size());
    for (const QChar c : message) {
        if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c.unicode() < 0x20 && c != u'\t')
            escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

bool LogEnabled()
{
    return logEnabled;
}

void SetLogEnabled(bool enabled)
{
    logEnabled = enabled;
}

bool LogFirstWrite()
{
    return logFirstWrite;
}

QString LogFilePath()
{
    return apppaths::WritableFolder() + FileName;
}

QString FormatLogStamp(const QTime& time)
{
    return QStringLiteral("%1:%2:%3.%4")
        .arg(time.hour())
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(time.msec(), 3, 10, QLatin1Char('0'));
}

void ResetForTesting()
{
    logFirstWrite = true;
}

}  // namespace diagnosticlog

void WriteLog(const QString& message)
{
    using namespace diagnosticlog;
    if (!logEnabled)
        return;
    try {
        const QString text = FormatLogStamp(QTime::currentTime()) + QStringLiteral(": ")
                             + EscapeControlCharacters(message) + QStringLiteral("\r\n");
        QStringEncoder toAnsi(QStringConverter::System);
        const QByteArray line = toAnsi.encode(text);
        const QString path = LogFilePath();
        // A log the user marked read-only is kept as it is.
        if (IsReadOnlyFile(path))
            return;
        if (logFirstWrite) {
            logFirstWrite = false;
            QFile file(path);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.close();
        }
        AppendLine(path, line);
    } catch (...) {
        // The log must never disturb the program.
    }
}
