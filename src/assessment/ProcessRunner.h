// Runs a console program as a child process and follows its output line by
// line, for the assessment progress dialog.
//
// The child's standard output and standard error are merged into one stream;
// its standard input is closed (reads see the end at once). On Windows it runs
// without a console window.
//
// The child runs as the head of a process tree (platform::ProcessTree): the
// stops reach everything it started, whatever it left running is ended when
// the next run starts or the runner goes, and none of it outlives the program.
// Run() belongs on the application's main thread: only there is the Linux
// death signal, which follows the thread that starts the child, tied to the
// program's life (elsewhere the tree's keeper alone ends the tool with the
// program).
//
// Output is handled on the thread the runner lives in, in output order, at most
// SliceBytes per turn of the event loop, so a program that floods its console
// does not freeze the user interface. Each turn's output goes through a
// LineAssembler, whose deliveries come out as Read events.
#pragma once

#include "assessment/LineAssembler.h"
#include "assessment/ProcessRunnerError.h"
#include "platform/process_tree.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QProcess;

class ProcessRunner : public QObject {
    Q_OBJECT
public:
    // The exit code that Terminated reports when the child did not end by
    // itself: killed by a signal (Terminate, or a polite stop that the program
    // does not handle) or crashed.
    static constexpr int CrashExitCode = -1;

    // The most output handled in one turn of the event loop.
    static constexpr qint64 SliceBytes = 64 * 1024;

    // How long the destructor waits for a killed child to be gone.
    static constexpr int KillWaitMilliseconds = 5000;

    explicit ProcessRunner(QObject* parent = nullptr);
    // A child still running is killed and reaped, and what it started is
    // ended; no event is emitted.
    ~ProcessRunner() override;

    // The program and its arguments, e.g. "\"/opt/tools/winsat\" formal". The
    // first token names the program; double quotes enclose one with blanks.
    void SetCommandLine(const QString& commandLine);
    QString CommandLine() const;

    // Starts the child and returns at once; whatever an earlier run left
    // running is ended first. Throws ProcessRunnerError with the system's
    // reason when it cannot start (nothing is emitted then), and when a run is
    // still in progress.
    void Run();

    // True from a successful Run until Terminated is emitted.
    bool IsRunning() const;

    // Asks the child and what it started to end by themselves and returns at
    // once. POSIX: SIGTERM; Windows: WM_QUIT to the threads that own their
    // top-level windows. Throws ProcessRunnerError("Process is not running")
    // when no run is in progress.
    void CloseApplication();

    // Ends the child and what it started at once (SIGKILL /
    // TerminateProcess). Throws like CloseApplication.
    void Terminate();

signals:
    // One delivery of the current output line (see LineAssembler::Delivery).
    void Read(const QString& text, bool startsNewLine);

    // Once per run, after the last Read, when the child has ended: its exit
    // code, or CrashExitCode. IsRunning() is false from here on.
    void Terminated(int exitCode);

private:
    std::unique_ptr<QProcess> StartChild();
    void Follow(QProcess* process);
    void ScheduleDrain();
    void Drain();
    void ChildEnded(int exitCode);
    void EndRun();
    void EmitDeliveries(const QList<LineAssembler::Delivery>& deliveries);
    void RequireRun() const;
    void StopChild();

    QString commandLine_;
    std::unique_ptr<QProcess> process_;
    platform::ProcessTree tree_;  // the child and what it starts
    LineAssembler assembler_;
    QTimer drainTimer_;          // continues the handling of output in the next turn
    bool running_ = false;
    bool childEnded_ = false;
    bool draining_ = false;      // a Read handler that turns the event loop must not start a second drain
    int exitCode_ = 0;
};
