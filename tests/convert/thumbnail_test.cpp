// The thumbnailer as a Linux file manager runs it: the installed
// .thumbnailer's Exec line with %s, %i (a path or a file:// URI) and %o, in a
// session without a display. The thumbnail holds the viewer's colours, sampled
// nearest-neighbour to the size asked for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "convert/cli_thumbnail.h"
#include "convert/image_readback.h"
#include "platform/headless.h"
#include "sample_pictures.h"
#include "support/temp_drive.h"

namespace {

// The first Exec line's value, or "" when the file cannot be opened or has none. RunThumbnailer
// needs it to hold %s, %i and %o, as replacing a field that is not found throws std::out_of_range.
std::string ExecLine() {
  std::ifstream in(VELONYX_THUMBNAILER);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("Exec=", 0) == 0) return line.substr(5);
  return "";
}

// Single quotes make the shell take spaces, newlines and % literally. Only a quote itself needs
// care: it closes the string, adds an escaped quote and opens the string again, so a'b becomes
// 'a'\''b'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the Exec line as GNOME Files and Thunar do, without a display; the
// exit code, and stderr in `errors`.
int RunThumbnailer(int size, const std::string& input, const std::string& output,
                   std::string& errors) {
  std::string command = ExecLine();
  // Replaces the first match only, over the whole command as filled in so far. The input therefore
  // must not contain "%o", which is looked for after it; the %20 in the URIs below does no harm.
  const auto put = [&](const std::string& field, const std::string& value) {
    command.replace(command.find(field), field.size(), Quoted(value));
  };
  // Overwrites the first seven characters without looking at them, so the Exec line has to begin
  // with the program's name.
  command.replace(0, std::string("velonyx").size(), Quoted(VELONYX_BINARY));
  put("%s", std::to_string(size));
  put("%i", input);
  put("%o", output);
  const std::string errFile = output + ".err";
  // The shell's wait status, not yet an exit code. Only stderr is caught, in a file beside the
  // output, so it works even where the output is a folder or a pipe.
  const int status = std::system(
      ("env -u DISPLAY -u WAYLAND_DISPLAY " + command + " 2>" + Quoted(errFile)).c_str());
  errors = TempDrive::ReadFile(errFile);
  // A run ended by a signal gives -1, which no test here expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Thumbnailer, TheInstalledEntryRunsTheProgram) {
  std::ifstream in(VELONYX_THUMBNAILER);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // Matching across the line break also checks that TryExec directly follows the group header.
  EXPECT_NE(text.find("[Thumbnailer Entry]\nTryExec=velonyx\n"), std::string::npos) << text;
  EXPECT_EQ(ExecLine(), "velonyx --thumbnail %s %i %o");
  EXPECT_NE(text.find("MimeType=image/x-zx-spectrum-scr;"), std::string::npos) << text;
}

TEST(Thumbnailer, SizesAreSampledFromTheViewersColours) {
  HeadlessReset();
  TempDrive drive;
  // The space in the name tries both the quoting of a plain path and the decoding of %20 in a URI.
  drive.Write("test card.scr", TestCardScr());
  const RgbImage viewer = ViewerColours("test card.scr");
  // The sampling below counts on a 256 x 192 picture.
  ASSERT_EQ(viewer.width, 256);
  const std::string source = (drive.root / "test card.scr").string();
  const std::string uri = "file://" + (drive.root / "test%20card.scr").string();
  const std::string out = (drive.root / "thumb.png").string();
  const std::string localhost = "file://localhost" + (drive.root / "test%20card.scr").string();
  // Half, same and double size, each with another form of input. All write to one output, so the
  // later runs also replace an existing thumbnail.
  for (const auto& [size, input] :
       {std::pair{128, uri}, std::pair{256, source}, std::pair{512, localhost}}) {
    SCOPED_TRACE(size);
    std::string errors;
    ASSERT_EQ(RunThumbnailer(size, input, out, errors), 0) << errors;
    EXPECT_EQ(errors, "");
    PngInfo png;
    ASSERT_TRUE(ReadPng(out, png));
    ASSERT_EQ(png.image.width, size);
    ASSERT_EQ(png.image.height, size * 3 / 4);
    for (int y = 0; y < png.image.height; ++y)
      for (int x = 0; x < png.image.width; ++x) {
        // The picture pixel under the thumbnail pixel's centre.
        const int sx = (2 * x + 1) * 256 / (2 * size);
        // At size 128 the height is 96, and rows 0 and 95 take picture rows 1 and 191. At 512 the
        // height is 384, and rows 0 and 1 both take row 0.
        const int sy = (2 * y + 1) * 192 / (2 * png.image.height);
        ASSERT_EQ(png.image.At(x, y), viewer.At(sx, sy)) << x << "," << y;
      }
  }
}

