// The process runner against small stand-in tools written as shell scripts:
// output in order, exit codes, failed starts, the polite and the immediate
// stop, floods of output, and no child left behind: neither the tool nor
// what it starts, also when the program is killed.
#include "LineDeliveries.h"
#include "ProcessChecks.h"

#include "assessment/ProcessRunner.h"

#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include <sys/types.h>

namespace {

constexpr int WaitLimitMilliseconds = 60000;  // only reached when something hangs

QString SystemErrorText(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

// Writes an executable shell script and returns its path.
QString WriteScript(const QTemporaryDir& folder, const QString& name, const QByteArray& body)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body) < 0)
        return {};
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString Quoted(const QString& path)
{
    return u'"' + path + u'"';
}

// The message of the ProcessRunnerError that `action` throws; null when it
// throws none.
template <typename Action>
QString ErrorOf(Action action)
{
    try {
        action();
    } catch (const ProcessRunnerError& error) {
        return error.message();
    }
    return {};
}

// Everything a runner emits, in order.
class RunRecord {
public:
    explicit RunRecord(ProcessRunner& runner)
    {
        QObject::connect(&runner, &ProcessRunner::Read, &receiver_, [this](const QString& text, bool startsNewLine) {
            if (!exitCodes.isEmpty())
                readAfterEnd = true;
            deliveries.append({text, startsNewLine});
        });
        QObject::connect(&runner, &ProcessRunner::Terminated, &receiver_,
                         [this](int exitCode) { exitCodes.append(exitCode); });
    }

    bool WaitForEnd() const
    {
        return QTest::qWaitFor([this] { return !exitCodes.isEmpty(); }, WaitLimitMilliseconds);
    }

    bool WaitForLine(const QString& line) const
    {
        return QTest::qWaitFor([&] { return FinalLines(deliveries).contains(line); }, WaitLimitMilliseconds);
    }

    // Turns the event loop a little, so that late events would show.
    static void SettleEvents() { QTest::qWait(100); }

    Deliveries deliveries;
    QList<int> exitCodes;
    bool readAfterEnd = false;

private:
    QObject receiver_;
};

// Counts the turns of the event loop: a zero-time timer fires once a turn.
class LoopTurnCounter {
public:
    LoopTurnCounter()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { ++turns; });
        timer_.start(0);
    }

    int turns = 0;

private:
    QTimer timer_;
};

// Follows a flood of output line by line without keeping it: checks every
// finished line, keeps the first wrong one and the longest delivery, and
// counts the loop turns from the first delivery to the end.
class FloodWatch {
public:
    using LineCheck = std::function<bool(qsizetype index, const QString& line)>;

    FloodWatch(ProcessRunner& runner, LineCheck check) : check_(std::move(check))
    {
        QObject::connect(&runner, &ProcessRunner::Read, &receiver_, [this](const QString& text, bool startsNewLine) {
            if (deliveries == 0)
                turnsAtFirstRead_ = loop_.turns;
            ++deliveries;
            longestDelivery = std::max(longestDelivery, text.size());
            if (startsNewLine)
                FinishLine();
            current_ = text;
            hasLine_ = true;
        });
        QObject::connect(&runner, &ProcessRunner::Terminated, &receiver_, [this](int exitCode) {
            FinishLine();
            turnsWhileHandling = loop_.turns - turnsAtFirstRead_;
            exitCodes.append(exitCode);
        });
    }

    qsizetype lines = 0;
    qsizetype characters = 0;
    qsizetype deliveries = 0;
    qsizetype longestDelivery = 0;
    int turnsWhileHandling = 0;
    QString firstWrongLine;
    QList<int> exitCodes;

private:
    void FinishLine()
    {
        if (!hasLine_)
            return;
        if (firstWrongLine.isNull() && !check_(lines, current_))
            firstWrongLine = QStringLiteral("line %1: \"%2\"").arg(lines).arg(current_.left(80));
        ++lines;
        characters += current_.size();
        hasLine_ = false;
    }

    LineCheck check_;
    LoopTurnCounter loop_;
    QObject receiver_;
    QString current_;
    bool hasLine_ = false;
    int turnsAtFirstRead_ = 0;
};

}  // namespace

class ProcessRunnerTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void output_data();
    void output();
    void lineInPiecesIsDeliveredAsItGrows();
    void runsAgainAfterTheEnd();
    void helperLeftRunningDoesNotHoldTheEnd();

    void startFailure_data();
    void startFailure();
    void emptyCommandLineCannotStart();
    void secondRunWhileRunning();
    void notRunning_data();
    void notRunning();

    void stop_data();
    void stop();
    void stopAfterTheChildEndedChangesNothing();
    void destructorKillsAndReapsChild_data();
    void destructorKillsAndReapsChild();
    void stopEndsTheToolsHelpers_data();
    void stopEndsTheToolsHelpers();
    void toolEndsWithTheProgram_data();
    void toolEndsWithTheProgram();

    void floodOfLines_data();
    void floodOfLines();
    void floodWithoutBreaksStaysBounded();

private:
    // The script's command line: its quoted path (with a blank in it) and
    // `arguments`.
    QString ScriptCommand(const QByteArray& body, const QString& arguments = {});
    // The process ids that a stand-in tool writes to `pidFile` on one line;
    // empty when it writes none in time.
    QList<qint64> WaitForProcessIds(const QString& pidFile);
    // Waits for the end of a run. With `gatherFirst` the whole output is
    // gathered before any of it is handled, so that handling it all in one
    // turn of the event loop would show.
    void FinishRun(ProcessRunner& runner, bool gatherFirst);

    std::unique_ptr<QTemporaryDir> folder_;
    int scripts_ = 0;
};

void ProcessRunnerTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

QString ProcessRunnerTest::ScriptCommand(const QByteArray& body, const QString& arguments)
{
    const QString path = WriteScript(*folder_, QStringLiteral("stand-in tool %1").arg(++scripts_), body);
    return arguments.isEmpty() ? Quoted(path) : Quoted(path) + u' ' + arguments;
}

void ProcessRunnerTest::FinishRun(ProcessRunner& runner, bool gatherFirst)
{
    // The end can only come from the event loop, which has not turned yet.
    QSignalSpy ended(&runner, &ProcessRunner::Terminated);
    if (gatherFirst) {
        auto* child = runner.findChild<QProcess*>();
        QVERIFY(child);
        QVERIFY(child->waitForFinished(WaitLimitMilliseconds));
    }
    QVERIFY(ended.wait(WaitLimitMilliseconds));
}

// ---------------------------------------------------------------------------
// Output

void ProcessRunnerTest::output_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("lines and exit code") << QByteArray("printf 'one\\ntwo\\n'\nexit 7\n") << QString()
                                         << QStringList{"one", "two"} << 7;
    QTest::newRow("standard error in order") << QByteArray("echo a\necho b >&2\necho c\necho d >&2\n") << QString()
                                             << QStringList{"a", "b", "c", "d"} << 0;
    QTest::newRow("last line without break") << QByteArray("printf 'first\\nlast'\n") << QString()
                                             << QStringList{"first", "last"} << 0;
    QTest::newRow("arguments after the quoted program")
        << QByteArray("for a in \"$@\"; do echo \"[$a]\"; done\n") << QStringLiteral("formal \"two words\" -v")
        << QStringList{"[formal]", "[two words]", "[-v]"} << 0;
    QTest::newRow("standard input is closed")
        << QByteArray("if read line; then echo \"read $line\"; else echo 'end of input'; fi\n") << QString()
        << QStringList{"end of input"} << 0;
    QTest::newRow("console cursor rules") << QByteArray("printf '50%%\\r60%%\\r\\nab\\bc\\n'\n") << QString()
                                          << QStringList{"60%", "ac"} << 0;
    QTest::newRow("UTF-8 and 8-bit lines") << QByteArray("printf 'caf\\303\\251\\ncaf\\351\\n'\n") << QString()
                                           << QStringList{QStringLiteral("caf\u00e9"), QStringLiteral("caf\u00e9")}
                                           << 0;
    QTest::newRow("output ending inside a character") << QByteArray("printf 'ok\\ncaf\\303'\n") << QString()
                                                      << QStringList{"ok", QStringLiteral("caf\u00c3")} << 0;
    QTest::newRow("no output") << QByteArray("exit 0\n") << QString() << QStringList{} << 0;
    QTest::newRow("exit code above 127") << QByteArray("echo x\nexit 200\n") << QString() << QStringList{"x"}
                                         << 200;
}

