// The OS-independent helpers of the platform layer: wildcard matching, the
// simulated version text, the os-release reader, FAT time stamps, address
// checks and UTF-8.
#include "platform/cases/AddressCases.h"
#include "platform/cases/DelimiterCases.h"
#include "platform/cases/DosStampCases.h"
#include "platform/cases/WildcardCases.h"
#include "platform/platform.h"

#include <QtTest>

namespace {

// Converts a QString to the std::u16string that the platform functions take, unit for unit.
std::u16string u16(const QString& text)
{
    return text.toStdU16String();
}

// Builds a QString from an explicit data pointer and length, so the result is not cut at a zero
// unit.
QString qs(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Converts QByteArray test data into the std::string that the platform parsers take.
std::string bytes(const QByteArray& data)
{
    return data.toStdString();
}

// The reverse of bytes(), used to compare toUtf8 output with a QByteArray column.
QByteArray qbytes(const std::string& data)
{
    return QByteArray::fromStdString(data);
}

}  // namespace

// QtTest runs each private slot as a test function. A slot named x_data builds rows with addColumn
// and newRow, and x reads the current row through QFETCH or QTEST. Columns are matched by name and
// type, so renaming a column means changing both functions.
class PlatformCommonTest : public QObject {
    Q_OBJECT

private slots:
    void matchesWildcard_data();
    void matchesWildcard();
    void wildcardPathologicalPatterns();

    void parseSimulatedVersion_data();
    void parseSimulatedVersion();
    void serviceTextIsHeldToFieldSize();

    void distributionNameOf_data();
    void distributionNameOf();
    void readDistributionName_data();
    void readDistributionName();

    void packDosDateTime_data();
    void packDosDateTime();

    void withTrailingDelimiter_data();
    void withTrailingDelimiter();

    void isOpenableAddress_data();
    void isOpenableAddress();

    void fromUtf8_data();
    void fromUtf8();
    void toUtf8_data();
    void toUtf8();
};

// ---------------------------------------------------------------------------

void PlatformCommonTest::matchesWildcard_data()
{
    // Column order must match the order of the values streamed into each newRow below.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");

    // The table that the Windows program also checks against the system.
    for (const cases::WildcardCase& row : cases::wildcardCases)
        QTest::newRow(row.row) << qs(row.pattern) << qs(row.name) << row.matches;

    // The name has 5000 'x' units plus ".xml". The "exact" row uses that same string as the
    // pattern, so a long literal pattern with no wildcards must still match in full.
    const QString longName = QString(5000, QLatin1Char('x')) + QStringLiteral(".xml");
    QTest::newRow("long name, star") << "*.xml" << longName << true;
    QTest::newRow("long name, wrong suffix") << "*.txt" << longName << false;
    QTest::newRow("long name, exact") << longName << longName << true;
}

void PlatformCommonTest::matchesWildcard()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    // The QStrings are converted to UTF-16 units, so the non-ASCII case rows reach the matcher as
    // single units.
    QCOMPARE(platform::matchesWildcard(u16(pattern), u16(name)), matches);
}

// A backtracking matcher takes exponential time on these; the test run would
// hit its time limit.
void PlatformCommonTest::wildcardPathologicalPatterns()
{
    // Ten thousand 'a' and no 'b'. The first pattern must fail because nothing matches the final
    // "b". The second succeeds because every 'a' in the pattern finds one.
    const std::u16string manyA(10000, u'a');
    QVERIFY(!platform::matchesWildcard(u"*a*a*a*a*b", manyA));
    QVERIFY(platform::matchesWildcard(u"*a*a*a*a*a", manyA));
    // Twelve a's, one mark and a 'b': no 'b' exists, so the pattern must fail without trying every
    // split of the run.
    QVERIFY(!platform::matchesWildcard(u"*a*a*a*a*a*a*a*a*a*a*a*a?b", manyA));
    // The same stars with the mark last. At least 13 units are needed and 10000 are there, so it
    // matches.
    QVERIFY(platform::matchesWildcard(u"*a*a*a*a*a*a*a*a*a*a*a*a?", manyA));
}

