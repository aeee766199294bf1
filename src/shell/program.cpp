// Placeholder until the start-up sequence lands.
#include "shell/program.h"

int VelonyxMain(const std::vector<std::string>&) { return 0; }