void ProcessRunnerTest::output()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, arguments);
    QFETCH(int, exitCode);
    ProcessRunner runner;
    runner.SetCommandLine(ScriptCommand(script, arguments));
    RunRecord record(runner);

    runner.Run();
    QVERIFY(runner.IsRunning());
    QVERIFY(record.WaitForEnd());
    RunRecord::SettleEvents();

    QTEST(FinalLines(record.deliveries), "lines");
    QCOMPARE(record.exitCodes, QList<int>{exitCode});
    QVERIFY2(!record.readAfterEnd, "Read after Terminated");
    QVERIFY(!runner.IsRunning());
}

// The tool writes the start of a line and waits until the test has seen it
// before it writes the rest.
void ProcessRunnerTest::lineInPiecesIsDeliveredAsItGrows()
{
    const QString go = folder_->filePath(QStringLiteral("go"));
    ProcessRunner runner;
    runner.SetCommandLine(ScriptCommand("printf 'Assess'\n"
                                        "while [ ! -e \"$1\" ]; do sleep 0.05; done\n"
                                        "printf 'ing CPU\\n'\n",
                                        Quoted(go)));
    RunRecord record(runner);
    runner.Run();
    QVERIFY(QTest::qWaitFor([&] { return !record.deliveries.isEmpty(); }, WaitLimitMilliseconds));
    QFile goFile(go);
    QVERIFY(goFile.open(QIODevice::WriteOnly));
    goFile.close();
    QVERIFY(record.WaitForEnd());

    QCOMPARE(Describe(record.deliveries), (QStringList{"+Assess", "~Assessing CPU"}));
}

// A second run on the same runner starts clean: its first line is a new
// line, however the first run's output ended, and it reports its own end.
void ProcessRunnerTest::runsAgainAfterTheEnd()
{
    const QString command = ScriptCommand("printf '%s' \"$1\"\nexit \"$2\"\n");
    ProcessRunner runner;
    RunRecord record(runner);
    runner.SetCommandLine(command + QStringLiteral(" one 4"));
    runner.Run();
    QVERIFY(record.WaitForEnd());
    runner.SetCommandLine(command + QStringLiteral(" two 5"));
    QCOMPARE(runner.CommandLine(), command + QStringLiteral(" two 5"));
    runner.Run();
    QVERIFY(QTest::qWaitFor([&] { return record.exitCodes.size() == 2; }, WaitLimitMilliseconds));

    QCOMPARE(Describe(record.deliveries), (QStringList{"+one", "+two"}));
    QCOMPARE(record.exitCodes, (QList<int>{4, 5}));
}

// The tool's end is reported when the tool ends, even though a helper it
// started still holds the output channel open (and writes to it later).
void ProcessRunnerTest::helperLeftRunningDoesNotHoldTheEnd()
{
    const QString go = folder_->filePath(QStringLiteral("go"));
    ProcessRunner runner;
    runner.SetCommandLine(ScriptCommand("(while [ ! -e \"$1\" ]; do sleep 0.05; done; echo late) &\n"
                                        "echo early\n"
                                        "exit 4\n",
                                        Quoted(go)));
    RunRecord record(runner);
    runner.Run();
    const bool ended = record.WaitForEnd();
    QFile goFile(go);  // lets the helper finish in any case
    QVERIFY(goFile.open(QIODevice::WriteOnly));
    goFile.close();
    QVERIFY(ended);
    RunRecord::SettleEvents();

    QCOMPARE(FinalLines(record.deliveries), QStringList{"early"});
    QCOMPARE(record.exitCodes, QList<int>{4});
    QVERIFY(!record.readAfterEnd);
}

// ---------------------------------------------------------------------------
// Starting and refusals

void ProcessRunnerTest::startFailure_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("errorNumber");
    QTest::newRow("missing file") << QStringLiteral("no such tool") << ENOENT;
    QTest::newRow("missing folder") << QStringLiteral("no such folder/winsat") << ENOENT;
    QTest::newRow("not executable") << QStringLiteral("plain file") << EACCES;
    QTest::newRow("a folder") << QStringLiteral("a folder") << EACCES;
}

void ProcessRunnerTest::startFailure()
{
    QFETCH(QString, program);
    QFETCH(int, errorNumber);
    QFile plain(folder_->filePath(QStringLiteral("plain file")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("#!/bin/sh\necho should not run\n");
    plain.close();
    QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("a folder")));
    const QString path = folder_->filePath(program);

    ProcessRunner runner;
    runner.SetCommandLine(Quoted(path) + QStringLiteral(" formal"));
    RunRecord record(runner);
    QCOMPARE(ErrorOf([&] { runner.Run(); }),
             QStringLiteral("Cannot start \"%1\": %2").arg(path, SystemErrorText(errorNumber)));
    QVERIFY(!runner.IsRunning());
    RunRecord::SettleEvents();
    QVERIFY(record.deliveries.isEmpty());
    QVERIFY(record.exitCodes.isEmpty());
    QCOMPARE(ErrorOf([&] { runner.CloseApplication(); }), QStringLiteral("Process is not running"));
}

