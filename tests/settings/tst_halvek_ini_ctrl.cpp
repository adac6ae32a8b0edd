#include "SettingsTestEnvironment.h"

#include "platform/registry.h"
#include "settings/SettingsErrors.h"
#include "settings/RegistryError.h"
#include "settings/THalvek_IniCtrl.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

using namespace halvek;
namespace reg = platform::registry;

namespace {

// A component with a fixed login name, so that NetUser sections are known.
class FixedUserIniCtrl : public THalvek_IniCtrl {
public:
    QString GetLoginName() const override { return QStringLiteral("alice"); }
};

// Every Latin-1 character but NUL by turns, so that the scrambled form holds
// both kept and escaped characters.
QString LongLatin1Text(int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(static_cast<char16_t>(1 + i % 255));
    return text;
}

QString RegistryText(reg::RootKey root, const QString& path, const QString& name)
{
    reg::Key key;
    reg::Value value;
    if (!key.open(root, path.toStdU16String(), reg::Access::Read, false) || !key.readValue(name.toStdU16String(), value))
        return QStringLiteral("<missing>");
    return QString::fromStdU16String(value.text);
}

}  // namespace

class TestHalvekIniCtrl : public QObject {
    Q_OBJECT

private slots:
    void init() { env_ = std::make_unique<SettingsTestEnvironment>(); }
    void cleanup() { env_.reset(); }

