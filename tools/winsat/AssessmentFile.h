// The formal assessment file in the data store: its name, its XML text, and
// writing it so that a reader never sees half of it.
#pragma once

#include "Figures.h"
#include "ScoreTables.h"

#include <QDateTime>
#include <QString>

namespace winsat {

struct AssessmentRecord {
    AllFigures figures;
    Subscores scores;
    SystemDescription system;
    QDateTime started;          // local time
    double durationSeconds = 0;
    bool quickTestRun = false;
    QString commandLine;
};

// "2026-12-13 04.05.13.904 Formal.Assessment (Recent).WinSAT.xml"; the first
// assessment of a machine is "(Initial)".
QString assessmentFileName(const QDateTime& localTime, bool initial);

// True when the folder holds no formal assessment yet.
bool isFirstAssessment(const QString& dataStoreFolder);

// The document as text (its declaration names UTF-16, the encoding it is
// saved in).
QString assessmentXml(const AssessmentRecord& record);

// The document encoded as the assessment tool's files are: UTF-16 little
// endian with a byte-order mark.
QByteArray encodeUtf16LittleEndian(const QString& text);

// Creates the data store folder if needed and checks that a file can be
// written there; throws ToolError(DataStoreNotWritable) with the system's
// reason otherwise.
void prepareDataStore(const QString& folder);

// Writes the file under a temporary name in the same folder, flushes it to
// the disk and renames it into place. A cancel before the rename removes the
// temporary file, one after it the assessment, until finishAssessment says
// the run is over. Returns the file's full path; throws ToolError on failure.
QString writeAssessmentFile(const QString& folder, const QString& fileName, const QByteArray& content);

// The run has announced its end: from now on a cancel keeps the assessment.
void finishAssessment();

}  // namespace winsat
