// The line assembly of console output: line breaks, the console's cursor
// rules, decoding, the line limit, and above all that the lines come out the
// same however the bytes are cut into chunks.
#include "LineDeliveries.h"

#include "assessment/LineAssembler.h"

#include <QtTest>

#include <algorithm>
#include <cstddef>

namespace {

constexpr int DefaultLimit = int(LineAssembler::DefaultLineLimit);

// Bytes from a literal, embedded NUL bytes included.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

Deliveries FeedChunks(const QList<QByteArray>& chunks, int lineLimit)
{
    LineAssembler assembler(lineLimit);
    Deliveries deliveries;
    for (const QByteArray& chunk : chunks)
        deliveries += assembler.Feed(chunk);
    deliveries += assembler.Finish();
    return deliveries;
}

struct Chunking {
    QString name;
    QList<QByteArray> chunks;
};

// The output whole, cut in three at every pair of positions (which includes
// every single cut and empty chunks), and byte by byte.
QList<Chunking> EveryChunking(const QByteArray& output)
{
    QList<Chunking> chunkings;
    const qsizetype size = output.size();
    for (qsizetype first = 0; first <= size; ++first) {
        for (qsizetype second = first; second <= size; ++second) {
            chunkings.append({QStringLiteral("cut at %1 and %2").arg(first).arg(second),
                              {output.first(first), output.sliced(first, second - first), output.sliced(second)}});
        }
    }
    Chunking bytes{QStringLiteral("byte by byte"), {}};
    for (const char byte : output)
        bytes.chunks.append(QByteArray(1, byte));
    chunkings.append(bytes);
    return chunkings;
}

QString Show(const QStringList& lines)
{
    QStringList shown;
    for (const QString& line : lines)
        shown.append(u'"' + line + u'"');
    return u'[' + shown.join(QStringLiteral(", ")) + u']';
}

}  // namespace

class LineAssemblerTest : public QObject {
    Q_OBJECT

private slots:
    void finalLinesUnderEveryChunking_data();
    void finalLinesUnderEveryChunking();
    void deliveries_data();
    void deliveries();
    void partialDeliveriesNeverCutCharacters_data();
    void partialDeliveriesNeverCutCharacters();
    void finishStartsAfresh_data();
    void finishStartsAfresh();
    void hugeLineWithoutBreakStaysBounded();
};

