#include "scores/DataStoreReader.h"

#include "platform/platform.h"
#include "scores/AssessmentFileError.h"
#include "settings/TypedTextForms.h"
#include "util/DiagnosticLog.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace datastore {
namespace {

QString Native(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

QString WithDelimiter(const QString& folder)
{
    return Native(platform::withTrailingDelimiter(folder.toStdU16String()));
}

// A document type declaration can define entities that expand without end;
// assessment files never carry one, so a file that does is refused before
// the DOM parser sees it.
bool HasDocumentTypeDeclaration(const QByteArray& content)
{
    QXmlStreamReader reader(content);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
            return true;
        if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::Invalid)
            return false;
    }
    return false;
}

QString ChildText(const QDomElement& parent, const QString& name)
{
    return parent.firstChildElement(name).text();
}

}  // namespace

QString GetWindowsDirPath()
{
    try {
        const QString folder = Native(platform::windowsDirectory());
        return folder.isEmpty() ? QString() : WithDelimiter(folder);
    } catch (...) {
        return QString();
    }
}

QString DataStoreFolder()
{
    const QChar delimiter(platform::pathDelimiter());
    return GetWindowsDirPath() + QStringLiteral("Performance") + delimiter + QStringLiteral("WinSAT") + delimiter
           + QStringLiteral("DataStore") + delimiter;
}

QString FindNewestFile(const QString& folder, const QString& pattern)
{
    const auto entries = platform::findEntries(WithDelimiter(folder).toStdU16String(), pattern.toStdU16String());
    // Stamps compare as unsigned numbers: as signed ones, every date from 2044
    // on (the top bit of the year field) would never count as newer.
    std::uint32_t best = 0;
    QString newest;
    for (const platform::FoundEntry& entry : entries) {
        const std::uint32_t stamp = entry.dosStamp;
        if (stamp > best) {
            best = stamp;
            newest = Native(entry.name);
        }
    }
    return newest;
}

QString GetFileDate(const QString& fileName)
{
    QString text;
    std::uint32_t stamp = 0;
    if (platform::fileDosStamp(fileName.toStdU16String(), stamp)) {
        const platform::LocalDateTime when = platform::unpackDosDateTime(stamp);
        const QDateTime dateTime(QDate(when.year, when.month, when.day), QTime(when.hour, when.minute, when.second));
        if (dateTime.isValid())
            text = typedtext::DateTimeToText(dateTime);
    }
    if (text.isEmpty()) {
        WriteLog(QStringLiteral("Err - GetFileDate failed."));
        return QStringLiteral("Unknown");
    }
    return text;
}

QDomDocument LoadAssessmentFile(const QString& fileName)
{
    const QString shownName = QFileInfo(fileName).fileName();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AssessmentFileError(
            QStringLiteral("The assessment file \"%1\" cannot be read: %2.").arg(shownName, file.errorString()));
    if (file.size() > MaximumFileSize)
        throw AssessmentFileError(
            QStringLiteral("The assessment file \"%1\" is %2 MB large, far larger than any assessment; it is not read.")
                .arg(shownName)
                .arg(file.size() / (1024 * 1024)));
    const QByteArray content = file.readAll();
    if (HasDocumentTypeDeclaration(content))
        throw AssessmentFileError(QStringLiteral(
            "The assessment file \"%1\" contains a document type declaration, which assessment files never have; "
            "it is not read.").arg(shownName));

    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(content, &error, &line, &column))
        throw AssessmentFileError(QStringLiteral("The assessment file \"%1\" is not well-formed XML: %2 (line %3, column %4).")
                                      .arg(shownName, error)
                                      .arg(line)
                                      .arg(column));
    return document;
}

double ParseScore(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        return 0;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);  // QString::toDouble always reads the C form
    return ok && std::isfinite(value) ? value : 0;
}

QString FormatScore(double score)
{
    // Half a tenth rounds away from zero, as a score of 5.25 is read as 5.3.
    const double rounded = std::round(score * 10.0) / 10.0;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 1);
}

void ReadScores(const QDomDocument& document, wei_data& scores)
{
    const QDomElement spr = document.documentElement().firstChildElement(QStringLiteral("WinSPR"));
    scores.SystemScore = ParseScore(ChildText(spr, QStringLiteral("SystemScore")));
    scores.CpuScore = ParseScore(ChildText(spr, QStringLiteral("CpuScore")));
    scores.MemoryScore = ParseScore(ChildText(spr, QStringLiteral("MemoryScore")));
    scores.GraphicsScore = ParseScore(ChildText(spr, QStringLiteral("GraphicsScore")));
    scores.GamingScore = ParseScore(ChildText(spr, QStringLiteral("GamingScore")));
    if (scores.GamingScore >= 9.9)
        scores.GamingScore = scores.GraphicsScore;
    scores.DiskScore = ParseScore(ChildText(spr, QStringLiteral("DiskScore")));
}

void FormatDisplayTexts(wei_data& scores)
{
    scores.SystemScoreS = FormatScore(scores.SystemScore);
    scores.CpuScoreS = FormatScore(scores.CpuScore);
    scores.MemoryScoreS = FormatScore(scores.MemoryScore);
    scores.GraphicsScoreS = FormatScore(scores.GraphicsScore);
    scores.GamingScoreS = FormatScore(scores.GamingScore);
    scores.DiskScoreS = FormatScore(scores.DiskScore);
}

}  // namespace datastore
