// 8.3 names: valid characters, exact fits and generated names.
#include "platform/dos/dos_short_names.h"

#include <algorithm>

namespace dos {
namespace {

// Characters allowed in an 8.3 name besides letters and digits.
constexpr std::string_view kShortNameSpecials = "!#$%&'()-@^_`{}~";

bool IsShortNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         kShortNameSpecials.find(c) != std::string_view::npos;
}

char ShortNameCharOf(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return IsShortNameChar(c) ? c : '_';
}

std::string ShortNameChars(std::string_view text, size_t limit) {
  std::string out;
  for (char c : text) {
    if (out.size() == limit) break;
    out += ShortNameCharOf(c);
  }
  return out;
}

}  // namespace

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool IsValidShortName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  return std::all_of(base.begin(), base.end(), IsShortNameChar) &&
         std::all_of(ext.begin(), ext.end(), IsShortNameChar);
}

GeneratedStem GeneratedStemOf(std::string_view host) {
  while (!host.empty() && host.front() == '.') host.remove_prefix(1);
  size_t dot = host.rfind('.');
  std::string_view baseText = dot == std::string_view::npos ? host : host.substr(0, dot);
  std::string_view extText =
      dot == std::string_view::npos ? std::string_view() : host.substr(dot + 1);
  GeneratedStem stem{ShortNameChars(baseText, 6), ShortNameChars(extText, 3)};
  if (stem.base.empty()) stem.base.push_back('_');
  return stem;
}

std::string ComposeGenerated(const GeneratedStem& stem, unsigned number) {
  // ~N takes what the base part needs of its 8 characters, down to no base
  // at all (~1000000 to ~9999999). Past that the number is written in base 36
  // over 7 characters, as many names again as a folder can hold.
  constexpr unsigned kDecimalLimit = 10'000'000;
  constexpr std::string_view kDigits36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string tail(1, '~');
  if (number < kDecimalLimit) {
    tail += std::to_string(number);
  } else {
    std::string digits(7, '0');
    for (unsigned rest = number - kDecimalLimit, i = 7; i-- > 0; rest /= 36)
      digits[i] = kDigits36[rest % 36];
    tail += digits;
  }
  std::string name(stem.base, 0, std::min(stem.base.size(), 8 - tail.size()));
  name += tail;
  if (!stem.ext.empty()) {
    name += '.';
    name += stem.ext;
  }
  return name;
}

std::string GeneratedShortName(std::string_view host, unsigned number) {
  return ComposeGenerated(GeneratedStemOf(host), number);
}

}  // namespace dos
