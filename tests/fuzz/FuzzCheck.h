// A check inside a fuzz target: a failed one aborts, which the fuzzer reports
// with the input that caused it (and the corpus replay as a crash).
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                         \
    do {                                                                                              \
        if (!(condition)) {                                                                           \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);      \
            std::abort();                                                                             \
        }                                                                                             \
    } while (false)
