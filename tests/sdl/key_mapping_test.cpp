// The window's key events and text input, as SDL delivers them for one key
// press, must give the BIOS codes once each.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sdl_keymap.h"

namespace {

// Only the event's own fields carry the press: the modifiers go in as a bit mask and SDL's global
// keyboard state is never touched, so a case depends on nothing but its event list. Tests that
// care about the layout pass a sym and a scancode that disagree, as for the A of an AZERTY
// keyboard, which sits at SDL_SCANCODE_Q.
SDL_Event KeyDown(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod = KMOD_NONE,
                  bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  return e;
}

// Takes the press of the same key and then overwrites type and state, so both must be set after
// the call to KeyDown. The "letter" case uses it to show that letting a key go adds no code.
SDL_Event KeyUp(SDL_Keycode sym, SDL_Scancode scancode) {
  SDL_Event e = KeyDown(sym, scancode);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  return e;
}

// One event can hold several characters, as "a", the euro sign and "b" do in one of the cases.
// strncpy fills the space behind a short string with zeros, so the copy is terminated; it stops
// one byte early and leaves the last byte of the array as it was initialised.
SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// Text an input method is still composing. It arrives as a different event type from finished text
// and must give no codes, or the character would come again with the final SDL_TEXTINPUT.
SDL_Event Editing(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
  return e;
}

// One row of the table: what goes in and what must come out in total. The result is summed over
// all events of the row, not given per event.
struct KeyCase {
  const char* name;
  // In the order SDL would deliver them, a key press before the text it types. The order matters,
  // since a text event can mean different things after different keys: "r" alone is typed, but
  // after left Alt with R it is swallowed.
  std::vector<SDL_Event> events;
  // Codes laid end to end. A key without a character takes two entries, 0 and then its second
  // code, so Down pressed and repeated is 0, 0x50, 0, 0x50.
  std::vector<uint8_t> codes;
  // Zero by default, so only the rows for window keys need to give a number.
  int fullscreenToggles = 0;
};

using Codes = std::vector<uint8_t>;

// A letter key as SDL reports it on a US layout.
SDL_Event Letter(char c, uint16_t mod = KMOD_NONE) {
  // Works for 'a' to 'z' only: SDL numbers the letter scancodes without gaps, and its keycodes for
  // letters are the lower-case ASCII characters. For 'r' the offset is 17, which gives
  // SDL_SCANCODE_R. Shift goes in the modifiers, never as a capital here.
  return KeyDown(c, static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a')), mod);
}

// Left Alt alone turns a key into an extended code and swallows its text.
constexpr uint16_t kLAlt = KMOD_LALT;
// Right Alt together with the mode bit by which SDL marks AltGr. The cases also try KMOD_RALT by
// itself; in both forms the text must come through as typed.
constexpr uint16_t kAltGr = KMOD_RALT | KMOD_MODE;

// Modifiers move function keys to other ranges of second codes: F1 is 0x3B plain, 0x54 with Shift
// and 0x68 with Alt, and F10 lies 9 above F1 within a range, so Alt-F10 is 0x71. The digits with
// Alt run the same way from 0x78 for 1 to 0x81 for 0. A change to the mapping that shifts one
// range shows in the rows for its ends.
TEST(SdlKeyMapping, EventsGiveBiosCodes) {
  // clang-format off
  const std::vector<KeyCase> cases = {
    // Characters come from text input, once per press.
    {"letter",            {Letter('a'), Text("a"), KeyUp('a', SDL_SCANCODE_A)},  {'a'}},
    {"shifted letter",    {Letter('a', KMOD_LSHIFT), Text("A")},                 {'A'}},
    {"digit",             {KeyDown('5', SDL_SCANCODE_5), Text("5")},             {'5'}},
    {"text without key",  {Text("x")},                                           {'x'}},
    {"code page 437",     {Text("\xC3\xA9"), Text("\xC3\x9F"), Text("\xC2\xA3")},  {0x82, 0xE1, 0x9C}},
    {"unknown dropped",   {Text("\xE2\x82\xAC"), Text("a\xE2\x82\xAC" "b")},       {'a', 'b'}},
    {"malformed utf-8",   {Text("\xC3" "a")},                                    {'a'}},
    // Keys without a character.
    {"Esc",               {KeyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)},           {27}},
    {"Enter",             {KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN)},           {13}},
    {"keypad Enter",      {KeyDown(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER)},       {13}},
    {"Backspace",         {KeyDown(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)},     {8}},
    {"Tab",               {KeyDown(SDLK_TAB, SDL_SCANCODE_TAB)},                 {9}},
    {"Shift-Tab",         {KeyDown(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT)},    {0, 0x0F}},
    // The keypad operators also send text; the code comes once.
    {"keypad *",          {KeyDown(SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY), Text("*")}, {'*'}},
    {"keypad /",          {KeyDown(SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE), Text("/")},     {'/'}},
    {"keypad +",          {KeyDown(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS), Text("+")},         {'+'}},
    {"keypad -",          {KeyDown(SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS), Text("-")},       {'-'}},
    // Extended keys.
    {"F1",                {KeyDown(SDLK_F1, SDL_SCANCODE_F1)},                   {0, 0x3B}},
    {"F10",               {KeyDown(SDLK_F10, SDL_SCANCODE_F10)},                 {0, 0x44}},
    {"Shift-F1",          {KeyDown(SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT)},      {0, 0x54}},
    {"Ctrl-F10",          {KeyDown(SDLK_F10, SDL_SCANCODE_F10, KMOD_LCTRL)},     {0, 0x67}},
    {"Up",                {KeyDown(SDLK_UP, SDL_SCANCODE_UP)},                   {0, 0x48}},
    {"PgUp",              {KeyDown(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP)},           {0, 0x49}},
    {"Left",              {KeyDown(SDLK_LEFT, SDL_SCANCODE_LEFT)},               {0, 0x4B}},
    {"Right",             {KeyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT)},             {0, 0x4D}},
    {"Down",              {KeyDown(SDLK_DOWN, SDL_SCANCODE_DOWN)},               {0, 0x50}},
    {"PgDn",              {KeyDown(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN)},       {0, 0x51}},
    {"Ins",               {KeyDown(SDLK_INSERT, SDL_SCANCODE_INSERT)},           {0, 0x52}},
    {"Del",               {KeyDown(SDLK_DELETE, SDL_SCANCODE_DELETE)},           {0, 0x53}},
    {"Home",              {KeyDown(SDLK_HOME, SDL_SCANCODE_HOME)},               {0, 0x47}},
    {"End",               {KeyDown(SDLK_END, SDL_SCANCODE_END)},                 {0, 0x4F}},
    {"keypad 8, no NumLock", {KeyDown(SDLK_KP_8, SDL_SCANCODE_KP_8)},            {0, 0x48}},
    {"keypad ., no NumLock", {KeyDown(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD)},  {0, 0x53}},
    {"keypad 8, NumLock", {KeyDown(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM), Text("8")}, {'8'}},
    // Left Alt combinations, by physical key whatever the layout.
    {"Alt-R",             {Letter('r', kLAlt), Text("r")},                       {0, 0x13}},
    {"Alt-D",             {Letter('d', kLAlt), Text("d")},                       {0, 0x20}},
    {"Alt-X",             {Letter('x', kLAlt), Text("x")},                       {0, 0x2D}},
    {"Alt-Shift-X",       {Letter('x', kLAlt | KMOD_LSHIFT), Text("X")},         {0, 0x2D}},
    {"Alt on AZERTY A",   {KeyDown('a', SDL_SCANCODE_Q, kLAlt), Text("a")},      {0, 0x10}},
    {"Alt on Cyrillic X", {KeyDown(0x447, SDL_SCANCODE_X, kLAlt), Text("\xD1\x87")}, {0, 0x2D}},
    {"Alt-1",             {KeyDown('1', SDL_SCANCODE_1, kLAlt), Text("1")},      {0, 0x78}},
    {"Alt-0",             {KeyDown('0', SDL_SCANCODE_0, kLAlt), Text("0")},      {0, 0x81}},
    {"Alt-F1",            {KeyDown(SDLK_F1, SDL_SCANCODE_F1, kLAlt)},            {0, 0x68}},
    {"Alt-F2",            {KeyDown(SDLK_F2, SDL_SCANCODE_F2, kLAlt)},            {0, 0x69}},
    {"Alt-F10",           {KeyDown(SDLK_F10, SDL_SCANCODE_F10, kLAlt)},          {0, 0x71}},
    {"Alt-comma nothing", {KeyDown(',', SDL_SCANCODE_COMMA, kLAlt), Text(",")},  {}},
    {"Alt then a letter", {Letter('r', kLAlt), Text("r"), Letter('b'), Text("b")}, {0, 0x13, 'b'}},
    // The right Alt (AltGr) types the layout's characters.
    {"right Alt letter",  {Letter('r', KMOD_RALT), Text("r")},                   {'r'}},
    {"AltGr @",           {Letter('q', kAltGr), Text("@")},                      {'@'}},
    {"AltGr backslash",   {KeyDown(SDLK_MINUS, SDL_SCANCODE_MINUS, kAltGr), Text("\\")}, {'\\'}},
    // Repeat repeats the codes.
    {"repeated Down",     {KeyDown(SDLK_DOWN, SDL_SCANCODE_DOWN),
                           KeyDown(SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, true)}, {0, 0x50, 0, 0x50}},
    {"repeated letter",   {Letter('a'), Text("a"),
                           KeyDown('a', SDL_SCANCODE_A, KMOD_NONE, true), Text("a")}, {'a', 'a'}},
    // Nothing for the program.
    {"modifiers alone",   {KeyDown(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT),
                           KeyDown(SDLK_LALT, SDL_SCANCODE_LALT, kLAlt)},        {}},
    {"Ctrl-C",            {Letter('c', KMOD_LCTRL)},                             {}},
    {"composition",       {Editing("e")},                                        {}},
    // Window keys, which never reach the program.
    {"Alt+Enter",         {KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, kLAlt)},    {}, 1},
    {"F11",               {KeyDown(SDLK_F11, SDL_SCANCODE_F11)},                 {}, 1},
  };
  // clang-format on
  for (const KeyCase& c : cases) {
    // New for each case, so a swallowed text cannot leak into the next row, but shared by all
    // events of one case. That is what lets Alt-R suppress the "r" that follows while the "b"
    // after it still arrives.
    SdlKeyMapState state;
    Codes codes;
    int toggles = 0;
    for (const SDL_Event& event : c.events) {
      const SdlKeyCodes out = MapSdlKeyEvent(event, state);
      // Only the first count entries of the result are valid. An event that gives nothing has
      // count 0 and adds nothing.
      codes.insert(codes.end(), out.codes.begin(), out.codes.begin() + out.count);
      // Counted rather than remembered as a flag, so a double toggle, which would leave the window
      // as it was, fails too.
      toggles += out.toggleFullscreen ? 1 : 0;
    }
    // Compares the whole sequence, so a missing, doubled or swapped code fails. The check does not
    // stop the loop, and the name tells which row went wrong.
    EXPECT_EQ(codes, c.codes) << c.name;
    // Together with the check above, this makes Alt+Enter and F11 toggle once and also give no
    // code to the program.
    EXPECT_EQ(toggles, c.fullscreenToggles) << c.name;
  }
}

}  // namespace
