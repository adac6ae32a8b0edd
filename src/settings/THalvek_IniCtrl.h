// A settings component with one set of typed read and write operations over
// two stores: an INI file, or a key of the registry. Each operation works out
// the store, the file or key path and the section name from the component's
// properties, opens the store, does its one thing and releases the store;
// only the last section name survives from one call to the next.
//
// Published properties are Q_PROPERTYs. A property's declared default, which
// the object-property walk compares ordinal values with, is a class info
// entry named "default:" followed by the property name, holding the value as
// text (a number, "true"/"false", or an enumerator name).
#pragma once

#include "settings/HalvekTypes.h"
#include "settings/TypedTextForms.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QTime>
#include <cstdint>
#include <memory>
#include <span>

class QIODevice;
class IniFileService;
class THalvekRegIniFile;
class ObjectPropertyStore;

class THalvek_IniCtrl : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool AlphaCounter READ AlphaCounter WRITE SetAlphaCounter)
    Q_PROPERTY(bool Common READ Common WRITE SetCommon)
    Q_PROPERTY(QString IniFile READ IniFile WRITE SetIniFile)
    Q_PROPERTY(halvek::TPathPrefix IniPrefix READ IniPrefix WRITE SetIniPrefix)
    Q_PROPERTY(quint8 MaxEntries READ MaxEntries WRITE SetMaxEntries)
    Q_PROPERTY(bool NetUser READ NetUser WRITE SetNetUser)
    Q_PROPERTY(QString User READ User WRITE SetUser)
    Q_PROPERTY(QString RegPath READ RegPath WRITE SetRegPath)
    Q_PROPERTY(halvek::THalvekRegRootKey RegRoot READ RegRoot WRITE SetRegRoot)
    Q_PROPERTY(halvek::THalvekIniTarget Target READ Target WRITE SetTarget)
    Q_PROPERTY(quint16 EncKey READ EncKey WRITE SetEncKey)
    Q_PROPERTY(bool Encoded READ Encoded WRITE SetEncoded)
    Q_CLASSINFO("default:AlphaCounter", "false")
    Q_CLASSINFO("default:Common", "true")
    Q_CLASSINFO("default:IniPrefix", "ppWindows")
    Q_CLASSINFO("default:MaxEntries", "16")
    Q_CLASSINFO("default:NetUser", "false")
    Q_CLASSINFO("default:RegRoot", "rpCurrentUser")
    Q_CLASSINFO("default:Target", "itAuto")
    Q_CLASSINFO("default:EncKey", "0x5C1D")  // scrambler::DefaultEncKey
    Q_CLASSINFO("default:Encoded", "false")

