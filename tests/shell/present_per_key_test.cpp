// The viewer and the file manager present each key's new picture once, when
// they wait for the next key: the readers' key checks between thirds show
// nothing, so no presented frame is a cleared or partly drawn picture. Each
// frame shows anew only the areas that changed, and a display that updates
// only those areas shows exactly the screen through the palette.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "sample_pictures.h"
#include "support/script.h"
#include "support/temp_drive.h"

namespace {

std::vector<uint8_t> CurrentScreen() {
  const ScreenView view = GetScreenView();
  return {view.pixels, view.pixels + static_cast<size_t>(view.width) * view.height};
}

// The screen as it is seen: each pixel's 6-bit colour, packed.
std::vector<uint32_t> SeenScreen() {
  const ScreenView view = GetScreenView();
  PaletteBytes dac;
  DacReadAll(dac);
  std::vector<uint32_t> seen(static_cast<size_t>(view.width) * view.height);
  for (size_t i = 0; i < seen.size(); ++i) {
    const uint8_t* c = &dac[3 * view.pixels[i]];
    seen[i] = uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
  }
  return seen;
}

// A display that takes from each frame only the areas it reports as changed.
struct AreaDisplay {
  int width = 0;
  std::vector<uint32_t> shows;
  long lastAreaPixels = 0;  // of the last frame

  void Present() {
    const ScreenView view = GetScreenView();
    const std::vector<uint32_t> seen = SeenScreen();
    const ScreenChanges& changes = HeadlessPresentedChanges();
    if (changes.whole || view.width != width || shows.size() != seen.size()) {
      width = view.width;
      shows = seen;
      lastAreaPixels = static_cast<long>(seen.size());
      return;
    }
    lastAreaPixels = 0;
    for (const ScreenArea& a : changes.areas) {
      lastAreaPixels += long{a.width} * a.height;
      for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x)
          shows[static_cast<size_t>(y) * width + x] = seen[static_cast<size_t>(y) * width + x];
    }
  }
};

struct Outcome {
  std::string run, key;
  int presents;
  bool whole;
  bool seenChanged;     // the screen as seen differs from the step before
  bool displayCorrect;  // the area display shows the screen as seen
  long areaPixels;      // what the key's last frame sent
};

// Runs the program on `args` once per key list, noting for each key how many
// frames it presented and whether the last one was the finished screen.
std::vector<Outcome> PresentsPerKey(const std::vector<std::string>& args,
                                    const std::vector<std::string>& keys) {
  std::vector<Outcome> outcomes;
  int presents = 0;
  std::vector<uint8_t> presented;
  std::vector<uint32_t> seenBefore;
  AreaDisplay display;
  std::vector<ScriptStep> steps;
  std::string previous = "start";
  for (const std::string& key : keys) {
    steps.push_back({[&, previous] {
                       const std::vector<uint32_t> seen = SeenScreen();
                       outcomes.push_back({args.empty() ? "file manager" : args[0], previous,
                                           presents, presented == CurrentScreen(),
                                           seen != seenBefore, display.shows == seen,
                                           display.lastAreaPixels});
                       seenBefore = seen;
                       presents = 0;
                     },
                     key});
    previous = key;
  }
  HeadlessReset();
  HeadlessSetPresentHook([&] {
    ++presents;
    presented = CurrentScreen();
    display.Present();
  });
  EXPECT_EQ(RunScript(args, steps), steps.size());
  HeadlessSetPresentHook(nullptr);
  return outcomes;
}

// A key that changes only palette entries no pixel shows (Bright on a picture
// whose colours it does not touch) may present nothing.
void ExpectOneWholeFrameEach(const std::vector<Outcome>& outcomes) {
  for (const Outcome& o : outcomes) {
    SCOPED_TRACE(o.run + " after " + o.key);
    EXPECT_LE(o.presents, 1);
    if (o.seenChanged) {
      EXPECT_EQ(o.presents, 1);
    }
    if (o.presents == 0) continue;
    EXPECT_TRUE(o.whole) << "the frame shown is not the finished screen";
    EXPECT_TRUE(o.displayCorrect) << "a change was presented outside the areas sent";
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
  const std::vector<Outcome> outcomes =
      PresentsPerKey({}, {down, down, down, down, up, "a", "a", "i", "i", tab, tab});
  ExpectOneWholeFrameEach(outcomes);
  // A cursor move sends at most the x2 preview (512 x 384) and a few rows of
  // text (the two cursor rows, the clock), never the whole 640 x 480 screen.
  constexpr long kPreviewPixels = 512 * 384, kFewRowsPixels = 16 * 1024;
  for (size_t i = 1; i <= 5; ++i) {
    SCOPED_TRACE("cursor move " + std::to_string(i));
    EXPECT_GT(outcomes[i].areaPixels, 0);
    EXPECT_LE(outcomes[i].areaPixels, kPreviewPixels + kFewRowsPixels);
  }
}

}  // namespace
