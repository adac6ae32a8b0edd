#include "settings/IniLineSyntax.h"

namespace inisyntax {

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v';
}

QStringView TrimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

ParsedLine ParseSectionHeader(QStringView afterBracket)
{
    const qsizetype close = afterBracket.indexOf(u']');
    const QStringView name = close < 0 ? afterBracket : afterBracket.first(close);
    return {LineKind::Section, TrimBlanks(name), -1};
}

}  // namespace

qsizetype skipBlanks(QStringView text, qsizetype from)
{
    while (from < text.size() && IsBlank(text[from]))
        ++from;
    return from;
}

ParsedLine parse(QStringView line)
{
    const qsizetype start = skipBlanks(line, 0);
    if (start == line.size())
        return {};
    if (line[start] == u';')
        return {LineKind::Comment, {}, -1};
    if (line[start] == u'[')
        return ParseSectionHeader(line.sliced(start + 1));
    const qsizetype equals = line.indexOf(u'=', start);
    if (equals < 0)
        return {LineKind::Text, {}, -1};
    return {LineKind::Key, TrimBlanks(line.sliced(start, equals - start)), equals + 1};
}

QString cleanValue(QStringView rawValue)
{
    const QStringView value = TrimBlanks(rawValue);
    const bool quoted = value.size() >= 2 && value.front() == value.back()
                        && (value.front() == u'"' || value.front() == u'\'');
    return (quoted ? value.sliced(1, value.size() - 2) : value).toString();
}

bool sameName(QStringView fileName, QStringView callerName)
{
    return fileName.compare(callerName, Qt::CaseInsensitive) == 0;
}

QString callerName(const QString& name)
{
    const QString cut = upToNul(name);
    QStringView text(cut);
    while (!text.isEmpty() && text.front() == u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text.toString();
}

QString upToNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

}  // namespace inisyntax