// ---------------------------------------------------------------------------

void PlatformCommonTest::parseSimulatedVersion_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("major");
    QTest::addColumn<uint>("minor");
    QTest::addColumn<uint>("build");
    QTest::addColumn<uint>("platformId");
    QTest::addColumn<QString>("csd");

    // With only three numbers, the platform field comes back as 2 and the service text as empty.
    QTest::newRow("plain") << QByteArray("10.0.19045") << true << 10u << 0u << 19045u << 2u << QString();
    QTest::newRow("service pack") << QByteArray("6.1.7601 Service Pack 1") << true << 6u << 1u << 7601u << 2u
                                  << QStringLiteral("Service Pack 1");
    // A fourth number sets the platform; the text starts after exactly one blank.
    QTest::newRow("platform and letter") << QByteArray("4.10.2222.1 A") << true << 4u << 10u << 2222u << 1u
                                         << QStringLiteral("A");
    QTest::newRow("platform only") << QByteArray("5.1.2600.2") << true << 5u << 1u << 2600u << 2u << QString();
    // Only the first blank separates number and text, so "   SP2" keeps two leading blanks and
    // yields "  SP2".
    QTest::newRow("blanks after the separating one belong to the text")
        << QByteArray("6.0.6002   SP2") << true << 6u << 0u << 6002u << 2u << QStringLiteral("  SP2");
    QTest::newRow("98 SE as the system reports it") << QByteArray("4.10.2222.1  A ") << true << 4u << 10u << 2222u << 1u
                                                    << QStringLiteral(" A ");
    // The service text is read as UTF-8, so the two bytes C3 A4 become one 'ä' unit.
    QTest::newRow("non-ascii text") << QByteArray("6.1.7601 Dienst\xC3\xA4") << true << 6u << 1u << 7601u << 2u
                                    << QStringLiteral("Dienstä");
    // 4294967295 is the largest 32-bit value and is accepted. The "just beyond 32 bits" row below,
    // one higher, must fail.
    QTest::newRow("largest numbers") << QByteArray("4294967295.0.4294967295") << true << 4294967295u << 0u
                                     << 4294967295u << 2u << QString();

    // Every failure row expects zeros and empty text, so a rejected string must not leave partly
    // read numbers in the record.
    const auto failed = [](const char* row, const char* text) {
        QTest::newRow(row) << QByteArray(text) << false << 0u << 0u << 0u << 0u << QString();
    };
    failed("empty", "");
    failed("major only", "10");
    failed("no build", "10.0");
    failed("dot after minor", "10.0.");
    failed("letters", "a.b.c");
    failed("letter build", "10.0.x");
    failed("out of range", "99999999999.0.0");
    failed("just beyond 32 bits", "4294967296.0.0");
    failed("negative", "-10.0.19045");
    failed("plus sign", "+10.0.19045");
    failed("leading blank", " 10.0.19045");
    // Anything other than a dot or a blank directly after the build makes the whole text invalid.
    failed("junk after build", "10.0.19045x");
    failed("junk after platform", "10.0.19045.2x");
    failed("five numbers", "10.0.19045.2.1");
    failed("empty platform", "10.0.19045.");
    // Only a blank starts the service text; a tab is rejected.
    failed("tab before text", "6.1.7601\tSP1");
}

void PlatformCommonTest::parseSimulatedVersion()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    // The QByteArray row data is handed over as std::string bytes; each field is then compared
    // with its column.
    const platform::VersionRecord record = platform::parseSimulatedVersion(bytes(text));
    QCOMPARE(record.ok, ok);
    QTEST(uint(record.major), "major");
    QTEST(uint(record.minor), "minor");
    QTEST(uint(record.build), "build");
    QTEST(uint(record.platformId), "platformId");
    QTEST(qs(record.csdVersion), "csd");
}

