#pragma once
// What a mistyped name most likely meant, for messages that answer a wrong name with the right
// one ("did you mean 'CenterOnForm'?").

#include <string>
#include <string_view>
#include <vector>

namespace jumpersetup {

// The name among `names` that `word` is a slip of the keyboard away from, ASCII case aside: a
// letter missing, added, changed, or two side by side swapped; more of them the longer the word.
// Empty when none is that close; of two equally close, the first.
std::string NearestName(std::string_view word, const std::vector<std::string>& names);

// As NearestName, for the values of an enumeration, whose names share a short prefix ("ht" of
// htOptions, htSettings ...) and each of which may have a few words of meaning (htOptions:
// "information, blue"): a word whose part after the prefix begins one of a value's words, or is a
// slip away from one, means that value ("htInfo" means htOptions). Empty when no value, or more
// than one, is meant.
std::string NearestValue(std::string_view word, const std::vector<std::string>& names,
                         const std::vector<std::string>& meanings);

// The names joined for a message: "a, b or c".
std::string NamesInWords(const std::vector<std::string>& names, std::string_view last = "or");

} // namespace jumpersetup