TEST(Thumbnailer, WhatCannotBeReadGivesOneLineAndExitOne) {
  TempDrive drive;
  drive.Write("notes.scr", {1, 2, 3});
  const std::string out = (drive.root / "thumb.png").string();
  for (const std::string& input :
       {(drive.root / "notes.scr").string(), (drive.root / "missing.scr").string(),
        drive.root.string(), std::string("sftp://host/x.scr")}) {
    SCOPED_TRACE(input);
    std::string errors;
    EXPECT_EQ(RunThumbnailer(128, input, out, errors), 1);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // The message repeats the input as it was given, the sftp URI included.
    EXPECT_EQ(errors.rfind("velonyx: " + input + ": ", 0), 0u) << errors;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// An output that is a folder or a pipe is named for what it is, and left so.
TEST(Thumbnailer, AnOutputThatIsNoFileSaysWhatItIs) {
  TempDrive drive;
  const Bytes card = TestCardScr();
  drive.Write("card.scr", card);
  const std::filesystem::path folder = drive.root / "folder.png", pipe = drive.root / "pipe.png";
  std::filesystem::create_directory(folder);
  // Opening a pipe for writing normally blocks until there is a reader, and none comes here, so a
  // program that simply opened the output would hang the test.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
  for (const auto& [output, why] : {std::pair{folder, "is a directory"},
                                    std::pair{pipe, "is not a regular file"}}) {
    SCOPED_TRACE(output);
    std::string errors;
    EXPECT_EQ(RunThumbnailer(64, (drive.root / "card.scr").string(), output.string(), errors), 1);
    EXPECT_EQ(errors, "velonyx: " + output.string() + ": " + why + "\n");
  }
  // Neither may have been removed or replaced by a thumbnail renamed over it.
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// A name with a newline in it stays on one line.
TEST(Thumbnailer, AnOddNameGivesOneLine) {
  TempDrive drive;
  drive.Write("new\nline.scr", {1, 2, 3});
  std::string errors;
  EXPECT_EQ(RunThumbnailer(128, (drive.root / "new\nline.scr").string(),
                           (drive.root / "t.png").string(), errors),
            1);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  // The message shows a backslash and an n in place of the real newline.
  EXPECT_NE(errors.find("new\\nline.scr: not a picture"), std::string::npos) << errors;
}

TEST(Thumbnailer, FileUrisBecomePaths) {
  // clang-format off
  const struct { const char* input; bool ok; const char* path; } cases[] = {
      {"/a/b c.scr",                  true,  "/a/b c.scr"},
      {"file:///a/b%20c.scr",         true,  "/a/b c.scr"},
      {"file://localhost/%C3%84.scr", true,  "/\xC3\x84.scr"},
      {"file:///a%2Fb",               true,  "/a/b"},
      {"file://other/a.scr",          false, ""},
      {"file:///a%2",                 false, ""},
      {"file:///a%00b",               false, ""},
      {"http://x/a.scr",              false, ""},
      {"",                            false, ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    std::string path;
    EXPECT_EQ(ThumbnailInputPath(c.input, path), c.ok) << c.input;
    // After a refusal the content of path is left open.
    if (c.ok) {
      EXPECT_EQ(path, c.path) << c.input;
    }
  }
}

}  // namespace
