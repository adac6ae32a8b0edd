// Reading the assessment tool's data store: finding the newest formal
// assessment, its date, and its six scores.
#pragma once

#include "scores/AssessmentXml.h"
#include "scores/WeiData.h"

#include <QString>

namespace datastore {

// The wildcard of formal assessment files.
inline const QString FormalAssessmentPattern = QStringLiteral("*formal*.*xml");

// The Windows folder with a trailing delimiter; empty when it is unknown.
QString GetWindowsDirPath();

// The data store: the Windows folder followed by Performance\WinSAT\DataStore\.
QString DataStoreFolder();

// The name (without folder) of the entry matching `pattern` whose last-write
// stamp is the greatest; among equal stamps the first one listed. Empty when
// nothing matches. FIFOs, sockets and devices are never taken.
QString FindNewestFile(const QString& folder, const QString& pattern);

// The file's last-write date and time at two-second precision as the user's
// short date and long time; "Unknown" when it cannot be read.
QString GetFileDate(const QString& fileName);

// Reads the score texts of an assessment file (see ParseAssessment). Only a
// regular file of at most MaximumFileSize bytes is read. Throws
// AssessmentFileError for a file that cannot be read, is no regular file, is
// too large, or that ParseAssessment refuses.
AssessmentScoreTexts LoadAssessmentFile(const QString& fileName);

// A score text: a decimal number with "." as its separator whatever the
// locale; anything else, the empty text included, gives 0.
double ParseScore(const QString& text);

// A score's display text: one decimal, "." as its separator.
QString FormatScore(double score);

// Fills the six numbers from an assessment's score texts; a gaming score of
// 9.9 or more is replaced by the graphics score. Missing elements give 0.
void ReadScores(const AssessmentScoreTexts& texts, wei_data& scores);

// Formats the six display texts from the numbers.
void FormatDisplayTexts(wei_data& scores);

}  // namespace datastore
