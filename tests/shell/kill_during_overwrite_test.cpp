// The real program killed (SIGKILL) at random moments while it overwrites
// files, through both writers: the DOS layer's (`--convert bmp`) and the
// host-path one (`--convert png`). After every kill each target holds its
// old content or its whole new content, and nothing is left beside them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sample_pictures.h"
#include "support/sha256.h"
#include "support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kInputs = 30;
constexpr int kKills = 12;

// Runs the converter in `folder` on every input; killed after `killAfter`
// unless it ended first. True when it was killed.
bool RunConverter(const fs::path& folder, const std::string& kind,
                  std::chrono::microseconds killAfter) {
  std::vector<std::string> args = {VELONYX_BINARY, "--convert", kind, "--force"};
  for (int i = 0; i < kInputs; ++i) args.push_back("p" + std::to_string(i) + ".scr");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(folder.c_str()) == 0) execv(argv[0], argv.data());
    _exit(127);
  }
  const Clock::time_point end = Clock::now() + killAfter;
  int status = 0;
  while (Clock::now() < end) {
    if (waitpid(child, &status, WNOHANG) == child) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return WIFSIGNALED(status);
}

std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().string());
  return names;
}

class KillDuringOverwrite : public ::testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Writers, KillDuringOverwrite, ::testing::Values("bmp", "png"));

TEST_P(KillDuringOverwrite, EveryTargetIsOldOrNewAndNothingIsLeft) {
  const std::string kind = GetParam();
  TempDrive drive;
  const fs::path& folder = drive.root;
  const Bytes card = TestCardScr();
  const std::string old(30000, 'o');
  auto target = [&](int i) { return folder / ("p" + std::to_string(i) + "." + kind); };
  for (int i = 0; i < kInputs; ++i)
    TempDrive::WriteFile(folder / ("p" + std::to_string(i) + ".scr"),
                         std::string_view(reinterpret_cast<const char*>(card.data()), card.size()));

  // Whole runs over old targets give the new content and how long a run
  // takes: the shorter of two, since the first may wait on a cold cache and
  // kills timed by it would come after the end.
  auto whole = std::chrono::microseconds::max();
  for (int run = 0; run < 2; ++run) {
    for (int i = 0; i < kInputs; ++i) TempDrive::WriteFile(target(i), old);
    const Clock::time_point start = Clock::now();
    ASSERT_FALSE(RunConverter(folder, kind, std::chrono::seconds(60)));
    whole = std::min(whole,
                     std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
  }
  const std::string fresh = Sha256OfFile(target(0));
  ASSERT_NE(fresh, "missing");

  std::mt19937 random(12345);
  int killed = 0, replaced = 0, leftOnce = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int i = 0; i < kInputs; ++i) TempDrive::WriteFile(target(i), old);
    const std::chrono::microseconds after(
        std::uniform_int_distribution<int64_t>(whole.count() / 50, whole.count() * 7 / 10)(random));
    killed += RunConverter(folder, kind, after);
    // A replaced file has a hidden name only for the instant before its
    // rename; a kill in that instant leaves it to the next run in the folder.
    for (const std::string& left : Leftovers(folder)) {
      ++leftOnce;
      EXPECT_TRUE(fs::path(left).filename().string().starts_with(".velonyx-")) << left;
    }
    for (int i = 0; i < kInputs; ++i) {
      const std::string digest = Sha256OfFile(target(i));
      replaced += digest == fresh;
      EXPECT_TRUE(digest == fresh || digest == Sha256(old)) << target(i);
    }
  }
  // Whatever a kill left, a whole run in the folder takes away.
  ASSERT_FALSE(RunConverter(folder, kind, std::chrono::seconds(60)));
  EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
  RecordProperty("hidden names a kill left", leftOnce);
  // The kills fell inside the runs, and the runs had got somewhere.
  EXPECT_GT(killed, 0);
  EXPECT_GT(replaced, 0);
}

}  // namespace