void PlatformCommonTest::serviceTextIsHeldToFieldSize()
{
    // 300 'S' after the separating blank; the record stays valid.
    const std::string longText(300, 'S');
    const platform::VersionRecord record = platform::parseSimulatedVersion("6.1.7601 " + longText);
    QVERIFY(record.ok);
    // The kept text is 128 units long, so longer service text is cut rather than refused.
    QCOMPARE(record.csdVersion, std::u16string(128, u'S'));
}

// ---------------------------------------------------------------------------

void PlatformCommonTest::distributionNameOf_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");

    // PRETTY_NAME is taken even though NAME is also present and comes later.
    const QByteArray debian = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                              "NAME=\"Debian GNU/Linux\"\n"
                              "VERSION_ID=\"12\"\n"
                              "ID=debian\n";
    QTest::newRow("double quotes") << debian << "Debian GNU/Linux 12 (bookworm)";
    QTest::newRow("single quotes") << QByteArray("PRETTY_NAME='Fedora Linux 39 (Workstation Edition)'\n")
                                   << "Fedora Linux 39 (Workstation Edition)";
    QTest::newRow("unquoted") << QByteArray("NAME=Other\nPRETTY_NAME=Alpine\n") << "Alpine";
    QTest::newRow("no final line feed") << QByteArray("PRETTY_NAME=\"Arch Linux\"") << "Arch Linux";
    QTest::newRow("line ends in CR LF") << QByteArray("PRETTY_NAME=\"Arch Linux\"\r\nNAME=Arch\r\n") << "Arch Linux";
    QTest::newRow("escapes in double quotes")
        << QByteArray("PRETTY_NAME=\"Say \\\"hi\\\" for \\$5 \\\\ \\`now\\`\"\n") << "Say \"hi\" for $5 \\ `now`";
    QTest::newRow("other backslashes in double quotes stay")
        << QByteArray("PRETTY_NAME=\"C:\\Linux\\n\"\n") << "C:\\Linux\\n";
    QTest::newRow("backslashes in single quotes stay") << QByteArray("PRETTY_NAME='a\\\"b\\\\'\n") << "a\\\"b\\\\";
    // Outside quotes a backslash makes the next character literal, so escaped blanks and quotes
    // join one word.
    QTest::newRow("escaped blank and quote unquoted") << QByteArray("PRETTY_NAME=My\\ Linux\\'s\\ best\n")
                                                      << "My Linux's best";
    // Backslash and line feed inside double quotes vanish together, joining "Open" and "SUSE".
    QTest::newRow("line continuation in double quotes") << QByteArray("PRETTY_NAME=\"Open\\\nSUSE\"\n") << "OpenSUSE";
    // A line feed inside quotes becomes one blank, so the value can span lines. A tab turns into a
    // blank the same way.
    QTest::newRow("quoted line feed becomes a blank") << QByteArray("PRETTY_NAME=\"Two\nLines\"\nNAME=x\n")
                                                      << "Two Lines";
    QTest::newRow("tab becomes a blank") << QByteArray("PRETTY_NAME=\"Tab\tName\"\n") << "Tab Name";
    // Quoted and unquoted parts next to each other join into one value.
    QTest::newRow("quoted parts join") << QByteArray("PRETTY_NAME=\"Void\"' Linux'\\ 2\n") << "Void Linux 2";
    QTest::newRow("non-ascii") << QByteArray("PRETTY_NAME=\"Linux \xC3\xA9" "dition \xE2\x82\xAC\"\n")
                               << QStringLiteral("Linux édition €");
    QTest::newRow("hash inside quotes") << QByteArray("PRETTY_NAME=\"Distro #1\"\n") << "Distro #1";
    QTest::newRow("hash inside a word") << QByteArray("PRETTY_NAME=C#OS\n") << "C#OS";
    // A "#" after a blank ends the value, but one inside quotes or inside a word is kept, as in
    // the rows above.
    QTest::newRow("comment after the value") << QByteArray("PRETTY_NAME=Gentoo # rolling\n") << "Gentoo";
    QTest::newRow("comment after quotes") << QByteArray("PRETTY_NAME=\"Gentoo Linux\"   # rolling\n") << "Gentoo Linux";
    // Leading and trailing blanks are dropped even from inside the quotes, so "  Spaced  " gives
    // "Spaced".
    QTest::newRow("blanks around the value") << QByteArray("PRETTY_NAME=  \"  Spaced  \"  \n") << "Spaced";
    QTest::newRow("blank before the sign") << QByteArray("PRETTY_NAME =\"Loose\"\n") << "Loose";
    QTest::newRow("inner blanks of an unquoted value") << QByteArray("PRETTY_NAME=Loose words here \n")
                                                       << "Loose words here";
    QTest::newRow("comment lines") << QByteArray("# PRETTY_NAME=\"Commented\"\n  #PRETTY_NAME=Indented\nNAME=Real\n")
                                   << "Real";
    QTest::newRow("blank lines and indented keys") << QByteArray("\n\n   \n\tPRETTY_NAME=\"Indented\"\n\n")
                                                   << "Indented";
    // With repeated assignments, the last one counts.
    QTest::newRow("later assignment wins") << QByteArray("PRETTY_NAME=First\nPRETTY_NAME=\"Second\"\n") << "Second";
    QTest::newRow("similar keys are not the name")
        << QByteArray("PRETTY_NAME_X=\"No\"\nMY_PRETTY_NAME=\"No\"\nNAME_ID=No\nNAME=Yes\n") << "Yes";
    QTest::newRow("line without a sign") << QByteArray("garbage line\nPRETTY_NAME=Kept\n") << "Kept";
    // NAME is used when PRETTY_NAME is missing, empty or only blanks; the next two rows cover the
    // last two cases.
    QTest::newRow("missing pretty name") << QByteArray("NAME=\"Ubuntu\"\nVERSION=\"22.04\"\n") << "Ubuntu";
    QTest::newRow("empty pretty name") << QByteArray("PRETTY_NAME=\"\"\nNAME=Ubuntu\n") << "Ubuntu";
    QTest::newRow("blank pretty name") << QByteArray("PRETTY_NAME=\"   \"\nNAME=Ubuntu\n") << "Ubuntu";
    // An unclosed quote discards that assignment; the NAME read earlier is still used.
    QTest::newRow("unclosed quote is ignored") << QByteArray("NAME=Before\nPRETTY_NAME=\"Open\nID=x\n") << "Before";
    QTest::newRow("unclosed single quote is ignored") << QByteArray("NAME=Before\nPRETTY_NAME='Open\n") << "Before";
    // With neither key, or with no content at all, the fallback is the text "Linux".
    QTest::newRow("neither name") << QByteArray("ID=debian\nVERSION_ID=12\n") << "Linux";
    QTest::newRow("only comments") << QByteArray("# nothing here\n") << "Linux";
    QTest::newRow("empty file") << QByteArray() << "Linux";
}

