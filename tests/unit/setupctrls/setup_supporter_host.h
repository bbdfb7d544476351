#pragma once
// A host window for the setup supporter, made the way a program makes its main window: the
// application's first form, read from a description that places a menu and the supporter. Its
// published handlers have every shape the supporter's events take, and record their calls.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/streaming.h"
#include "platform/sysutils.h"
#include "setupctrls/setup_supporter.h"
#include "setupctrls/setupctrls.h"

namespace jumpersetup {

// A card line that makes the host's handler raise.
inline const std::string kUnreadable = "<unreadable>";

class TSupportHost : public TForm {
  T_CLASS(TSupportHost)
public:
  explicit TSupportHost(TComponent* owner);

  TSetupSupporter* Sup = nullptr;

  // The installed cards' lines by index ("card N" past the end; kUnreadable raises), the indexes
  // asked for, and what runs after each question.
  std::vector<std::string> Cards;
  std::vector<int> CardsAsked;
  std::function<void()> OnCardsAsked;
  // Each channel's answer, and whether that call clears the shared flag; what was called.
  std::vector<std::string> ChannelTexts;
  std::vector<bool> ChannelGood;
  std::vector<std::string> Calls;

  std::string CardString(TObject* Sender, int CardIndex);
  std::string CalibString(TObject* Sender, uint8_t Channel, bool& ItsAllBad);
  void BeginCalib(TObject* Sender);
  void StartClick(TObject* Sender);
  void StopClick(TObject* Sender);

  // The next host's description; the host classes are registered on first use.
  inline static std::string NextDescription;
};

// The description of a host whose supporter has the given property lines. The menu bar holds a
// File item captioned `fileCaption` (none when empty) with one command.
std::string HostDescription(const std::string& supporterLines,
                            const std::string& fileCaption = "&File");

// Makes the host as the program makes its main window; frees it at the end of the scope.
struct THostWindow {
  TSupportHost* Form = nullptr;
  explicit THostWindow(const std::string& description);
  ~THostWindow();
  THostWindow(const THostWindow&) = delete;
  THostWindow& operator=(const THostWindow&) = delete;
  TSupportHost* operator->() const { return Form; }
};

inline void RegisterSupportHost() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSetupCtrls();
  TClassRegistry::Instance().Register(
      {"TSupportHost",
       "TForm",
       {},
       {},
       {T_METHOD(TSupportHost, CardString), T_METHOD(TSupportHost, CalibString),
        T_METHOD(TSupportHost, BeginCalib), T_METHOD(TSupportHost, StartClick),
        T_METHOD(TSupportHost, StopClick)},
       {T_FIELD(TSupportHost, Sup)}});
}

inline TSupportHost::TSupportHost(TComponent* owner) : TForm(owner) {
  RegisterSupportHost();
  ReadComponent(this, NextDescription);
}

inline std::string TSupportHost::CardString(TObject* Sender, int CardIndex) {
  EXPECT_EQ(Sender, Sup);
  CardsAsked.push_back(CardIndex);
  if (OnCardsAsked) OnCardsAsked();
  const std::string line = size_t(CardIndex) < Cards.size() ? Cards[size_t(CardIndex)]
                                                            : "card " + std::to_string(CardIndex);
  if (line == kUnreadable) throw Exception("card " + std::to_string(CardIndex) + " cannot be read");
  return line;
}

inline std::string TSupportHost::CalibString(TObject* Sender, uint8_t Channel, bool& ItsAllBad) {
  EXPECT_EQ(Sender, Sup);
  Calls.push_back("channel " + std::to_string(Channel));
  if (Channel < ChannelGood.size() && ChannelGood[Channel]) ItsAllBad = false;
  return Channel < ChannelTexts.size() ? ChannelTexts[Channel] : "bad";
}

inline void TSupportHost::BeginCalib(TObject* Sender) {
  EXPECT_EQ(Sender, Sup);
  Calls.push_back("begin");
}

inline void TSupportHost::StartClick(TObject*) {
  Calls.push_back("start");
}
inline void TSupportHost::StopClick(TObject*) {
  Calls.push_back("stop");
}

inline std::string HostDescription(const std::string& supporterLines,
                                   const std::string& fileCaption) {
  std::string menu;
  if (!fileCaption.empty())
    menu = "  Menu = MainMenu1\n"
           "  object MainMenu1: TMainMenu\n"
           "    object File1: TMenuItem\n"
           "      Caption = '" +
           fileCaption +
           "'\n"
           "      object Exit1: TMenuItem\n"
           "        Caption = 'E&xit'\n"
           "      end\n"
           "    end\n"
           "  end\n";
  return "object Host: TSupportHost\n"
         "  Caption = 'Host'\n" +
         menu + "  object Sup: TSetupSupporter\n" + supporterLines +
         "  end\n"
         "end\n";
}

inline THostWindow::THostWindow(const std::string& description) {
  TSupportHost::NextDescription = description;
  Application->CreateForm(Form);
  EXPECT_EQ(Application->MainForm(), Form) << "a main window was left behind";
}

inline THostWindow::~THostWindow() {
  delete Form;
}

} // namespace jumpersetup
