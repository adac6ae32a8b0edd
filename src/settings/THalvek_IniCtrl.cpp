#include "settings/THalvek_IniCtrl.h"

#include "platform/platform.h"
#include "settings/IniFileService.h"
#include "settings/IniObjectStore.h"
#include "settings/RegistryObjectStore.h"
#include "settings/Scrambler.h"
#include "settings/THalvekRegIniFile.h"
#include "util/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaProperty>

using namespace halvek;

namespace {

constexpr quint8 AlphaCounterLimit = 26;
static_assert(scrambler::DefaultEncKey == 0x5C1D, "the declared default of EncKey in THalvek_IniCtrl.h must match");

// True when the text is empty or holds only spaces.
bool IsBlank(const QString& text)
{
    for (QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

QChar PathDelimiter()
{
    return QChar(platform::pathDelimiter());
}

bool IsPathSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':');
#else
    return c == QLatin1Char('/');
#endif
}

// The text with a path delimiter appended unless it already ends in one; a
// blank text also gains the delimiter.
QString AddBackslash(const QString& text, QChar delimiter)
{
    if (IsBlank(text) || !text.endsWith(delimiter))
        return text + delimiter;
    return text;
}

QString RemoveBackslash(const QString& text, QChar delimiter)
{
    if (!IsBlank(text) && text.endsWith(delimiter))
        return text.chopped(1);
    return text;
}

qsizetype FileNameStart(const QString& path)
{
    qsizetype start = path.size();
    while (start > 0 && !IsPathSeparator(path[start - 1]))
        --start;
    return start;
}

QString ExtractFileName(const QString& path)
{
    return path.mid(FileNameStart(path));
}

// The extension of the file name part, with its dot; empty when none.
QString ExtractFileExt(const QString& path)
{
    const qsizetype start = FileNameStart(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= start ? path.mid(dot) : QString();
}

QString ChangeFileExt(const QString& path, const QString& extension)
{
    const QString current = ExtractFileExt(path);
    return path.left(path.size() - current.size()) + extension;
}

QString PrefixFolder(TPathPrefix prefix, bool withSlash)
{
    QString folder;
    switch (prefix) {
    case ppWindows: folder = QString::fromStdU16String(platform::windowsDirectory()); break;
    case ppSystem: folder = QString::fromStdU16String(platform::systemDirectory()); break;
    // An installed copy keeps the files that lie "beside the program" in its
    // data folder.
    case ppProgram: folder = QDir::toNativeSeparators(apppaths::DataFolder()); break;
    case ppFixed: return QString();
    }
    return withSlash ? AddBackslash(folder, PathDelimiter()) : RemoveBackslash(folder, PathDelimiter());
}

// An ordinal property's declared default, from the "default:<name>" class
// info; nullopt when it declares none.
std::optional<int> DeclaredDefault(const QMetaObject* meta, const QMetaProperty& property)
{
    const QByteArray key = QByteArray("default:") + property.name();
    const int index = meta->indexOfClassInfo(key.constData());
    if (index < 0)
        return std::nullopt;
    const QByteArray text = meta->classInfo(index).value();
    if (text == "true")
        return 1;
    if (text == "false")
        return 0;
    if (property.isEnumType()) {
        bool ok = false;
        const int value = property.enumerator().keysToValue(text.constData(), &ok);
        if (ok)
            return value;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 0);
    return ok ? std::optional<int>(value) : std::nullopt;
}

enum class PropertyKind { Ordinal, Float, String, Other };

PropertyKind KindOf(const QMetaProperty& property)
{
    if (property.isEnumType())
        return PropertyKind::Ordinal;
    switch (property.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return PropertyKind::Ordinal;
    case QMetaType::Double:
    case QMetaType::Float:
        return PropertyKind::Float;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return PropertyKind::String;
    default:
        return PropertyKind::Other;
    }
}

int OrdinalValue(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::UInt)
        return static_cast<int>(value.toUInt());
    return value.toInt();
}

QVariant StringValue(const QMetaProperty& property, const QString& text)
{
    if (property.metaType().id() == QMetaType::QByteArray)
        return text.toLocal8Bit();
    return text;
}

QString StringText(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QByteArray)
        return QString::fromLocal8Bit(value.toByteArray());
    return value.toString();
}

