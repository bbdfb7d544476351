// The name a mistyped one most likely meant, and the value a word of its meaning names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nearest_name.h"

namespace jumpersetup {

TEST(NearestName, ASlipOfTheKeyboardFindsTheNameAndNothingElseDoes) {
  const std::vector<std::string> names = {
      "Left", "Top", "Width", "Height", "CenterOnForm", "Caption", "Color", "Constraints.MinWidth"};
  struct Case {
    const char* word;
    const char* expected; // empty: none
  } cases[] = {
      {"Lefft", "Left"},                // a letter added
      {"Widh", "Width"},                // a letter missing
      {"Colour", "Color"},              // and another added
      {"Hieght", "Height"},             // two swapped
      {"CentreOnForm", "CenterOnForm"}, // two swapped in a long name
      {"CAPTION", "Caption"},           // the same name in capitals
      {"capton", "Caption"},            // case aside
      {"Lef", ""},                      // a short word is close to too much to tell
      {"Zebra", ""},
      {"ConstraintsMinWidth", "Constraints.MinWidth"},
      {"Constraints", ""}, // far shorter than any
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(NearestName(c.word, names), c.expected);
  }
  // Of two equally close, the first.
  EXPECT_EQ(NearestName("Lefx", {"Lefa", "Lefb"}), "Lefa");
}

TEST(NearestName, AWordOfAValuesMeaningNamesThatValue) {
  const std::vector<std::string> names = {"htOptions", "htSettings", "htCalibration"};
  const std::vector<std::string> meanings = {"information, blue circle", "settings, yellow circle",
                                             "calibration, red circle"};
  struct Case {
    const char* word;
    const char* expected;
  } cases[] = {
      {"htInfo", "htOptions"},          // begins a word of its meaning
      {"htInformational", "htOptions"}, // a slip away from one
      {"htRed", "htCalibration"},       // a word of its meaning
      {"htYelow", "htSettings"},        // a slip away from one too
      {"htSetting", "htSettings"},      // a slip away from the name
      {"htCalib", "htCalibration"},     // begins the name after its prefix
      {"Info", "htOptions"},            // without the prefix
      {"htCircle", ""},                 // every value's: tells none
      {"htIn", ""},                     // too short to begin a word
      {"htPurple", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(NearestValue(c.word, names, meanings), c.expected);
  }
  // Without meanings only the names count.
  EXPECT_EQ(NearestValue("htInfo", names, {}), "");
}

TEST(NearestName, NamesReadAsAListInWords) {
  EXPECT_EQ(NamesInWords({}), "");
  EXPECT_EQ(NamesInWords({"a"}), "a");
  EXPECT_EQ(NamesInWords({"a", "b"}), "a or b");
  EXPECT_EQ(NamesInWords({"a", "b", "c"}, "and"), "a, b and c");
}

} // namespace jumpersetup
