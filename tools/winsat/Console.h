// The tool's console output: the stage lines that the progress dialog follows,
// run times, and with -v the measured figures. Every line is flushed at once,
// also when standard output is a pipe, so the dialog moves as the run moves.
#pragma once

#include <chrono>
#include <string>

namespace winsat {

class Console {
public:
    explicit Console(bool verbose);

    // A line as it stands.
    void line(const std::string& text) const;
    // "> Running: <what>"
    void running(const std::string& what) const;
    // "> <text>", e.g. "> Assessing Desktop Graphics Performance"
    void stage(const std::string& text) const;
    // "> Run Time 00:00:03.95"
    void runTime(std::chrono::nanoseconds elapsed) const;
    // "> Total Run Time 00:00:42.18"
    void totalRunTime(std::chrono::nanoseconds elapsed) const;
    // A measured figure; shown only with -v.
    void figure(const std::string& text) const;
    // A remark the user should see in any case (e.g. no direct I/O).
    void note(const std::string& text) const;


private:
    bool verbose_;
};

// hh:mm:ss.cc, as the run-time lines show a duration.
std::string formatRunTime(std::chrono::nanoseconds elapsed);

// A number with a fixed count of decimals and "." as the decimal point.
std::string formatNumber(double value, int decimals);

}  // namespace winsat
