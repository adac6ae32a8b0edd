// Helpers for tests that drive the main window.
#pragma once

#include "support/EnvironmentOverride.h"
#include "util/AppPaths.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

// Answers every message box that opens while it lives, remembering the texts
// and icons.
class MessageBoxCloser {
public:
    MessageBoxCloser()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts_.append(box->text());
                icons_.append(box->icon());
                box->accept();
            }
        });
        timer_.start(5);
    }
    const QStringList& Texts() const { return texts_; }
    const QList<QMessageBox::Icon>& Icons() const { return icons_; }

private:
    QTimer timer_;
    QStringList texts_;
    QList<QMessageBox::Icon> icons_;
};

// The messages of a log file, without their time stamps; a line without a
// stamp is reported as such.
inline QStringList LogLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    static const QRegularExpression stamp(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d\\.\\d{3}: "));
    for (QString& line : lines) {
        if (!stamp.match(line).hasMatch())
            return {QStringLiteral("line without a stamp: ") + line};
        line.remove(stamp);
    }
    return lines;
}

// The entry of a test that creates the main window, whose browser engine
// shares its graphics context with the window.
#define OMBREL_WINDOW_TEST_MAIN(TestClass)                          \
    int main(int argc, char* argv[])                                \
    {                                                               \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); \
        QApplication application(argc, argv);                       \
        TestClass test;                                             \
        return QTest::qExec(&test, argc, argv);                     \
    }

// Copies the score-sheet template from the build's runnable folder into a
// test's program folder, as a fresh installation has it.
inline bool InstallTemplate(const QString& programFolder)
{
    return QFile::copy(QStringLiteral(OMBREL_RUN_DIR "/OmbrelWEI.dll"), programFolder + QStringLiteral("/OmbrelWEI.dll"));
}

// Makes the test's folder the program's folder of a fresh installation: the
// score-sheet template beside the program, and the folder also standing for
// the Windows folder (no data store yet).
inline bool UseFreshProgramFolder(const QTemporaryDir& folder)
{
    if (!folder.isValid())
        return false;
    apppaths::SetProgramFolderForTesting(folder.path());
    qputenv("OMBREL_WINDOWS_DIR", folder.path().toUtf8());
    return InstallTemplate(folder.path());
}

// Writes a file of the test's own.
inline bool WriteTestFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The distribution that the program finds on Linux without a simulated
// Windows, whatever system the tests run on.
inline const QString TestDistribution = QStringLiteral("Testix GNU/Linux 7 (Quokka)");

// Writes an os-release file naming TestDistribution into `folder` and has the
// program read it instead of the system's own.
inline bool UseTestOsRelease(const QString& folder)
{
    const QString path = folder + QStringLiteral("/os-release");
    qputenv("OMBREL_OS_RELEASE", QFile::encodeName(path));
    return WriteTestFile(path, "NAME=\"Testix GNU/Linux\"\n"
                               "PRETTY_NAME=\"Testix GNU/Linux 7 (Quokka)\"\n"
                               "ID=testix\n");
}

// A settings file that switches the diagnostic log on.
inline const QByteArray LogOnSettings =
    "<?xml version=\"1.0\"?><Configuration><Settings><LogFile>TRUE</LogFile></Settings></Configuration>";