    void freshComponentStoresInTheRegistryBelowCurrentUser()
    {
        THalvek_IniCtrl ini;
        QCOMPARE(ini.Target(), itAuto);
        QCOMPARE(ini.Common(), true);
        QCOMPARE(ini.IniPrefix(), ppWindows);
        QCOMPARE(ini.RegRoot(), rpCurrentUser);
        QCOMPARE(int(ini.MaxEntries()), 16);
        QVERIFY(ini.EncKey() != 0);
        QVERIFY(!ini.Encoded() && !ini.NetUser() && !ini.AlphaCounter());
        QVERIFY(ini.IniFile().isEmpty() && ini.RegPath().isEmpty() && ini.User().isEmpty() && ini.Section().isEmpty());

        ini.WriteString(QStringLiteral("Window"), QStringLiteral("Left"), QStringLiteral("120"));
        QCOMPARE(ini.Target(), itAuto);
        QCOMPARE(RegistryText(reg::CurrentUser, QStringLiteral("Window"), QStringLiteral("Left")), QStringLiteral("120"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Left"), 0), 120);
        QVERIFY(!QFile::exists(QCoreApplication::applicationFilePath() + QStringLiteral(".INI")));
    }

    void alphaCounterAndMaxEntries()
    {
        THalvek_IniCtrl ini;
        ini.SetMaxEntries(30);
        QCOMPARE(int(ini.MaxEntries()), 30);
        ini.SetAlphaCounter(true);
        QCOMPARE(int(ini.MaxEntries()), 26);
        ini.SetMaxEntries(30);
        QCOMPARE(int(ini.MaxEntries()), 26);
        ini.SetMaxEntries(5);
        QCOMPARE(int(ini.MaxEntries()), 5);
        ini.SetAlphaCounter(false);
        ini.SetMaxEntries(200);
        QCOMPARE(int(ini.MaxEntries()), 200);
        // Switching the counter either way cuts the count to 26.
        ini.SetAlphaCounter(true);
        ini.SetAlphaCounter(false);
        QCOMPARE(int(ini.MaxEntries()), 26);
    }

    void netUserTakesTheLoginName()
    {
        FixedUserIniCtrl ini;
        ini.SetUser(QStringLiteral("bob"));
        ini.SetNetUser(true);
        QCOMPARE(ini.User(), QStringLiteral("alice"));
        ini.SetNetUser(false);
        QCOMPARE(ini.User(), QStringLiteral("alice"));
        THalvek_IniCtrl real;
        QVERIFY(!real.GetLoginName().isEmpty());
    }

    void targetWrites_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("usesIniFile");
        QTest::newRow("ini file") << int(itIniFile) << true;
        QTest::newRow("registry") << int(itRegistry) << false;
        QTest::newRow("auto means registry") << int(itAuto) << false;
    }

    void targetWrites()
    {
        QFETCH(int, target);
        QFETCH(bool, usesIniFile);
        THalvek_IniCtrl ini;
        ini.SetIniPrefix(ppFixed);
        ini.SetIniFile(env_->Path(QStringLiteral("store.ini")));
        ini.SetTarget(THalvekIniTarget(target));
        QCOMPARE(int(ini.Target()), target);
        ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V"));
        QCOMPARE(QFile::exists(env_->Path(QStringLiteral("store.ini"))), usesIniFile);
        QCOMPARE(RegistryText(reg::CurrentUser, QStringLiteral("S"), QStringLiteral("K")),
                 usesIniFile ? QStringLiteral("<missing>") : QStringLiteral("V"));
    }

    void iniFileNames_data()
    {
        QTest::addColumn<QString>("assigned");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no extension gains .INI") << "settings" << "settings.INI";
        QTest::newRow("own extension kept") << "settings.cfg" << "settings.cfg";
        QTest::newRow("path kept") << "/etc/app/settings.cfg" << "/etc/app/settings.cfg";
        QTest::newRow("dot in the folder only") << "/etc/app.d/settings" << "/etc/app.d/settings.INI";
        QTest::newRow("bare extension") << ".INI" << ".INI";
    }

    void iniFileNames()
    {
        QFETCH(QString, assigned);
        QFETCH(QString, stored);
        THalvek_IniCtrl ini;
        ini.SetIniFile(assigned);
        QCOMPARE(ini.IniFile(), stored);
    }

    void iniNameFollowsThePrefix_data()
    {
        QTest::addColumn<int>("prefix");
        QTest::addColumn<QString>("expected");
        const QString full = QStringLiteral("/somewhere/else/app.ini");
        QTest::newRow("fixed keeps the full path") << int(ppFixed) << full;
        QTest::newRow("program folder") << int(ppProgram) << QCoreApplication::applicationDirPath() + QStringLiteral("/app.ini");
        QTest::newRow("windows folder") << int(ppWindows) << QStringLiteral("<windows>/app.ini");
        QTest::newRow("system folder") << int(ppSystem) << QStringLiteral("<system>/app.ini");
    }

    void iniNameFollowsThePrefix()
    {
        QFETCH(int, prefix);
        QFETCH(QString, expected);
        expected.replace(QStringLiteral("<windows>"), env_->Path(QStringLiteral("windows")));
        expected.replace(QStringLiteral("<system>"), env_->Path(QStringLiteral("system")));
        THalvek_IniCtrl ini;
        ini.SetIniFile(QStringLiteral("/somewhere/else/app.ini"));
        ini.SetIniPrefix(TPathPrefix(prefix));
        QCOMPARE(ini.GetIniName(), expected);
    }

    void emptyIniFileDefaultsToTheProgramAndIsKept()
    {
        THalvek_IniCtrl ini;
        ini.SetIniPrefix(ppFixed);
        const QString expected = QCoreApplication::applicationFilePath() + QStringLiteral(".INI");
        QCOMPARE(ini.GetIniName(), expected);
        QCOMPARE(ini.IniFile(), expected);
    }

    void registryPaths_data()
    {
        QTest::addColumn<QString>("regPath");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty is the root") << "" << "";
        QTest::newRow("blank is the root") << "   " << "";
        QTest::newRow("gains a backslash") << "Software\\Ombrel" << "Software\\Ombrel\\";
        QTest::newRow("keeps its backslash") << "Software\\Ombrel\\" << "Software\\Ombrel\\";
    }

    void registryPaths()
    {
        QFETCH(QString, regPath);
        QFETCH(QString, expected);
        THalvek_IniCtrl ini;
        ini.SetRegPath(regPath);
        QCOMPARE(ini.GetRegPath(), expected);
    }

    void sectionNames_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("common");
        QTest::addColumn<bool>("netUser");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("resolved");
        QTest::newRow("blank without a current section")
            << int(itIniFile) << true << false << "" << QStringList{"  "} << QStringList{"Common"};
        QTest::newRow("common sections") << int(itIniFile) << true << true << "u" << QStringList{"Main"} << QStringList{"Main"};
        QTest::newRow("net user") << int(itIniFile) << false << true << "" << QStringList{"Main"} << QStringList{"alice.Main"};
        QTest::newRow("user") << int(itIniFile) << false << false << "bob" << QStringList{"Main"} << QStringList{"bob.Main"};
        QTest::newRow("empty user") << int(itIniFile) << false << false << "" << QStringList{"Main"} << QStringList{".Main"};
        QTest::newRow("blank reuses the prefixed name once")
            << int(itIniFile) << false << false << "bob" << QStringList{"Main", "", " "}
            << QStringList{"bob.Main", "bob.Main", "bob.Main"};
        QTest::newRow("ini #ROOT is a plain name")
            << int(itIniFile) << true << false << "" << QStringList{"#ROOT"} << QStringList{"#ROOT"};
        QTest::newRow("registry ignores users")
            << int(itRegistry) << false << true << "bob" << QStringList{"Main"} << QStringList{"Main"};
        QTest::newRow("registry #ROOT is the key itself")
            << int(itRegistry) << true << false << "" << QStringList{"#ROOT", ""} << QStringList{"", "Common"};
        QTest::newRow("registry #root differs") << int(itRegistry) << true << false << "" << QStringList{"#root"}
                                                << QStringList{"#root"};
    }

