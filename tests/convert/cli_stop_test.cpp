// Ctrl-C, SIGTERM and SIGHUP sent to the real converter in the middle of a
// long run: it ends with 130, 143 or 129, says nothing more, and every target
// is either the whole picture or absent, with no temporary file left in the
// folder. A signal it was started with ignored does not stop it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "sample_pictures.h"
#include "support/sha256.h"
#include "support/temp_drive.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts the binary with `args`, its stderr into `errors`; the process id.
pid_t Start(const std::vector<std::string>& args, const fs::path& errors) {
  std::vector<char*> argv;
  std::string binary = VELONYX_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

size_t EntriesIn(const fs::path& folder) {
  size_t count = 0;
  for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++count;
  return count;
}

TEST(ConverterStop, SignalEndsTheRunAfterTheFileInHand) {
  struct Case {
    const char* kind;
    const char* extension;
    int signal;
    int code;
    int files;
  };
  // clang-format off
  const Case cases[] = {
      {"png", ".png", SIGINT,  130, 6000},
      {"gif", ".gif", SIGTERM, 143, 6000},
      {"bmp", ".bmp", SIGINT,  130, 3000},  // through the DOS layer's writers
      {"xpv", ".xpv", SIGTERM, 143, 3000},
      {"png", ".png", SIGHUP,  129, 6000},  // its terminal closed
  };
  // clang-format on
  TempDrive drive;
  const fs::path card = drive.Write("card.scr", TestCardScr());
  fs::create_directory(drive.root / "src");
  std::vector<std::string> sources;
  for (int i = 0; i < 6000; ++i) {
    const fs::path source = drive.root / "src" / ("p" + std::to_string(i) + ".scr");
    fs::create_hard_link(card, source);
    sources.push_back(source.string());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string run = std::string(c.kind) + "-" + std::to_string(c.signal);
    const fs::path out = drive.root / ("out-" + run);
    const fs::path whole = drive.root / ("whole-" + run);
    fs::create_directory(out);
    fs::create_directory(whole);
    // The picture whole, from a run left alone.
    const pid_t reference =
        Start({"--convert", c.kind, "--out", whole.string(), card.string()}, drive.root / "ref.txt");
    int status = 0;
    ASSERT_EQ(waitpid(reference, &status, 0), reference);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string want = Sha256OfFile(whole / (std::string("card") + c.extension));

    std::vector<std::string> args = {"--convert", c.kind, "--out", out.string()};
    args.insert(args.end(), sources.begin(), sources.begin() + c.files);
    const fs::path errors = drive.root / "errors.txt";
    const pid_t pid = Start(args, errors);
    ASSERT_GT(pid, 0);
    // The signal comes once the first files are there, in the middle of the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (EntriesIn(out) < 10 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    kill(pid, c.signal);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.code);
    EXPECT_EQ(TempDrive::ReadFile(errors), "");

    size_t written = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(entry.path().extension().string(), c.extension) << name;  // no temporary
      EXPECT_EQ(Sha256OfFile(entry.path()), want) << name;
      ++written;
    }
    EXPECT_GE(written, 10u);
    EXPECT_LT(written, static_cast<size_t>(c.files)) << "the run ended before the signal";
  }
}

// Started with SIGINT and SIGHUP ignored (a background job of a script,
// nohup), the converter goes on through both and converts every file.
TEST(ConverterStop, SignalsItWasStartedWithIgnoredDoNotStopIt) {
  TempDrive drive;
  const fs::path card = drive.Write("card.scr", TestCardScr());
  fs::create_directory(drive.root / "src");
  fs::create_directory(drive.root / "out");
  std::vector<std::string> args = {"--convert", "png", "--out", (drive.root / "out").string()};
  constexpr int kFiles = 3000;
  for (int i = 0; i < kFiles; ++i) {
    const fs::path source = drive.root / "src" / ("p" + std::to_string(i) + ".scr");
    fs::create_hard_link(card, source);
    args.push_back(source.string());
  }
  // Ignored dispositions are what a child inherits across exec.
  struct sigaction ignore {}, interruptBefore {}, hangUpBefore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &interruptBefore);
  sigaction(SIGHUP, &ignore, &hangUpBefore);
  const pid_t pid = Start(args, drive.root / "errors.txt");
  sigaction(SIGINT, &interruptBefore, nullptr);
  sigaction(SIGHUP, &hangUpBefore, nullptr);
  ASSERT_GT(pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (EntriesIn(drive.root / "out") < 10 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  kill(pid, SIGINT);
  kill(pid, SIGHUP);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(EntriesIn(drive.root / "out"), static_cast<size_t>(kFiles));
}

}  // namespace
