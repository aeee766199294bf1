// Host paths in the title: the quick form must be exactly what
// std::filesystem's lexically_normal makes of every path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/title.h"

namespace {

TEST(TitlePaths, NormalHostPathIsLexicallyNormal) {
  for (const std::string host :
       {"/", "/a", "/a/b", "/a b/\xC3\x84rger.scr", "//", "//a", "/a//b", "/a/./b", "/a/../b",
        "/a/b/", "/a/b/.", "/a/b/..", "/.", "/..", "/...", "/a/.b", "/a/b..", "/a/..b/c", "a/b",
        "./a", ""}) {
    EXPECT_EQ(NormalHostPath(host), std::filesystem::path(host).lexically_normal().string())
        << '"' << host << '"';
  }
}

}  // namespace
