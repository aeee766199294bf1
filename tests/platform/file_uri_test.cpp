// file:// URIs and the text/uri-list of a drop, as desktop programs send them.
#include "platform/file_uri.h"

#include <gtest/gtest.h>

namespace {

// The host name is passed in as "box", so the result does not hang on the machine that runs the
// test. An authority passes when it is missing, empty, "localhost" or that name. Escapes are
// decoded once: %25b gives "%b", which is not read as another escape.
TEST(FileUri, LocalFilesAndNoOther) {
  // clang-format off
  const struct { const char* uri; bool ok; const char* path; } cases[] = {
      {"file:///a/b%20c.scr",           true,  "/a/b c.scr"},
      {"file://localhost/%C3%84.scr",   true,  "/\xC3\x84.scr"},
      {"file://box/a.scr",              true,  "/a.scr"},       // this machine by its name
      {"file:/a/b.scr",                 true,  "/a/b.scr"},     // no authority at all
      {"file:///a%25b%0Ac%ff",          true,  "/a%b\nc\xff"},  // any byte but NUL
      {"file:///a.scr#part?q",          true,  "/a.scr"},
      {"file://boxes/a.scr",            false, ""},             // the name is compared whole
      {"file://bo/a.scr",               false, ""},
      {"file://localhostx/a.scr",       false, ""},
      {"file://box",                    false, ""},
      {"file:///a%00.png",              false, ""},             // would name /a
      {"file:///a%2",                   false, ""},
      {"file:///a%g0",                  false, ""},
      {"file:a.scr",                    false, ""},
      {"http://box/a.scr",              false, ""},
      {"/a.scr",                        false, ""},
      {"",                              false, ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The preset text makes a call that returns true without writing the path fail on the
    // comparison below.
    std::string path = "unchanged";
    EXPECT_EQ(LocalPathOfFileUri(c.uri, "box", path), c.ok) << c.uri;
    if (c.ok) {
      EXPECT_EQ(path, c.path) << c.uri;
    }
  }
  std::string path;
  EXPECT_FALSE(LocalPathOfFileUri(std::string_view("file:///a\0b", 11), "box", path));
  EXPECT_FALSE(LocalPathOfFileUri("file://box/a", "", path)) << "no host name known";
}

TEST(FileUri, UriListLinesWithoutComments) {
  const std::vector<std::string_view> expected = {"file:///a", "file:///b", "x y", "file:///c"};
  // Lines may end in CRLF or a bare LF, and the last one needs no ending. "x y" comes back too, as
  // entries are not checked for being URIs.
  EXPECT_EQ(UriListEntries("# dragged\r\nfile:///a\r\n\r\nfile:///b\nx y\r\n#\r\nfile:///c"),
            expected);
  EXPECT_TRUE(UriListEntries("").empty());
  EXPECT_TRUE(UriListEntries("\r\n\n#only a comment").empty());
  // A whole run of CRs before the LF is dropped, so a line of nothing but CRs counts as blank.
  EXPECT_EQ(UriListEntries("file:///a\r\r\n\r\r\r\n"), std::vector<std::string_view>{"file:///a"});
}

}  // namespace
