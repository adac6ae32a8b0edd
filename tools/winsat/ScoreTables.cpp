#include "ScoreTables.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace winsat {

ScoreTable::ScoreTable(std::vector<Anchor> anchors) : anchors_(std::move(anchors))
{
    for (std::size_t index = 1; index < anchors_.size(); ++index) {
        if (!(anchors_[index].figure > anchors_[index - 1].figure) || !(anchors_[index].score > anchors_[index - 1].score))
            throw std::logic_error("score table anchors must increase");
    }
    if (anchors_.size() < 2 || anchors_.front().figure <= 0)
        throw std::logic_error("a score table needs two anchors above zero");
}

double ScoreTable::score(double figure) const
{
    if (!(figure > anchors_.front().figure))  // NaN, zero and negative figures too
        return anchors_.front().score;
    if (figure >= anchors_.back().figure)
        return anchors_.back().score;
    const auto upper = std::upper_bound(anchors_.begin(), anchors_.end(), figure,
                                        [](double value, const Anchor& anchor) { return value < anchor.figure; });
    const Anchor& high = *upper;
    const Anchor& low = *(upper - 1);
    const double position = std::log(figure / low.figure) / std::log(high.figure / low.figure);
    return low.score + position * (high.score - low.score);
}

// Every table starts at 1.0 and ends at 9.9. docs/assessment-scores.md
// explains where each anchor comes from.

namespace {

// The processor and 3D tables are drawn relative to what a typical current
// desktop measures: the reference figure scores 9.2, as such a desktop does
// in the Windows assessment tool, and each halving of the figure costs about
// one point in the middle of the range, less near the ends.
std::vector<Anchor> processorCurve(double reference)
{
    return {{reference / 256, 1.0}, {reference / 128, 2.0}, {reference / 32, 4.0}, {reference / 8, 5.9},
            {reference / 4, 7.2},   {reference / 2, 8.3},   {reference, 9.2},       {reference * 2, 9.6},
            {reference * 4, 9.9}};
}

// Graphics processors span a thousandfold from software rendering to a
// gaming card, so the 3D curve is wider.
std::vector<Anchor> gamingCurve(double reference)
{
    return {{reference / 1000, 1.0}, {reference / 300, 2.5}, {reference / 100, 4.0}, {reference / 30, 5.5},
            {reference / 10, 6.9},   {reference / 3, 8.2},   {reference, 9.2},       {reference * 3, 9.9}};
}

// Reference figures of a typical current desktop (6 cores, 12 threads, a
// mid-range graphics card), in MB/s and F/s.
constexpr double ReferenceCompression = 350;
constexpr double ReferenceDecompression = 3200;
constexpr double ReferenceEncryption = 12900;
constexpr double ReferenceHash = 17600;
constexpr double ReferenceAlphaFps = 3000;
constexpr double ReferenceTextureFps = 2500;
constexpr double ReferenceAluFps = 4000;
constexpr double ReferenceGeometryFps = 2000;

}  // namespace

const ScoreTable& compressionTable()
{
    static const ScoreTable table(processorCurve(ReferenceCompression));
    return table;
}

const ScoreTable& decompressionTable()
{
    static const ScoreTable table(processorCurve(ReferenceDecompression));
    return table;
}

const ScoreTable& encryptionTable()
{
    static const ScoreTable table(processorCurve(ReferenceEncryption));
    return table;
}

const ScoreTable& hashTable()
{
    static const ScoreTable table(processorCurve(ReferenceHash));
    return table;
}

const ScoreTable& memoryBandwidthTable()
{
    static const ScoreTable table({{500, 1.0}, {1000, 2.0}, {2500, 4.0}, {5000, 5.9}, {10000, 7.0}, {17000, 7.9},
                                   {26000, 8.4}, {40000, 8.9}, {65000, 9.3}, {120000, 9.9}});
    return table;
}

const ScoreTable& desktopGraphicsTable()
{
    static const ScoreTable table({{2, 1.0}, {8, 3.0}, {20, 5.0}, {40, 6.5}, {80, 7.8}, {160, 8.7}, {320, 9.4},
                                   {600, 9.9}});
    return table;
}

const ScoreTable& alphaFillTable()
{
    static const ScoreTable table(gamingCurve(ReferenceAlphaFps));
    return table;
}

const ScoreTable& textureFillTable()
{
    static const ScoreTable table(gamingCurve(ReferenceTextureFps));
    return table;
}

const ScoreTable& shaderArithmeticTable()
{
    static const ScoreTable table(gamingCurve(ReferenceAluFps));
    return table;
}

const ScoreTable& geometryTable()
{
    static const ScoreTable table(gamingCurve(ReferenceGeometryFps));
    return table;
}