void LineAssemblerTest::finalLinesUnderEveryChunking_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("lineLimit");
    QTest::addColumn<QStringList>("lines");

    // Breaks
    QTest::newRow("lines") << Bytes("Assessing CPU\nAssessing memory\n") << DefaultLimit
                           << QStringList{"Assessing CPU", "Assessing memory"};
    QTest::newRow("CR LF is one break") << Bytes("one\r\ntwo\r\n") << DefaultLimit << QStringList{"one", "two"};
    QTest::newRow("empty lines") << Bytes("\n\r\n\n") << DefaultLimit << QStringList{"", "", ""};
    QTest::newRow("last line without break") << Bytes("a\nb") << DefaultLimit << QStringList{"a", "b"};
    QTest::newRow("no output") << QByteArray() << DefaultLimit << QStringList{};

    // The console's cursor
    QTest::newRow("CR overwrites from column 0") << Bytes("50%\r60%\n") << DefaultLimit << QStringList{"60%"};
    QTest::newRow("CR keeps the rest of a longer line") << Bytes("100%\r60%\n") << DefaultLimit << QStringList{"60%%"};
    QTest::newRow("CRs in a row") << Bytes("abc\r\r\rx\n") << DefaultLimit << QStringList{"xbc"};
    QTest::newRow("CR before CR LF") << Bytes("abc\r\r\nd\n") << DefaultLimit << QStringList{"abc", "d"};
    QTest::newRow("CR at the end of the output") << Bytes("done\r") << DefaultLimit << QStringList{"done"};
    QTest::newRow("backspace overwrites") << Bytes("abc\bX\n") << DefaultLimit << QStringList{"abX"};
    QTest::newRow("backspace stops at column 0") << Bytes("ab\b\b\b\bX\n") << DefaultLimit << QStringList{"Xb"};
    QTest::newRow("backspace then more text than was there") << Bytes("ab\bcde\n") << DefaultLimit
                                                              << QStringList{"acde"};
    QTest::newRow("backspace over a two-byte character") << Bytes("a\xC3\xA9\bo\n") << DefaultLimit
                                                         << QStringList{"ao"};
    QTest::newRow("backspace over a three-byte character") << Bytes("\xE2\x82\xAC\bE!\n") << DefaultLimit
                                                           << QStringList{"E!"};
    QTest::newRow("backspace over a four-byte character") << Bytes("x\xF0\x9F\x98\x80\b\bab\n") << DefaultLimit
                                                          << QStringList{"ab"};
    QTest::newRow("ASCII over a two-byte character") << Bytes("\xC3\xA9tat\rE\n") << DefaultLimit
                                                     << QStringList{"Etat"};
    QTest::newRow("two-byte character over ASCII") << Bytes("etat\r\xC3\xA9\n") << DefaultLimit
                                                   << QStringList{QStringLiteral("\u00e9tat")};
    QTest::newRow("NUL and BEL become blanks") << Bytes("a\0b\ac\n") << DefaultLimit << QStringList{"a b c"};
    QTest::newRow("NUL overwrites") << Bytes("abc\r\0\n") << DefaultLimit << QStringList{" bc"};
    QTest::newRow("tab stays") << Bytes("a\tb\n") << DefaultLimit << QStringList{"a\tb"};

    // Decoding
    QTest::newRow("UTF-8") << Bytes("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n") << DefaultLimit
                           << QStringList{QStringLiteral("caf\u00e9 \u20ac \U0001F600")};
    QTest::newRow("8-bit when not UTF-8") << Bytes("caf\xE9\n") << DefaultLimit
                                          << QStringList{QStringLiteral("caf\u00e9")};
    QTest::newRow("decoded line by line") << Bytes("caf\xC3\xA9\ncaf\xE9\n") << DefaultLimit
                                          << QStringList{QStringLiteral("caf\u00e9"), QStringLiteral("caf\u00e9")};
    QTest::newRow("8-bit with a blank from NUL") << Bytes("\xE9\0\n") << DefaultLimit
                                                 << QStringList{QStringLiteral("\u00e9 ")};
    QTest::newRow("character cut off by the end") << Bytes("caf\xC3") << DefaultLimit
                                                  << QStringList{QStringLiteral("caf\u00c3")};
    QTest::newRow("character cut off by a break") << Bytes("caf\xE2\x82\nx\n") << DefaultLimit
                                                  << QStringList{QStringLiteral("caf\u00e2\u0082"), "x"};
    QTest::newRow("character cut off by CR") << Bytes("ab\xC3\rX\n") << DefaultLimit
                                             << QStringList{QStringLiteral("Xb\u00c3")};
    QTest::newRow("encoded surrogate") << Bytes("\xED\xA0\x80\n") << DefaultLimit
                                       << QStringList{QStringLiteral("\u00ed\u00a0\u0080")};
    QTest::newRow("overlong form") << Bytes("\xC0\xAF\xE0\x80\xAF\n") << DefaultLimit
                                   << QStringList{QStringLiteral("\u00c0\u00af\u00e0\u0080\u00af")};
    QTest::newRow("beyond U+10FFFF") << Bytes("\xF4\x90\x80\x80\n") << DefaultLimit
                                     << QStringList{QStringLiteral("\u00f4\u0090\u0080\u0080")};
    QTest::newRow("stray continuation byte") << Bytes("a\x80z\n") << DefaultLimit
                                             << QStringList{QStringLiteral("a\u0080z")};
    QTest::newRow("backspace in an 8-bit line") << Bytes("ab\xE9\bc\n") << DefaultLimit << QStringList{"abc"};

    // The line limit
    QTest::newRow("limit splits a long line") << Bytes("abcdefghij\n") << 4 << QStringList{"abcd", "efgh", "ij"};
    QTest::newRow("line exactly at the limit") << Bytes("abcd\nef\n") << 4 << QStringList{"abcd", "ef"};
    QTest::newRow("limit keeps characters whole") << Bytes("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n") << 5
                                                  << QStringList{QStringLiteral("\u00e9\u00e9"),
                                                                 QStringLiteral("\u00e9\u00e9")};
    QTest::newRow("limit below one character") << Bytes("\xF0\x9F\x98\x80\xF0\x9F\x98\x80") << 1
                                               << QStringList{QStringLiteral("\U0001F600"),
                                                              QStringLiteral("\U0001F600")};
    QTest::newRow("overwriting cannot grow beyond the limit") << Bytes("abcd\r\xE2\x82\xAC\n") << 4
                                                              << QStringList{"abcd", QStringLiteral("\u20ac")};
    QTest::newRow("overwriting within the limit") << Bytes("abcd\rxy\n") << 4 << QStringList{"xycd"};
}