public:
    explicit THalvek_IniCtrl(QObject* owner = nullptr);

    // --- Properties ---
    bool AlphaCounter() const { return FAlphaCounter; }
    void SetAlphaCounter(bool value);
    bool Common() const { return FCommon; }
    void SetCommon(bool value) { FCommon = value; }
    QString IniFile() const { return FIniFile; }
    void SetIniFile(const QString& value);
    halvek::TPathPrefix IniPrefix() const { return FIniPrefix; }
    void SetIniPrefix(halvek::TPathPrefix value) { FIniPrefix = value; }
    quint8 MaxEntries() const { return FMaxEntries; }
    void SetMaxEntries(quint8 value);
    bool NetUser() const { return FNetUser; }
    void SetNetUser(bool value);
    QString User() const { return FUser; }
    void SetUser(const QString& value) { FUser = value; }
    QString RegPath() const { return FRegPath; }
    void SetRegPath(const QString& value) { FRegPath = value; }
    halvek::THalvekRegRootKey RegRoot() const { return FRootKey; }
    void SetRegRoot(halvek::THalvekRegRootKey value) { FRootKey = value; }
    halvek::THalvekIniTarget Target() const { return FHTarget; }
    void SetTarget(halvek::THalvekIniTarget value);
    quint16 EncKey() const { return FKey; }
    void SetEncKey(quint16 value) { FKey = value; }
    bool Encoded() const { return FCoded; }
    void SetEncoded(bool value) { FCoded = value; }

    // The current section: the last resolved section name. Setting it
    // resolves the given name.
    QString Section() const { return FLastSection; }
    void SetSection(const QString& value);

    // --- Names ---
    QString GetIniName();
    QString GetRegPath() const;
    QString GetSectionName(const QString& aValue);
    // The user name for NetUser sections; "(Unknown)" when it cannot be found.
    virtual QString GetLoginName() const;

    // --- Plain values ---
    void ReadSection(const QString& section, QStringList& strings);
    void ReadSections(QStringList& strings);
    void ReadSectionValues(const QString& section, QStringList& strings);
    void DeleteKey(const QString& section, const QString& ident);
    void EraseSection(const QString& section);
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue);
    void WriteBool(const QString& section, const QString& ident, bool value);
    int ReadInteger(const QString& section, const QString& ident, int defaultValue);
    void WriteInteger(const QString& section, const QString& ident, int value);
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue);
    void WriteString(const QString& section, const QString& ident, const QString& value);

    // --- Typed values, stored as text through ReadString / WriteString ---
    double ReadFloat(const QString& section, const QString& ident, double defaultValue);
    void WriteFloat(const QString& section, const QString& ident, double value);
    QDate ReadDate(const QString& section, const QString& ident, const QDate& defaultValue);
    void WriteDate(const QString& section, const QString& ident, const QDate& value);
    QTime ReadTime(const QString& section, const QString& ident, const QTime& defaultValue);
    void WriteTime(const QString& section, const QString& ident, const QTime& value);
    QDateTime ReadDateTime(const QString& section, const QString& ident, const QDateTime& defaultValue);
    void WriteDateTime(const QString& section, const QString& ident, const QDateTime& value);
    typedtext::TColor ReadColor(const QString& section, const QString& ident, typedtext::TColor defaultValue);
    void WriteColor(const QString& section, const QString& ident, typedtext::TColor value);
    // Reads into `font`; true when the stored text is not empty.
    bool ReadFont(const QString& section, const QString& ident, typedtext::FontValue& font);
    void WriteFont(const QString& section, const QString& ident, const typedtext::FontValue& font);
    QPoint ReadPoint(const QString& section, const QString& ident, const QPoint& defaultValue);
    void WritePoint(const QString& section, const QString& ident, const QPoint& value);
    // Rectangles by their coordinates: left(), top(), right(), bottom().
    QRect ReadRect(const QString& section, const QString& ident, const QRect& defaultValue);
    void WriteRect(const QString& section, const QString& ident, const QRect& value);

    // --- Numbered string lists: one key per entry, IdentPrefix + counter ---
    void ReadStrings(const QString& section, const QString& identPrefix, QStringList& strings);
    void WriteStrings(const QString& section, const QString& identPrefix, const QStringList& strings);
    void ReadStringsExt(const QString& section, const QString& identPrefix, QStringList& strings, quint8 entries);
    void WriteStringsExt(const QString& section, const QString& identPrefix, const QStringList& strings, quint8 entries);

    // --- Colour lists: "name=value" lines; the section is used as spelled ---
    void ReadColorList(const QString& section, QStringList& strings);
    void WriteColorList(const QString& section, const QStringList& strings);

    // --- Published properties of an object, one key per property ---
    void ReadObject(const QString& section, QObject* aValue);
    void WriteObject(const QString& section, const QObject* aValue);

    // --- Binary data, as hexadecimal text, always in the INI file ---
    // Hands a new stream, positioned at 0, to the caller; returns its size.
    int ReadBinaryStream(const QString& section, const QString& ident, std::unique_ptr<QBuffer>& stream);
    // Writes the bytes from the stream's position to its end.
    void WriteBinaryStream(const QString& section, const QString& ident, QIODevice& stream);
    // Reads at most buffer.size() bytes into the caller's buffer; returns how
    // many were stored there. Nothing beyond the buffer is touched.
    int ReadBinary(const QString& section, const QString& ident, std::span<std::uint8_t> buffer);
    void WriteBinary(const QString& section, const QString& ident, std::span<const std::uint8_t> data);

private:
    enum class Access { Read, Write };

    // Runs `call` on the effective store with the resolved section name.
    template <typename Call>
    decltype(auto) OnStore(Access access, const QString& section, Call&& call);
    std::unique_ptr<ObjectPropertyStore> OpenObjectStore(Access access);

    QString Scrambled(const QString& text) const;
    QString Unscrambled(const QString& stored) const;

    bool FCommon = true;
    bool FNetUser = false;
    QString FIniFile;
    QString FLastSection;
    QString FUser;
    halvek::TPathPrefix FIniPrefix = halvek::ppWindows;
    halvek::THalvekRegRootKey FRootKey = halvek::rpCurrentUser;
    QString FRemoteComputer;
    QString FRegPath;
    bool FAlphaCounter = false;
    quint8 FMaxEntries = 16;
    halvek::THalvekIniTarget FTarget = halvek::itRegistry;
    halvek::THalvekIniTarget FHTarget = halvek::itAuto;
    quint16 FKey;
    bool FCoded = false;
};