void PlatformCommonTest::distributionNameOf()
{
    QFETCH(QByteArray, text);
    QTEST(qs(platform::distributionNameOf(bytes(text))), "expected");
}

void PlatformCommonTest::readDistributionName_data()
{
    // Files of a temporary folder, by name: "etc", "lib" (with a name each),
    // "nameless" (without one); anything else is missing.
    QTest::addColumn<QStringList>("files");
    // Paths are tried in order. The first file that can be read is used alone, even when it yields
    // no name, so "nameless" hides "lib".
    QTest::addColumn<QString>("expected");
    QTest::newRow("first file") << QStringList{"etc", "lib"} << "Etc Linux";
    QTest::newRow("missing first file") << QStringList{"missing", "lib"} << "Lib Linux";
    QTest::newRow("nameless first file is used alone") << QStringList{"nameless", "lib"} << "Linux";
    QTest::newRow("no file") << QStringList{"missing", "also missing"} << "Linux";
    QTest::newRow("no paths") << QStringList{} << "Linux";
}

void PlatformCommonTest::readDistributionName()
{
    QFETCH(QStringList, files);
    // The folder and its files are removed when the QTemporaryDir goes out of scope at the end of
    // each row.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QList<QPair<QString, QByteArray>> contents = {{"etc", "PRETTY_NAME=\"Etc Linux\"\n"},
                                                        {"lib", "PRETTY_NAME='Lib Linux'\n"},
                                                        {"nameless", "ID=none\n"}};
    // A failed QVERIFY or QCOMPARE returns from the test function, so the row stops before calling
    // the function under test.
    for (const auto& [name, content] : contents) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    // Names that are not in the contents list give paths to files that do not exist, which is how
    // "missing" rows are made.
    std::vector<std::string> paths;
    for (const QString& name : files)
        paths.push_back(folder.filePath(name).toStdString());
    QTEST(qs(platform::readDistributionName(paths)), "expected");
}

