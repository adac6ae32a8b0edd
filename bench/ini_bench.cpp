// How many reads and writes per second the INI file service manages on a file
// of 1,000 keys. Every call reads (and every write rewrites) the whole file.
//   ini_bench [seconds per measurement, default 2]

#include "settings/IniFileService.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int KeyCount = 1000;
const QString Section = QStringLiteral("Bench");

QString Key(qint64 index)
{
    return QStringLiteral("Key%1").arg(index % KeyCount);
}

bool WriteStartFile(const QString& path)
{
    QByteArray content = "[" + Section.toLatin1() + "]\r\n";
    for (int i = 0; i < KeyCount; ++i)
        content += Key(i).toLatin1() + "=Value number " + QByteArray::number(i) + "\r\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Runs the operation for about the given time; calls per second.
template <typename Operation>
double CallsPerSecond(qint64 milliseconds, Operation operation)
{
    QElapsedTimer timer;
    timer.start();
    qint64 calls = 0;
    while (timer.elapsed() < milliseconds)
        operation(calls++);
    return static_cast<double>(calls) * 1000.0 / static_cast<double>(timer.elapsed());
}

}  // namespace

int main(int argc, char** argv)
{
    const qint64 milliseconds = argc > 1 ? std::atoi(argv[1]) * 1000 : 2000;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.ini"));
    if (!folder.isValid() || !WriteStartFile(path)) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(path));
        return 1;
    }

    IniFileService ini(path);
    qsizetype characters = 0;  // keeps the reads from being optimised away
    const double reads = CallsPerSecond(milliseconds, [&](qint64 call) {
        characters += ini.ReadString(Section, Key(call * 7), QString()).size();
    });
    const double writes = CallsPerSecond(milliseconds, [&](qint64 call) {
        ini.WriteString(Section, Key(call * 7), QStringLiteral("Written %1").arg(call));
    });

    std::printf("%d keys: %.0f reads/s, %.0f writes/s (%lld characters read)\n", KeyCount, reads, writes,
                static_cast<long long>(characters));
    return 0;
}
