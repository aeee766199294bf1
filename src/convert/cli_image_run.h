// The PNG and GIF kinds of the converter. They name host files and need no
// DOS names: each file is read once by its path, made into an image in memory
// of its own and written through a safe replace by path, a few files side by
// side. Complaints and progress follow the order of the command line, and the
// outcome is that of converting the files in turn.
#pragma once

#include <cstddef>

#include "convert/cli_image.h"
#include "convert/cli_options.h"
#include "convert/cli_report.h"

struct ImageRequest {
  const CliRequest& request;
  ImageKind kind;
  const char* extension;  // of the targets, lower case
  const char* refusal;    // why a file that is no picture is not converted
};

// What every image starts from: the display options and the palette as set now.
ImageStart ImageStartNow();

// Converts every file of the request, from the display options' start values
// and the palette as set now; the number of files not converted.
size_t RunImageConversions(const ImageRequest& request, CliReport& report);