void PlatformCommonTest::packDosDateTime_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<uint>("stamp");  // 0: cannot be packed

    // The table that the Windows program also checks against file times.
    for (const cases::DosStampCase& row : cases::dosStampCases)
        QTest::newRow(row.row) << row.year << row.month << row.day << row.hour << row.minute << row.second
                               << uint(row.stamp);
}

void PlatformCommonTest::packDosDateTime()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(uint, stamp);

    // Fields are given in year, month, day, hour, minute, second order, matching the column order.
    const platform::LocalDateTime when{year, month, day, hour, minute, second};
    // Worked example for 2024-03-09 18:22:41: the date word is (44<<9)|(3<<5)|9 = 0x5869, and the
    // time word is (18<<11)|(22<<5)|20 = 0x92D4. The stamp is 0x586992D4, with the date in the
    // high word.
    QCOMPARE(uint(platform::packDosDateTime(when)), stamp);
    // A zero stamp marks a time that cannot be packed, so there is nothing to unpack.
    if (stamp == 0)
        return;
    const platform::LocalDateTime back = platform::unpackDosDateTime(stamp);
    QCOMPARE(back.year, year);
    QCOMPARE(back.month, month);
    QCOMPARE(back.day, day);
    QCOMPARE(back.hour, hour);
    QCOMPARE(back.minute, minute);
    // The stamp holds seconds halved, so an odd second comes back one lower, for example 41 as 40.
    QCOMPARE(back.second, second & ~1);
}

// ---------------------------------------------------------------------------

void PlatformCommonTest::withTrailingDelimiter_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    for (const cases::DelimiterCase& row : cases::delimiterCases) {
        // The shared table writes "|" for the delimiter, and both columns are rewritten with the
        // delimiter this system reports, so one table serves '/' and '\'.
        QTest::newRow(row.row) << qs(cases::withDelimiter(row.folder, platform::pathDelimiter()))
                               << qs(cases::withDelimiter(row.expected, platform::pathDelimiter()));
    }
}

void PlatformCommonTest::withTrailingDelimiter()
{
    QFETCH(QString, folder);
    // QTEST compares the result with the "expected" column of the current row.
    QTEST(qs(platform::withTrailingDelimiter(u16(folder))), "expected");
}

// ---------------------------------------------------------------------------

void PlatformCommonTest::isOpenableAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("openable");
    // These are the same rows the Windows program uses to check that shellOpen refuses the
    // unopenable ones.
    for (const cases::AddressCase& row : cases::addressCases)
        QTest::newRow(row.row) << qs(row.address) << row.openable;
}

void PlatformCommonTest::isOpenableAddress()
{
    QFETCH(QString, address);
    // The address goes over as UTF-16 units, so the look-alike and control-character rows keep
    // their exact units.
    QTEST(platform::isOpenableAddress(u16(address)), "openable");
}

