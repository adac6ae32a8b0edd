/*
 * Checks that THalvek_IniCtrl turns typed values into stored text and back: floats, dates, times,
 * colours, fonts, points, rectangles, numbered string lists, object properties and binary data. It
 * also pins the exact stored forms, how leniently odd texts are read, and which texts raise
 * errors. Every slot, and every data row, gets a fresh SettingsTestEnvironment from init. Tests
 * write that environment's store.ini raw or read it back as bytes. cleanup drops the environment
 * and resets the default locale to C, so a locale set by one slot never reaches the next.
 * Configure points each controller at that file before a test changes target, encoding or
 * counters.
 */
#include "SettingsTestEnvironment.h"

#include "platform/registry.h"
#include "settings/ConversionError.h"
#include "settings/RegistryError.h"
#include "settings/THalvek_IniCtrl.h"

#include <QBuffer>
#include <QLocale>
#include <QTest>
#include <cstring>
#include <stdexcept>

using namespace halvek;
namespace reg = platform::registry;

// An object with published properties of every kind the walk meets.
class SampleObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Width MEMBER Width)
    Q_PROPERTY(int Height MEMBER Height)
    Q_PROPERTY(bool Visible MEMBER Visible)
    Q_PROPERTY(Mode Style MEMBER Style)
    Q_PROPERTY(double Ratio MEMBER Ratio)
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QByteArray Tag MEMBER Tag)
    Q_PROPERTY(qint64 Big MEMBER Big)
    Q_PROPERTY(QChar Letter MEMBER Letter)
    Q_PROPERTY(int ReadOnly READ ReadOnlyValue)
    Q_PROPERTY(int Transient MEMBER Transient STORED false)
    Q_CLASSINFO("default:Width", "100")
    Q_CLASSINFO("default:Visible", "true")
    Q_CLASSINFO("default:Style", "Flat")

public:
    // Q_ENUM registers the enumerator names with the meta-object; the class info gives Style's
    // declared default as the name Flat.
    enum Mode { Flat, Raised, Sunken };
    Q_ENUM(Mode)

    int Width = 100;
    // No default:Height class info exists, so objectPropertiesInAnIniFile expects Height to be
    // written even when it holds 0.
    int Height = 0;
    // Starts at its declared default of true, so an untouched object leaves Visible out of the
    // file.
    bool Visible = true;
    // Starts at its declared default Flat, so it is left out of an untouched object's section.
    Mode Style = Flat;
    // A double: the INI test expects it as locale text ("1,25" under de_DE), the registry test as
    // eight raw bytes.
    double Ratio = 0;
    QString Caption;
    // A QByteArray property; the tests expect it to be written and read back as "tag".
    QByteArray Tag;
    // A qint64: changed to 1 it is still not among the written keys, and a read leaves it 0.
    qint64 Big = 0;
    // A QChar: set to 'x' it is not written, and a read leaves it null.
    QChar Letter;
    // Declared STORED false, so it must stay out of the section even after being changed to 5.
    int Transient = 0;
    // Backs a property that has a READ accessor but no writer; it never appears among the written
    // keys.
    int ReadOnlyValue() const { return 7; }
};

namespace {

// Reads one value straight from the current user's registry, bypassing the controller, so a test
// can check the value type that was stored.
reg::Value RegistryValue(const QString& path, const QString& name)
{
    reg::Key key;
    reg::Value value;
    // If the key does not open, the default-constructed value is returned; the same happens when
    // readValue finds nothing to put into it.
    if (key.open(reg::CurrentUser, path.toStdU16String(), reg::Access::Read, false))
        key.readValue(name.toStdU16String(), value);
    return value;
}

}  // namespace

// Each slot builds its own controller. Only env_ lives across a slot, and init and cleanup replace
// it around every slot and data row.
class TestHalvekTypedValues : public QObject {
    Q_OBJECT

private slots:
    void init() { env_ = std::make_unique<SettingsTestEnvironment>(); }
    void cleanup()
    {
        env_.reset();
        // Undoes QLocale::setDefault from the slots, so each test starts from the C locale.
        QLocale::setDefault(QLocale::c());
    }

