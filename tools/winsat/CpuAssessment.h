// The processor assessment: compression and decompression with zlib, AES-256
// encryption and SHA-256 hashing through OpenSSL, each on one thread and on
// every thread the process may use.
#pragma once

#include "Console.h"
#include "Figures.h"
#include "RunProfile.h"

#include <cstdint>
#include <vector>

namespace winsat {

CpuFigures assessCpu(const RunProfile& profile, const Console& console);

// Text-like sample data that compresses about as well as documents do: words
// of a fixed pseudo-random vocabulary in a skewed distribution, with numbers
// and punctuation. The same seed gives the same bytes.
std::vector<std::uint8_t> makeCompressibleSample(std::size_t bytes, std::uint32_t seed);

}  // namespace winsat
