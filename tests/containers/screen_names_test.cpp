// Names for a container's screens: what a name stored inside a file may
// bring into an 8.3 entry or a host file name, and how repeats are numbered.
#include <gtest/gtest.h>

#include "containers/screen_names.h"

namespace {

ContainerScreens Named(const std::vector<std::string>& names) {
  ContainerScreens screens(names.size());
  for (size_t i = 0; i < names.size(); ++i) screens[i].name = names[i];
  return screens;
}

using Names = std::vector<std::string>;

TEST(ScreenNames, ShortNames) {
  struct Case {
    Names stored;
    Names expected;
  };
  const std::vector<Case> cases = {
      {{"Title"}, {"TITLE.SCR"}},
      {{"Manic Miner"}, {"MANICMIN.SCR"}},          // spaces go, eight characters
      {{""}, {"GAME.SCR"}},                         // no name: the container's
      {{"pic", "PIC", "other"}, {"PIC1.SCR", "PIC2.SCR", "OTHER.SCR"}},  // repeats ignoring case
      {{"loading12", "loading12"}, {"LOADING1.SCR", "LOADING2.SCR"}},
      {{"pic", "pic", "pic1"}, {"PIC1.SCR", "PIC2.SCR", "PIC11.SCR"}},  // a number already taken
      {{"a/b\\c", std::string("\x7f\x01z", 3), "..x"}, {"A_B_C.SCR", "__Z.SCR", "__X.SCR"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenShortNames(Named(c.stored), "GAME"), c.expected);
  EXPECT_EQ(ScreenShortNames(Named({"", ""}), "my tape"), (Names{"MYTAPE1.SCR", "MYTAPE2.SCR"}));
  EXPECT_EQ(ScreenShortNames(Named({"   "}), ""), (Names{"SCREEN.SCR"}));
}

TEST(ScreenNames, HostNames) {
  struct Case {
    Names stored;
    Names expected;
  };
  const std::vector<Case> cases = {
      {{"Manic Miner"}, {"Manic Miner.scr"}},
      {{"  pad  "}, {"pad.scr"}},
      {{""}, {"My Game.scr"}},
      {{"x", "X"}, {"x-1.scr", "X-2.scr"}},
      {{"../etc", "a/b", ".hidden", std::string{'c', '\0', 'd'}, "\x80\xff"},
       {"_._etc.scr", "a_b.scr", "_hidden.scr", "c_d.scr", "__.scr"}},
      {{"..", "."}, {"_..scr", "_.scr"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenHostNames(Named(c.stored), "My Game"), c.expected);
  EXPECT_EQ(ScreenHostNames(Named({""}), ".."), (Names{"_..scr"}));
}

TEST(ScreenNames, NumberedNames) {
  EXPECT_EQ(NumberedNames("game", 1, "png"), (Names{"game.png"}));
  EXPECT_EQ(NumberedNames("game", 3, "PNG"), (Names{"game-1.PNG", "game-2.PNG", "game-3.PNG"}));
}

}  // namespace
