// Tapes, snapshots and disk images on the converter's command line: each of
// their screens becomes a file of its own, NAME.png for one screen and
// NAME-1.png, NAME-2.png, ... in file order for several (PNG, GIF, and with
// scr the 6912-byte screens themselves). The other files go the way of every
// picture, in runs between the containers, so that the complaints keep the
// order of the command line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "convert/cli_options.h"
#include "convert/cli_report.h"
#include "convert/cli_targets.h"

// True for a file whose extension names a container and whose size is none
// of a picture's: a picture size is read as a picture whatever the name.
bool IsContainerArg(const std::string& arg);

// Converts the request's files: containers here, their screens put in place
// through `targets`, every run of other files through `convertPictures`
// (given the numbers of the first file of the run and of the one after it,
// returning how many failed). The number of files not converted. A stop
// signal ends it after the file in hand.
size_t ConvertWithContainers(const CliRequest& request, CliReport& report, CliTargets& targets,
                             const std::function<size_t(size_t first, size_t end)>& convertPictures);
