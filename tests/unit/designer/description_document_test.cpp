/*
 * Checks how a description document edits its own text. One table of cases drives two tests: the
 * first makes each edit on a fresh document and compares the whole resulting text, the second
 * takes the returned replacements back with Revert and makes them again with Apply. After these
 * steps the object tree the document keeps is compared with one parsed afresh from its text, so a
 * span left unshifted by an edit shows up even where the text is right. The other tests cover
 * object indexes, places by line and column, file style and refused input.
 */
#include "designer/description_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sysutils.h"
#include "setupctrls/card_form.h"

namespace jumpersetup {

namespace {

// Makes edits and returns the replacements they made.
using TEditDocument = std::function<std::vector<TTextEdit>(TDescriptionDocument&)>;

// Text is the complete file before the edit and Expected the complete file after it, so a stray
// change anywhere fails the case. The two being equal marks an edit that has to return no
// replacements.
struct TEditCase {
  const char* Name;
  std::string Text;
  TEditDocument Edit;
  std::string Expected;
};

// A missing name fails the test but does not stop it, and npos is handed on to the edit. Indexes
// follow the order written, so the cases look one up afresh for each edit.
size_t At(const TDescriptionDocument& d, const char* name) {
  const size_t index = d.FindObject(name);
  EXPECT_NE(index, TDescriptionDocument::npos) << name;
  return index;
}

// Has comments after a value, on a line of its own and after an end. Cases below replace exact
// pieces of this text and the Locate test counts its lines and columns, so a change of layout here
// has to be followed there.
const std::string kCircle = "object CardForm: TCardForm\n"
                            "  object BoardImage1: TBoardImage\n"
                            "    Width = 800\n"
                            "    object C1: TBoardHighlight\n"
                            "      Left = 60    // the circle\n"
                            "      Top = 20\n"
                            "      Width = 14\n"
                            "      Height = 22\n"
                            "      // its option\n"
                            "      Title = 'Clock'\n"
                            "    end // of C1\n"
                            "  end\n"
                            "end\n";

std::vector<TEditCase> EditCases() {
  // Changes the first place where from stands. If the text no longer holds it, find gives npos and
  // replace throws std::out_of_range, so a case cannot quietly expect the unchanged text.
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  return {
      {"a value is replaced and nothing else, its comment kept", kCircle,
       [](TDescriptionDocument& d) { return d.SetProperty(At(d, "C1"), "Left", "75"); },
       replaced(kCircle, "Left = 60 ", "Left = 75 ")},
      {"a property the object lacks goes where its class declares it", kCircle,
       [](TDescriptionDocument& d) {
         // The new line lands between Height and Title, and above the comment over Title, because
         // that comment belongs to the property below it and has to stay next to it.
         return d.SetProperty(At(d, "C1"), "HighlightType", "htOptions");
       },
       replaced(kCircle, "      Height = 22\n",
                "      Height = 22\n      HighlightType = htOptions\n")},
      {"one declared before all the object has goes first, above their comments",
       "object CardForm: TCardForm\n  object C1: TBoardHighlight\n    // its option\n"
       "    Title = 'Clock'\n  end\nend\n",
       [](TDescriptionDocument& d) { return d.SetProperty(At(d, "C1"), "Left", "5"); },
       "object CardForm: TCardForm\n  object C1: TBoardHighlight\n    Left = 5\n    // its option\n"
       "    Title = 'Clock'\n  end\nend\n"},
      {"an object with nothing in it takes it one level in",
       "object CardForm: TCardForm\n  object SetSup: TSetupSupporter\n  end\nend\n",
       [](TDescriptionDocument& d) {
         return d.SetProperty(At(d, "SetSup"), "CompanyName", "'VELMOR'");
       },
       "object CardForm: TCardForm\n  object SetSup: TSetupSupporter\n    CompanyName = 'VELMOR'\n"
       "  end\nend\n"},
      {"an object on one line gets lines of its own",
       "object CardForm: TCardForm\n  object SetSup: TSetupSupporter end\nend\n",
       [](TDescriptionDocument& d) { return d.SetProperty(At(d, "SetSup"), "CompanyName", "'V'"); },
       "object CardForm: TCardForm\n  object SetSup: TSetupSupporter \n    CompanyName = 'V'\n"
       "  end\nend\n"},
      {"a file of tabs and CR LF gets both",
       "object CardForm: TCardForm\r\n\tobject C1: TBoardHighlight\r\n\t\tLeft = 1\r\n"
       "\t\tTitle = 'x'\r\n\tend\r\nend\r\n",
       [](TDescriptionDocument& d) {
         // The second edit works on the text the first has already changed, so the two lists are
         // joined in the order they were made.
         std::vector<TTextEdit> edits = d.SetProperty(At(d, "C1"), "HighlightType", "htOptions");
         // The value comes with LF and two spaces for one level. Here it has to take CR LF, and
         // its inner lines go one level deeper than Title: two tabs plus one.
         for (TTextEdit& e : d.SetProperty(At(d, "C1"), "Title", "(\n  'a'\n  'b')"))
           edits.push_back(e);
         return edits;
       },
       "object CardForm: TCardForm\r\n\tobject C1: TBoardHighlight\r\n\t\tLeft = 1\r\n"
       "\t\tHighlightType = htOptions\r\n\t\tTitle = "
       "(\r\n\t\t\t'a'\r\n\t\t\t'b')\r\n\tend\r\nend\r\n"},
      {"a list of lines is laid out as the file indents",
       "object CardForm: TCardForm\n    object P: TRadioPanel\n        Lines.Strings = (\n"
       "            'old')\n        MemoHeight = 60\n    end\nend\n",
       [](TDescriptionDocument& d) {
         // One level in this file is four spaces. The property stands at 8, so the lines of its
         // list go to 12 although the value was given with two.
         return d.SetProperty(At(d, "P"), "Lines.Strings", "(\n  'a'\n  'it''s')");
       },
       "object CardForm: TCardForm\n    object P: TRadioPanel\n        Lines.Strings = (\n"
       "            'a'\n            'it''s')\n        MemoHeight = 60\n    end\nend\n"},
      {"a value written as it is already changes nothing", kCircle,
       [](TDescriptionDocument& d) { return d.SetProperty(At(d, "C1"), "Top", "20"); }, kCircle},
      {"a removed property goes with its line, the comment above what follows kept", kCircle,
       [](TDescriptionDocument& d) { return d.RemoveProperty(At(d, "C1"), "Height"); },
       replaced(kCircle, "      Height = 22\n", "")},
      {"a removed property's comment goes with it", kCircle,
       [](TDescriptionDocument& d) { return d.RemoveProperty(At(d, "C1"), "Left"); },
       replaced(kCircle, "      Left = 60    // the circle\n", "")},
      {"a value that grows moves what follows it on its line and below",
       "object CardForm: TCardForm\n  object C1: TBoardHighlight\n    Left = 1 Top = 2\n"
       "    Title = 'x'\n  end\nend\n",
       [](TDescriptionDocument& d) {
         std::vector<TTextEdit> edits = d.SetProperty(At(d, "C1"), "Left", "100");
         for (TTextEdit& e : d.SetProperty(At(d, "C1"), "Title", "(\n  'a'\n  'b')"))
           edits.push_back(e);
         // Top is set last although it stands before Title. Left has grown from 1 to 100, so Top's
         // value is now two columns further right, and the extra character of -2 shifts the whole
         // three-line value of Title once more.
         for (TTextEdit& e : d.SetProperty(At(d, "C1"), "Top", "-2"))
           edits.push_back(e);
         return edits;
       },
       "object CardForm: TCardForm\n  object C1: TBoardHighlight\n    Left = 100 Top = -2\n"
       "    Title = (\n      'a'\n      'b')\n  end\nend\n"},
      {"a property that shares its line leaves the rest of the line",
       "object CardForm: TCardForm\n  object C1: TBoardHighlight\n    Left = 1 Top = 2\n  "
       "end\nend\n",
       [](TDescriptionDocument& d) { return d.RemoveProperty(At(d, "C1"), "Left"); },
       "object CardForm: TCardForm\n  object C1: TBoardHighlight\n    Top = 2\n  end\nend\n"},
      {"the last property on a shared line leaves the first",
       "object CardForm: TCardForm\n  object C1: TBoardHighlight\n    Left = 1 Top = 2\n  "
       "end\nend\n",
       [](TDescriptionDocument& d) { return d.RemoveProperty(At(d, "C1"), "Top"); },
       "object CardForm: TCardForm\n  object C1: TBoardHighlight\n    Left = 1\n  end\nend\n"},
      {"every line of a property written twice goes",
       "object CardForm: TCardForm\n  object C1: TBoardHighlight\n    Left = 1\n    Top = 2\n"
       "    Left = 3\n  end\nend\n",
       [](TDescriptionDocument& d) { return d.RemoveProperty(At(d, "C1"), "Left"); },
       "object CardForm: TCardForm\n  object C1: TBoardHighlight\n    Top = 2\n  end\nend\n"},
      {"a property goes after the last line of one written twice before it",
       "object CardForm: TCardForm\n  object C1: TBoardHighlight\n    Left = 1\n    Width = 5\n"
       "    Left = 3\n  end\nend\n",
       [](TDescriptionDocument& d) { return d.SetProperty(At(d, "C1"), "Top", "2"); },
       "object CardForm: TCardForm\n  object C1: TBoardHighlight\n    Left = 1\n    Width = 5\n"
       "    Left = 3\n    Top = 2\n  end\nend\n"},
      {"of a property written twice the last line is set",
       "object CardForm: TCardForm\n  object C1: TBoardHighlight\n    Left = 1\n    Left = 3\n"
       "  end\nend\n",
       [](TDescriptionDocument& d) { return d.SetProperty(At(d, "C1"), "Left", "9"); },
       "object CardForm: TCardForm\n  object C1: TBoardHighlight\n    Left = 1\n    Left = 9\n"
       "  end\nend\n"},
      {"an object goes after the sibling it follows, in the file's indentation", kCircle,
       [](TDescriptionDocument& d) {
         // The number is the place among the container's children, so 1 puts C2 after C1. The
         // object is given from column one, and its lines are indented to suit the place they go
         // to.
         return d.InsertObject(At(d, "BoardImage1"), 1,
                               "object C2: TBoardHighlight\n  Left = 1\nend\n");
       },
       replaced(kCircle, "    end // of C1\n",
                "    end // of C1\n    object C2: TBoardHighlight\n      Left = 1\n    end\n")},
      {"an object first in its container goes after the container's properties", kCircle,
       [](TDescriptionDocument& d) {
         // Place 0 is before C1 but still after Width = 800: an object's properties stay ahead of
         // the objects it holds.
         return d.InsertObject(At(d, "BoardImage1"), 0, "object C0: TBoardHighlight\nend\n");
       },
       replaced(kCircle, "    Width = 800\n",
                "    Width = 800\n    object C0: TBoardHighlight\n    end\n")},
      {"an object with what it holds, at the end of the root",
       "object CardForm: TCardForm\r\n\tCaption = 'x'\r\nend\r\n",
       [](TDescriptionDocument& d) {
         // Index 0 is the root. It holds no objects, so place 5 lies past the end and counts as
         // the end. Left, two levels deep in the given text, ends up at three tabs.
         return d.InsertObject(
             0, 5, "object P: TRadioPanel\n  object J: TTwoJumper\n    Left = 2\n  end\nend\n");
       },
       "object CardForm: TCardForm\r\n\tCaption = 'x'\r\n\tobject P: TRadioPanel\r\n"
       "\t\tobject J: TTwoJumper\r\n\t\t\tLeft = 2\r\n\t\tend\r\n\tend\r\nend\r\n"},
      {"an object goes with all its lines and the comment after its end", kCircle,
       [](TDescriptionDocument& d) { return d.RemoveObject(At(d, "C1")); },
       "object CardForm: TCardForm\n  object BoardImage1: TBoardImage\n    Width = 800\n  "
       "end\nend\n"},
      {"a rename changes the name alone", kCircle,
       [](TDescriptionDocument& d) { return d.RenameObject(At(d, "C1"), "ClockHighlight"); },
       replaced(kCircle, "object C1:", "object ClockHighlight:")},
      {"an unnamed object gets a name",
       "object CardForm: TCardForm\n  object TBoardHighlight\n  end\nend\n",
       [](TDescriptionDocument& d) { return d.RenameObject(1, "C9"); },
       "object CardForm: TCardForm\n  object C9: TBoardHighlight\n  end\nend\n"},
  };
}

// The places a document keeps are the ones parsing its text gives, line and column included.
void ExpectSameSource(const TSourceObject& kept, const TSourceObject& parsed) {
  EXPECT_EQ(kept.Name, parsed.Name);
  EXPECT_EQ(kept.Span, parsed.Span) << kept.Name;
  EXPECT_EQ(kept.NameSpan, parsed.NameSpan) << kept.Name;
  EXPECT_EQ(kept.ClassSpan, parsed.ClassSpan) << kept.Name;
  // The loop below indexes parsed by the count of kept and would run past its end if the lengths
  // differed. An ASSERT leaves just this call, so after a mismatch in one child its siblings are
  // still compared.
  ASSERT_EQ(kept.Properties.size(), parsed.Properties.size()) << kept.Name;
  for (size_t i = 0; i < kept.Properties.size(); ++i) {
    EXPECT_EQ(kept.Properties[i].Name, parsed.Properties[i].Name);
    EXPECT_EQ(kept.Properties[i].NameSpan, parsed.Properties[i].NameSpan)
        << kept.Properties[i].Name;
    EXPECT_EQ(kept.Properties[i].ValueSpan, parsed.Properties[i].ValueSpan)
        << kept.Properties[i].Name;
  }
  ASSERT_EQ(kept.Children.size(), parsed.Children.size()) << kept.Name;
  for (size_t i = 0; i < kept.Children.size(); ++i)
    ExpectSameSource(kept.Children[i], parsed.Children[i]);
}

class DescriptionDocument : public testing::Test {
protected:
  // Runs before a test builds a document, and once per test, so registering has to stand being
  // repeated in one process.
  void SetUp() override { RegisterCardForm(); }
};

TEST_F(DescriptionDocument, EditsChangeOnlyWhatTheyMustInTheFilesStyle) {
  for (const TEditCase& c : EditCases()) {
    SCOPED_TRACE(c.Name);
    TDescriptionDocument document(c.Text);
    c.Edit(document);
    EXPECT_EQ(document.Text(), c.Expected);
    // Still a description, with its objects where the text has them.
    ExpectSameSource(document.Root(), ParseDescriptionSource(document.Text()));
  }
}

TEST_F(DescriptionDocument, AnEditsReplacementsMakeItAgainAndTakeItBackByteForByte) {
  for (const TEditCase& c : EditCases()) {
    SCOPED_TRACE(c.Name);
    TDescriptionDocument document(c.Text);
    // The returned list is what Revert and Apply both work from. They get it in the same order;
    // the caller does not turn it round.
    const std::vector<TTextEdit> edits = c.Edit(document);
    // Setting Top to the 20 it already has must give an empty list, not a replacement of 20 by 20.
    EXPECT_EQ(edits.empty(), c.Text == c.Expected);
    document.Revert(edits);
    EXPECT_EQ(document.Text(), c.Text);
    ExpectSameSource(document.Root(), ParseDescriptionSource(document.Text()));
    document.Apply(edits);
    EXPECT_EQ(document.Text(), c.Expected);
    ExpectSameSource(document.Root(), ParseDescriptionSource(document.Text()));
  }
}

TEST_F(DescriptionDocument, ObjectsAreIndexedInTheOrderWritten) {
  TDescriptionDocument document(kCircle);
  // The checks below reach for index 2, so the test stops here if there are fewer objects. A
  // container comes before what it holds.
  ASSERT_EQ(document.ObjectCount(), 3u);
  EXPECT_EQ(document.Object(0).Name, "CardForm");
  EXPECT_EQ(document.Object(2).Name, "C1");
  EXPECT_EQ(document.Parent(2), 1u);
  // The object itself counts: BoardImage1 and C1 make 2.
  EXPECT_EQ(document.SubtreeSize(1), 2u);
  // The index a child would take at that place: after C1 it is 3, one past the last object. In the
  // root, place 0 is the one BoardImage1 holds now.
  EXPECT_EQ(document.IndexAt(1, 1), 3u);
  EXPECT_EQ(document.IndexAt(0, 0), 1u);
  // Property names are found whatever their case, and the value's span leaves out the spaces and
  // the comment after it.
  EXPECT_EQ(document.TextOf(document.FindProperty(2, "left")->ValueSpan), "60");
  EXPECT_EQ(document.FindProperty(2, "Hint"), nullptr);
}

TEST_F(DescriptionDocument, APlaceOfTheTextIsFoundInItsObjectAndProperty) {
  TDescriptionDocument document(kCircle);
  const struct {
    int Line, Column;
    size_t Object;
    // Empty where the place belongs to an object but to none of its properties. The last case lies
    // on the empty line after the final line break, outside even the root.
    const char* Property;
  } cases[] = {
      {5, 7, 2, "Left"},                       // the property's name
      {5, 14, 2, "Left"},                      // its value
      {5, 20, 2, "Left"},                      // its comment
      {4, 5, 2, ""},                           // the object's own line
      {3, 5, 1, "Width"},                      // the parent's property
      {12, 3, 1, ""},                          // the parent's end
      {1, 1, 0, ""},                           // the root
      {14, 1, TDescriptionDocument::npos, ""}, // after the text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Line << ":" << c.Column);
    const auto [object, property] = document.Locate(c.Line, c.Column);
    EXPECT_EQ(object, c.Object);
    EXPECT_EQ(property, c.Property);
  }
}

// Indentation is read from a nested line, be it a property or an object. The last text has a
// single line and nothing to read a style from, so it gets LF and two spaces.
TEST_F(DescriptionDocument, TheFilesStyleIsItsOwn) {
  const struct {
    std::string Text;
    const char* LineBreak;
    const char* Indent;
  } cases[] = {
      {"object A: TCardForm\n  Caption = 'x'\nend\n", "\n", "  "},
      {"object A: TCardForm\r\n\tCaption = 'x'\r\nend\r\n", "\r\n", "\t"},
      {"object A: TCardForm\n    object B: TLabel\n    end\nend\n", "\n", "    "},
      {"object A: TCardForm end", "\n", "  "},
  };
  for (const auto& c : cases) {
    TDescriptionDocument document(c.Text);
    EXPECT_EQ(document.LineBreak(), c.LineBreak) << c.Text;
    EXPECT_EQ(document.IndentUnit(), c.Indent) << c.Text;
  }
}

TEST_F(DescriptionDocument, ATextThatDoesNotReadIsRefusedAsTheReaderRefusesIt) {
  const std::string broken = "object A: TCardForm\n  Caption = \nend\n";
  std::string expected;
  try {
    ParseDescriptionSource(broken);
  } catch (const EReadError& e) {
    expected = e.Message();
  }
  // Without this, a parser that accepted the text would leave nothing to compare the document's
  // message with.
  ASSERT_FALSE(expected.empty());
  try {
    TDescriptionDocument document(broken);
    FAIL() << "read";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), expected);
  }
  // An edit that does not fit the text leaves it as it was.
  TDescriptionDocument document(kCircle);
  // A replacement is an offset, the text that has to stand there and the text to put in. The file
  // starts with object, so this one does not match at 0.
  EXPECT_THROW(document.Apply({{0, "nothing like this", ""}}), EReadError);
  // Here the old text matches, but the result would no longer parse. The refusal comes from the
  // result, and the text has to be as it was before.
  EXPECT_THROW(document.Apply({{0, "object", "objet"}}), EReadError);
  EXPECT_EQ(document.Text(), kCircle);
}

} // namespace

} // namespace jumpersetup
