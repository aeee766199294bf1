// Runs part of a test as an unprivileged user, so that permission checks that
// root bypasses (read-only files, folders that cannot be listed) are seen.
// As root, the body runs in a forked child that has given up root for
// "nobody"; its failures fail the test. As any other user it runs in place.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace dos_test {

constexpr uid_t kNobody = 65534;

// `tree` becomes the unprivileged user's so that the body may work in it.
inline void RunUnprivileged(const std::filesystem::path& tree, const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  std::error_code error;
  lchown(tree.c_str(), kNobody, kNobody);
  for (auto it = std::filesystem::recursive_directory_iterator(tree, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    lchown(it->path().c_str(), kNobody, kNobody);
  fflush(stdout);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool dropped = setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
    if (dropped) body();
    fflush(stdout);
    _exit(!dropped ? 2 : ::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the unprivileged part failed (exit " << WEXITSTATUS(status) << ")";
  // Give the tree back so that the fixture can clean it up as before.
  lchown(tree.c_str(), 0, 0);
}

}  // namespace dos_test
