// Where the settings folder is by the variables a desktop session sets.
#include "platform/host_env.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or removes a variable for the scope, and puts it back after.
struct ScopedVariable {
  ScopedVariable(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) saved = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (saved)
      setenv(name, saved->c_str(), 1);
    else
      unsetenv(name);
  }
  const char* name;
  std::optional<std::string> saved;
};

TEST(SettingsFolder, FromTheVariablesOrTheUsersHome) {
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const std::string own = std::string(user->pw_dir) + "/.config/velonyx";
  // clang-format off
  const struct { const char* config; const char* home; std::string folder; } cases[] = {
      {"/c",      "/h",     "/c/velonyx"},
      {nullptr,   "/h",     "/h/.config/velonyx"},
      {"rel/c",   "/h",     "/h/.config/velonyx"},  // a relative one is ignored
      {"",        "/h",     "/h/.config/velonyx"},
      {nullptr,   nullptr,  own},                   // HOME removed: the user's home
      {"rel/c",   nullptr,  own},
      {nullptr,   "rel/h",  ""},                    // set to no folder's path: none
      {nullptr,   "",       ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    const ScopedVariable config("XDG_CONFIG_HOME", c.config);
    const ScopedVariable home("HOME", c.home);
    EXPECT_EQ(SettingsFolderPath(), c.folder)
        << (c.config ? c.config : "unset") << ", " << (c.home ? c.home : "unset");
  }
}

}  // namespace
