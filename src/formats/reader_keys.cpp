// Discarding typed-ahead keys while a picture is read.
#include "formats/reader_keys.h"

#include "platform/keyboard.h"

namespace {
ThirdStartHook thirdStartHook = nullptr;
}  // namespace

void DiscardKeysAtThird(int third) {
  DiscardKeysWhileDrawing();
  if (thirdStartHook) thirdStartHook(third);
}

void SetThirdStartHook(ThirdStartHook hook) {
  thirdStartHook = hook;
}
