#include "settings/TypedTextForms.h"

#include <QLocale>
#include <QTest>

#include <climits>
#include <cmath>

using namespace typedtext;

Q_DECLARE_METATYPE(typedtext::FontValue)

// Runs a check that reads a text; a ConversionError fails the test with its
// message instead of ending the whole run.
#define CHECK_READING(check) \
    do { \
        try { \
            check; \
        } catch (const ConversionError& error) { \
            QFAIL(qPrintable(error.Message())); \
        } \
    } while (false)

namespace {

// The colour names in lookup order, with their values as 32-bit patterns.
struct ExpectedColor {
    const char* Name;
    std::uint32_t Bits;
};

constexpr ExpectedColor ExpectedColors[] = {
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clMoneyGreen", 0x00C0DCC0},
    {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF},
    {"clMedGray", 0x00A4A0A0},
    {"clActiveBorder", 0xFF00000A},
    {"clActiveCaption", 0xFF000002},
    {"clAppWorkSpace", 0xFF00000C},
    {"clBackground", 0xFF000001},
    {"clBtnFace", 0xFF00000F},
    {"clBtnHighlight", 0xFF000014},
    {"clBtnShadow", 0xFF000010},
    {"clBtnText", 0xFF000012},
    {"clCaptionText", 0xFF000009},
    {"clDefault", 0x20000000},
    {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C},
    {"clGrayText", 0xFF000011},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clHotLight", 0xFF00001A},
    {"clInactiveBorder", 0xFF00000B},
    {"clInactiveCaption", 0xFF000003},
    {"clInactiveCaptionText", 0xFF000013},
    {"clInfoBk", 0xFF000018},
    {"clInfoText", 0xFF000017},
    {"clMenu", 0xFF000004},
    {"clMenuBar", 0xFF00001E},
    {"clMenuHighlight", 0xFF00001D},
    {"clMenuText", 0xFF000007},
    {"clNone", 0x1FFFFFFF},
    {"clScrollBar", 0xFF000000},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clWindowText", 0xFF000008},
};

TColor FromBits(std::uint32_t bits)
{
    return static_cast<TColor>(bits);
}

QString NameOf(const ColorName& entry)
{
    return QString::fromLatin1(entry.Name.data(), static_cast<qsizetype>(entry.Name.size()));
}

QRect RectFromCoords(int left, int top, int right, int bottom)
{
    QRect rect;
    rect.setCoords(left, top, right, bottom);
    return rect;
}

FontValue MakeFont(const QString& name, int size, TColor color, bool bold, bool italic, bool underline, bool strikeOut)
{
    FontValue font;
    font.Name = name;
    font.Size = size;
    font.Color = color;
    font.Bold = bold;
    font.Italic = italic;
    font.Underline = underline;
    font.StrikeOut = strikeOut;
    return font;
}

FontValue PresetFont()
{
    return MakeFont(QStringLiteral("Preset"), 33, clTeal, true, true, true, true);
}

const QStringList& TestLocales()
{
    static const QStringList locales{QStringLiteral("en_US"), QStringLiteral("de_DE"), QStringLiteral("fr_FR"),
                                     QStringLiteral("ja_JP"), QStringLiteral("ro_RO")};
    return locales;
}

// The locales of the number tests: Swedish and Persian write numbers in
// forms that their own parsers do not read back.
QStringList FloatLocales()
{
    return TestLocales() + QStringList{QStringLiteral("sv_SE"), QStringLiteral("fa_IR")};
}

// The locales of the date and time tests, with formats that put the time
// zone first (Chinese), in brackets (Persian), after quoted text (Canadian
// French), the AM/PM mark first (Korean), and their own digits (Arabic).
QStringList DateLocales()
{
    return TestLocales() + QStringList{QStringLiteral("zh_CN"), QStringLiteral("fa_IR"), QStringLiteral("fr_CA"),
                                       QStringLiteral("ko_KR"), QStringLiteral("ar_EG")};
}

// The lengths of the runs of `letter` outside quoted text in a date or time
// format.
QList<int> FieldLengths(const QString& format, QChar letter)
{
    QList<int> lengths;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'\'') {
            quoted = !quoted;
        } else if (!quoted && format[i] == letter && (i == 0 || format[i - 1] != letter)) {
            int length = 0;
            while (i + length < format.size() && format[i + length] == letter)
                ++length;
            lengths.append(length);
        }
    }
    return lengths;
}

} // namespace