    // Each row pairs a storage target with a default locale. German and French write decimal
    // commas, so the float and date texts must survive locale-specific formatting.
    void typedValuesRoundTrip_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("locale");
        QTest::newRow("ini, English") << int(itIniFile) << "en_US";
        QTest::newRow("ini, German") << int(itIniFile) << "de_DE";
        QTest::newRow("registry, French") << int(itRegistry) << "fr_FR";
        // Its row tag contains "scrambled", which typedValuesRoundTrip reads to switch encoding
        // on; renaming the tag changes the test.
        QTest::newRow("ini, scrambled") << int(itIniFile) << "ro_RO";
    }

    void typedValuesRoundTrip()
    {
        QFETCH(int, target);
        QFETCH(QString, locale);
        // Set before any write, so both writing and reading use the row's locale.
        QLocale::setDefault(QLocale(locale));
        THalvek_IniCtrl ini;
        Configure(ini);
        ini.SetTarget(THalvekIniTarget(target));
        // Encoding comes from the row tag, not from a column: only the "ini, scrambled" row turns
        // it on.
        ini.SetEncoded(QByteArray(QTest::currentDataTag()).contains("scrambled"));

        const QDate date(2024, 3, 9);
        const QTime time(18, 22, 41);
        const QDateTime stamp(date, time);
        // setCoords takes left, top, right and bottom, each inclusive: here -5, 10, 300, 200. The
        // negative left checks that signs survive the text form.
        const QRect rect = [] { QRect r; r.setCoords(-5, 10, 300, 200); return r; }();
        // Name, size, colour and four flags, matching the seven comma-separated parts that
        // storedTextForms expects in a font text.
        typedtext::FontValue font{QStringLiteral("Tahoma"), 11, typedtext::clNavy, true, false, true, false};

        ini.WriteFloat(QStringLiteral("T"), QStringLiteral("Float"), 1234.5678);
        ini.WriteDate(QStringLiteral("T"), QStringLiteral("Date"), date);
        ini.WriteTime(QStringLiteral("T"), QStringLiteral("Time"), time);
        ini.WriteDateTime(QStringLiteral("T"), QStringLiteral("Stamp"), stamp);
        ini.WriteColor(QStringLiteral("T"), QStringLiteral("Colour"), 0x123456);
        ini.WriteFont(QStringLiteral("T"), QStringLiteral("Font"), font);
        ini.WritePoint(QStringLiteral("T"), QStringLiteral("Point"), QPoint(3, -4));
        ini.WriteRect(QStringLiteral("T"), QStringLiteral("Rect"), rect);

        // Compared exactly, not fuzzily, so the stored text must carry enough digits to give back
        // the very same double in every row's locale.
        QCOMPARE(ini.ReadFloat(QStringLiteral("T"), QStringLiteral("Float"), 0), 1234.5678);
        QCOMPARE(ini.ReadDate(QStringLiteral("T"), QStringLiteral("Date"), QDate()), date);
        QCOMPARE(ini.ReadTime(QStringLiteral("T"), QStringLiteral("Time"), QTime()), time);
        QCOMPARE(ini.ReadDateTime(QStringLiteral("T"), QStringLiteral("Stamp"), QDateTime()), stamp);
        QCOMPARE(ini.ReadColor(QStringLiteral("T"), QStringLiteral("Colour"), 0), 0x123456);
        typedtext::FontValue read;
        // ReadFont reports through its result whether a stored text was found, and it fills read
        // from that text.
        QVERIFY(ini.ReadFont(QStringLiteral("T"), QStringLiteral("Font"), read));
        QCOMPARE(read, font);
        QCOMPARE(ini.ReadPoint(QStringLiteral("T"), QStringLiteral("Point"), QPoint()), QPoint(3, -4));
        QCOMPARE(ini.ReadRect(QStringLiteral("T"), QStringLiteral("Rect"), QRect()), rect);

        // Missing keys give the defaults after their round trip through text.
        QCOMPARE(ini.ReadFloat(QStringLiteral("T"), QStringLiteral("None"), 2.5), 2.5);
        QCOMPARE(ini.ReadColor(QStringLiteral("T"), QStringLiteral("None"), typedtext::clBtnFace), typedtext::clBtnFace);
        QCOMPARE(ini.ReadPoint(QStringLiteral("T"), QStringLiteral("None"), QPoint(1, 2)), QPoint(1, 2));
        QCOMPARE(ini.ReadDate(QStringLiteral("T"), QStringLiteral("None"), date), date);
    }

    // Pins the exact bytes written under en_US, so these text forms are part of the file format.
    void storedTextForms()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        THalvek_IniCtrl ini;
        Configure(ini);
        ini.WritePoint(QStringLiteral("T"), QStringLiteral("Point"), QPoint(3, -4));
        ini.WriteColor(QStringLiteral("T"), QStringLiteral("Named"), typedtext::clBtnFace);
        // A colour without a name is written as "$" followed by eight hex digits, here $00123456.
        ini.WriteColor(QStringLiteral("T"), QStringLiteral("Plain"), 0x00123456);
        ini.WriteFont(QStringLiteral("T"), QStringLiteral("Font"),
                      typedtext::FontValue{QStringLiteral("Arial"), 9, typedtext::clRed, false, true, false, true});
        // At midnight a date-time is written as its date alone, in US month/day/year order. The
        // check includes the CR LF, so nothing may follow the date.
        ini.WriteDateTime(QStringLiteral("T"), QStringLiteral("Midnight"), QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
        const QByteArray file = env_->Read(QStringLiteral("store.ini"));
        // The raw file is printed if the first check fails, which shows the forms actually
        // written.
        QVERIFY2(file.contains("Point=3,-4"), file.constData());
        QVERIFY(file.contains("Named=clBtnFace"));
        QVERIFY(file.contains("Plain=$00123456"));
        QVERIFY(file.contains("Font=Arial,9,clRed,0,1,0,1"));
        QVERIFY(file.contains("Midnight=3/9/2024\r\n"));
    }

    // Whenever a stored text exists, the (9,9) default never comes back. An empty part or a
    // missing comma gives (0,0), while a non-numeric part zeroes only its own coordinate: "x,9"
    // gives (0,9).
    void pointsReadLeniently_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QPoint>("point");
        QTest::newRow("spaces around the numbers") << QByteArray(" 7 , -8 ") << QPoint(7, -8);
        QTest::newRow("comma last") << QByteArray("5,") << QPoint(0, 0);
        QTest::newRow("comma first") << QByteArray(",5") << QPoint(0, 0);
        QTest::newRow("no comma") << QByteArray("5") << QPoint(0, 0);
        QTest::newRow("junk part") << QByteArray("x,9") << QPoint(0, 9);
    }

    void pointsReadLeniently()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QPoint, point);
        // The file is written raw, so the lenient parsing is checked on text the controller did
        // not write itself.
        env_->Write(QStringLiteral("store.ini"), "[T]\r\nP=" + stored + "\r\n");
        THalvek_IniCtrl ini;
        Configure(ini);
        QCOMPARE(ini.ReadPoint(QStringLiteral("T"), QStringLiteral("P"), QPoint(9, 9)), point);
    }

    // Only exactly four parts give coordinates. Three or five parts give an all-zero rectangle
    // instead of the fallback, and a junk part counts 0, as in points.
    void rectanglesReadLeniently_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QList<int>>("coords");
        QTest::newRow("four numbers") << QByteArray("1,2,3,4") << QList<int>{1, 2, 3, 4};
        QTest::newRow("three numbers ignore the default") << QByteArray("1,2,3") << QList<int>{0, 0, 0, 0};
        QTest::newRow("five numbers") << QByteArray("1,2,3,4,5") << QList<int>{0, 0, 0, 0};
        QTest::newRow("a junk part counts 0") << QByteArray("1,x,3,4") << QList<int>{1, 0, 3, 4};
    }

    void rectanglesReadLeniently()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QList<int>, coords);
        env_->Write(QStringLiteral("store.ini"), "[T]\r\nR=" + stored + "\r\n");
        THalvek_IniCtrl ini;
        Configure(ini);
        QRect fallback;
        // All four coordinates are set to 9, so a fallback that leaked through would differ from
        // every expected row.
        fallback.setCoords(9, 9, 9, 9);
        const QRect read = ini.ReadRect(QStringLiteral("T"), QStringLiteral("R"), fallback);
        // Read through left, top, right and bottom, the same inclusive coordinates that setCoords
        // and the stored text use.
        QCOMPARE((QList<int>{read.left(), read.top(), read.right(), read.bottom()}), coords);
    }

    void malformedTextsRaiseConversionErrors()
    {
        // Each key holds one malformed form: trailing junk after a number, an unknown colour name,
        // a word in place of a date, and a non-numeric font flag.
        env_->Write(QStringLiteral("store.ini"),
                    "[T]\r\nFloat=12abc\r\nColour=notacolour\r\nDate=yesterday\r\nFont=Arial,9,clRed,x,0,0,0\r\n"
                    "FontComma=Arial, Bold,9,clRed,0,0,0,0\r\n");
        THalvek_IniCtrl ini;
        Configure(ini);
        QVERIFY_THROWS_EXCEPTION(ConversionError, ini.ReadFloat(QStringLiteral("T"), QStringLiteral("Float"), 0));
        QVERIFY_THROWS_EXCEPTION(ConversionError, ini.ReadColor(QStringLiteral("T"), QStringLiteral("Colour"), 0));
        QVERIFY_THROWS_EXCEPTION(ConversionError, ini.ReadDate(QStringLiteral("T"), QStringLiteral("Date"), QDate()));
        // Only name, size and colour are given; the flags take their default member values.
        typedtext::FontValue font{QStringLiteral("Courier"), 8, typedtext::clBlack};
        QVERIFY_THROWS_EXCEPTION(ConversionError, ini.ReadFont(QStringLiteral("T"), QStringLiteral("Font"), font));
        // A name with a comma gives eight parts: the font stays, the read
        // still reports a stored text.
        QVERIFY(ini.ReadFont(QStringLiteral("T"), QStringLiteral("FontComma"), font));
        // The failed parse of the eight-part text leaves every field as it was before the read.
        QCOMPARE(font.Name, QStringLiteral("Courier"));
        QCOMPARE(font.Size, 8);
    }

    // With the letter counter, the keys are the prefix followed by A, B, and so on; without it,
    // they are the prefix followed by 0, 1, and so on.
    void numberedStringLists_data()
    {
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("numbers") << false << QStringList{"Item0", "Item1"};
        QTest::newRow("letters") << true << QStringList{"ItemA", "ItemB"};
    }

    void numberedStringLists()
    {
        QFETCH(bool, alpha);
        QFETCH(QStringList, keys);
        // The section is seeded with Stale and Item5. After WriteStrings, ReadSection lists only
        // the new keys, so writing a list replaces the whole section and not just the numbered
        // keys.
        env_->Write(QStringLiteral("store.ini"), "[List]\r\nStale=old\r\nItem5=old\r\n");
        THalvek_IniCtrl ini;
        Configure(ini);
        ini.SetAlphaCounter(alpha);
        ini.WriteStrings(QStringLiteral("List"), QStringLiteral("Item"), {QStringLiteral("first"), QStringLiteral("second")});

        QStringList names;
        ini.ReadSection(QStringLiteral("List"), names);
        QCOMPARE(names, keys);
        // read starts with an entry that must disappear, so ReadStrings replaces the list instead
        // of appending to it.
        QStringList read{QStringLiteral("stale entry")};
        ini.ReadStrings(QStringLiteral("List"), QStringLiteral("Item"), read);
        QCOMPARE(read, (QStringList{"first", "second"}));
    }

    // Two rows carry a CR or LF in an entry, and two use a prefix that would make each line read
    // as a comment or as a section header.
    void refusedStringListLeavesTheOldList_data()
    {
        QTest::addColumn<QString>("identPrefix");
        QTest::addColumn<QStringList>("strings");
        QTest::newRow("line break in the second entry") << "Item" << QStringList{"new0", "a\nb", "new2"};
        QTest::newRow("line break in the last entry") << "Item" << QStringList{"new0", "new1", "c\r"};
        QTest::newRow("prefix that starts a comment") << ";Item" << QStringList{"new0"};
        QTest::newRow("prefix that starts a section header") << "[Item" << QStringList{"new0"};
    }

    void refusedStringListLeavesTheOldList()
    {
        QFETCH(QString, identPrefix);
        QFETCH(QStringList, strings);
        // The [Other] section is there to show that a refusal leaves unrelated sections untouched
        // as well.
        const QByteArray before("[List]\r\nItem0=old0\r\nItem1=old1\r\n[Other]\r\nk=v\r\n");
        env_->Write(QStringLiteral("store.ini"), before);
        THalvek_IniCtrl ini;
        Configure(ini);
        // The refusal comes before anything is written. The byte-for-byte comparison shows that
        // even entries before the bad one were not stored.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ini.WriteStrings(QStringLiteral("List"), identPrefix, strings));
        QCOMPARE(env_->Read(QStringLiteral("store.ini")), before);
    }

    void scrambledStringListKeepsLongEntries()
    {
        THalvek_IniCtrl ini;
        Configure(ini);
        ini.SetEncoded(true);
        QStringList strings;
        // The entry lengths run from short to 4000 characters, to check that encoding keeps long
        // entries whole.
        for (int length : {10, 1000, 4000}) {
            QString entry;
            for (int i = 0; i < length; ++i)
                entry += QChar(static_cast<char16_t>(1 + (i * 7 + length) % 255));
            strings.append(entry);
        }
        ini.WriteStrings(QStringLiteral("List"), QStringLiteral("Item"), strings);
        QStringList read;
        ini.ReadStrings(QStringLiteral("List"), QStringLiteral("Item"), read);
        QCOMPARE(read, strings);
    }

    void stringListStopsAtTheFirstEmptyEntryAndHonoursEntries()
    {
        // The empty X1 must end the list, so the X2=c after it is never read.
        env_->Write(QStringLiteral("store.ini"), "[L]\r\nX0=a\r\nX1=\r\nX2=c\r\n");
        THalvek_IniCtrl ini;
        Configure(ini);
        QStringList read;
        ini.ReadStrings(QStringLiteral("L"), QStringLiteral("X"), read);
        QCOMPARE(read, QStringList{"a"});

        // The count of 2 writes only "1" and "2". The read of up to five then returns just two, so
        // the earlier X2=c must be gone after this write.
        ini.WriteStringsExt(QStringLiteral("L"), QStringLiteral("X"), {"1", "2", "3"}, 2);
        ini.ReadStringsExt(QStringLiteral("L"), QStringLiteral("X"), read, 5);
        QCOMPARE(read, (QStringList{"1", "2"}));

        // Past "Z" the letter counter goes on with the next characters.
        ini.SetAlphaCounter(true);
        QStringList many;
        for (int i = 0; i < 28; ++i)
            many.append(QString::number(i));
        // A to Z cover entries 0 to 25; entries 26 and 27 get the next two characters in code
        // order, '[' and '\'.
        ini.WriteStringsExt(QStringLiteral("L"), QStringLiteral("X"), many, 28);
        QCOMPARE(ini.ReadString(QStringLiteral("L"), QStringLiteral("X["), QString()), QStringLiteral("26"));
        // The backslash is escaped in the C++ literal; the key is X followed by one backslash.
        QCOMPARE(ini.ReadString(QStringLiteral("L"), QStringLiteral("X\\"), QString()), QStringLiteral("27"));
    }

    void colourListsUseTheSectionAsSpelled()
    {
        THalvek_IniCtrl ini;
        Configure(ini);
        // With common storage off and a user set, WriteString puts the entry into a section named
        // with the user prefix, as its inline comment shows.
        ini.SetCommon(false);
        ini.SetUser(QStringLiteral("bob"));
        ini.WriteString(QStringLiteral("Colours"), QStringLiteral("Kept"), QStringLiteral("clRed"));  // into bob.Colours
        // Expected to drop the entry without '=' and the case-insensitive repeat "back", keeping
        // the first Back.
        ini.WriteColorList(QStringLiteral("Colours"),
                           {QStringLiteral("Back=clWhite"), QStringLiteral("no equals sign"), QStringLiteral("Text=clBlack"),
                            QStringLiteral("back=clAqua")});
        QStringList read;
        ini.ReadColorList(QStringLiteral("Colours"), read);
        // WriteColorList and ReadColorList use the section exactly as spelled, with no user
        // prefix.
        QCOMPARE(read, (QStringList{"Back=clWhite", "Text=clBlack"}));
        // Read under the prefixed name spelled in full, the earlier WriteString entry is still
        // there, so the colour list write did not touch that section.
        ini.ReadColorList(QStringLiteral("bob.Colours"), read);
        QCOMPARE(read, QStringList{"Kept=clRed"});
    }

    void objectPropertiesInAnIniFile()
    {
        // Under de_DE a double becomes "1,25", which shows that the property walk writes doubles
        // as locale text.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        THalvek_IniCtrl ini;
        Configure(ini);
        SampleObject defaults;
        ini.WriteObject(QStringLiteral("Obj"), &defaults);
        QStringList keys;
        ini.ReadSection(QStringLiteral("Obj"), keys);
        // Height has no declared default, so it is always written; the rest
        // hold their defaults, 0 or empty.
        QCOMPARE(keys, QStringList{"Height"});

        SampleObject changed;
        changed.setObjectName(QStringLiteral("sample"));
        changed.Width = 640;
        changed.Visible = false;
        changed.Style = SampleObject::Sunken;
        changed.Ratio = 1.25;
        changed.Caption = QStringLiteral("Größe");
        changed.Tag = "tag";
        changed.Big = 1;
        changed.Letter = QLatin1Char('x');
        changed.Transient = 5;
        // The section is erased first, so the Height line left over from the defaults run cannot
        // affect the order of keys.
        ini.EraseSection(QStringLiteral("Obj"));
        ini.WriteObject(QStringLiteral("Obj"), &changed);
        ini.ReadSection(QStringLiteral("Obj"), keys);
        // objectName comes first, then the properties in declaration order; Big, Letter, ReadOnly
        // and Transient are absent.
        QCOMPARE(keys, (QStringList{"objectName", "Width", "Height", "Visible", "Style", "Ratio", "Caption", "Tag"}));
        QCOMPARE(ini.ReadString(QStringLiteral("Obj"), QStringLiteral("Ratio"), QString()), QStringLiteral("1,25"));

        // A fresh object: Big and Letter keep their constructor values because no keys were stored
        // for them.
        SampleObject read;
        ini.ReadObject(QStringLiteral("Obj"), &read);
        QCOMPARE(read.objectName(), QStringLiteral("sample"));
        QCOMPARE(read.Width, 640);
        QCOMPARE(read.Visible, false);
        QCOMPARE(read.Style, SampleObject::Sunken);
        QCOMPARE(read.Ratio, 1.25);
        QCOMPARE(read.Caption, QStringLiteral("Größe"));
        QCOMPARE(read.Tag, QByteArray("tag"));
        QCOMPARE(read.Big, qint64(0));
        QCOMPARE(read.Letter, QChar());
    }

    void objectPropertiesInTheRegistryUseItsValueTypes()
    {
        // Configure is not called, so the controller uses its default target; the checks below
        // find the values in the registry under the path followed by the section name.
        THalvek_IniCtrl ini;
        ini.SetRegPath(QStringLiteral("Software\\Ombrel"));
        SampleObject changed;
        changed.Width = 640;
        changed.Ratio = 0.5;
        changed.Caption = QStringLiteral("text");
        ini.WriteObject(QStringLiteral("Obj"), &changed);

        const reg::Value width = RegistryValue(QStringLiteral("Software\\Ombrel\\Obj"), QStringLiteral("Width"));
        // An int property is stored as a DWORD holding the number itself.
        QCOMPARE(width.type, reg::ValueType::DWord);
        QCOMPARE(width.dword, 640u);
        const reg::Value ratio = RegistryValue(QStringLiteral("Software\\Ombrel\\Obj"), QStringLiteral("Ratio"));
        // A double is stored as Binary: exactly the eight bytes of the double in memory.
        QCOMPARE(ratio.type, reg::ValueType::Binary);
        double stored = 0;
        QCOMPARE(ratio.bytes.size(), sizeof stored);
        // Copied with memcpy because the byte buffer carries no alignment guarantee for a double.
        std::memcpy(&stored, ratio.bytes.data(), sizeof stored);
        QCOMPARE(stored, 0.5);
        QCOMPARE(RegistryValue(QStringLiteral("Software\\Ombrel\\Obj"), QStringLiteral("Caption")).type, reg::ValueType::String);

        SampleObject read;
        ini.ReadObject(QStringLiteral("Obj"), &read);
        QCOMPARE(read.Width, 640);
        QCOMPARE(read.Ratio, 0.5);
        QCOMPARE(read.Caption, QStringLiteral("text"));

        // A DWORD is no text: reading it as one is refused by name.
        try {
            ini.ReadString(QStringLiteral("Obj"), QStringLiteral("Width"), QString());
            QFAIL("no error");
        } catch (const RegistryError& error) {
            // The message must name the value in quotes, exactly as shown.
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Invalid data type for 'Width'"));
        }
        // An ordinal that already exists as text stays text.
        ini.WriteString(QStringLiteral("Obj"), QStringLiteral("Height"), QStringLiteral("3"));
        changed.Height = 4;
        ini.WriteObject(QStringLiteral("Obj"), &changed);
        // ReadString succeeds and gives "4", so the value kept its String type when the object was
        // written again.
        QCOMPARE(ini.ReadString(QStringLiteral("Obj"), QStringLiteral("Height"), QString()), QStringLiteral("4"));
    }

    void binaryStreams()
    {
        // "0AFF" gives two bytes. "ABC" has an odd number of hex digits, so ReadBinaryStream
        // reports one byte.
        env_->Write(QStringLiteral("store.ini"), "[Bin]\r\nTwo=0AFF\r\nOdd=ABC\r\n");
        THalvek_IniCtrl ini;
        Configure(ini);
        ini.SetTarget(itRegistry);  // binary data always lives in the INI file

        std::unique_ptr<QBuffer> stream;
        // The result is the number of bytes read, and the new stream starts at position 0.
        QCOMPARE(ini.ReadBinaryStream(QStringLiteral("Bin"), QStringLiteral("Two"), stream), 2);
        QCOMPARE(stream->pos(), qint64(0));
        QCOMPARE(stream->data(), QByteArray("\x0a\xff", 2));
        QCOMPARE(ini.ReadBinaryStream(QStringLiteral("Bin"), QStringLiteral("Odd"), stream), 1);
        // A missing key gives 0.
        QCOMPARE(ini.ReadBinaryStream(QStringLiteral("Bin"), QStringLiteral("Missing"), stream), 0);

        // Eight bytes: five characters to skip, then 01, 02 and 7F.
        QByteArray source("skip-\x01\x02\x7f", 8);
        QBuffer input(&source);
        QVERIFY(input.open(QIODevice::ReadOnly));
        // WriteBinaryStream starts at the stream's current position, so only the last three bytes
        // are written.
        input.seek(5);
        ini.WriteBinaryStream(QStringLiteral("Bin"), QStringLiteral("Written"), input);
        // Written as uppercase hex digits, two per byte.
        QVERIFY(env_->Read(QStringLiteral("store.ini")).contains("Written=01027F"));

        const std::uint8_t data[] = {1, 2, 3, 4};
        // The span's extent comes from the array, so all four bytes are written.
        ini.WriteBinary(QStringLiteral("Bin"), QStringLiteral("Raw"), data);
        std::uint8_t buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        // Only the two bytes the caller names are filled; the guard stays.
        QCOMPARE(ini.ReadBinary(QStringLiteral("Bin"), QStringLiteral("Raw"), std::span<std::uint8_t>(buffer, 2)), 2);
        QCOMPARE(int(buffer[0]), 1);
        QCOMPARE(int(buffer[1]), 2);
        QCOMPARE(int(buffer[2]), 0xEE);

        // Data whose hex text is longer than a plain read returns comes back
        // whole, not cut at half of it.
        QByteArray large(5000, Qt::Uninitialized);
        for (qsizetype i = 0; i < large.size(); ++i)
            large[i] = static_cast<char>(i * 7);
        ini.WriteBinary(QStringLiteral("Bin"), QStringLiteral("Large"),
                        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(large.constData()), 5000));
        // The result must be the full 5000 bytes.
        QCOMPARE(ini.ReadBinaryStream(QStringLiteral("Bin"), QStringLiteral("Large"), stream), 5000);
        QCOMPARE(stream->data(), large);
    }

private:
    // Gives every controller an INI target, the ppFixed prefix setting and the environment's
    // store.ini. A test may then switch the target, as the registry row does.
    void Configure(THalvek_IniCtrl& ini) const
    {
        ini.SetTarget(itIniFile);
        ini.SetIniPrefix(ppFixed);
        ini.SetIniFile(env_->Path(QStringLiteral("store.ini")));
        // Set even for INI targets, so a row that switches to itRegistry has a path to write
        // under.
        ini.SetRegPath(QStringLiteral("Software\\Ombrel\\Typed"));
    }

    std::unique_ptr<SettingsTestEnvironment> env_;
};

// Runs with a QCoreApplication only; no GUI is needed.
QTEST_GUILESS_MAIN(TestHalvekTypedValues)
#include "tst_halvek_typed_values.moc"