void ProcessRunnerTest::emptyCommandLineCannotStart()
{
    ProcessRunner runner;
    RunRecord record(runner);
    const QString error = ErrorOf([&] { runner.Run(); });
    QVERIFY2(error.startsWith(QStringLiteral("Cannot start \"\": ")), qPrintable(error));
    QVERIFY(!runner.IsRunning());
    RunRecord::SettleEvents();
    QVERIFY(record.deliveries.isEmpty());
    QVERIFY(record.exitCodes.isEmpty());
}

void ProcessRunnerTest::secondRunWhileRunning()
{
    ProcessRunner runner;
    runner.SetCommandLine(ScriptCommand("echo ready\nexec sleep 60\n"));
    RunRecord record(runner);
    runner.Run();
    QCOMPARE(ErrorOf([&] { runner.Run(); }), QStringLiteral("Process is already running"));
    QVERIFY(runner.IsRunning());
    QVERIFY(record.WaitForLine(QStringLiteral("ready")));
    runner.Terminate();
    QVERIFY(record.WaitForEnd());
    RunRecord::SettleEvents();
    QCOMPARE(FinalLines(record.deliveries), QStringList{"ready"});
    QCOMPARE(record.exitCodes, QList<int>{ProcessRunner::CrashExitCode});
}

void ProcessRunnerTest::notRunning_data()
{
    QTest::addColumn<bool>("afterRun");
    QTest::addColumn<bool>("terminate");
    QTest::newRow("polite stop, never started") << false << false;
    QTest::newRow("immediate stop, never started") << false << true;
    QTest::newRow("polite stop, after the end") << true << false;
    QTest::newRow("immediate stop, after the end") << true << true;
}

void ProcessRunnerTest::notRunning()
{
    QFETCH(bool, afterRun);
    QFETCH(bool, terminate);
    ProcessRunner runner;
    runner.SetCommandLine(ScriptCommand("exit 0\n"));
    RunRecord record(runner);
    if (afterRun) {
        runner.Run();
        QVERIFY(record.WaitForEnd());
    }
    const QString error =
        ErrorOf([&] { terminate ? runner.Terminate() : runner.CloseApplication(); });
    QCOMPARE(error, QStringLiteral("Process is not running"));
    RunRecord::SettleEvents();
    QCOMPARE(record.exitCodes.size(), afterRun ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Stopping

void ProcessRunnerTest::stop_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("stops");  // "close" and "terminate", in order
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("exitCode");

    // The polite stop reaches the tool's own children too: the tool waits
    // for a background one, whose end the shell does not report.
    const QByteArray cleansUp = "trap 'echo stopping; exit 3' TERM\n"
                                "echo ready\n"
                                "sleep 60 &\n"
                                "wait\n";
    const QByteArray withoutHandler = "echo ready\nexec sleep 60\n";
    const QByteArray ignoresTerm = "trap '' TERM\necho ready\nexec sleep 60\n";

    QTest::newRow("polite stop, the tool cleans up") << cleansUp << QStringList{"close"}
                                                     << QStringList{"ready", "stopping"} << 3;
    QTest::newRow("polite stop, the tool has no handler") << withoutHandler << QStringList{"close"}
                                                          << QStringList{"ready"} << ProcessRunner::CrashExitCode;
    QTest::newRow("immediate stop, no clean-up") << cleansUp << QStringList{"terminate"} << QStringList{"ready"}
                                                 << ProcessRunner::CrashExitCode;
    QTest::newRow("immediate stop after an ignored polite one")
        << ignoresTerm << QStringList{"close", "terminate"} << QStringList{"ready"} << ProcessRunner::CrashExitCode;
}

void ProcessRunnerTest::stop()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, stops);
    QFETCH(int, exitCode);
    ProcessRunner runner;
    runner.SetCommandLine(ScriptCommand(script));
    RunRecord record(runner);
    runner.Run();
    QVERIFY(record.WaitForLine(QStringLiteral("ready")));  // the tool's handler is in place

    for (const QString& action : stops) {
        if (action == QLatin1String("close"))
            runner.CloseApplication();
        else
            runner.Terminate();
    }
    QVERIFY(record.WaitForEnd());
    RunRecord::SettleEvents();

    QTEST(FinalLines(record.deliveries), "lines");
    QCOMPARE(record.exitCodes, QList<int>{exitCode});
    QVERIFY(!record.readAfterEnd);
}