void LineAssemblerTest::finalLinesUnderEveryChunking()
{
    QFETCH(QByteArray, output);
    QFETCH(int, lineLimit);
    QFETCH(QStringList, lines);
    for (const Chunking& chunking : EveryChunking(output)) {
        const QStringList actual = FinalLines(FeedChunks(chunking.chunks, lineLimit));
        QVERIFY2(actual == lines, qPrintable(chunking.name + QStringLiteral(": ") + Show(actual) +
                                             QStringLiteral(" instead of ") + Show(lines)));
    }
}

void LineAssemblerTest::deliveries_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<int>("lineLimit");
    QTest::addColumn<QStringList>("deliveries");  // as Describe writes them

    QTest::newRow("line in two chunks") << QList<QByteArray>{"Assess", "ing CPU\n"} << DefaultLimit
                                        << QStringList{"+Assess", "~Assessing CPU"};
    QTest::newRow("line in three chunks") << QList<QByteArray>{"a", "b", "c\n"} << DefaultLimit
                                          << QStringList{"+a", "~ab", "~abc"};
    QTest::newRow("whole lines in one chunk") << QList<QByteArray>{"a\nb\n"} << DefaultLimit
                                              << QStringList{"+a", "+b"};
    QTest::newRow("chunk ends after a break") << QList<QByteArray>{"a\n", "b\n"} << DefaultLimit
                                              << QStringList{"+a", "+b"};
    QTest::newRow("CR at chunk end, LF next") << QList<QByteArray>{"abc\r", "\nd\n"} << DefaultLimit
                                              << QStringList{"+abc", "~abc", "+d"};
    QTest::newRow("CR at chunk end, text next") << QList<QByteArray>{"abc\r", "x\n"} << DefaultLimit
                                                << QStringList{"+abc", "~xbc"};
    QTest::newRow("CR alone at chunk end starts no line") << QList<QByteArray>{"a\n\r", "\n"} << DefaultLimit
                                                          << QStringList{"+a", "+"};
    QTest::newRow("unchanged line is not delivered again") << QList<QByteArray>{"abc", "", "\r", "\b"}
                                                           << DefaultLimit << QStringList{"+abc"};
    QTest::newRow("moving the cursor is no change") << QList<QByteArray>{"abc", "\b\b"} << DefaultLimit
                                                    << QStringList{"+abc"};
    QTest::newRow("last line changed by the last chunk") << QList<QByteArray>{"ab", "c"} << DefaultLimit
                                                         << QStringList{"+ab", "~abc"};
    QTest::newRow("split character waits for its end") << QList<QByteArray>{"caf\xC3", "\xA9\n"} << DefaultLimit
                                                       << QStringList{"+caf", QStringLiteral("~caf\u00e9")};
    QTest::newRow("only part of a character so far") << QList<QByteArray>{"\xE2\x82", "\xAC\n"} << DefaultLimit
                                                     << QStringList{QStringLiteral("+\u20ac")};
    QTest::newRow("character never completed") << QList<QByteArray>{"ab\xC3"} << DefaultLimit
                                               << QStringList{"+ab", QStringLiteral("~ab\u00c3")};
    QTest::newRow("limit starts a new line") << QList<QByteArray>{"abcdef"} << 4 << QStringList{"+abcd", "+ef"};
    QTest::newRow("limit after a partial delivery") << QList<QByteArray>{"ab", "cdef\n"} << 4
                                                    << QStringList{"+ab", "~abcd", "+ef"};
    QTest::newRow("break right after a full line") << QList<QByteArray>{"abcd", "\n"} << 4
                                                   << QStringList{"+abcd", "~abcd"};
    QTest::newRow("no output") << QList<QByteArray>{} << DefaultLimit << QStringList{};
}