const ScoreTable& diskSequentialReadTable()
{
    // 38, 63 and 269 MB/s are public pairs of the Windows assessment tool.
    static const ScoreTable table({{1, 1.0}, {10, 3.0}, {38, 4.9}, {63, 5.8}, {269, 7.6}, {1000, 8.8}, {3500, 9.9}});
    return table;
}

const ScoreTable& diskRandomReadTable()
{
    // 1.45, 21 and 89 MB/s are public pairs of the Windows assessment tool.
    static const ScoreTable table({{0.1, 1.0}, {1.45, 3.5}, {21, 6.0}, {89, 7.1}, {300, 8.3}, {1000, 9.9}});
    return table;
}

const ScoreTable& diskSequentialWriteTable()
{
    static const ScoreTable table({{1, 1.0}, {10, 3.0}, {35, 4.9}, {60, 5.8}, {250, 7.6}, {900, 8.8}, {3000, 9.9}});
    return table;
}

const std::vector<MemoryLimit>& memoryLimits()
{
    constexpr std::uint64_t MB = 1ull << 20;
    static const std::vector<MemoryLimit> limits = {
        {256 * MB, 1.0, "Physical memory available to the OS is less than 256MB : Limit mem score to 1.0"},
        {500 * MB, 2.0, "Physical memory available to the OS is less than 500MB : Limit mem score to 2.0"},
        {513 * MB, 2.9, "Physical memory available to the OS is 512MB or less : Limit mem score to 2.9"},
        {704 * MB, 3.5, "Physical memory available to the OS is less than 704MB : Limit mem score to 3.5"},
        {960 * MB, 3.9, "Physical memory available to the OS is less than 960MB : Limit mem score to 3.9"},
        {1536 * MB, 4.5, "Physical memory available to the OS is less than 1.5GB : Limit mem score to 4.5"},
        {4096 * MB - 64 * MB, 5.9,
         "Physical memory available to the OS is less than 4.0GB-64MB on a 64-bit OS : Limit mem score to 5.9"},
    };
    return limits;
}

const MemoryLimit* memoryLimitFor(std::uint64_t installedBytes)
{
    for (const MemoryLimit& limit : memoryLimits()) {
        if (installedBytes < limit.belowBytes)
            return &limit;
    }
    return nullptr;
}

double truncateToTenth(double score)
{
    return std::floor(score * 10 + 1e-9) / 10;
}

namespace {

double mean(std::initializer_list<double> values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

double cpuScore(const CpuFigures& cpu)
{
    return mean({compressionTable().score(cpu.compression), decompressionTable().score(cpu.decompression),
                 encryptionTable().score(cpu.encryption), hashTable().score(cpu.hash)});
}

double diskScore(const DiskFigures& disk)
{
    // Everyday use reads far more than it writes, and sequential reads (loading
    // programs and files) more than scattered ones.
    return 0.5 * diskSequentialReadTable().score(disk.sequentialRead)
           + 0.3 * diskRandomReadTable().score(disk.randomRead)
           + 0.2 * diskSequentialWriteTable().score(disk.sequentialWrite);
}

double gamingScore(const GamingGraphicsFigures& gaming)
{
    return mean({alphaFillTable().score(gaming.alphaFps), textureFillTable().score(gaming.textureFps),
                 shaderArithmeticTable().score(gaming.aluFps), geometryTable().score(gaming.geometryFps)});
}

}  // namespace

Subscores computeSubscores(const AllFigures& figures)
{
    Subscores scores;
    scores.cpu = truncateToTenth(cpuScore(figures.cpu));
    scores.memory = truncateToTenth(memoryBandwidthTable().score(figures.memory.bandwidth));
    if (const MemoryLimit* limit = memoryLimitFor(figures.memory.installedBytes); limit && scores.memory > limit->cap) {
        scores.memory = limit->cap;
        scores.limits.push_back({"MemoryScore", limit->friendly, "LT", std::to_string(limit->belowBytes)});
    }
    scores.graphics = truncateToTenth(desktopGraphicsTable().score(figures.desktop.framesPerSecond));
    if (figures.gaming.assessed) {
        // A stored 9.9 means "not assessed" to every reader of the data store.
        scores.gaming = std::min(truncateToTenth(gamingScore(figures.gaming)), HighestAssessedGamingScore);
    } else {
        scores.gaming = 9.9;
        scores.limits.push_back({"GamingScore", "No 3D graphics assessment ran: " + figures.gaming.unavailableReason,
                                 "EQ", "0"});
    }
    scores.disk = truncateToTenth(diskScore(figures.disk));
    scores.system = std::min({scores.cpu, scores.memory, scores.graphics, scores.gaming, scores.disk});
    return scores;
}

}  // namespace winsat
