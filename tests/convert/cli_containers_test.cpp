// The converter given tapes, snapshots and disk images: one file per screen,
// numbered in file order where there are several, the same image as the
// screen saved as an SCR file gives, and one line for a container without one.
#include <gtest/gtest.h>

#include "convert/cli_convert.h"
#include "convert/image_readback.h"
#include "panels/screen_checks.h"
#include "picture/options.h"
#include "platform/headless.h"
#include "sample_containers.h"
#include "sample_pictures.h"
#include "support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

class ConverterContainers : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    ResetDisplayOptions();
    drive.Write("card.scr", card);
    drive.Write("green.scr", green);
    drive.Write("game.tap", Tap({CodeHeader("card", 6912, 16384), TapeBlock(0xFF, card),
                                 TapeBlock(0xFF, green)}));
    drive.Write("ONE.SNA", Sna48(Ram48(green)));
    drive.Write("prog.tap", Tap({TapeBlock(0xFF, Bytes(9000, 1))}));
  }
  int Convert(const std::vector<std::string>& args) {
    testing::internal::CaptureStderr();
    const int code = RunConvertCommand(args);
    errors = testing::internal::GetCapturedStderr();
    return code;
  }
  std::string At(const std::string& name) const { return (drive.root / name).string(); }
  Bytes BytesOf(const std::string& name) const {
    const std::string text = TempDrive::ReadFile(drive.root / name);
    return Bytes(text.begin(), text.end());
  }
  const Bytes card = TestCardScr(), green = SolidScr(4);
  TempDrive drive;
  std::string errors;
};

void ExpectSameImage(const fs::path& png, const RgbImage& want) {
  PngInfo info;
  ASSERT_TRUE(ReadPng(png, info)) << png;
  ASSERT_EQ(info.image.width, want.width);
  ASSERT_EQ(info.image.height, want.height);
  EXPECT_TRUE(info.image.pixels == want.pixels) << png;
}

TEST_F(ConverterContainers, PngAndGifNumberSeveralScreensInFileOrder) {
  ASSERT_EQ(Convert({"png", At("game.tap"), At("ONE.SNA")}), 0) << errors;
  ExpectSameImage(drive.root / "game-1.png", ViewerColours("CARD.SCR"));
  ExpectSameImage(drive.root / "game-2.png", ViewerColours("GREEN.SCR"));
  ExpectSameImage(drive.root / "ONE.PNG", ViewerColours("GREEN.SCR"));
  EXPECT_FALSE(fs::exists(drive.root / "game.png"));
  ASSERT_EQ(Convert({"gif", "--scale", "2", At("ONE.SNA")}), 0) << errors;
  GifInfo gif;
  ASSERT_TRUE(ReadGif(drive.root / "ONE.GIF", gif));
  ASSERT_FALSE(gif.frames.empty());
  EXPECT_EQ(gif.frames[0].image.width, 512);
  // Existing targets are kept without --force, as for every picture.
  ASSERT_EQ(Convert({"png", At("ONE.SNA")}), 1);
  EXPECT_NE(errors.find("ONE.PNG: exists; not replaced"), std::string::npos) << errors;
}

TEST_F(ConverterContainers, ScrTakesTheScreensOutAndAContainerWithoutOneFails) {
  ASSERT_EQ(Convert({"scr", "--out", drive.root.string() + "/", At("game.tap")}), 0) << errors;
  EXPECT_EQ(BytesOf("game-1.scr"), card);
  EXPECT_EQ(BytesOf("game-2.scr"), green);
  // Complaints in the order of the command line, around a picture that converts.
  ASSERT_EQ(Convert({"png", At("prog.tap"), At("card.scr"), At("missing.tap")}), 1);
  EXPECT_EQ(errors, "velonyx: " + At("prog.tap") + ": holds no screen\n" +
                        "velonyx: " + At("missing.tap") + ": no such file\n");
  EXPECT_TRUE(fs::exists(drive.root / "card.png"));
  EXPECT_FALSE(fs::exists(drive.root / "prog.png"));
  ASSERT_EQ(Convert({"bmp", At("game.tap")}), 1);
  EXPECT_NE(errors.find("screens convert to png, gif or scr"), std::string::npos) << errors;
}

// A target the host refuses to write says the host's reason.
TEST_F(ConverterContainers, AWriteTheHostRefusesSaysWhy) {
  // Each numbered screen's name is longer than a name may be.
  const std::string stem(250, 't');
  drive.Write(stem + ".tap", BytesOf("game.tap"));
  EXPECT_EQ(Convert({"scr", At(stem + ".tap")}), 1);
  EXPECT_NE(errors.find(stem + "-1.scr: cannot be written (File name too long)"),
            std::string::npos)
      << errors;
}

}  // namespace