void LineAssemblerTest::deliveries()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(int, lineLimit);
    QTEST(Describe(FeedChunks(chunks, lineLimit)), "deliveries");
}

// While a line is still coming in, what has been shown of it is always whole
// characters: a prefix of the final text, never a wrongly decoded half.
void LineAssemblerTest::partialDeliveriesNeverCutCharacters_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("two-byte") << Bytes("caf\xC3\xA9s \xC3\xA0 la carte");
    QTest::newRow("three-byte") << Bytes("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC 3");
    QTest::newRow("four-byte") << Bytes("\xF0\x9F\x98\x80\xF0\x9F\x98\x80!");
    QTest::newRow("mixed") << Bytes("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC3\xA9");
}

void LineAssemblerTest::partialDeliveriesNeverCutCharacters()
{
    QFETCH(QByteArray, line);
    const QString whole = QString::fromUtf8(line);
    for (const Chunking& chunking : EveryChunking(line + '\n')) {
        for (const LineAssembler::Delivery& delivery : FeedChunks(chunking.chunks, DefaultLimit)) {
            QVERIFY2(whole.startsWith(delivery.text),
                     qPrintable(chunking.name + QStringLiteral(": delivered \"") + delivery.text + u'"'));
        }
    }
}

// After Finish, nothing of the old output (a held CR, part of a character, a
// partly delivered line) affects new output.
void LineAssemblerTest::finishStartsAfresh_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("deliveries");
    QTest::newRow("partly delivered line") << Bytes("abc") << Bytes("x\n") << QStringList{"+abc", "+x"};
    QTest::newRow("held CR") << Bytes("a\r") << Bytes("\nb\n") << QStringList{"+a", "+", "+b"};
    QTest::newRow("held part of a character") << Bytes("\xC3") << Bytes("\xA9\n")
                                              << QStringList{QStringLiteral("+\u00c3"), QStringLiteral("+\u00a9")};
    QTest::newRow("cursor moved back") << Bytes("abc\b\b") << Bytes("x\n") << QStringList{"+abc", "+x"};
}

void LineAssemblerTest::finishStartsAfresh()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    LineAssembler assembler;
    Deliveries deliveries = assembler.Feed(before);
    deliveries += assembler.Finish();
    deliveries += assembler.Feed(after);
    deliveries += assembler.Finish();
    QTEST(Describe(deliveries), "deliveries");
}

// 50 MB without a line break, fed in chunks that do not line up with the
// limit: the text comes out whole, in lines no longer than the limit.
void LineAssemblerTest::hugeLineWithoutBreakStaysBounded()
{
    const qsizetype total = 50 * 1000 * 1000 + 123;
    const qsizetype chunkSize = 1000 * 1000;
    const QByteArray chunk(chunkSize, 'x');
    LineAssembler assembler;
    Deliveries deliveries;
    qsizetype longest = 0;
    auto take = [&](const Deliveries& more) {
        for (const LineAssembler::Delivery& delivery : more) {
            longest = std::max(longest, delivery.text.size());
            // Only what a reader keeps: the latest text of each line.
            if (!delivery.startsNewLine && !deliveries.isEmpty())
                deliveries.last().text = delivery.text;
            else
                deliveries.append(delivery);
        }
    };
    for (qsizetype fed = 0; fed < total; fed += chunkSize)
        take(assembler.Feed(QByteArrayView(chunk).first(std::min(chunkSize, total - fed))));
    take(assembler.Finish());

    QCOMPARE(longest, LineAssembler::DefaultLineLimit);
    const QStringList lines = FinalLines(deliveries);
    QCOMPARE(lines.size(), (total + LineAssembler::DefaultLineLimit - 1) / LineAssembler::DefaultLineLimit);
    qsizetype characters = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        QVERIFY(line.size() == LineAssembler::DefaultLineLimit || i == lines.size() - 1);
        QVERIFY(std::all_of(line.begin(), line.end(), [](QChar c) { return c == u'x'; }));
        characters += line.size();
    }
    QCOMPARE(characters, total);
}

QTEST_GUILESS_MAIN(LineAssemblerTest)
#include "tst_line_assembler.moc"
