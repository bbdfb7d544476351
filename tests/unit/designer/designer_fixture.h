#pragma once
// What the designer's tests share: a folder of their own for card files, the eight-port card
// copied into it, dialogs answered and recorded, and the check that the live page is exactly
// what reading the document's text gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "designer/design_session.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/streaming.h"
#include "setupctrls/card_form.h"

namespace jumpersetup {

namespace designer_test {

namespace fs = std::filesystem;

// A folder in the build tree that goes when the test ends.
class TFolder {
public:
  TFolder() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    FPath = fs::path(TEST_BINARY_DIR) / "designer-test" /
            (std::string(test->test_suite_name()) + "." + test->name());
    fs::remove_all(FPath);
    fs::create_directories(FPath);
  }
  ~TFolder() { fs::remove_all(FPath); }
  std::string operator/(const std::string& name) const { return (FPath / name).string(); }
  const fs::path& Path() const { return FPath; }

private:
  fs::path FPath;
};

inline std::string Read(const std::string& path) {
  return ReadTextFile(path);
}

inline void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string FixturePath(const std::string& name) {
  return std::string(TEST_SOURCE_DIR) + "/tests/fixtures/eight_port/" + name;
}

// The eight-port card and its photograph in the folder; the description's path.
inline std::string CopyEightPort(const TFolder& folder) {
  fs::copy_file(FixturePath("board.jpg"), folder / "board.jpg");
  fs::copy_file(FixturePath("card.desc"), folder / "card.desc");
  return folder / "card.desc";
}

// A description with the eight-port card's photograph beside it.
inline std::string WriteCard(const TFolder& folder, const std::string& text,
                             const std::string& name = "card.desc") {
  if (!fs::exists(folder / "board.jpg"))
    fs::copy_file(FixturePath("board.jpg"), folder / "board.jpg");
  Write(folder / name, text);
  return folder / name;
}

// Whether a description file reads as --check reads it: no error (warnings of meaning aside).
inline bool Reads(const std::string& path) {
  for (const TCardFault& fault : TCardForm::Check(TCardFile{path}))
    if (fault.Severity == TFaultSeverity::Error) return false;
  return true;
}

template <class T = TComponent> T* Find(const TDesignSession& session, const std::string& name) {
  TComponent* c = session.Page().FindComponent(name);
  if (!c && SameTextAscii(session.Page().Name(), name)) c = &session.Page();
  auto* typed = dynamic_cast<T*>(c);
  if (!typed) ADD_FAILURE() << "no " << name;
  return typed;
}

// The page is what the document's text reads as: written out, the two are the same, and its
// components stand in the document's order.
inline void ExpectInStep(TDesignSession& session) {
  TCardForm fresh(nullptr, session.Document().Text(), session.Pictures());
  EXPECT_EQ(WriteComponent(&session.Page()), WriteComponent(&fresh));
  ASSERT_EQ(session.Components().size(), session.Document().ObjectCount());
  for (size_t i = 0; i < session.Components().size(); ++i) {
    EXPECT_EQ(session.Components()[i]->Name(), session.Document().Object(i).Name) << i;
    EXPECT_TRUE(session.Components()[i]->IsDesigning()) << i;
    if (i > 0) {
      EXPECT_EQ(session.Page().Components(int(i - 1)), session.Components()[i]) << i;
    }
  }
}

// Message dialogs answered without showing, each one kept.
struct TDialogs {
  struct TBox {
    std::string Text;
    unsigned Flags;
  };
  std::vector<TBox> Boxes;
  int Answer = mrYes;
  TDialogs() {
    Application->SetMessageBoxFunc(
        [this](const std::string& text, const std::string&, unsigned flags) {
          Boxes.push_back({text, flags});
          return Answer;
        });
  }
  ~TDialogs() { Application->SetMessageBoxFunc({}); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TBox& b : Boxes)
      texts.push_back(b.Text);
    return texts;
  }
};

// The text with each `from` replaced by `to`, each exactly once.
inline std::string Replaced(std::string text,
                            const std::vector<std::pair<std::string, std::string>>& changes) {
  for (const auto& [from, to] : changes) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from << " is there twice";
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

} // namespace designer_test

} // namespace jumpersetup
