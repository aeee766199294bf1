// The PNG and GIF kinds of the converter. They name host files and need no
// DOS names: each file is read once by its path and made into an image on a
// worker thread, and the images are put in place by this thread in
// command-line order, so complaints, progress and outcome are those of
// converting the files in turn.
#pragma once

#include <cstddef>

#include "convert/cli_image.h"
#include "convert/cli_options.h"
#include "convert/cli_report.h"
#include "convert/cli_targets.h"

struct ImageRequest {
  const CliRequest& request;
  ImageKind kind;
  const char* extension;  // of the targets, lower case
  const char* refusal;    // why a file that is no picture is not converted
};

// What every image starts from: the display options and the palette as set now.
ImageStart ImageStartNow();

// Converts the request's files from number `first` up to `end`, from the
// display options' start values and the palette as set now, into `targets`;
// the number of files not converted. A stop signal ends it after the file in
// hand.
size_t RunImageConversions(const ImageRequest& request, CliReport& report, CliTargets& targets,
                           size_t first, size_t end);
