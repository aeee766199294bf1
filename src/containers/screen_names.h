// Names for the screens of a container: 8.3 names for a panel's entries and
// host file names for the screens taken out, each from the name stored with
// the screen (or the container's own name when it stores none), numbered
// where names repeat. A name from inside a file never carries a path
// separator, a control character or a leading dot into a file name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "containers/containers.h"

// "NAME.SCR" per screen, unique ignoring case: upper case, at most eight
// characters of the ones DOS allows, a repeated name numbered "NAME1",
// "NAME2", ... in file order. `fallback` is the container's base name.
std::vector<std::string> ScreenShortNames(const ContainerScreens& screens, std::string_view fallback);

// "Name.scr" per screen, unique ignoring case: a repeated name numbered
// "Name-1.scr", "Name-2.scr", ... in file order.
std::vector<std::string> ScreenHostNames(const ContainerScreens& screens, std::string_view fallback);

// `base` + "." + `extension` for one screen; `base`-1, `base`-2, ... for several.
std::vector<std::string> NumberedNames(std::string_view base, size_t count, std::string_view extension);
