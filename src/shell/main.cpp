// The program's entry point: hands the host arguments to the shell.
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  KeepStandardStreamsOpen();
  std::vector<std::string> args(argv + 1, argv + argc);
  const int code = VelonyxMain(args);
  // A help text or banner that never reached its file is no success.
  return ReportLostStandardOutput() && code == 0 ? 1 : code;
}
