#include "shell/settings.h"

#include "platform/keyboard.h"

ShellSettings& Shell() {
  static ShellSettings settings;
  return settings;
}

std::string& KeyString() {
  static std::string keys;
  return keys;
}

void ReadKeyPress() {
  std::string& keys = KeyString();
  keys.assign(1, static_cast<char>(ReadKey()));
  while (KeyPressed()) {
    char code = static_cast<char>(ReadKey());
    if (keys.size() < kKeyStringCapacity) keys += code;
  }
}

void DiscardWaitingKeys() {
  while (KeyPressed()) ReadKey();
}
