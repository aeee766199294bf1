// Whether the standard streams reach a terminal, for output meant only for a
// person watching (progress lines).
#pragma once

bool StderrIsTerminal();
