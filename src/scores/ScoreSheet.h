// The score sheet: the template file "OmbrelWEI.dll" beside the executable,
// whose line 1 is the page without scores and line 2 the page with score
// placeholders, and the filling of line 2 with the scores.
#pragma once

#include "scores/WeiData.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace scoresheet {

inline const QString TemplateFileName = QStringLiteral("OmbrelWEI.dll");

// A template line longer than this is no page of ours; it is refused rather
// than read into memory.
constexpr qint64 MaximumLineLength = 16 * 1024 * 1024;

// The English labels of the pages, in the order they are translated.
const QStringList& TemplateLabels();

// Line 1 (2) of the template file, decoded. When the file is missing, a
// message box (owned by `parent`) says so and the result is empty. Throws
// TemplateFileError when the file exists but cannot be read.
QString ReadTemplateLine1(QWidget* parent);
QString ReadTemplateLine2(QWidget* parent);

// Fills the page of line 2: the six score placeholders, then the row colours:
// each subscore whose display text equals the base score's is highlighted.
QString FillScores(QString page, const wei_data& scores);

}  // namespace scoresheet
