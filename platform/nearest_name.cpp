/*
 * Guesses which known name a mistyped word meant by counting the edits between them, both folded
 * to lower case first. NearestName keeps the closest name within the slips allowed for the word's
 * length. NearestValue tries that first, then cuts the names' shared prefix off the word and
 * compares the rest with each value's words of meaning and its own name.
 */
#include "platform/nearest_name.h"

#include <algorithm>
#include <cctype>

#include "platform/object.h"

namespace jumpersetup {

namespace {

// The slips allowed for a word of this length: none in the shortest, where any name is one or
// two letters away.
size_t SlipsAllowed(size_t length) {
  return length <= 3 ? 0 : length <= 5 ? 1 : length <= 9 ? 2 : 3;
}

// Edits from a to b, a swap of neighbours counting as one (both already folded).
size_t Distance(std::string_view a, std::string_view b) {
  // d[i][j] holds the edits that turn the first i letters of a into the first j of b, so row and
  // column 0, against an empty text, are plain lengths.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i)
    d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j)
    d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // This makes "hte" one edit from "the", where two changed letters would count two.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

bool Close(std::string_view word, std::string_view name) {
  // Names far apart in length are no slip apart: no table needed to tell.
  const size_t allowed = SlipsAllowed(word.size());
  // Both sizes are unsigned, so the smaller is taken from the larger to keep the result from
  // wrapping.
  const size_t apart =
      word.size() > name.size() ? word.size() - name.size() : name.size() - word.size();
  return apart <= allowed && Distance(word, name) <= allowed;
}

// The lower-case letters that every name starts with: "ht" of htOptions and htSettings.
std::string CommonPrefix(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  size_t length = 0;
  while (length < names[0].size() && std::islower(static_cast<unsigned char>(names[0][length])) &&
         std::all_of(names.begin(), names.end(), [&](const std::string& n) {
           return length < n.size() && n[length] == names[0][length];
         }))
    ++length;
  return names[0].substr(0, length);
}

std::vector<std::string> Words(std::string_view text) {
  // The last word is always the one being built. In "information, blue" the comma opens a new
  // word, and the space, finding it still empty, opens no other.
  std::vector<std::string> words(1);
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      words.back() += char(std::tolower(static_cast<unsigned char>(c)));
    else if (!words.back().empty())
      words.emplace_back();
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

} // namespace

std::string NearestName(std::string_view word, const std::vector<std::string>& names) {
  const std::string folded = FoldedAscii(word);
  const std::string* best = nullptr;
  // One above the most that Close lets through, so the first close name is always taken.
  size_t bestDistance = SlipsAllowed(folded.size()) + 1;
  for (const std::string& name : names) {
    const std::string candidate = FoldedAscii(name);
    if (!Close(folded, candidate)) continue;
    const size_t distance = Distance(folded, candidate);
    if (distance < bestDistance) {
      best = &name;
      bestDistance = distance;
    }
  }
  return best ? *best : std::string();
}

std::string NearestValue(std::string_view word, const std::vector<std::string>& names,
                         const std::vector<std::string>& meanings) {
  if (std::string nearest = NearestName(word, names); !nearest.empty()) return nearest;
  const std::string prefix = CommonPrefix(names);
  std::string stem = FoldedAscii(word);
  if (!prefix.empty() && stem.starts_with(prefix)) stem.erase(0, prefix.size());
  // A stem of one or two letters could begin words of many values.
  if (stem.size() < 3) return {};
  const std::string* meant = nullptr;
  for (size_t i = 0; i < names.size(); ++i) {
    std::vector<std::string> words = Words(i < meanings.size() ? meanings[i] : "");
    // The value's own name counts as one of its words. The prefix is common to all names, so
    // cutting at its length never runs past a name's end.
    words.push_back(FoldedAscii(std::string_view(names[i]).substr(prefix.size())));
    const bool means = std::any_of(words.begin(), words.end(), [&](const std::string& w) {
      return w.starts_with(stem) || Close(stem, w);
    });
    if (!means) continue;
    if (meant) return {}; // two values: the word tells neither
    meant = &names[i];
  }
  return meant ? *meant : std::string();
}

std::string NamesInWords(const std::vector<std::string>& names, std::string_view last) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    // With the default, three names are joined by ", " and then " or ", two by " or " alone, and a
    // single name gets neither.
    if (i > 0) out += i + 1 == names.size() ? " " + std::string(last) + " " : ", ";
    out += names[i];
  }
  return out;
}

} // namespace jumpersetup
