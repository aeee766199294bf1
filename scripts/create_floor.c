/* The floor for the converter's speed: what creating COUNT new files of SIZE
 * bytes each in DIR costs, with nothing read and nothing computed. Each file
 * is one open, one write and one close, as plain as a program can make it.
 * Usage: create_floor DIR COUNT SIZE */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s DIR COUNT SIZE\n", argv[0]);
    return 2;
  }
  const char* dir = argv[1];
  const long count = strtol(argv[2], NULL, 10);
  const size_t size = (size_t)strtoul(argv[3], NULL, 10);
  char* bytes = calloc(size ? size : 1, 1);
  char path[4096];
  if (!bytes) return 1;
  memset(bytes, 'x', size);
  for (long i = 0; i < count; ++i) {
    snprintf(path, sizeof path, "%s/pic%ld.png", dir, i);
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, bytes, size) != (ssize_t)size || close(fd) != 0) {
      perror(path);
      return 1;
    }
  }
  free(bytes);
  return 0;
}
