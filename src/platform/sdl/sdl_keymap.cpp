// Key mapping of the window: key events give the keys that have no character
// (and Alt combinations by physical key), text events give the characters of
// the keyboard layout in code page 437.
#include "platform/sdl/sdl_keymap.h"

#include <string_view>

#include "platform/keys.h"
#include "platform/sdl/sdl_cp437.h"

namespace {

// clang-format off
// BIOS scan code of each letter key, by its position (SDL scancodes A..Z name
// the physical keys of the US layout).
constexpr uint8_t kLetterScan[26] = {
  // A     B     C     D     E     F     G     H     I     J     K     L     M
  0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
  // N     O     P     Q     R     S     T     U     V     W     X     Y     Z
  0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Keys that give 0 and a scan code whatever the modifiers.
struct ExtendedKey {
  SDL_Keycode key;
  uint8_t scan;
};
constexpr ExtendedKey kExtendedKeys[] = {
  {SDLK_UP,     kScanUp},   {SDLK_DOWN,     kScanDown}, {SDLK_LEFT, kScanLeft}, {SDLK_RIGHT, kScanRight},
  {SDLK_PAGEUP, kScanPgUp}, {SDLK_PAGEDOWN, kScanPgDn}, {SDLK_HOME, kScanHome}, {SDLK_END,   kScanEnd},
  {SDLK_INSERT, kScanIns},  {SDLK_DELETE,   kScanDel},
};

// The keypad's digit keys act as cursor keys while Num Lock is off.
constexpr ExtendedKey kKeypadCursorKeys[] = {
  {SDLK_KP_8, kScanUp},   {SDLK_KP_2, kScanDown}, {SDLK_KP_4, kScanLeft}, {SDLK_KP_6, kScanRight},
  {SDLK_KP_9, kScanPgUp}, {SDLK_KP_3, kScanPgDn}, {SDLK_KP_7, kScanHome}, {SDLK_KP_1, kScanEnd},
  {SDLK_KP_0, kScanIns}, {SDLK_KP_PERIOD, kScanDel},
};

// Keys that give one code whatever the modifiers (the keypad's operators give
// their characters on every layout).
struct PlainKey {
  SDL_Keycode key;
  uint8_t code;
};
constexpr PlainKey kPlainKeys[] = {
  {SDLK_ESCAPE,      kKeyEsc},      {SDLK_RETURN,    kKeyEnter}, {SDLK_KP_ENTER, kKeyEnter},
  {SDLK_BACKSPACE,   kKeyBackspace},
  {SDLK_KP_MULTIPLY, '*'},       {SDLK_KP_DIVIDE, '/'},
  {SDLK_KP_PLUS,     '+'},       {SDLK_KP_MINUS,  '-'},
};
// clang-format on

void Put(SdlKeyCodes& out, uint8_t code) {
  if (out.count < static_cast<int>(out.codes.size())) out.codes[out.count++] = code;
}

void PutExtended(SdlKeyCodes& out, uint8_t scan) {
  Put(out, 0);
  Put(out, scan);
}

template <typename Row, size_t N>
const Row* Find(const Row (&table)[N], SDL_Keycode key) {
  for (const Row& row : table)
    if (row.key == key) return &row;
  return nullptr;
}

// The codes of a key event; false when the key's codes come from text input.
bool MapKeyDown(const SDL_KeyboardEvent& event, SdlKeyCodes& out) {
  const SDL_Keycode key = event.keysym.sym;
  const SDL_Scancode scancode = event.keysym.scancode;
  const uint16_t mod = event.keysym.mod;
  // Only the left Alt makes Alt combinations; the right one (AltGr on many
  // layouts) types the layout's characters.
  const bool alt = (mod & KMOD_LALT) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;

  if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
    out.toggleFullscreen = true;
    return true;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    const uint8_t n = static_cast<uint8_t>(key - SDLK_F1);
    const uint8_t base = alt ? kScanAltF1 : ctrl ? kScanCtrlF1 : shift ? kScanShiftF1 : kScanF1;
    PutExtended(out, base + n);
    return true;
  }
  if (const auto* row = Find(kExtendedKeys, key)) {
    PutExtended(out, row->scan);
    return true;
  }
  if (!(mod & KMOD_NUM))
    if (const auto* row = Find(kKeypadCursorKeys, key)) {
      PutExtended(out, row->scan);
      return true;
    }
  if (key == SDLK_TAB) {
    if (shift)
      PutExtended(out, kScanShiftTab);
    else
      Put(out, kKeyTab);
    return true;
  }
  if (const auto* row = Find(kPlainKeys, key)) {
    Put(out, row->code);
    return true;
  }
  if (alt) {
    // Alt combinations go by the physical key, whatever the layout.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
      PutExtended(out, kLetterScan[scancode - SDL_SCANCODE_A]);
    else if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
      PutExtended(out, static_cast<uint8_t>(kScanAlt1 + (scancode - SDL_SCANCODE_1)));
    // Any other key with Alt gives nothing, and its text is not typed either.
    return true;
  }
  return false;
}

void MapText(std::string_view text, SdlKeyCodes& out) {
  size_t pos = 0;
  while (pos < text.size()) {
    const uint8_t code = Cp437FromUnicode(NextUtf8CodePoint(text, pos));
    if (code != 0) Put(out, code);
  }
}

}  // namespace

SdlKeyCodes MapSdlKeyEvent(const SDL_Event& event, SdlKeyMapState& state) {
  SdlKeyCodes out;
  switch (event.type) {
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_LALT || event.key.keysym.sym == SDLK_RALT)
        state.leftAltLast = event.key.keysym.sym == SDLK_LALT;
      state.dropText = MapKeyDown(event.key, out);
      break;
    case SDL_TEXTINPUT:
      if (!state.dropText) MapText(event.text.text, out);
      break;
    default:
      break;
  }
  return out;
}

uint16_t SdlModifiersOf(const WindowKeyModifiers& held, bool leftAltLast) {
  uint16_t mod = KMOD_NONE;
  if (held.shift) mod |= KMOD_LSHIFT;
  if (held.ctrl) mod |= KMOD_LCTRL;
  if (held.alt) mod |= leftAltLast ? KMOD_LALT : KMOD_RALT;
  if (held.numLock) mod |= KMOD_NUM;
  if (held.capsLock) mod |= KMOD_CAPS;
  return mod;
}
