// The floor under a batch conversion, for scripts/convert_bench.sh: the
// system calls the conversion of SCR files to BMP in their own folder needs
// and nothing more, with no picture decoded or drawn. Every *.SCR file of the
// folder is opened, sized and read, and a BMP file of 24694 bytes is written
// beside it through an unnamed temporary linked in under its name.
//
//   batch_floor FOLDER      prints the milliseconds it took
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: batch_floor FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".SCR") == 0) names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::vector<char> picture(6912), bmp(24694, 0x11);
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& name : names) {
    const int in = open((folder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    if (in < 0 || fstat(in, &st) != 0 || read(in, picture.data(), picture.size()) < 0) return 1;
    close(in);
    const std::string target = folder + "/" + name.substr(0, name.size() - 4) + ".BMP";
    const int out = open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    if (out < 0 || write(out, bmp.data(), bmp.size()) != static_cast<ssize_t>(bmp.size())) return 1;
    const std::string self = "/proc/self/fd/" + std::to_string(out);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0) return 1;
    close(out);
  }
  std::printf("%.1f\n", std::chrono::duration<double, std::milli>(
                            std::chrono::steady_clock::now() - start).count());
  return 0;
}