class TestTypedTextForms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { originalLocale_ = QLocale(); }
    void cleanup() { QLocale::setDefault(originalLocale_); }

    // ---- colours ----

    void colorTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<TColor>("value");
        int index = 0;
        for (const ExpectedColor& expected : ExpectedColors) {
            QTest::addRow("%s", expected.Name) << index << QString::fromLatin1(expected.Name) << FromBits(expected.Bits);
            ++index;
        }
    }

    void colorTable()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(TColor, value);
        QCOMPARE(std::size(ExpectedColors), ColorNames.size());
        QCOMPARE(NameOf(ColorNames[index]), name);
        QCOMPARE(ColorNames[index].Value, value);
        QCOMPARE(ColorToText(value), name);
        CHECK_READING(QCOMPARE(TextToColor(name), value));
        CHECK_READING(QCOMPARE(TextToColor(name.toUpper()), value));
        CHECK_READING(QCOMPARE(TextToColor(name.toLower()), value));
    }

    void namedConstants_data()
    {
        QTest::addColumn<TColor>("constant");
        QTest::addColumn<QString>("name");
        QTest::addRow("clWindowText") << clWindowText << QStringLiteral("clWindowText");
        QTest::addRow("clBtnFace") << clBtnFace << QStringLiteral("clBtnFace");
        QTest::addRow("clNone") << clNone << QStringLiteral("clNone");
        QTest::addRow("clDefault") << clDefault << QStringLiteral("clDefault");
        QTest::addRow("clRed") << clRed << QStringLiteral("clRed");
        QTest::addRow("clScrollBar") << clScrollBar << QStringLiteral("clScrollBar");
        QTest::addRow("cl3DLight") << cl3DLight << QStringLiteral("cl3DLight");
    }

    void namedConstants()
    {
        QFETCH(TColor, constant);
        QFETCH(QString, name);
        QCOMPARE(ColorToText(constant), name);
    }

    void unnamedColorToText_data()
    {
        QTest::addColumn<TColor>("color");
        QTest::addColumn<QString>("text");
        QTest::addRow("plain") << FromBits(0x00123456) << QStringLiteral("$00123456");
        QTest::addRow("one") << FromBits(0x00000001) << QStringLiteral("$00000001");
        QTest::addRow("hex letters upper-case") << FromBits(0x00ABCDEF) << QStringLiteral("$00ABCDEF");
        QTest::addRow("all bits") << TColor{-1} << QStringLiteral("$FFFFFFFF");
        QTest::addRow("sign bit only") << FromBits(0x80000000) << QStringLiteral("$80000000");
        QTest::addRow("system high index") << FromBits(0xFF0000FF) << QStringLiteral("$FF0000FF");
        QTest::addRow("unused system index 25") << SystemColor(25) << QStringLiteral("$FF000019");
    }

    void unnamedColorToText()
    {
        QFETCH(TColor, color);
        QFETCH(QString, text);
        QCOMPARE(ColorToText(color), text);
        CHECK_READING(QCOMPARE(TextToColor(text), color));
    }

    void textToColorNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TColor>("color");
        QTest::addRow("decimal") << QStringLiteral("255") << TColor{255};
        QTest::addRow("decimal zero") << QStringLiteral("0") << TColor{0};
        QTest::addRow("plus sign") << QStringLiteral("+16") << TColor{16};
        QTest::addRow("minus sign") << QStringLiteral("-1") << TColor{-1};
        QTest::addRow("largest") << QStringLiteral("2147483647") << TColor{INT_MAX};
        QTest::addRow("smallest") << QStringLiteral("-2147483648") << TColor{INT_MIN};
        QTest::addRow("dollar hex") << QStringLiteral("$FF") << TColor{255};
        QTest::addRow("dollar lower-case hex") << QStringLiteral("$ff00") << TColor{0xFF00};
        QTest::addRow("0x hex") << QStringLiteral("0x1F") << TColor{31};
        QTest::addRow("0X hex") << QStringLiteral("0X1F") << TColor{31};
        QTest::addRow("hex all bits") << QStringLiteral("$FFFFFFFF") << TColor{-1};
        QTest::addRow("hex sign bit") << QStringLiteral("0x80000000") << TColor{INT_MIN};
        QTest::addRow("hex leading zeros") << QStringLiteral("$0000000000FF") << TColor{255};
        QTest::addRow("blanks around") << QStringLiteral("  42 ") << TColor{42};
        QTest::addRow("name with blanks") << QStringLiteral(" clRed ") << clRed;
        QTest::addRow("name mixed case") << QStringLiteral("CLbtnFACE") << clBtnFace;
    }

    void textToColorNumbers()
    {
        QFETCH(QString, text);
        QFETCH(TColor, color);
        CHECK_READING(QCOMPARE(TextToColor(text), color));
    }

    void textToColorRejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addRow("empty") << QString();
        QTest::addRow("blanks") << QStringLiteral("   ");
        QTest::addRow("word") << QStringLiteral("xyz");
        QTest::addRow("name with inner blank") << QStringLiteral("cl Red");
        QTest::addRow("name prefix") << QStringLiteral("clRe");
        QTest::addRow("dollar only") << QStringLiteral("$");
        QTest::addRow("0x only") << QStringLiteral("0x");
        QTest::addRow("bad hex digit") << QStringLiteral("$1G");
        QTest::addRow("signed hex") << QStringLiteral("$-1");
        QTest::addRow("hex too large") << QStringLiteral("$100000000");
        QTest::addRow("decimal too large") << QStringLiteral("2147483648");
        QTest::addRow("decimal too small") << QStringLiteral("-2147483649");
        QTest::addRow("trailing letters") << QStringLiteral("12a");
        QTest::addRow("fraction") << QStringLiteral("1.5");
        QTest::addRow("two signs") << QStringLiteral("--1");
        QTest::addRow("sign only") << QStringLiteral("-");
        QTest::addRow("inner blank") << QStringLiteral("1 2");
    }

    void textToColorRejects()
    {
        QFETCH(QString, text);
        try {
            TextToColor(text);
            QFAIL("no ConversionError");
        } catch (const ConversionError& error) {
            QCOMPARE(error.Message(), QStringLiteral("'%1' is not a valid colour").arg(text));
        }
    }

    // ---- rectangles and points ----

    void rectToText_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("text");
        QTest::addRow("plain") << RectFromCoords(1, 2, 3, 4) << QStringLiteral("1,2,3,4");
        QTest::addRow("negative") << RectFromCoords(-10, -20, 30, 40) << QStringLiteral("-10,-20,30,40");
        QTest::addRow("right before left") << RectFromCoords(50, 60, 10, 20) << QStringLiteral("50,60,10,20");
        QTest::addRow("all zero") << RectFromCoords(0, 0, 0, 0) << QStringLiteral("0,0,0,0");
        QTest::addRow("extremes") << RectFromCoords(INT_MIN, INT_MAX, INT_MAX, INT_MIN)
                                  << QStringLiteral("-2147483648,2147483647,2147483647,-2147483648");
    }

    void rectToText()
    {
        QFETCH(QRect, rect);
        QFETCH(QString, text);
        QCOMPARE(RectToText(rect), text);
        QCOMPARE(TextToRect(text), rect);
    }

    void textToRect_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("rect");
        QTest::addRow("blanks around parts") << QStringLiteral(" 1 , 2 ,3 , 4 ") << RectFromCoords(1, 2, 3, 4);
        QTest::addRow("hex and signs") << QStringLiteral("$10,0x20,-3,+4") << RectFromCoords(16, 32, -3, 4);
        QTest::addRow("a part no integer") << QStringLiteral("1,x,3,4") << RectFromCoords(1, 0, 3, 4);
        QTest::addRow("empty middle parts") << QStringLiteral("1,,,4") << RectFromCoords(1, 0, 0, 4);
        QTest::addRow("comma at the end") << QStringLiteral("1,2,3,4,") << RectFromCoords(1, 2, 3, 4);
        QTest::addRow("three parts") << QStringLiteral("1,2,3") << RectFromCoords(0, 0, 0, 0);
        QTest::addRow("five parts") << QStringLiteral("1,2,3,4,5") << RectFromCoords(0, 0, 0, 0);
        QTest::addRow("empty") << QString() << RectFromCoords(0, 0, 0, 0);
        QTest::addRow("no commas") << QStringLiteral("1234") << RectFromCoords(0, 0, 0, 0);
    }

    void textToRect()
    {
        QFETCH(QString, text);
        QFETCH(QRect, rect);
        const QRect read = TextToRect(text);
        QCOMPARE(read.left(), rect.left());
        QCOMPARE(read.top(), rect.top());
        QCOMPARE(read.right(), rect.right());
        QCOMPARE(read.bottom(), rect.bottom());
    }

    void pointToText_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("text");
        QTest::addRow("plain") << QPoint(3, -4) << QStringLiteral("3,-4");
        QTest::addRow("origin") << QPoint(0, 0) << QStringLiteral("0,0");
        QTest::addRow("extremes") << QPoint(INT_MIN, INT_MAX) << QStringLiteral("-2147483648,2147483647");
    }

    void pointToText()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, text);
        QCOMPARE(PointToText(point), text);
        QCOMPARE(TextToPoint(text), point);
    }

    void textToPoint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("point");
        QTest::addRow("blanks around parts") << QStringLiteral(" 3 , -4 ") << QPoint(3, -4);
        QTest::addRow("hex") << QStringLiteral("$A,0x10") << QPoint(10, 16);
        QTest::addRow("first comma splits") << QStringLiteral("1,2,3") << QPoint(1, 0);
        QTest::addRow("x no integer") << QStringLiteral("a,7") << QPoint(0, 7);
        QTest::addRow("comma first") << QStringLiteral(",5") << QPoint(0, 0);
        QTest::addRow("comma last") << QStringLiteral("5,") << QPoint(0, 0);
        QTest::addRow("comma only") << QStringLiteral(",") << QPoint(0, 0);
        QTest::addRow("no comma") << QStringLiteral("5") << QPoint(0, 0);
        QTest::addRow("empty") << QString() << QPoint(0, 0);
    }

    void textToPoint()
    {
        QFETCH(QString, text);
        QFETCH(QPoint, point);
        QCOMPARE(TextToPoint(text), point);
    }

    // ---- fonts ----

    void fontToText_data()
    {
        QTest::addColumn<FontValue>("font");
        QTest::addColumn<QString>("text");
        QTest::addRow("defaults") << MakeFont(QStringLiteral("Arial"), 10, clWindowText, false, false, false, false)
                                  << QStringLiteral("Arial,10,clWindowText,0,0,0,0");
        QTest::addRow("bold") << MakeFont(QStringLiteral("Arial"), 10, clRed, true, false, false, false)
                              << QStringLiteral("Arial,10,clRed,1,0,0,0");
        QTest::addRow("italic") << MakeFont(QStringLiteral("Arial"), 10, clRed, false, true, false, false)
                                << QStringLiteral("Arial,10,clRed,0,1,0,0");
        QTest::addRow("underline") << MakeFont(QStringLiteral("Arial"), 10, clRed, false, false, true, false)
                                   << QStringLiteral("Arial,10,clRed,0,0,1,0");
        QTest::addRow("strike-out") << MakeFont(QStringLiteral("Arial"), 10, clRed, false, false, false, true)
                                    << QStringLiteral("Arial,10,clRed,0,0,0,1");
        QTest::addRow("unnamed colour, blank in name")
            << MakeFont(QStringLiteral("Segoe UI"), 12, FromBits(0x00123456), true, false, true, false)
            << QStringLiteral("Segoe UI,12,$00123456,1,0,1,0");
        QTest::addRow("negative size") << MakeFont(QStringLiteral("Mono"), -8, clNone, true, true, true, true)
                                       << QStringLiteral("Mono,-8,clNone,1,1,1,1");
    }

    void fontToText()
    {
        QFETCH(FontValue, font);
        QFETCH(QString, text);
        QCOMPARE(FontToText(font), text);
        FontValue read = PresetFont();
        CHECK_READING(QVERIFY(TextToFont(text, read)));
        QVERIFY(read == font);
    }

    void textToFont_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<FontValue>("font");
        const auto arial = [](bool bold, bool italic, bool underline, bool strikeOut) {
            return MakeFont(QStringLiteral("Arial"), 9, clBlue, bold, italic, underline, strikeOut);
        };
        QTest::addRow("style two is on") << QStringLiteral("Arial,9,clBlue,2,0,0,0") << true << arial(true, false, false, false);
        QTest::addRow("style 256 is off") << QStringLiteral("Arial,9,clBlue,0,256,0,0") << true << arial(false, false, false, false);
        QTest::addRow("style 257 is on") << QStringLiteral("Arial,9,clBlue,0,0,257,0") << true << arial(false, false, true, false);
        QTest::addRow("style -1 is on") << QStringLiteral("Arial,9,clBlue,0,0,0,-1") << true << arial(false, false, false, true);
        QTest::addRow("style hex $100 is off") << QStringLiteral("Arial,9,clBlue,$100,0,0,0") << true << arial(false, false, false, false);
        QTest::addRow("styles cleared") << QStringLiteral("Arial,9,clBlue,0,0,0,0") << true << arial(false, false, false, false);
        QTest::addRow("colour as number") << QStringLiteral("Arial,9,$00FF0000,0,0,0,0") << true << arial(false, false, false, false);
        QTest::addRow("comma at the end") << QStringLiteral("Arial,9,clBlue,1,1,1,1,") << true << arial(true, true, true, true);
        QTest::addRow("size no integer")
            << QStringLiteral("Arial,big,clBlue,0,0,0,0") << true << MakeFont(QStringLiteral("Arial"), 10, clBlue, false, false, false, false);
        QTest::addRow("size with blanks")
            << QStringLiteral("Arial, 14 ,clBlue,0,0,0,0") << true << MakeFont(QStringLiteral("Arial"), 14, clBlue, false, false, false, false);
        QTest::addRow("empty name")
            << QStringLiteral(",9,clBlue,0,0,0,0") << true << MakeFont(QString(), 9, clBlue, false, false, false, false);
        QTest::addRow("six fields") << QStringLiteral("Arial,9,clBlue,0,0,0") << false << PresetFont();
        QTest::addRow("eight fields") << QStringLiteral("Arial,9,clBlue,0,0,0,0,0") << false << PresetFont();
        QTest::addRow("name with comma") << QStringLiteral("Arial, Bold,9,clBlue,0,0,0,0") << false << PresetFont();
        QTest::addRow("empty") << QString() << false << PresetFont();
    }

    void textToFont()
    {
        QFETCH(QString, text);
        QFETCH(bool, changed);
        QFETCH(FontValue, font);
        FontValue read = PresetFont();
        CHECK_READING(QCOMPARE(TextToFont(text, read), changed));
        QCOMPARE(FontToText(read), FontToText(font));
        QVERIFY(read == font);
    }

    void textToFontRejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addRow("bad colour") << QStringLiteral("Arial,9,clBluish,0,0,0,0");
        QTest::addRow("empty colour") << QStringLiteral("Arial,9,,0,0,0,0");
        QTest::addRow("style word") << QStringLiteral("Arial,9,clBlue,yes,0,0,0");
        QTest::addRow("style empty") << QStringLiteral("Arial,9,clBlue,0,0,,0");
        QTest::addRow("last style fraction") << QStringLiteral("Arial,9,clBlue,0,0,0,0.5");
    }

    // A malformed field throws and leaves the font as it was.
    void textToFontRejects()
    {
        QFETCH(QString, text);
        FontValue read = PresetFont();
        QVERIFY_THROWS_EXCEPTION(ConversionError, TextToFont(text, read));
        QVERIFY(read == PresetFont());
    }

    void fontToQFontAndBack_data()
    {
        QTest::addColumn<FontValue>("font");
        QTest::addRow("plain") << MakeFont(QStringLiteral("Arial"), 10, clWindowText, false, false, false, false);
        QTest::addRow("all styles") << MakeFont(QStringLiteral("Courier New"), 14, clRed, true, true, true, true);
        QTest::addRow("bold only") << MakeFont(QStringLiteral("Tahoma"), 8, clNavy, true, false, false, false);
        QTest::addRow("italic underline") << MakeFont(QStringLiteral("Verdana"), 22, clNone, false, true, true, false);
    }

    void fontToQFontAndBack()
    {
        QFETCH(FontValue, font);
        const QFont qfont = font.ToQFont();
        QCOMPARE(qfont.family(), font.Name);
        QCOMPARE(qfont.pointSize(), font.Size);
        QCOMPARE(qfont.bold(), font.Bold);
        QCOMPARE(qfont.italic(), font.Italic);
        QCOMPARE(qfont.underline(), font.Underline);
        QCOMPARE(qfont.strikeOut(), font.StrikeOut);
        QVERIFY(FontValue::FromQFont(qfont, font.Color) == font);
    }

    void fontFromPixelSizedQFontKeepsDefaultSize()
    {
        QFont qfont(QStringLiteral("Arial"));
        qfont.setPixelSize(20);
        QCOMPARE(FontValue::FromQFont(qfont, clRed).Size, FontValue().Size);
    }

    // ---- floating-point numbers ----

    void floatToText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addRow("en one and a half") << QStringLiteral("en_US") << 1.5 << QStringLiteral("1.5");
        QTest::addRow("de one and a half") << QStringLiteral("de_DE") << 1.5 << QStringLiteral("1,5");
        QTest::addRow("en tenth") << QStringLiteral("en_US") << 0.1 << QStringLiteral("0.1");
        QTest::addRow("fr tenth") << QStringLiteral("fr_FR") << 0.1 << QStringLiteral("0,1");
        QTest::addRow("en hundred") << QStringLiteral("en_US") << 100.0 << QStringLiteral("100");
        QTest::addRow("en negative") << QStringLiteral("en_US") << -2.25 << QStringLiteral("-2.25");
        QTest::addRow("en no group separators") << QStringLiteral("en_US") << 1234567.25 << QStringLiteral("1234567.25");
        QTest::addRow("de no group separators") << QStringLiteral("de_DE") << 1234567.25 << QStringLiteral("1234567,25");
        QTest::addRow("fr no group separators") << QStringLiteral("fr_FR") << 123456789012345.0 << QStringLiteral("123456789012345");
        QTest::addRow("en fifteen digits") << QStringLiteral("en_US") << 1.0 / 3.0 << QStringLiteral("0.333333333333333");
        QTest::addRow("ro fifteen digits") << QStringLiteral("ro_RO") << 2.0 / 3.0 << QStringLiteral("0,666666666666667");
        QTest::addRow("en sum rounded") << QStringLiteral("en_US") << 0.1 + 0.2 << QStringLiteral("0.3");
    }

    void floatToText()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(FloatToText(value), text);
    }

    // Very large and small numbers take the exponent form, in plain ASCII in
    // every locale, and read back.
    void floatExponentForm_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        for (const QString& locale : FloatLocales()) {
            const QString point = QLocale(locale).decimalPoint();
            QTest::addRow("%s large", qPrintable(locale)) << locale << 1e20 << QStringLiteral("1E+20");
            QTest::addRow("%s small", qPrintable(locale)) << locale << -2.5e-7 << QStringLiteral("-2") + point + QStringLiteral("5E-07");
        }
    }

    void floatExponentForm()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(FloatToText(value), text);
        CHECK_READING(QCOMPARE(TextToFloat(text), value));
    }

    void floatRoundTrip_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        const double values[] = {0.0, 1.5, -1.5, 0.1, 100.0, 123456789012345.0, 1e20, 1e-20, -3.25e-7,
                                 1.23456789012345e300, 2.2250738585072e-308, 98765.4321};
        for (const QString& locale : FloatLocales()) {
            for (double value : values)
                QTest::addRow("%s %g", qPrintable(locale), value) << locale << value;
        }
    }

    void floatRoundTrip()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(locale));
        const QString text = FloatToText(value);
        QVERIFY2(!text.contains(QLocale().groupSeparator()), qPrintable(text));
        CHECK_READING(QCOMPARE(TextToFloat(text), value));
    }

    void textToFloat_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addRow("de locale form") << QStringLiteral("de_DE") << QStringLiteral("1,5") << 1.5;
        QTest::addRow("de C form") << QStringLiteral("de_DE") << QStringLiteral("1.5") << 1.5;
        QTest::addRow("de C form, not a group") << QStringLiteral("de_DE") << QStringLiteral("1.500") << 1.5;
        QTest::addRow("fr C form") << QStringLiteral("fr_FR") << QStringLiteral("-0.25") << -0.25;
        QTest::addRow("en locale form") << QStringLiteral("en_US") << QStringLiteral("1.5") << 1.5;
        QTest::addRow("en exponent") << QStringLiteral("en_US") << QStringLiteral("1e3") << 1000.0;
        QTest::addRow("en integer") << QStringLiteral("en_US") << QStringLiteral("42") << 42.0;
        QTest::addRow("sv own minus sign") << QStringLiteral("sv_SE") << QStringLiteral("\u22121,5") << -1.5;
        QTest::addRow("sv ASCII minus sign") << QStringLiteral("sv_SE") << QStringLiteral("-1,5") << -1.5;
        QTest::addRow("fa own digits") << QStringLiteral("fa_IR") << QStringLiteral("\u06F1\u066B\u06F5") << 1.5;
    }

    void textToFloat()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(locale));
        CHECK_READING(QCOMPARE(TextToFloat(text), value));
    }

    void textToFloatRejects_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addRow("empty") << QStringLiteral("en_US") << QString();
        QTest::addRow("word") << QStringLiteral("en_US") << QStringLiteral("abc");
        QTest::addRow("trailing letters") << QStringLiteral("en_US") << QStringLiteral("1.5x");
        QTest::addRow("two separators") << QStringLiteral("de_DE") << QStringLiteral("1,5,5");
        QTest::addRow("en group separator") << QStringLiteral("en_US") << QStringLiteral("1,500");
        QTest::addRow("de group separators") << QStringLiteral("de_DE") << QStringLiteral("1.234.567,5");
    }

    void textToFloatRejects()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QVERIFY_THROWS_EXCEPTION(ConversionError, TextToFloat(text));
    }

    // ---- dates and times ----

    void formatsHaveFourDigitYearAndNoTimeZone_data()
    {
        QTest::addColumn<QString>("locale");
        for (const QString& locale : DateLocales())
            QTest::addRow("%s", qPrintable(locale)) << locale;
    }

    void formatsHaveFourDigitYearAndNoTimeZone()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(FieldLengths(DateFormat(), u'y'), QList<int>{4});
        QVERIFY2(FieldLengths(TimeFormat(), u't').isEmpty(), qPrintable(TimeFormat()));
        QCOMPARE(TimeFormat().trimmed(), TimeFormat());
        QVERIFY2(!TimeFormat().contains(QStringLiteral("()")), qPrintable(TimeFormat()));
        QCOMPARE(FieldLengths(TimeFormat(), u's').size(), 1);
    }

    void withFourDigitYear_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::addRow("two-digit year last") << QStringLiteral("M/d/yy") << QStringLiteral("M/d/yyyy");
        QTest::addRow("two-digit year first") << QStringLiteral("yy. M. d.") << QStringLiteral("yyyy. M. d.");
        QTest::addRow("four digits kept") << QStringLiteral("dd.MM.yyyy") << QStringLiteral("dd.MM.yyyy");
        QTest::addRow("quoted text kept") << QStringLiteral("'yy' d/M/yy") << QStringLiteral("'yy' d/M/yyyy");
        QTest::addRow("no year") << QStringLiteral("d MMM") << QStringLiteral("d MMM");
    }

    void withFourDigitYear()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(WithFourDigitYear(format), expected);
    }

    void withoutTimeZone_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::addRow("zone last") << QStringLiteral("h:mm:ss AP t") << QStringLiteral("h:mm:ss AP");
        QTest::addRow("zone first") << QStringLiteral("t HH:mm:ss") << QStringLiteral("HH:mm:ss");
        QTest::addRow("zone in brackets") << QStringLiteral("H:mm:ss (t)") << QStringLiteral("H:mm:ss");
        QTest::addRow("long zone name") << QStringLiteral("HH:mm:ss tttt") << QStringLiteral("HH:mm:ss");
        QTest::addRow("zone in the middle") << QStringLiteral("HH:mm t 'Uhr'") << QStringLiteral("HH:mm 'Uhr'");
        QTest::addRow("quoted t kept") << QStringLiteral("H 'at' mm t") << QStringLiteral("H 'at' mm");
        QTest::addRow("no zone") << QStringLiteral("HH:mm:ss") << QStringLiteral("HH:mm:ss");
    }

    void withoutTimeZone()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(WithoutTimeZone(format), expected);
    }

    void dateRoundTrip_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        const QDate dates[] = {QDate(1925, 6, 1), QDate(1999, 12, 31), QDate(2000, 2, 29), QDate(2024, 7, 5),
                               QDate(2075, 1, 9), QDate(1900, 1, 1), QDate(9999, 12, 31)};
        for (const QString& locale : DateLocales()) {
            for (const QDate& date : dates)
                QTest::addRow("%s %s", qPrintable(locale), qPrintable(date.toString(Qt::ISODate))) << locale << date;
        }
    }

    // Years in another century read back as written: the year has four digits.
    void dateRoundTrip()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QLocale::setDefault(QLocale(locale));
        const QString text = DateToText(date);
        QVERIFY2(text.contains(QLocale().toString(date, QStringLiteral("yyyy"))), qPrintable(text));
        CHECK_READING(QCOMPARE(TextToDate(text), date));
    }

    void timeRoundTrip_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QTime>("time");
        const QTime times[] = {QTime(0, 0), QTime(0, 0, 1), QTime(9, 5, 7), QTime(12, 0), QTime(12, 30, 45),
                               QTime(13, 0), QTime(23, 59, 59)};
        for (const QString& locale : DateLocales()) {
            for (const QTime& time : times)
                QTest::addRow("%s %s", qPrintable(locale), qPrintable(time.toString(Qt::ISODate))) << locale << time;
        }
    }

    void timeRoundTrip()
    {
        QFETCH(QString, locale);
        QFETCH(QTime, time);
        QLocale::setDefault(QLocale(locale));
        const QString text = TimeToText(time);
        QCOMPARE(text.trimmed(), text);
        CHECK_READING(QCOMPARE(TextToTime(text), time));
    }

    void timeDropsMilliseconds()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        CHECK_READING(QCOMPARE(TextToTime(TimeToText(QTime(12, 0, 5, 500))), QTime(12, 0, 5)));
    }

    void dateTimeRoundTrip_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<bool>("hasTime");
        const QList<std::pair<QDateTime, bool>> values{
            {QDateTime(QDate(2024, 7, 5), QTime(0, 0)), false},
            {QDateTime(QDate(2024, 7, 5), QTime(0, 0, 1)), true},
            {QDateTime(QDate(1925, 1, 15), QTime(14, 30, 15)), true},
            {QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59)), true},
            {QDateTime(QDate(2075, 6, 20), QTime(0, 0)), false},
        };
        for (const QString& locale : DateLocales()) {
            for (const auto& [dateTime, hasTime] : values)
                QTest::addRow("%s %s", qPrintable(locale), qPrintable(dateTime.toString(Qt::ISODate)))
                    << locale << dateTime << hasTime;
        }
    }

    // The time is written unless it is exactly midnight, and the whole reads back.
    void dateTimeRoundTrip()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, dateTime);
        QFETCH(bool, hasTime);
        QLocale::setDefault(QLocale(locale));
        const QString text = DateTimeToText(dateTime);
        const QString dateText = DateToText(dateTime.date());
        QCOMPARE(text, hasTime ? dateText + QLatin1Char(' ') + TimeToText(dateTime.time()) : dateText);
        QDateTime read;
        CHECK_READING(read = TextToDateTime(text));
        QCOMPARE(read.date(), dateTime.date());
        QCOMPARE(read.time(), dateTime.time());
    }

    void dateTimeReadsTimeWhenGivenAtMidnight()
    {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        const QDate date(2024, 7, 5);
        const QString text = DateToText(date) + QLatin1Char(' ') + TimeToText(QTime(0, 0));
        CHECK_READING(QCOMPARE(TextToDateTime(text).time(), QTime(0, 0)));
        CHECK_READING(QCOMPARE(TextToDateTime(text).date(), date));
    }

    void dateTimeParsersReject_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("parser");
        enum { Date, Time, DateTime };
        QTest::addRow("date empty") << QStringLiteral("en_US") << QString() << int(Date);
        QTest::addRow("date word") << QStringLiteral("en_US") << QStringLiteral("tomorrow") << int(Date);
        QTest::addRow("date February 30") << QStringLiteral("en_US") << QStringLiteral("2/30/2024") << int(Date);
        QTest::addRow("date month 13") << QStringLiteral("de_DE") << QStringLiteral("01.13.2024") << int(Date);
        QTest::addRow("date with time") << QStringLiteral("de_DE") << QStringLiteral("05.07.2024 12:00:00") << int(Date);
        QTest::addRow("time empty") << QStringLiteral("en_US") << QString() << int(Time);
        QTest::addRow("time word") << QStringLiteral("en_US") << QStringLiteral("noon") << int(Time);
        QTest::addRow("time minute 61") << QStringLiteral("de_DE") << QStringLiteral("12:61:00") << int(Time);
        QTest::addRow("time hour 25") << QStringLiteral("fr_FR") << QStringLiteral("25:00:00") << int(Time);
        QTest::addRow("date-time empty") << QStringLiteral("en_US") << QString() << int(DateTime);
        QTest::addRow("date-time bad time") << QStringLiteral("de_DE") << QStringLiteral("05.07.2024 soon") << int(DateTime);
        QTest::addRow("date-time bad date") << QStringLiteral("de_DE") << QStringLiteral("32.07.2024 12:00:00") << int(DateTime);
    }

    void dateTimeParsersReject()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, parser);
        QLocale::setDefault(QLocale(locale));
        switch (parser) {
        case 0:
            QVERIFY_THROWS_EXCEPTION(ConversionError, TextToDate(text));
            break;
        case 1:
            QVERIFY_THROWS_EXCEPTION(ConversionError, TextToTime(text));
            break;
        default:
            QVERIFY_THROWS_EXCEPTION(ConversionError, TextToDateTime(text));
            break;
        }
    }

    // ---- counters, lists and hex ----

    void counterText_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<QString>("text");
        QTest::addRow("alpha first") << 0 << true << QStringLiteral("A");
        QTest::addRow("alpha second") << 1 << true << QStringLiteral("B");
        QTest::addRow("alpha last letter") << 25 << true << QStringLiteral("Z");
        QTest::addRow("alpha beyond Z") << 26 << true << QStringLiteral("[");
        QTest::addRow("alpha further") << 27 << true << QStringLiteral("\\");
        QTest::addRow("number zero") << 0 << false << QStringLiteral("0");
        QTest::addRow("number") << 123 << false << QStringLiteral("123");
        QTest::addRow("negative number") << -3 << false << QStringLiteral("-3");
    }

    void counterText()
    {
        QFETCH(int, i);
        QFETCH(bool, alpha);
        QFETCH(QString, text);
        QCOMPARE(CounterText(i, alpha), text);
    }

    void splitText_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QStringList>("parts");
        const QChar comma(u',');
        QTest::addRow("three parts") << QStringLiteral("a,b,c") << comma << QStringList{"a", "b", "c"};
        QTest::addRow("empty middle kept") << QStringLiteral("a,,c") << comma << QStringList{"a", "", "c"};
        QTest::addRow("separator at the end") << QStringLiteral("a,b,") << comma << QStringList{"a", "b"};
        QTest::addRow("two separators at the end") << QStringLiteral("a,b,,") << comma << QStringList{"a", "b", ""};
        QTest::addRow("separator first") << QStringLiteral(",a") << comma << QStringList{"", "a"};
        QTest::addRow("separator only") << QStringLiteral(",") << comma << QStringList{""};
        QTest::addRow("no separator") << QStringLiteral("a b") << comma << QStringList{"a b"};
        QTest::addRow("blanks kept") << QStringLiteral(" a , b ") << comma << QStringList{" a ", " b "};
        QTest::addRow("other separator") << QStringLiteral("a;b,c") << QChar(u';') << QStringList{"a", "b,c"};
        QTest::addRow("empty leaves list") << QString() << comma << QStringList{"old", "parts"};
    }

    void splitText()
    {
        QFETCH(QString, s);
        QFETCH(QChar, separator);
        QFETCH(QStringList, parts);
        QStringList list{"old", "parts"};
        SplitText(s, separator, list);
        QCOMPARE(list, parts);
    }

    void bytesToHex_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("hex");
        QTest::addRow("empty") << QByteArray() << QString();
        QTest::addRow("mixed") << QByteArray("\x00\xff\x1a\x80", 4) << QStringLiteral("00FF1A80");
        QTest::addRow("text") << QByteArray("Az") << QStringLiteral("417A");
    }

    void bytesToHex()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, hex);
        QCOMPARE(BytesToHex(bytes), hex);
        QCOMPARE(HexToBytes(hex), bytes);
    }

    void everyByteRoundTrips()
    {
        QByteArray bytes;
        for (int b = 0; b <= 0xFF; ++b)
            bytes.append(static_cast<char>(b));
        const QString hex = BytesToHex(bytes);
        QCOMPARE(hex.size(), 2 * bytes.size());
        QCOMPARE(hex, hex.toUpper());
        QCOMPARE(HexToBytes(hex), bytes);
        QCOMPARE(HexToBytes(hex.toLower()), bytes);
    }

    void hexToBytes_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("lower-case") << QStringLiteral("0aff") << QByteArray("\x0a\xff", 2);
        QTest::addRow("odd last digit ignored") << QStringLiteral("ABC") << QByteArray("\xab", 1);
        QTest::addRow("single digit") << QStringLiteral("A") << QByteArray();
        QTest::addRow("stops at invalid pair") << QStringLiteral("ABG1CD") << QByteArray("\xab", 1);
        QTest::addRow("invalid first pair") << QStringLiteral("ZZ12") << QByteArray();
        QTest::addRow("sign is no digit") << QStringLiteral("+1AB") << QByteArray();
        QTest::addRow("blank is no digit") << QStringLiteral("12 3") << QByteArray("\x12", 1);
        QTest::addRow("pairs only, not shifted") << QStringLiteral("1-23") << QByteArray();
    }

    void hexToBytes()
    {
        QFETCH(QString, hex);
        QFETCH(QByteArray, bytes);
        QCOMPARE(HexToBytes(hex), bytes);
    }

private:
    QLocale originalLocale_;
};

QTEST_MAIN(TestTypedTextForms)
#include "tst_typed_text_forms.moc"
