// The viewer presents each reload once, when it waits for the next key: the
// readers' key checks between thirds show nothing, so no presented frame is a
// cleared or partly drawn picture.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "sample_pictures.h"
#include "support/script.h"
#include "support/temp_drive.h"

namespace {

std::vector<uint8_t> CurrentScreen() {
  const ScreenView view = GetScreenView();
  return {view.pixels, view.pixels + static_cast<size_t>(view.width) * view.height};
}

TEST(ViewerPresents, OneWholeFramePerKey) {
  TempDrive drive;
  drive.Write("card.scr", TestCardScr());
  drive.Write("card.xpc", TestCardXpc());
  int presents = 0;
  std::vector<uint8_t> presented;
  // Scale changes clear the screen first, mode changes clear it and load the
  // default palette, option keys reload over the old picture, Bright and Color
  // change the palette alone.
  const std::string keys[] = {"*", "*", "/", "/", "a", "a", "i", "x", "+", "-", "b", "c", "f"};
  struct Outcome {
    std::string file, keys;
    int presents;
    bool whole;
  };
  std::vector<Outcome> outcomes;
  for (const char* file : {"card.scr", "card.xpc"}) {
    std::vector<ScriptStep> steps;
    std::string previous = "start";
    for (const std::string& key : keys) {
      steps.push_back(
          {[&, previous] {
             outcomes.push_back({file, previous, presents, presented == CurrentScreen()});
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
    presents = 0;
    EXPECT_EQ(RunScript({file}, steps), steps.size());
  }
  HeadlessSetPresentHook(nullptr);
  for (const Outcome& o : outcomes) {
    SCOPED_TRACE(o.file + " after " + o.keys);
    EXPECT_EQ(o.presents, 1);
    EXPECT_TRUE(o.whole) << "the frame shown is not the finished screen";
  }
}

}  // namespace