// Between the child's end and the report of it, stopping is allowed and does
// nothing: the child's own exit code is reported.
void ProcessRunnerTest::stopAfterTheChildEndedChangesNothing()
{
    ProcessRunner runner;
    runner.SetCommandLine(ScriptCommand("echo done\nexit 5\n"));
    RunRecord record(runner);
    runner.Run();
    auto* child = runner.findChild<QProcess*>();
    QVERIFY(child);
    QVERIFY(child->waitForFinished(WaitLimitMilliseconds));
    QVERIFY(runner.IsRunning());  // the output is not handled yet

    runner.CloseApplication();
    runner.Terminate();
    QVERIFY(record.WaitForEnd());
    RunRecord::SettleEvents();
    QCOMPARE(FinalLines(record.deliveries), QStringList{"done"});
    QCOMPARE(record.exitCodes, QList<int>{5});
}

void ProcessRunnerTest::destructorKillsAndReapsChild_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("sleeping tool") << QByteArray("echo $$\nexec sleep 60\n");
    QTest::newRow("tool ignoring the polite stop") << QByteArray("trap '' TERM\necho $$\nexec sleep 60\n");
}

void ProcessRunnerTest::destructorKillsAndReapsChild()
{
    QFETCH(QByteArray, script);
    auto runner = std::make_unique<ProcessRunner>();
    runner->SetCommandLine(ScriptCommand(script));
    RunRecord record(*runner);
    runner->Run();
    QVERIFY(QTest::qWaitFor([&] { return !FinalLines(record.deliveries).isEmpty(); }, WaitLimitMilliseconds));
    bool isNumber = false;
    const pid_t child = FinalLines(record.deliveries).first().toInt(&isNumber);
    QVERIFY(isNumber && child > 0);
    QCOMPARE(::kill(child, 0), 0);

    runner.reset();

    // Gone and reaped: a zombie could still be signalled.
    errno = 0;
    QCOMPARE(::kill(child, 0), -1);
    QCOMPARE(errno, ESRCH);
    RunRecord::SettleEvents();
    QVERIFY(record.exitCodes.isEmpty());
}

// The stand-in tools of the next tests start a helper and write their own
// process id and the helper's to the file named by their first argument.
namespace {

const QByteArray ToolWithHelper = "sleep 100000 &\necho \"$$ $!\" > \"$1\"\nwait\n";
const QByteArray DeafToolWithHelper = "trap '' TERM HUP\n" + ToolWithHelper;
const QByteArray ToolLeavingItsHelper = "sleep 100000 &\necho \"$$ $!\" > \"$1\"\n";

}  // namespace

QList<qint64> ProcessRunnerTest::WaitForProcessIds(const QString& pidFile)
{
    if (!QTest::qWaitFor([&] { return !ProcessIdsInFile(pidFile).isEmpty(); }, WaitLimitMilliseconds))
        return {};
    return ProcessIdsInFile(pidFile);
}

void ProcessRunnerTest::stopEndsTheToolsHelpers_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("stops");  // "close", "terminate" or "destroy", in order

    QTest::newRow("polite stop") << ToolWithHelper << QStringList{"close"};
    QTest::newRow("immediate stop") << ToolWithHelper << QStringList{"terminate"};
    QTest::newRow("immediate stop after an ignored polite one") << DeafToolWithHelper
                                                                << QStringList{"close", "terminate"};
    QTest::newRow("runner destroyed while the tool runs") << DeafToolWithHelper << QStringList{"destroy"};
    QTest::newRow("runner destroyed after the tool ended") << ToolLeavingItsHelper << QStringList{"destroy"};
}

