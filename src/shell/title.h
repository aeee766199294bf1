// The window title: "Velonyx", then what is shown by its host names, which the
// 8.3 screen cannot show (long, lower-case and non-ASCII names).
#pragma once

#include <string>
#include <string_view>

struct Panel;

// "Velonyx — <host folder of the panel> — <host name under the cursor>".
void ShowFileManagerTitle(const Panel& active);
// Called by the preview, in the call sequence that read the file under the
// cursor, just after the read: keeps the file's host path, which that read
// found, for the next file manager title. Any title made next forgets it.
void NotePreviewedEntry(const Panel& active);
// "Velonyx — <host path of the picture>", for a DOS name of the picture.
void ShowPictureTitle(std::string_view dosName);

// A host name as a title can show it: valid UTF-8, each byte that is not part
// of a valid sequence and each control character as U+FFFD.
std::string DisplayableName(std::string_view hostName);
// `host` as std::filesystem::path's lexically_normal gives it, without its
// cost for the paths the DOS layer makes (already normal).
std::string NormalHostPath(std::string host);
