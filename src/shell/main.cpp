// The program's entry point: hands the host arguments to the shell.
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  KeepStandardStreamsOpen();
  std::vector<std::string> args(argv + 1, argv + argc);
  return VelonyxMain(args);
}
