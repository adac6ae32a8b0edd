#include "Console.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>

namespace winsat {

Console::Console(bool verbose) : verbose_(verbose)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

void Console::line(const std::string& text) const
{
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Console::running(const std::string& what) const
{
    line("> Running: " + what);
}

void Console::stage(const std::string& text) const
{
    line("> " + text);
}

void Console::runTime(std::chrono::nanoseconds elapsed) const
{
    line("> Run Time " + formatRunTime(elapsed));
}

void Console::totalRunTime(std::chrono::nanoseconds elapsed) const
{
    line("> Total Run Time " + formatRunTime(elapsed));
}

void Console::figure(const std::string& text) const
{
    if (verbose_)
        line("    " + text);
}

void Console::note(const std::string& text) const
{
    line("> Note: " + text);
}

std::string formatRunTime(std::chrono::nanoseconds elapsed)
{
    const long long centiseconds = std::max<long long>(0, elapsed.count() / 10'000'000);
    const long long hours = centiseconds / 360'000;
    const long long minutes = centiseconds / 6'000 % 60;
    const long long seconds = centiseconds / 100 % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", hours, minutes, seconds, centiseconds % 100);
    return text;
}

std::string formatNumber(double value, int decimals)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

}  // namespace winsat
