// The text of an INI file as a list of lines, and back to bytes.
//
// Every line keeps the bytes it was read from: a line that is not changed is
// written back byte for byte, line break included, whatever it holds (bytes
// that are not valid in the file's encoding, a missing final line break).
// Only changed and new lines are encoded, in the file's encoding and with the
// file's line-break style.
//
// The encoding follows the first bytes of the file, as the Windows profile
// functions do, with one addition:
//   FF FE     UTF-16 little endian, the byte-order mark kept; an odd last
//             byte (a cut file) is read as a code unit with a zero high byte
//             and written back so;
//   EF BB BF  UTF-8, the byte-order mark kept (Windows would read the mark as
//             part of the first line and so lose a section header there);
//   anything else, UTF-16 big endian included: "ANSI", the system's 8-bit code
//             page (UTF-8 on Linux). Windows does not understand UTF-16 big
//             endian either: such a file reads as gibberish and new lines are
//             added as ANSI.
// The line-break style is that of the first line break in the file: a lone LF
// makes LF, anything else (and a file without line breaks) CR LF.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

class IniDocument {
public:
    enum class Encoding { Ansi, Utf8WithBom, Utf16LeWithBom };

    // An empty new file: ANSI with CR LF line breaks.
    IniDocument() = default;

    static IniDocument fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    Encoding encoding() const { return encoding_; }
    QString lineBreak() const { return lineBreak_; }

    qsizetype lineCount() const { return static_cast<qsizetype>(lines_.size()); }
    // The text of a line, without its line break.
    const QString& line(qsizetype index) const { return lines_[static_cast<size_t>(index)].text; }

    // Replaces the text of a line; the line ends with a line break afterwards.
    void setLine(qsizetype index, const QString& text);
    // Inserts a line before `index` (lineCount() appends). A line before it
    // that lacked a line break gets one.
    void insertLine(qsizetype index, const QString& text);
    // Removes the lines at the given indexes, which must be ascending.
    void removeLines(const QList<qsizetype>& indexes);

private:
    struct Line {
        QString text;
        qsizetype rawBegin = -1;   // where the stored bytes start in source_; -1 for a new or changed line
        qsizetype rawLength = 0;   // stored bytes, line break included
        bool hasBreak = true;      // the stored bytes end in a line break
        bool breakAdded = false;   // a line break is to follow the stored bytes
    };

    void splitLines(qsizetype begin);
    qsizetype unitAt(qsizetype offset) const;
    QString decode(qsizetype begin, qsizetype length) const;
    QByteArray encode(const QString& text) const;
    QByteArray byteOrderMark() const;

    Encoding encoding_ = Encoding::Ansi;
    QString lineBreak_ = QStringLiteral("\r\n");
    QByteArray source_;
    std::vector<Line> lines_;
};
