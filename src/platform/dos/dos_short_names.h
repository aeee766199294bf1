// The rules of 8.3 names: which names are valid as they stand, and the
// generated BASE~N.EXT form for every other host name.
#pragma once

#include <string>
#include <string_view>

namespace dos {

std::string UpperAscii(std::string_view text);
// True for 1-8 valid characters, optionally a dot and 1-3 more (upper case only).
bool IsValidShortName(std::string_view name);

// A host name's generated name without its number: up to 6 valid characters
// of the base and the first 3 of the last extension, others becoming '_'.
struct GeneratedStem {
  std::string base;
  std::string ext;
};
GeneratedStem GeneratedStemOf(std::string_view host);
// BASE~N.EXT, the base cut so that the whole base part stays within 8
// characters (no base at all from ~1000000 on); a valid 8.3 name for every
// number, numbers from 10,000,000 on written in 7 base-36 digits. Names of
// different numbers differ below 2,186,782,336 (then a taken name is passed over).
std::string ComposeGenerated(const GeneratedStem& stem, unsigned number);
std::string GeneratedShortName(std::string_view host, unsigned number);

}  // namespace dos
