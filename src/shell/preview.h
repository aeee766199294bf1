// The picture under the active panel's cursor, shown between the panels.
#pragma once

// Loads the cursor entry into the picture area at PreviewX and the preview
// scale, blanks the area for a directory (and for a panel with no entries,
// reading nothing), or shows "UNKNOWN FORMAT" for a file that is no picture
// it can read. Then the format tag.
void Preview();
// Clears the picture area and writes the striped "UNKNOWN FORMAT" over it.
void ShowUnknownFormat();