void WriteObjectProps(ObjectPropertyStore& store, const QString& section, const QObject* object)
{
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isWritable() || !property.isStored())
            continue;
        const QVariant value = property.read(object);
        const QString name = QString::fromLatin1(property.name());
        switch (KindOf(property)) {
        case PropertyKind::Ordinal:
            if (DeclaredDefault(meta, property) != OrdinalValue(value))
                store.WriteInteger(section, name, OrdinalValue(value));
            break;
        case PropertyKind::Float:
            if (value.toDouble() != 0)
                store.WriteFloat(section, name, value.toDouble());
            break;
        case PropertyKind::String:
            if (!StringText(value).isEmpty())
                store.WriteString(section, name, StringText(value));
            break;
        case PropertyKind::Other:
            break;
        }
    }
}

void ReadObjectProps(const ObjectPropertyStore& store, const QString& section, QObject* object)
{
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isWritable())
            continue;
        const QVariant current = property.read(object);
        const QString name = QString::fromLatin1(property.name());
        switch (KindOf(property)) {
        case PropertyKind::Ordinal: {
            QVariant value(store.ReadInteger(section, name, OrdinalValue(current)));
            if (!property.isEnumType())
                value.convert(property.metaType());
            property.write(object, value);
            break;
        }
        case PropertyKind::Float: {
            QVariant value(store.ReadFloat(section, name, current.toDouble()));
            value.convert(property.metaType());
            property.write(object, value);
            break;
        }
        case PropertyKind::String:
            property.write(object, StringValue(property, store.ReadString(section, name, StringText(current))));
            break;
        case PropertyKind::Other:
            break;
        }
    }
}

}  // namespace

THalvek_IniCtrl::THalvek_IniCtrl(QObject* owner) : QObject(owner), FKey(scrambler::DefaultEncKey) {}

// ---------------------------------------------------------------------------
// Property writes

void THalvek_IniCtrl::SetAlphaCounter(bool value)
{
    if (value == FAlphaCounter)
        return;
    FAlphaCounter = value;
    if (FMaxEntries > AlphaCounterLimit)
        FMaxEntries = AlphaCounterLimit;
}

void THalvek_IniCtrl::SetMaxEntries(quint8 value)
{
    if (value == FMaxEntries || (FAlphaCounter && value > AlphaCounterLimit))
        return;
    FMaxEntries = value;
}

void THalvek_IniCtrl::SetNetUser(bool value)
{
    if (value == FNetUser)
        return;
    FNetUser = value;
    if (value)
        FUser = GetLoginName();
}

void THalvek_IniCtrl::SetTarget(THalvekIniTarget value)
{
    FHTarget = value;
    FTarget = value == itAuto ? itRegistry : value;
}

void THalvek_IniCtrl::SetIniFile(const QString& value)
{
    FIniFile = ExtractFileExt(value).trimmed().isEmpty() ? ChangeFileExt(value, QStringLiteral(".INI")) : value;
}

void THalvek_IniCtrl::SetSection(const QString& value)
{
    GetSectionName(value);
}

// ---------------------------------------------------------------------------
// Names

QString THalvek_IniCtrl::GetIniName()
{
    if (FIniFile.isEmpty())
        FIniFile = ChangeFileExt(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()), QStringLiteral(".INI"));
    if (FIniPrefix == ppFixed)
        return FIniFile;
    return PrefixFolder(FIniPrefix, true) + ExtractFileName(FIniFile);
}

QString THalvek_IniCtrl::GetRegPath() const
{
    return IsBlank(FRegPath) ? QString() : AddBackslash(FRegPath, QLatin1Char('\\'));
}

QString THalvek_IniCtrl::GetSectionName(const QString& aValue)
{
    if (IsBlank(aValue))
        return IsBlank(FLastSection) ? QStringLiteral("Common") : FLastSection;
    QString resolved;
    if (FTarget == itIniFile) {
        if (FCommon)
            resolved = aValue;
        else if (FNetUser)
            resolved = GetLoginName() + QLatin1Char('.') + aValue;
        else
            resolved = FUser + QLatin1Char('.') + aValue;
    } else {
        resolved = aValue == QLatin1String("#ROOT") ? QString() : aValue;
    }
    FLastSection = resolved;
    return resolved;
}

QString THalvek_IniCtrl::GetLoginName() const
{
    const QString name = QString::fromStdU16String(platform::userName()).left(62);
    return name.isEmpty() ? QStringLiteral("(Unknown)") : name;
}

// ---------------------------------------------------------------------------
// The frame: one store per operation, released on the way out