// Stopping the tool stops what it started, and so does releasing the runner
// once the tool has ended by itself.
void ProcessRunnerTest::stopEndsTheToolsHelpers()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, stops);
    const QString pidFile = folder_->filePath(QStringLiteral("tool.pid"));
    auto runner = std::make_unique<ProcessRunner>();
    runner->SetCommandLine(ScriptCommand(script, Quoted(pidFile)));
    RunRecord record(*runner);
    runner->Run();
    LeftoverKiller leftovers;
    leftovers.ids = WaitForProcessIds(pidFile);
    QCOMPARE(leftovers.ids.size(), 2);
    if (script == ToolLeavingItsHelper)
        QVERIFY(record.WaitForEnd());
    QVERIFY(!ProcessIsGone(leftovers.ids.last()));

    for (const QString& action : stops) {
        if (action == QLatin1String("close"))
            runner->CloseApplication();
        else if (action == QLatin1String("terminate"))
            runner->Terminate();
        else
            runner.reset();
    }
    for (const qint64 pid : leftovers.ids)
        QVERIFY2(QTest::qWaitFor([pid] { return ProcessIsGone(pid); }, WaitLimitMilliseconds),
                 qPrintable(QStringLiteral("process %1 still runs").arg(pid)));
}

void ProcessRunnerTest::toolEndsWithTheProgram_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("tool and helper") << ToolWithHelper;
    QTest::newRow("tool and helper, deaf to the polite stop and hang-up") << DeafToolWithHelper;
}

// A stand-in program starts the tool in a runner and is then killed: the
// tool and its helper end with it.
void ProcessRunnerTest::toolEndsWithTheProgram()
{
    QFETCH(QByteArray, script);
    const QString pidFile = folder_->filePath(QStringLiteral("tool.pid"));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(OMBREL_RUNNER_HOST), {ScriptCommand(script, Quoted(pidFile))});
    QVERIFY(program.waitForStarted());
    LeftoverKiller leftovers;
    leftovers.ids = WaitForProcessIds(pidFile);
    QCOMPARE(leftovers.ids.size(), 2);

    program.kill();
    QVERIFY(program.waitForFinished(WaitLimitMilliseconds));
    for (const qint64 pid : leftovers.ids)
        QVERIFY2(QTest::qWaitFor([pid] { return ProcessIsGone(pid); }, WaitLimitMilliseconds),
                 qPrintable(QStringLiteral("process %1 still runs").arg(pid)));
}

// ---------------------------------------------------------------------------
// Floods

void ProcessRunnerTest::floodOfLines_data()
{
    QTest::addColumn<bool>("gatherFirst");
    QTest::newRow("handled as it comes") << false;
    QTest::newRow("gathered before handling") << true;
}

// About 20 MB of numbered lines: every line arrives, whole and in order, and
// the event loop goes on turning while they are handled.
void ProcessRunnerTest::floodOfLines()
{
    QFETCH(bool, gatherFirst);
    const qsizetype count = 2500000;
    ProcessRunner runner;
    runner.SetCommandLine(ScriptCommand("exec seq 1 \"$1\"\n", QString::number(count)));
    FloodWatch watch(runner, [](qsizetype index, const QString& line) { return line == QString::number(index + 1); });

    runner.Run();
    FinishRun(runner, gatherFirst);

    QVERIFY2(watch.firstWrongLine.isNull(), qPrintable(watch.firstWrongLine));
    QCOMPARE(watch.lines, count);
    QCOMPARE(watch.exitCodes, QList<int>{0});
    // The output is far more than one slice, so it takes many turns.
    QVERIFY2(watch.turnsWhileHandling > 16, qPrintable(QString::number(watch.turnsWhileHandling)));
}

// 20 MB without a line break, all gathered before it is handled: the runner
// still hands it out in lines of bounded length, over many turns of the
// event loop.
void ProcessRunnerTest::floodWithoutBreaksStaysBounded()
{
    const qsizetype total = 20 * 1000 * 1000;
    const qsizetype limit = LineAssembler::DefaultLineLimit;
    ProcessRunner runner;
    runner.SetCommandLine(ScriptCommand("exec head -c \"$1\" /dev/zero\n", QString::number(total)));
    FloodWatch watch(runner, [limit](qsizetype, const QString& line) {
        return line.size() <= limit && std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' '; });
    });

    runner.Run();
    FinishRun(runner, true);

    QVERIFY2(watch.firstWrongLine.isNull(), qPrintable(watch.firstWrongLine));
    QCOMPARE(watch.characters, total);
    QCOMPARE(watch.lines, (total + limit - 1) / limit);
    QCOMPARE(watch.longestDelivery, limit);
    QCOMPARE(watch.exitCodes, QList<int>{0});
    QVERIFY2(watch.turnsWhileHandling > 16, qPrintable(QString::number(watch.turnsWhileHandling)));
}

QTEST_GUILESS_MAIN(ProcessRunnerTest)
#include "tst_process_runner.moc"
