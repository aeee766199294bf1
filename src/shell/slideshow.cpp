// The slideshow and its countdown.
#include "shell/slideshow.h"

#include "picture/engine.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "shell/settings.h"

namespace {

constexpr int kTimerLabelWidth = 64;  // "Timer = ", 8 characters

// The countdown's left edge: half a character further left for each digit of
// the delay beyond the first, so that a longer number stays under the panel.
int CountdownLeft(int16_t panelX, int16_t delay) {
  int tx = panelX + kCountdownOffset;
  if (delay > 9) tx -= 4;
  if (delay > 99) tx -= 4;
  if (delay > 999) tx -= 4;
  return tx < 0 ? 0 : tx;
}

// Milliseconds from `t` to the next change of the clock's seconds.
uint32_t MsToNextSecond(const TimeOfDay& t) {
  return (100u - t.hundredths) * 10u;
}

}  // namespace

void SlideTimer(int16_t panelX) {
  const int16_t delay = Shell().slideDelay;
  const int tx = CountdownLeft(panelX, delay);
  uint16_t counted = 0;
  uint8_t lastSeconds = GetTimeOfDay().seconds;
  Bar(tx, 0, tx + kCountdownWidth, 8);
  OutTextXY(tx, 0, "Timer = " + NumberToText(delay));
  // A second counts whenever the clock's seconds change, so the first one may
  // be short. Between changes the loop sleeps until the next change is due or
  // a key arrives, where the original polled the clock.
  while (static_cast<int32_t>(counted) < delay && !KeyPressed()) {
    const TimeOfDay now = GetTimeOfDay();
    if (now.seconds == lastSeconds) {
      WaitForKeyFor(MsToNextSecond(now));
      continue;
    }
    lastSeconds = now.seconds;
    ++counted;
    Bar(tx + kTimerLabelWidth, 0, tx + kCountdownWidth, 8);
    OutTextXY(tx + kTimerLabelWidth, 0, NumberToText(delay - counted));
  }
  Bar(tx, 0, tx + kCountdownWidth, 8);
}