template <typename Call>
decltype(auto) THalvek_IniCtrl::OnStore(Access access, const QString& section, Call&& call)
{
    if (FTarget == itIniFile) {
        IniFileService store(GetIniName());
        return call(store, GetSectionName(section));
    }
    THalvekRegIniFile store(RootKeyToHKey(FRootKey), access == Access::Read, GetRegPath(), FRemoteComputer);
    return call(store, GetSectionName(section));
}

QString THalvek_IniCtrl::Scrambled(const QString& text) const
{
    return FCoded ? scrambler::ToStoredForm(scrambler::Scramble(text, FKey)) : text;
}

QString THalvek_IniCtrl::Unscrambled(const QString& stored) const
{
    return FCoded ? scrambler::Unscramble(scrambler::FromStoredForm(stored), FKey) : stored;
}

// ---------------------------------------------------------------------------
// Plain values

void THalvek_IniCtrl::ReadSection(const QString& section, QStringList& strings)
{
    strings = OnStore(Access::Read, section, [](auto& store, const QString& name) { return store.ReadSection(name); });
}

void THalvek_IniCtrl::ReadSections(QStringList& strings)
{
    if (FTarget == itIniFile) {
        strings = IniFileService(GetIniName()).ReadSections();
        return;
    }
    strings = THalvekRegIniFile(RootKeyToHKey(FRootKey), true, GetRegPath(), FRemoteComputer).ReadSections();
}

void THalvek_IniCtrl::ReadSectionValues(const QString& section, QStringList& strings)
{
    strings = OnStore(Access::Read, section, [](auto& store, const QString& name) { return store.ReadSectionValues(name); });
}

void THalvek_IniCtrl::DeleteKey(const QString& section, const QString& ident)
{
    OnStore(Access::Write, section, [&](auto& store, const QString& name) { store.DeleteKey(name, ident); });
}

void THalvek_IniCtrl::EraseSection(const QString& section)
{
    OnStore(Access::Write, section, [](auto& store, const QString& name) { store.EraseSection(name); });
}

bool THalvek_IniCtrl::ReadBool(const QString& section, const QString& ident, bool defaultValue)
{
    return OnStore(Access::Read, section,
                   [&](auto& store, const QString& name) { return store.ReadBool(name, ident, defaultValue); });
}

void THalvek_IniCtrl::WriteBool(const QString& section, const QString& ident, bool value)
{
    OnStore(Access::Write, section, [&](auto& store, const QString& name) { store.WriteBool(name, ident, value); });
}

int THalvek_IniCtrl::ReadInteger(const QString& section, const QString& ident, int defaultValue)
{
    return OnStore(Access::Read, section,
                   [&](auto& store, const QString& name) { return store.ReadInteger(name, ident, defaultValue); });
}

void THalvek_IniCtrl::WriteInteger(const QString& section, const QString& ident, int value)
{
    OnStore(Access::Write, section, [&](auto& store, const QString& name) { store.WriteInteger(name, ident, value); });
}

namespace {

// Scrambled text is stored escaped, up to three characters for one: an INI
// read cut at 2047 characters, as plain values are, would garble it, so it is
// read whole. Registry values are never cut.
QString ReadStoredText(const IniFileService& ini, const QString& section, const QString& ident,
                       const QString& defaultValue, bool scrambled)
{
    return scrambled ? ini.ReadWholeString(section, ident, defaultValue) : ini.ReadString(section, ident, defaultValue);
}

QString ReadStoredText(const THalvekRegIniFile& registry, const QString& section, const QString& ident,
                       const QString& defaultValue, bool)
{
    return registry.ReadString(section, ident, defaultValue);
}

}  // namespace

QString THalvek_IniCtrl::ReadString(const QString& section, const QString& ident, const QString& defaultValue)
{
    const QString stored = OnStore(Access::Read, section, [&](auto& store, const QString& name) {
        return ReadStoredText(store, name, ident, Scrambled(defaultValue), FCoded);
    });
    return Unscrambled(stored);
}

void THalvek_IniCtrl::WriteString(const QString& section, const QString& ident, const QString& value)
{
    OnStore(Access::Write, section,
            [&](auto& store, const QString& name) { store.WriteString(name, ident, Scrambled(value)); });
}

// ---------------------------------------------------------------------------
// Typed values through ReadString / WriteString

