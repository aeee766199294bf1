// Short and host names for a container's screens.
#include "containers/screen_names.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

constexpr size_t kShortBaseLength = 8;
constexpr size_t kHostBaseLength = 40;
constexpr std::string_view kShortPunctuation = "_-!#$%&'()@^~{}";
constexpr std::string_view kHostForbidden = "/\\:*?\"<>|";

std::string Lower(std::string_view text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The characters of a stored name a DOS name may hold, upper case; spaces go.
std::string ShortBase(std::string_view stored) {
  std::string base;
  for (char c : stored) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) && u < 0x80)
      base += static_cast<char>(std::toupper(u));
    else if (kShortPunctuation.find(c) != std::string_view::npos)
      base += c;
    else if (c != ' ')
      base += '_';
    if (base.size() == kShortBaseLength) break;
  }
  return base;
}

// Printable ASCII without path or shell-special characters; no leading dot
// (no hidden file, no "." or ".."), no spaces at either end.
std::string HostBase(std::string_view stored) {
  std::string base;
  for (char c : stored) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = u >= 0x20 && u < 0x7F && kHostForbidden.find(c) == std::string_view::npos;
    base += plain ? c : '_';
  }
  const size_t first = base.find_first_not_of(' ');
  base = first == std::string::npos ? std::string() : base.substr(first);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (!base.empty() && base.front() == '.') base.front() = '_';
  if (base.size() > kHostBaseLength) base.resize(kHostBaseLength);
  return base;
}

// Names from bases: a base that several screens share is numbered through
// `numbered`; every result is unique ignoring case.
template <typename Numbered>
std::vector<std::string> UniqueNames(const std::vector<std::string>& bases, std::string_view extension,
                                     Numbered numbered) {
  std::map<std::string, size_t> uses;
  for (const std::string& base : bases) ++uses[Lower(base)];
  std::map<std::string, size_t> counters;
  std::set<std::string> taken;
  std::vector<std::string> names;
  for (const std::string& base : bases) {
    std::string name;
    if (uses[Lower(base)] == 1 && !taken.contains(Lower(base + std::string(extension)))) {
      name = base + std::string(extension);
    } else {
      // A number another name already took (a stored "PIC1" beside two
      // "PIC") is passed over.
      size_t& n = counters[Lower(base)];
      do name = numbered(base, ++n) + std::string(extension);
      while (taken.contains(Lower(name)));
    }
    taken.insert(Lower(name));
    names.push_back(name);
  }
  return names;
}

// Each screen's base by `base`; the container's where a screen has none,
// `unnamed` where neither has one.
std::vector<std::string> BasesOf(const ContainerScreens& screens, std::string_view fallback,
                                 std::string_view unnamed, std::string (*base)(std::string_view)) {
  const std::string fallbackBase = base(fallback).empty() ? std::string(unnamed) : base(fallback);
  std::vector<std::string> bases;
  for (const ContainerScreen& screen : screens) {
    const std::string own = base(screen.name);
    bases.push_back(own.empty() ? fallbackBase : own);
  }
  return bases;
}

}  // namespace

std::vector<std::string> ScreenShortNames(const ContainerScreens& screens, std::string_view fallback) {
  return UniqueNames(BasesOf(screens, fallback, "SCREEN", ShortBase), ".SCR", [](const std::string& base, size_t n) {
    const std::string number = std::to_string(n);
    const size_t keep = kShortBaseLength > number.size() ? kShortBaseLength - number.size() : 0;
    return base.substr(0, keep) + number;
  });
}

std::vector<std::string> ScreenHostNames(const ContainerScreens& screens, std::string_view fallback) {
  return UniqueNames(BasesOf(screens, fallback, "screen", HostBase), ".scr", [](const std::string& base, size_t n) {
    return base + "-" + std::to_string(n);
  });
}

std::vector<std::string> NumberedNames(std::string_view base, size_t count, std::string_view extension) {
  std::vector<std::string> names;
  const std::string tail = "." + std::string(extension);
  if (count == 1) return {std::string(base) + tail};
  for (size_t n = 1; n <= count; ++n) names.push_back(std::string(base) + "-" + std::to_string(n) + tail);
  return names;
}
