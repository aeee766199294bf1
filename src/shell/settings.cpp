/*
 * Keeps one ShellSettings, starting at its defaults, that callers change in place.
 */
#include "shell/settings.h"

ShellSettings& Shell() {
  static ShellSettings settings;
  return settings;
}