// ---------------------------------------------------------------------------

void PlatformCommonTest::fromUtf8_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QString>("utf16");

    // U+FFFD, the replacement character expected wherever the input is not valid UTF-8.
    const QChar bad(0xFFFD);
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ascii") << QByteArray("winsat") << QStringLiteral("winsat");
    QTest::newRow("two bytes") << QByteArray("\xC3\xA9t\xC3\xA9") << QStringLiteral("été");
    QTest::newRow("three bytes") << QByteArray("\xE2\x82\xAC") << QStringLiteral("€");
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << QString::fromUcs4(U"\U0001F600", 1);
    QTest::newRow("highest code point") << QByteArray("\xF4\x8F\xBF\xBF") << QString::fromUcs4(U"\U0010FFFF", 1);
    QTest::newRow("embedded zero") << QByteArray("a\0b", 3) << QString(QStringLiteral("a") + QChar(0) + "b");

    // Each invalid byte becomes one U+FFFD. That is why the overlong, surrogate, too-high and
    // five-byte rows expect as many replacements as they have bytes.
    QTest::newRow("lone continuation") << QByteArray("a\x80" "b") << "a" + QString(bad) + "b";
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QString(2, bad);
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << QString(3, bad);
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QString(3, bad);
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QString(4, bad);
    QTest::newRow("five-byte lead") << QByteArray("\xF8\x88\x80\x80\x80") << QString(5, bad);
    // A valid lead with too few continuation bytes gives only one U+FFFD for the whole cut
    // sequence, and decoding goes on at the next byte.
    QTest::newRow("cut short at end") << QByteArray("a\xE2\x82") << "a" + QString(bad);
    QTest::newRow("cut short before ascii") << QByteArray("\xE2\x82" "b") << QString(bad) + "b";
    QTest::newRow("cut four-byte") << QByteArray("\xF0\x9F\x98" "\xC3\xA9") << QString(bad) + QStringLiteral("é");
    QTest::newRow("invalid byte FF") << QByteArray("\xFF") << QString(bad);
}

void PlatformCommonTest::fromUtf8()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QString, utf16);
    const std::u16string converted = platform::fromUtf8(bytes(utf8));
    QCOMPARE(qs(converted), utf16);
    // Only rows without U+FFFD are checked on the way back. A replacement would re-encode as EF BF
    // BD, not as the bytes it replaced.
    if (!utf16.contains(QChar(0xFFFD)))
        QCOMPARE(qbytes(platform::toUtf8(converted)), utf8);
}

void PlatformCommonTest::toUtf8_data()
{
    QTest::addColumn<QString>("utf16");
    QTest::addColumn<QByteArray>("utf8");

    // The UTF-8 form of U+FFFD, expected for each surrogate unit that has no partner.
    const QByteArray bad("\xEF\xBF\xBD");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("mixed widths") << QStringLiteral("aé€") + QString::fromUcs4(U"\U0001F600", 1)
                                  << QByteArray("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // A surrogate is encoded only as part of a high-then-low pair; a lone one becomes one
    // replacement.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) << bad;
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC00)) << bad;
    QTest::newRow("high surrogate at end") << "a" + QString(QChar(0xD83D)) << "a" + bad;
    QTest::newRow("high surrogate before letter") << QString(QChar(0xD83D)) + "b" << bad + "b";
    // A low unit followed by a high one is not a pair, so each becomes its own replacement.
    QTest::newRow("pair reversed") << QString(QChar(0xDE00)) + QChar(0xD83D) << bad + bad;
}

void PlatformCommonTest::toUtf8()
{
    QFETCH(QString, utf16);
    QTEST(qbytes(platform::toUtf8(u16(utf16))), "utf8");
}

// Runs the slots without creating a Qt application object, since no row needs an event loop or
// widgets.
QTEST_APPLESS_MAIN(PlatformCommonTest)
#include "tst_platform_common.moc"
