// The part of an assessment file that the program uses: the six score texts
// of the WinSPR element. The document is read as a stream and only those
// texts are kept, so the cost of a file grows with its length alone, and
// limits on size and nesting refuse a file built to exhaust the reader.
#pragma once

#include <QByteArray>
#include <QString>

namespace datastore {

// Assessment files are tens of kilobytes; anything beyond this is refused
// rather than read.
constexpr qint64 MaximumFileSize = 2 * 1024 * 1024;

// Assessment files nest a handful of elements deep.
constexpr int MaximumNestingDepth = 32;

// The texts of the score elements of the root's first "WinSPR" child, as the
// file stores them; a missing element gives an empty text.
struct AssessmentScoreTexts {
    QString system;
    QString cpu;
    QString memory;
    QString graphics;
    QString gaming;
    QString disk;
};

// Reads the score texts from a whole assessment document in its own encoding
// (byte-order mark or encoding declaration). An element's text is the text of
// everything inside it, as a DOM's element text would be; the first element
// of a name counts. Throws AssessmentFileError, naming `shownName`, for a
// document that is not well-formed XML, carries a document type declaration
// (which could define entities that expand without end) or nests deeper than
// MaximumNestingDepth.
AssessmentScoreTexts ParseAssessment(const QByteArray& content, const QString& shownName);

}  // namespace datastore
