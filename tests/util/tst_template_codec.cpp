#include "util/TemplateCodec.h"

#include <QProcess>
#include <QTest>

namespace {

QByteArray Hex(const QByteArray& bytes)
{
    return bytes.toHex();
}

// Runs the openssl command line on the given input; fails the test when it
// cannot run.
QByteArray OpenSsl(const QStringList& arguments, const QByteArray& input)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForStarted()) {
        qWarning("the openssl command is missing (scripts/bootstrap installs it)");
        return QByteArray();
    }
    openssl.write(input);
    openssl.closeWriteChannel();
    openssl.waitForFinished();
    return openssl.readAllStandardOutput();
}

QByteArray IvBytes()
{
    return templatecodec::InitialisationVector().toLatin1();
}

// AES-128 of one block under the template key, computed by openssl.
QByteArray EncryptBlock(const QByteArray& block)
{
    return OpenSsl({"enc", "-aes-128-ecb", "-nopad", "-K", Hex(templatecodec::KeyBytes(templatecodec::Passphrase()))}, block);
}

}  // namespace

class TestTemplateCodec : public QObject {
    Q_OBJECT

private slots:
    void padWithNulls_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("padded");
        QTest::newRow("empty becomes one block") << 0 << 32 << 32;
        QTest::newRow("short") << 13 << 32 << 32;
        QTest::newRow("whole block stays") << 32 << 32 << 32;
        QTest::newRow("one over") << 33 << 32 << 64;
        QTest::newRow("vector of 16") << 16 << 16 << 16;
    }

    void padWithNulls()
    {
        QFETCH(int, length);
        QFETCH(int, block);
        QFETCH(int, padded);
        const QString text(length, QLatin1Char('x'));
        const QString result = templatecodec::PadWithNulls(text, block);
        QCOMPARE(result.size(), padded);
        QVERIFY(result.startsWith(text));
        QCOMPARE(result.mid(length), QString(padded - length, QChar(0)));
    }

    void keyLengthFollowsThePassphrase_data()
    {
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<int>("keyLength");
        QTest::newRow("13 characters: 128 bits") << "mqz3harbor@tk" << 16;
        QTest::newRow("16 characters: 128 bits") << "0123456789abcdef" << 16;
        QTest::newRow("17 characters: 192 bits") << "0123456789abcdefg" << 24;
        QTest::newRow("24 characters: 192 bits") << "0123456789abcdefghijklmn" << 24;
        QTest::newRow("25 characters: 256 bits") << "0123456789abcdefghijklmno" << 32;
    }

    void keyLengthFollowsThePassphrase()
    {
        QFETCH(QString, passphrase);
        QFETCH(int, keyLength);
        const QByteArray key = templatecodec::KeyBytes(passphrase);
        QCOMPARE(key.size(), keyLength);
        QVERIFY(key.startsWith(passphrase.toLatin1().left(keyLength)));
        QCOMPARE(key.mid(passphrase.size()), QByteArray(std::max(0, keyLength - int(passphrase.size())), '\0'));
    }

    void shippedSettingsGiveA128BitKey()
    {
        QCOMPARE(templatecodec::Passphrase(), QStringLiteral("mqz3harbor@tk"));
        QCOMPARE(templatecodec::InitialisationVector(), QStringLiteral("k7Lp2xQm9vRt4nWz"));
        QCOMPARE(Hex(templatecodec::KeyBytes(templatecodec::Passphrase())), QByteArray("6d717a33686172626f7240746b000000"));
    }

    void pagesRoundTrip_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("short") << "<p>5.9</p>";
        QTest::newRow("exactly two blocks") << QString(32, QLatin1Char('a'));
        QTest::newRow("non-ASCII") << "<td>Arbeitsspeicher (RAM) &#8209; Gr\u00f6\u00dfe</td>";
        QTest::newRow("long") << QString(5000, QLatin1Char('z'));
    }

    void pagesRoundTrip()
    {
        QFETCH(QString, page);
        const QByteArray line = templatecodec::EncodeTemplatePage(page);
        QVERIFY(!line.contains('\n'));
        QCOMPARE(templatecodec::DecodeTemplateLine(line), page);
    }

    void matchesOpenSslCommandLine()
    {
        // The same bytes enciphered by the openssl tool with the raw key and
        // vector: the cipher, mode, key and vector all agree.
        const QString page = QStringLiteral("<html><body>Base score 5.9</body></html>");
        QByteArray padded = page.toLatin1();
        padded.append(QByteArray(16 - padded.size() % 16, '\0'));
        const QByteArray expected = OpenSsl({"enc", "-aes-128-cbc", "-nopad", "-base64", "-A", "-K",
                                             Hex(templatecodec::KeyBytes(templatecodec::Passphrase())), "-iv", Hex(IvBytes())},
                                            padded);
        QVERIFY2(!expected.isEmpty(), "openssl produced nothing");
        QCOMPARE(templatecodec::EncodeTemplatePage(page), expected.trimmed());
        QCOMPARE(templatecodec::DecodeTemplateLine(expected), page);
    }

    void shortTailIsXoredWithTheEncryptedLastBlock_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("a block and a tail") << QByteArray("0123456789abcdefTAIL");
        QTest::newRow("only a tail") << QByteArray("TAIL-7");
    }

    void shortTailIsXoredWithTheEncryptedLastBlock()
    {
        QFETCH(QByteArray, plain);
        const QByteArray key = templatecodec::KeyBytes(templatecodec::Passphrase());
        const int whole = int(plain.size() / 16) * 16;
        QByteArray cipher = whole ? OpenSsl({"enc", "-aes-128-cbc", "-nopad", "-K", Hex(key), "-iv", Hex(IvBytes())},
                                            plain.left(whole))
                                  : QByteArray();
        QCOMPARE(cipher.size(), whole);
        const QByteArray stream = EncryptBlock(whole ? cipher.right(16) : IvBytes());
        QCOMPARE(stream.size(), 16);
        for (int i = whole; i < plain.size(); ++i)
            cipher.append(char(plain[i] ^ stream[i - whole]));
        QCOMPARE(templatecodec::DecodeTemplateLine(cipher.toBase64()), QString::fromLatin1(plain));
    }

    void damagedLinesDecodeToSomethingWithoutFailing_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not Base64") << QByteArray("%%%% this is not base64 ####");
        QTest::newRow("wrong key") << QByteArray("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
        QTest::newRow("truncated") << templatecodec::EncodeTemplatePage(QStringLiteral("<p>hello world, twenty+</p>")).left(10);
    }

    void damagedLinesDecodeToSomethingWithoutFailing()
    {
        QFETCH(QByteArray, line);
        const QString page = templatecodec::DecodeTemplateLine(line);
        // Whatever came out is trimmed of blanks and control characters.
        QVERIFY(page.isEmpty() || (page.front().unicode() > 32 && page.back().unicode() > 32));
    }
};

QTEST_GUILESS_MAIN(TestTemplateCodec)
#include "tst_template_codec.moc"