double THalvek_IniCtrl::ReadFloat(const QString& section, const QString& ident, double defaultValue)
{
    return typedtext::TextToFloat(ReadString(section, ident, typedtext::FloatToText(defaultValue)));
}

void THalvek_IniCtrl::WriteFloat(const QString& section, const QString& ident, double value)
{
    WriteString(section, ident, typedtext::FloatToText(value));
}

QDate THalvek_IniCtrl::ReadDate(const QString& section, const QString& ident, const QDate& defaultValue)
{
    return typedtext::TextToDate(ReadString(section, ident, typedtext::DateToText(defaultValue)));
}

void THalvek_IniCtrl::WriteDate(const QString& section, const QString& ident, const QDate& value)
{
    WriteString(section, ident, typedtext::DateToText(value));
}

QTime THalvek_IniCtrl::ReadTime(const QString& section, const QString& ident, const QTime& defaultValue)
{
    return typedtext::TextToTime(ReadString(section, ident, typedtext::TimeToText(defaultValue)));
}

void THalvek_IniCtrl::WriteTime(const QString& section, const QString& ident, const QTime& value)
{
    WriteString(section, ident, typedtext::TimeToText(value));
}

QDateTime THalvek_IniCtrl::ReadDateTime(const QString& section, const QString& ident, const QDateTime& defaultValue)
{
    return typedtext::TextToDateTime(ReadString(section, ident, typedtext::DateTimeToText(defaultValue)));
}

void THalvek_IniCtrl::WriteDateTime(const QString& section, const QString& ident, const QDateTime& value)
{
    WriteString(section, ident, typedtext::DateTimeToText(value));
}

typedtext::TColor THalvek_IniCtrl::ReadColor(const QString& section, const QString& ident, typedtext::TColor defaultValue)
{
    return typedtext::TextToColor(ReadString(section, ident, typedtext::ColorToText(defaultValue)));
}

void THalvek_IniCtrl::WriteColor(const QString& section, const QString& ident, typedtext::TColor value)
{
    WriteString(section, ident, typedtext::ColorToText(value));
}

bool THalvek_IniCtrl::ReadFont(const QString& section, const QString& ident, typedtext::FontValue& font)
{
    const QString text = ReadString(section, ident, typedtext::FontToText(font));
    typedtext::TextToFont(text, font);
    return !text.isEmpty();
}

void THalvek_IniCtrl::WriteFont(const QString& section, const QString& ident, const typedtext::FontValue& font)
{
    WriteString(section, ident, typedtext::FontToText(font));
}

QPoint THalvek_IniCtrl::ReadPoint(const QString& section, const QString& ident, const QPoint& defaultValue)
{
    return typedtext::TextToPoint(ReadString(section, ident, typedtext::PointToText(defaultValue)));
}

void THalvek_IniCtrl::WritePoint(const QString& section, const QString& ident, const QPoint& value)
{
    WriteString(section, ident, typedtext::PointToText(value));
}

QRect THalvek_IniCtrl::ReadRect(const QString& section, const QString& ident, const QRect& defaultValue)
{
    return typedtext::TextToRect(ReadString(section, ident, typedtext::RectToText(defaultValue)));
}

void THalvek_IniCtrl::WriteRect(const QString& section, const QString& ident, const QRect& value)
{
    WriteString(section, ident, typedtext::RectToText(value));
}

// ---------------------------------------------------------------------------
// Numbered string lists

void THalvek_IniCtrl::ReadStrings(const QString& section, const QString& identPrefix, QStringList& strings)
{
    ReadStringsExt(section, identPrefix, strings, FMaxEntries);
}

void THalvek_IniCtrl::WriteStrings(const QString& section, const QString& identPrefix, const QStringList& strings)
{
    WriteStringsExt(section, identPrefix, strings, FMaxEntries);
}

void THalvek_IniCtrl::ReadStringsExt(const QString& section, const QString& identPrefix, QStringList& strings,
                                     quint8 entries)
{
    strings.clear();
    OnStore(Access::Read, section, [&](auto& store, const QString&) {
        for (int i = 0; i < entries; ++i) {
            const QString ident = identPrefix + typedtext::CounterText(i, FAlphaCounter);
            const QString value = Unscrambled(ReadStoredText(store, GetSectionName(section), ident, QString(), FCoded));
            if (value.isEmpty())
                break;
            strings.append(value);
        }
    });
}

