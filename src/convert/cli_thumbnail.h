// The thumbnailer for Linux file managers: velonyx --thumbnail SIZE INPUT
// OUTPUT writes a PNG of the picture INPUT whose larger side is SIZE pixels
// (nearest-neighbour), in the viewer's colours with FLASH in its stored phase.
// INPUT is a path or a file:// URI, as file managers give it. No window opens.
#pragma once

#include <string>
#include <vector>

// `args` are the arguments after "--thumbnail". Exit code 0 when the PNG was
// written; 1 with one line on stderr when INPUT cannot be read or is no
// picture, or OUTPUT cannot be written; 2 for a wrong command line.
int RunThumbnailCommand(const std::vector<std::string>& args);

// The host path of a file:// URI (percent escapes decoded, "localhost" or no
// host); any other text is taken as a path as it stands. False for a URI of
// another scheme or host, or one that decodes to no valid path.
bool ThumbnailInputPath(const std::string& input, std::string& path);
