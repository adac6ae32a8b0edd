// How long reading an assessment file takes, and how much memory it needs,
// for a real file and for files built to exhaust a reader. Each file is read
// in a child process of its own, so its peak memory is its own.
//   assessment_reader            (prints one line per file)

#include "scores/AssessmentFileError.h"
#include "scores/DataStoreReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Sample {
    const char* name;
    QByteArray content;
};

QByteArray Nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

QByteArray Flat(qint64 bytes)
{
    return "<r>" + QByteArray("<a/>").repeated(static_cast<int>((bytes - 7) / 4)) + "</r>";
}

QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(OMBREL_FIXTURES_DIR "/datastore/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long StatusKilobytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Starts a new peak: the kernel sets the high-water mark to what is resident.
void ResetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// Reads one file and prints the time and how far the process's peak memory
// grew while reading.
int ReadOne(const QString& path)
{
    ResetPeak();
    const long residentBefore = StatusKilobytes("VmRSS");
    QElapsedTimer timer;
    timer.start();
    QString outcome = QStringLiteral("read");
    try {
        wei_data scores;
        datastore::ReadScores(datastore::LoadAssessmentFile(path), scores);
    } catch (const AssessmentFileError&) {
        outcome = QStringLiteral("refused");
    }
    const double milliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("%9.1f ms  %7.1f MB more memory at peak  %s\n", milliseconds,
                static_cast<double>(StatusKilobytes("VmHWM") - residentBefore) / 1024.0, qPrintable(outcome));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return ReadOne(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir folder;
    const Sample samples[] = {
        {"Windows 7 assessment (UTF-16)", Fixture("win7_formal_utf16.xml")},
        {"40,000 elements deep (280 KB)", Nested(40000)},
        {"100,000 elements deep (700 KB)", Nested(100000)},
        {"flat empty elements, 2 MB", Flat(datastore::MaximumFileSize)},
        {"flat empty elements, 31 MB", Flat(31 * 1024 * 1024)},
    };
    std::printf("reading an assessment file (time, growth of the reading process's peak memory):\n");
    for (const Sample& sample : samples) {
        const QString path = folder.filePath(QStringLiteral("sample Formal.Assessment.WinSAT.xml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(sample.content) != sample.content.size())
            return 1;
        file.close();
        std::printf("  %-34s ", sample.name);
        std::fflush(stdout);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), path});
        child.waitForFinished(-1);
    }
    return 0;
}
