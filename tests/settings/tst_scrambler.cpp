#include "settings/Scrambler.h"

#include <QTest>

#include <algorithm>
#include <vector>

using namespace scrambler;

namespace {

QString AllByteCodes()
{
    QString text;
    for (int code = 0; code <= 0xFF; ++code)
        text += QChar(static_cast<char16_t>(code));
    return text;
}

QString Reversed(QString text)
{
    std::reverse(text.begin(), text.end());
    return text;
}

const std::vector<quint16>& Keys()
{
    static const std::vector<quint16> keys{0x0000, 0x0001, DefaultEncKey, 0x00FF, 0x8000, 0xFFFF, 0x1234};
    return keys;
}

bool OnlyPrintableAscii(const QString& text)
{
    for (QChar c : text) {
        if (c < u'!' || c > u'~')
            return false;
    }
    return true;
}

} // namespace

class TestScrambler : public QObject {
    Q_OBJECT

private slots:
    void keyConstants()
    {
        QVERIFY(DefaultEncKey != 0);
        QVERIFY(KeyFactor % 2 == 1);
    }

    // Scrambling and unscrambling with the same key gives the text back, for
    // every code 0..255, and the scrambled text keeps the length and holds
    // bytes only.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint16>("key");
        const QList<std::pair<const char*, QString>> texts{
            {"every code ascending", AllByteCodes()},
            {"every code descending", Reversed(AllByteCodes())},
            {"word", QStringLiteral("password")},
            {"latin-1 letters", QStringLiteral("Ünïcødé ÿ ß")},
            {"repeated letter", QString(40, QLatin1Char('a'))},
            {"repeated NUL", QString(40, QChar(0))},
            {"empty", QString()},
        };
        for (const auto& [name, text] : texts) {
            for (quint16 key : Keys())
                QTest::addRow("%s, key %04X", name, key) << text << key;
        }
    }

    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(quint16, key);
        const QString scrambled = Scramble(text, key);
        QCOMPARE(scrambled.size(), text.size());
        for (QChar c : scrambled)
            QVERIFY(c.unicode() <= 0xFF);
        QCOMPARE(Unscramble(scrambled, key), text);
    }

    void everyCodeAloneRoundTrips_data()
    {
        QTest::addColumn<quint16>("key");
        for (quint16 key : Keys())
            QTest::addRow("key %04X", key) << key;
    }

    void everyCodeAloneRoundTrips()
    {
        QFETCH(quint16, key);
        for (int code = 0; code <= 0xFF; ++code) {
            const QString text(QChar(static_cast<char16_t>(code)));
            QCOMPARE(Unscramble(Scramble(text, key), key), text);
        }
    }

    // Only the low byte of a unit is kept.
    void highByteIsLost_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addRow("L with stroke") << QStringLiteral("\u0141");
        QTest::addRow("euro sign") << QStringLiteral("\u20AC");
        QTest::addRow("mixed") << QStringLiteral("a\u0100b\uFFFFc");
        QTest::addRow("surrogate pair") << QStringLiteral("x\U0001F600y");
    }

    void highByteIsLost()
    {
        QFETCH(QString, text);
        QString lowBytes;
        for (QChar c : text)
            lowBytes += QChar(static_cast<char16_t>(c.unicode() & 0xFF));
        QVERIFY(lowBytes != text);
        QCOMPARE(Unscramble(Scramble(text, DefaultEncKey), DefaultEncKey), lowBytes);
    }

    // The first unit is the first byte XOR the high byte of the key; the
    // running key then moves on.
    void firstUnitUsesHighByteOfKey_data()
    {
        QTest::addColumn<quint16>("key");
        for (quint16 key : Keys())
            QTest::addRow("key %04X", key) << key;
    }

    void firstUnitUsesHighByteOfKey()
    {
        QFETCH(quint16, key);
        const QString scrambled = Scramble(QStringLiteral("Zebra"), key);
        QCOMPARE(scrambled[0].unicode(), static_cast<char16_t>(u'Z' ^ (key >> 8)));
        QCOMPARE(Unscramble(scrambled.left(1), key), QStringLiteral("Z"));
    }

    void scrambledDiffersFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint16>("key");
        for (quint16 key : Keys()) {
            QTest::addRow("word, key %04X", key) << QStringLiteral("password") << key;
            QTest::addRow("every code, key %04X", key) << AllByteCodes() << key;
            QTest::addRow("repeated letter, key %04X", key) << QString(16, QLatin1Char('a')) << key;
        }
    }

    // Even with a key whose high byte is zero, the running key hides the text
    // after the first unit, and a repeated letter does not scramble to a
    // repeated unit.
    void scrambledDiffersFromText()
    {
        QFETCH(QString, text);
        QFETCH(quint16, key);
        const QString scrambled = Scramble(text, key);
        QVERIFY(scrambled.mid(1) != text.mid(1));
        QVERIFY(scrambled.count(scrambled.back()) < scrambled.size());
    }

    void keysGiveDifferentTexts_data()
    {
        QTest::addColumn<quint16>("key");
        QTest::addColumn<quint16>("otherKey");
        QTest::addRow("default and next") << DefaultEncKey << static_cast<quint16>(DefaultEncKey + 1);
        QTest::addRow("zero and one") << quint16{0} << quint16{1};
        QTest::addRow("high bytes differ") << quint16{0x1200} << quint16{0x3400};
    }

    void keysGiveDifferentTexts()
    {
        QFETCH(quint16, key);
        QFETCH(quint16, otherKey);
        const QString text = QStringLiteral("a secret value");
        QVERIFY(Scramble(text, key) != Scramble(text, otherKey));
        QVERIFY(Unscramble(Scramble(text, key), otherKey) != text);
    }

    // A change in one unit changes every scrambled unit after it.
    void changeCarriesForward()
    {
        const QString scrambled = Scramble(QStringLiteral("a-----------"), DefaultEncKey);
        const QString changed = Scramble(QStringLiteral("b-----------"), DefaultEncKey);
        int sameUnits = 0;
        for (qsizetype i = 1; i < scrambled.size(); ++i)
            sameUnits += scrambled[i] == changed[i] ? 1 : 0;
        QVERIFY(sameUnits < scrambled.size() / 2);
    }

    void emptyText()
    {
        QVERIFY(Scramble(QString(), DefaultEncKey).isEmpty());
        QVERIFY(Unscramble(QString(), DefaultEncKey).isEmpty());
        QVERIFY(ToStoredForm(QString()).isEmpty());
        QVERIFY(FromStoredForm(QString()).isEmpty());
    }

    void storedFormEscapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addRow("plain") << QStringLiteral("Abc!~") << QStringLiteral("Abc!~");
        QTest::addRow("equals sign kept") << QStringLiteral("a=b") << QStringLiteral("a=b");
        QTest::addRow("percent") << QStringLiteral("%") << QStringLiteral("%25");
        QTest::addRow("double quote") << QStringLiteral("\"") << QStringLiteral("%22");
        QTest::addRow("single quote") << QStringLiteral("'") << QStringLiteral("%27");
        QTest::addRow("blank") << QStringLiteral(" ") << QStringLiteral("%20");
        QTest::addRow("NUL") << QString(QChar(0)) << QStringLiteral("%00");
        QTest::addRow("line break") << QStringLiteral("\r\n") << QStringLiteral("%0D%0A");
        QTest::addRow("delete") << QStringLiteral("\x7F") << QStringLiteral("%7F");
        QTest::addRow("latin-1 y") << QStringLiteral("\u00FF") << QStringLiteral("%FF");
        QTest::addRow("above a byte") << QStringLiteral("\u0141") << QStringLiteral("%u0141");
        QTest::addRow("mixed") << QStringLiteral(" a%b ") << QStringLiteral("%20a%25b%20");
    }

    void storedFormEscapes()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(ToStoredForm(text), stored);
        QCOMPARE(FromStoredForm(stored), text);
    }

    // The stored form is printable ASCII without quotes, so an INI line keeps
    // it whole: nothing to trim, no quotes to strip, no line break.
    void storedFormSurvivesIniLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addRow("every code") << AllByteCodes();
        QTest::addRow("quoted blanks") << QStringLiteral("\" 'x' \"");
        QTest::addRow("above a byte") << QStringLiteral("\u0141\u20AC\uFFFF%u0041");
        QTest::addRow("looks escaped") << QStringLiteral("%41%%u00");
        for (quint16 key : Keys())
            QTest::addRow("scrambled codes, key %04X", key) << Scramble(AllByteCodes(), key);
    }

    void storedFormSurvivesIniLine()
    {
        QFETCH(QString, text);
        const QString stored = ToStoredForm(text);
        QVERIFY(OnlyPrintableAscii(stored));
        QVERIFY(!stored.contains(u'"'));
        QVERIFY(!stored.contains(u'\''));
        QCOMPARE(stored.trimmed(), stored);
        QCOMPARE(FromStoredForm(stored), text);
    }

    // A "%" that starts no valid sequence stays as it is.
    void malformedEscapesKeptLiterally_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::addRow("lone percent") << QStringLiteral("%") << QStringLiteral("%");
        QTest::addRow("one digit") << QStringLiteral("%4") << QStringLiteral("%4");
        QTest::addRow("percent at end") << QStringLiteral("100%") << QStringLiteral("100%");
        QTest::addRow("not hex") << QStringLiteral("%G1") << QStringLiteral("%G1");
        QTest::addRow("two percents") << QStringLiteral("%%") << QStringLiteral("%%");
        QTest::addRow("short wide") << QStringLiteral("%u12") << QStringLiteral("%u12");
        QTest::addRow("wide not hex") << QStringLiteral("%uZZZZ") << QStringLiteral("%uZZZZ");
        QTest::addRow("valid then lone") << QStringLiteral("%41%") << QStringLiteral("A%");
        QTest::addRow("lower-case digits") << QStringLiteral("%4a") << QStringLiteral("J");
    }

    void malformedEscapesKeptLiterally()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QCOMPARE(FromStoredForm(stored), text);
    }

    // Scramble, store, read back and unscramble: the text comes back.
    void storedScrambledTextRoundTrips_data()
    {
        QTest::addColumn<quint16>("key");
        for (quint16 key : Keys())
            QTest::addRow("key %04X", key) << key;
    }

    void storedScrambledTextRoundTrips()
    {
        QFETCH(quint16, key);
        const QString text = AllByteCodes() + QStringLiteral("My p@ss \"word\" = 'x'");
        const QString stored = ToStoredForm(Scramble(text, key));
        QVERIFY(OnlyPrintableAscii(stored));
        QCOMPARE(Unscramble(FromStoredForm(stored), key), text);
    }
};

QTEST_GUILESS_MAIN(TestScrambler)
#include "tst_scrambler.moc"
