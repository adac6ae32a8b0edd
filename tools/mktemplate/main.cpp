// mktemplate: writes the score-sheet template file from its two pages.
//
//   mktemplate <page without scores> <page with scores> <output file>
//
// Each page becomes one line of the output (CR LF between them): the page in
// the ANSI code page, padded to whole cipher blocks, enciphered and written
// as Base64. The file is replaced atomically.
#include "util/TemplateCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <cstdio>

namespace {

bool ReadPage(const QString& path, QString& page)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mktemplate: cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    page = QString(utf8.decode(file.readAll())).trimmed();
    if (utf8.hasError() || page.isEmpty()) {
        std::fprintf(stderr, "mktemplate: %s is empty or not UTF-8\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: mktemplate <page without scores> <page with scores> <output file>\n");
        return 2;
    }
    QString withoutScores;
    QString withScores;
    if (!ReadPage(arguments[1], withoutScores) || !ReadPage(arguments[2], withScores))
        return 1;

    const QByteArray line1 = templatecodec::EncodeTemplatePage(withoutScores);
    const QByteArray line2 = templatecodec::EncodeTemplatePage(withScores);
    if (line1.isEmpty() || line2.isEmpty()) {
        std::fprintf(stderr, "mktemplate: the cipher failed\n");
        return 1;
    }
    QSaveFile output(arguments[3]);
    if (!output.open(QIODevice::WriteOnly) || output.write(line1 + "\r\n" + line2 + "\r\n") < 0 || !output.commit()) {
        std::fprintf(stderr, "mktemplate: cannot write %s: %s\n", qPrintable(arguments[3]), qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
