// The viewer and the file manager present each key's new picture once, when
// they wait for the next key: the readers' key checks between thirds show
// nothing, so no presented frame is a cleared or partly drawn picture.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "sample_pictures.h"
#include "support/script.h"
#include "support/temp_drive.h"

namespace {

std::vector<uint8_t> CurrentScreen() {
  const ScreenView view = GetScreenView();
  return {view.pixels, view.pixels + static_cast<size_t>(view.width) * view.height};
}

struct Outcome {
  std::string run, key;
  int presents;
  bool whole;
};

// Runs the program on `args` once per key list, noting for each key how many
// frames it presented and whether the last one was the finished screen.
std::vector<Outcome> PresentsPerKey(const std::vector<std::string>& args,
                                    const std::vector<std::string>& keys) {
  std::vector<Outcome> outcomes;
  int presents = 0;
  std::vector<uint8_t> presented;
  std::vector<ScriptStep> steps;
  std::string previous = "start";
  for (const std::string& key : keys) {
    steps.push_back({[&, previous] {
                       outcomes.push_back({args.empty() ? "file manager" : args[0], previous,
                                           presents, presented == CurrentScreen()});
                       presents = 0;
                     },
                     key});
    previous = key;
  }
  HeadlessReset();
  HeadlessSetPresentHook([&] {
    ++presents;
    presented = CurrentScreen();
  });
  EXPECT_EQ(RunScript(args, steps), steps.size());
  HeadlessSetPresentHook(nullptr);
  return outcomes;
}

void ExpectOneWholeFrameEach(const std::vector<Outcome>& outcomes) {
  for (const Outcome& o : outcomes) {
    SCOPED_TRACE(o.run + " after " + o.key);
    EXPECT_EQ(o.presents, 1);
    EXPECT_TRUE(o.whole) << "the frame shown is not the finished screen";
  }
}

TEST(PresentsPerKey, ViewerShowsOneWholeFramePerKey) {
  TempDrive drive;
  drive.Write("card.scr", TestCardScr());
  drive.Write("card.xpc", TestCardXpc());
  // Scale changes clear the screen first, mode changes clear it and load the
  // default palette, option keys reload over the old picture, Bright and Color
  // change the palette alone.
  const std::vector<std::string> keys = {"*", "*", "/", "/", "a", "a", "i",
                                         "x", "+", "-", "b", "c", "f"};
  for (const char* file : {"card.scr", "card.xpc"})
    ExpectOneWholeFrameEach(PresentsPerKey({file}, keys));
}

TEST(PresentsPerKey, FileManagerShowsOneWholeFramePerCursorMove) {
  TempDrive drive;
  drive.Write("a.scr", TestCardScr());
  drive.Write("b.xpc", TestCardXpc());
  drive.Write("c.bmp", SampleBmp16());
  drive.Write("d.scr", TestCardHobetaScr());
  const std::string down(kPressDown), up(kPressUp), tab(kPressTab);
  // Cursor moves preview the next picture over the last one; options redraw
  // the information panel and preview again; Tab previews the other panel's.
  ExpectOneWholeFrameEach(
      PresentsPerKey({}, {down, down, down, down, up, "a", "a", "i", "i", tab, tab}));
}

}  // namespace