    void sectionNames()
    {
        QFETCH(int, target);
        QFETCH(bool, common);
        QFETCH(bool, netUser);
        QFETCH(QString, user);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, resolved);
        FixedUserIniCtrl ini;
        ini.SetTarget(THalvekIniTarget(target));
        ini.SetCommon(common);
        ini.SetNetUser(netUser);
        ini.SetUser(user);
        for (qsizetype i = 0; i < asked.size(); ++i)
            QCOMPARE(ini.GetSectionName(asked[i]), resolved[i]);
    }

    void sectionPropertyResolves()
    {
        THalvek_IniCtrl ini;
        ini.SetTarget(itIniFile);
        ini.SetCommon(false);
        ini.SetUser(QStringLiteral("bob"));
        ini.SetSection(QStringLiteral("Main"));
        QCOMPARE(ini.Section(), QStringLiteral("bob.Main"));
    }

    void plainValuesInAnIniFile()
    {
        THalvek_IniCtrl ini;
        UseIniFile(ini);
        ini.WriteString(QStringLiteral("Main"), QStringLiteral("Name"), QStringLiteral("Ombrel"));
        ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("Count"), -42);
        ini.WriteBool(QStringLiteral("Main"), QStringLiteral("On"), true);
        ini.WriteString(QStringLiteral("Other"), QStringLiteral("X"), QStringLiteral("1"));

        QCOMPARE(ini.ReadString(QStringLiteral("main"), QStringLiteral("NAME"), QString()), QStringLiteral("Ombrel"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Count"), 0), -42);
        QCOMPARE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("On"), false), true);
        QCOMPARE(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Name"), 7), 7);
        QVERIFY(env_->Read(QStringLiteral("store.ini")).contains("On=1"));

        QStringList list;
        ini.ReadSection(QStringLiteral("Main"), list);
        QCOMPARE(list, (QStringList{"Name", "Count", "On"}));
        ini.ReadSections(list);
        QCOMPARE(list, (QStringList{"Main", "Other"}));
        ini.ReadSectionValues(QStringLiteral("Main"), list);
        QCOMPARE(list, (QStringList{"Name=Ombrel", "Count=-42", "On=1"}));

        ini.DeleteKey(QStringLiteral("Main"), QStringLiteral("Count"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Count"), 5), 5);
        ini.EraseSection(QStringLiteral("Main"));
        ini.ReadSections(list);
        QCOMPARE(list, QStringList{"Other"});
    }

    void plainValuesInTheRegistry()
    {
        THalvek_IniCtrl ini;
        ini.SetRegPath(QStringLiteral("Software\\Ombrel\\Test"));
        ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("Count"), 12);
        ini.WriteBool(QStringLiteral("Main"), QStringLiteral("On"), false);
        ini.WriteString(QStringLiteral("#ROOT"), QStringLiteral("Top"), QStringLiteral("in the key"));

        QCOMPARE(RegistryText(reg::CurrentUser, QStringLiteral("Software\\Ombrel\\Test\\Main"), QStringLiteral("Count")),
                 QStringLiteral("12"));
        QCOMPARE(RegistryText(reg::CurrentUser, QStringLiteral("Software\\Ombrel\\Test"), QStringLiteral("Top")),
                 QStringLiteral("in the key"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Count"), 0), 12);
        QCOMPARE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("On"), true), false);
        QCOMPARE(ini.ReadString(QStringLiteral("#ROOT"), QStringLiteral("Top"), QString()), QStringLiteral("in the key"));
        QCOMPARE(ini.ReadString(QStringLiteral("Missing"), QStringLiteral("X"), QStringLiteral("dflt")), QStringLiteral("dflt"));

        QStringList list;
        ini.ReadSections(list);
        QCOMPARE(list, QStringList{"Main"});
        ini.ReadSectionValues(QStringLiteral("Main"), list);
        QCOMPARE(list, (QStringList{"Count=12", "On=0"}));

        // Erasing the key's own section clears its values but no section.
        ini.EraseSection(QStringLiteral("#ROOT"));
        QCOMPARE(ini.ReadString(QStringLiteral("#ROOT"), QStringLiteral("Top"), QStringLiteral("gone")), QStringLiteral("gone"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Count"), 0), 12);
        ini.EraseSection(QStringLiteral("Main"));
        ini.ReadSections(list);
        QVERIFY(list.isEmpty());
    }

    void missingRegistryPathReadsAsDefaults()
    {
        THalvek_IniCtrl ini;
        ini.SetRegPath(QStringLiteral("Software\\Nobody\\Here"));
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
        QStringList list{"stale"};
        ini.ReadSections(list);
        QVERIFY(list.isEmpty());
        reg::Key key;
        QVERIFY(!key.open(reg::CurrentUser, u"Software\\Nobody", reg::Access::Read, false));
    }

    void scrambledStringsRoundTrip_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("value");
        const QString tricky = QStringLiteral("  a=b\r\nc\"d' ") + QChar(0) + QStringLiteral("end\t");
        QTest::newRow("ini, plain") << int(itIniFile) << "Password1";
        QTest::newRow("ini, tricky") << int(itIniFile) << tricky;
        QTest::newRow("ini, Latin-1") << int(itIniFile) << "Grüße, señor";
        QTest::newRow("registry, tricky") << int(itRegistry) << tricky;
        // Scrambled text is stored escaped, up to three characters for one:
        // these are longer than a plain value read may be.
        QTest::newRow("ini, 1000 characters") << int(itIniFile) << LongLatin1Text(1000);
        QTest::newRow("ini, 5000 characters") << int(itIniFile) << LongLatin1Text(5000);
        QTest::newRow("registry, 5000 characters") << int(itRegistry) << LongLatin1Text(5000);
    }

    void scrambledStringsRoundTrip()
    {
        QFETCH(int, target);
        QFETCH(QString, value);
        THalvek_IniCtrl ini;
        UseIniFile(ini);
        ini.SetTarget(THalvekIniTarget(target));
        ini.SetEncoded(true);
        ini.WriteString(QStringLiteral("Secret"), QStringLiteral("Value"), value);
        QCOMPARE(ini.ReadString(QStringLiteral("Secret"), QStringLiteral("Value"), QString()), value);

        ini.SetEncoded(false);
        const QString stored = ini.ReadString(QStringLiteral("Secret"), QStringLiteral("Value"), QString());
        QVERIFY(!stored.isEmpty());
        QVERIFY(stored != value);
    }

    void scrambledReadOfAMissingKeyGivesTheDefault_data()
    {
        QTest::addColumn<QString>("defaultValue");
        QTest::newRow("blanks and equals sign") << " default = value ";
        QTest::newRow("1000 characters") << LongLatin1Text(1000);
        QTest::newRow("5000 characters") << LongLatin1Text(5000);
    }

    void scrambledReadOfAMissingKeyGivesTheDefault()
    {
        QFETCH(QString, defaultValue);
        THalvek_IniCtrl ini;
        UseIniFile(ini);
        ini.SetEncoded(true);
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("Missing"), defaultValue), defaultValue);
    }

    void plainValuesAreStillCutAsWindowsCutsThem()
    {
        THalvek_IniCtrl ini;
        UseIniFile(ini);
        const QString value = QStringLiteral("0123456789").repeated(300);
        ini.WriteString(QStringLiteral("S"), QStringLiteral("Plain"), value);
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("Plain"), QString()), value.left(2047));
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("Missing"), value), value.left(2047));
    }

    void unwritableIniFileRaisesItsName()
    {
        THalvek_IniCtrl ini;
        UseIniFile(ini);
        const QString path = env_->Path(QStringLiteral("no-such-folder/store.ini"));
        ini.SetIniFile(path);
        try {
            ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V"));
            QFAIL("no error");
        } catch (const IniWriteError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Unable to write to ") + path);
        }
        // Deleting a key never reports a failure.
        ini.DeleteKey(QStringLiteral("S"), QStringLiteral("K"));
    }

    void unusableRegistryRaisesFailedToCreateKey()
    {
        qputenv("OMBREL_REGISTRY_DB", env_->Path(QStringLiteral("store.ini/registry.db")).toUtf8());
        env_->Write(QStringLiteral("store.ini"), "a file, not a folder");
        THalvek_IniCtrl ini;
        ini.SetRegPath(QStringLiteral("Software\\Ombrel"));
        try {
            ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V"));
            QFAIL("no error");
        } catch (const RegistryError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Failed to create key Software\\Ombrel\\"));
        }
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    }

private:
    // Points the component at an INI file of the test's own.
    void UseIniFile(THalvek_IniCtrl& ini) const
    {
        ini.SetTarget(itIniFile);
        ini.SetIniPrefix(ppFixed);
        ini.SetIniFile(env_->Path(QStringLiteral("store.ini")));
    }

    std::unique_ptr<SettingsTestEnvironment> env_;
};

QTEST_GUILESS_MAIN(TestHalvekIniCtrl)
#include "tst_halvek_ini_ctrl.moc"