void THalvek_IniCtrl::WriteStringsExt(const QString& section, const QString& identPrefix, const QStringList& strings,
                                      quint8 entries)
{
    // The whole list in one change: a refused entry leaves the old list.
    QList<std::pair<QString, QString>> numbered;
    const qsizetype count = std::min<qsizetype>(strings.size(), entries);
    for (qsizetype i = 0; i < count; ++i)
        numbered.append({identPrefix + typedtext::CounterText(static_cast<int>(i), FAlphaCounter), Scrambled(strings[i])});
    OnStore(Access::Write, section, [&](auto& store, const QString& name) { store.ReplaceSection(name, numbered); });
}

// ---------------------------------------------------------------------------
// Colour lists: the section name is used exactly as the caller spells it

void THalvek_IniCtrl::ReadColorList(const QString& section, QStringList& strings)
{
    if (FTarget == itIniFile)
        strings = IniFileService(GetIniName()).ReadSectionValues(section);
    else
        strings = THalvekRegIniFile(RootKeyToHKey(FRootKey), true, GetRegPath(), FRemoteComputer).ReadSectionValues(section);
}

namespace {

// The value that a list of "name=value" lines gives for a name: that of its
// first line with the name, compared without regard to case.
QString ValueOfName(const QStringList& lines, const QString& name)
{
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0 && line.left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return QString();
}

template <typename Store>
void WriteColorLines(Store& store, const QString& section, const QStringList& lines)
{
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = line.left(equals);
        store.WriteString(section, name, ValueOfName(lines, name));
    }
}

}  // namespace

void THalvek_IniCtrl::WriteColorList(const QString& section, const QStringList& strings)
{
    if (FTarget == itIniFile) {
        IniFileService store(GetIniName());
        WriteColorLines(store, section, strings);
        return;
    }
    THalvekRegIniFile store(RootKeyToHKey(FRootKey), false, GetRegPath(), FRemoteComputer);
    WriteColorLines(store, section, strings);
}

// ---------------------------------------------------------------------------
// Object properties

std::unique_ptr<ObjectPropertyStore> THalvek_IniCtrl::OpenObjectStore(Access access)
{
    if (FTarget == itIniFile)
        return std::make_unique<IniObjectStore>(GetIniName());
    return std::make_unique<RegistryObjectStore>(RootKeyToHKey(FRootKey), GetRegPath(), access == Access::Read);
}

void THalvek_IniCtrl::ReadObject(const QString& section, QObject* aValue)
{
    const std::unique_ptr<ObjectPropertyStore> store = OpenObjectStore(Access::Read);
    ReadObjectProps(*store, GetSectionName(section), aValue);
}

void THalvek_IniCtrl::WriteObject(const QString& section, const QObject* aValue)
{
    const std::unique_ptr<ObjectPropertyStore> store = OpenObjectStore(Access::Write);
    WriteObjectProps(*store, GetSectionName(section), aValue);
}

// ---------------------------------------------------------------------------
// Binary data

int THalvek_IniCtrl::ReadBinaryStream(const QString& section, const QString& ident, std::unique_ptr<QBuffer>& stream)
{
    IniFileService ini(GetIniName());
    // Hex text of our own: read whole, as a cut would lose the data's end.
    const QByteArray bytes = typedtext::HexToBytes(ini.ReadWholeString(GetSectionName(section), ident, QString()));
    stream = std::make_unique<QBuffer>();
    stream->setData(bytes);
    stream->open(QIODevice::ReadWrite);
    stream->seek(0);
    return static_cast<int>(bytes.size());
}

void THalvek_IniCtrl::WriteBinaryStream(const QString& section, const QString& ident, QIODevice& stream)
{
    const QByteArray bytes = stream.readAll();
    IniFileService ini(GetIniName());
    ini.WriteString(GetSectionName(section), ident, typedtext::BytesToHex(bytes));
}

int THalvek_IniCtrl::ReadBinary(const QString& section, const QString& ident, std::span<std::uint8_t> buffer)
{
    std::unique_ptr<QBuffer> stream;
    ReadBinaryStream(section, ident, stream);
    const QByteArray& bytes = stream->data();
    const std::size_t count = std::min(buffer.size(), static_cast<std::size_t>(bytes.size()));
    std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.constData()), count, buffer.begin());
    return static_cast<int>(count);
}

void THalvek_IniCtrl::WriteBinary(const QString& section, const QString& ident, std::span<const std::uint8_t> data)
{
    QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    WriteBinaryStream(section, ident, stream);
}
