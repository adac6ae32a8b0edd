// Case folding of UTF-16 text, shared inside the platform layer by the
// wildcard matching of file names and the registry substitute's key and value
// names. Not part of the layer's public interface.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The simple case fold of one UTF-16 unit (its lower-case partner) for ASCII,
// Latin-1, Latin Extended-A, Greek and Cyrillic; any other unit is returned
// as it is. Two units match without regard to case when their folds are equal.
char16_t foldCase(char16_t c);

// The text with every unit folded.
std::u16string foldCase(std::u16string_view text);

}  // namespace platform
