// The scores as text, for the text-file export and the clipboard, and the
// default names and filters of the two file exports.
#pragma once

#include "scores/WeiData.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace scoretext {

// The two forms differ in lines 2 and 5 only: the clipboard form indents the
// system line by nine blanks and gives the heading column 40 characters
// instead of 38, so that it lines up where it is usually pasted.
enum class Form { TextFile, Clipboard };

using Translator = std::function<QString(const QString&)>;

// The score text: fifteen lines joined by CR LF, no break after the last.
// `systemName` names the running system as GetOperatingSystemName does
// ("Windows 10  Build(19045)", or a Linux distribution's name).
QString Build(Form form, const wei_data& scores, const Translator& translate, const QString& systemName,
              const QString& productPage);

// "Ombrel_WEI_Scores_2023_10_06_105524.jpg" for 6 October 2023, 10:55:24.
QString DefaultFileName(const QDateTime& localTime, const QString& extension);

inline const QString JpegFilter = QStringLiteral("JPEG Image File (*.jpg)|*.jpg");
inline const QString TextFilter = QStringLiteral("Text File (*.txt)|*.txt");

}  // namespace scoretext
