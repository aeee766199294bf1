#include "shell/title.h"

#include <algorithm>
#include <filesystem>

#include "panels/panel.h"
#include "platform/dos.h"
#include "platform/window_title.h"

namespace {

constexpr std::string_view kProgramName = "Velonyx";
constexpr std::string_view kSeparator = " \u2014 ";  // an em dash between blanks
constexpr std::string_view kReplacement = "\uFFFD";

// True when `host` is an absolute path that lexically_normal leaves as it
// is: no empty, "." or ".." component and no separator at the end. The DOS
// layer makes its host paths from a canonical root and single names, so
// nearly all are, and the title changes with every cursor key.
bool IsNormalHostPath(std::string_view host) {
  if (host == "/") return true;
  if (host.empty() || host.front() != '/' || host.back() == '/') return false;
  for (size_t start = 1; start <= host.size();) {
    const size_t end = std::min(host.find('/', start), host.size());
    const std::string_view part = host.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Length of the valid UTF-8 sequence at the start of `text`, 0 for none.
size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned min = 0;
  unsigned code = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, min = 0x80, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, min = 0x800, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, min = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and code points past Unicode are not valid.
  if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

std::string HostPathOf(std::string_view dosName) {
  std::string host;
  if (!DosToHostPath(dosName, host)) return "";
  return NormalHostPath(std::move(host));
}

// The host path of the file the preview read last, found from its open.
struct PreviewedEntry {
  bool kept = false;
  std::string dosName;  // the entry's DOS path, as the title forms it
  std::string host;
};

PreviewedEntry& Previewed() {
  static PreviewedEntry entry;
  return entry;
}

// The DOS path of the entry `name` of the panel's folder.
std::string EntryDosPath(const Panel& active, std::string_view name) {
  std::string dosName(active.path.View());
  if (!dosName.empty() && dosName.back() != '\\') dosName += '\\';
  return dosName.append(name);
}

void ShowTitle(std::string_view first, std::string_view second) {
  Previewed().kept = false;
  std::string title(kProgramName);
  for (std::string_view part : {first, second})
    if (!part.empty()) title.append(kSeparator).append(DisplayableName(part));
  SetWindowTitle(title);
}

}  // namespace

std::string NormalHostPath(std::string host) {
  if (IsNormalHostPath(host)) return host;
  return std::filesystem::path(host).lexically_normal().string();
}

std::string DisplayableName(std::string_view hostName) {
  std::string shown;
  while (!hostName.empty()) {
    const size_t length = Utf8SequenceLength(hostName);
    const unsigned char c = static_cast<unsigned char>(hostName[0]);
    if (length == 0 || c < 0x20 || c == 0x7F) {
      shown.append(kReplacement);
      hostName.remove_prefix(1);
      continue;
    }
    shown.append(hostName.substr(0, length));
    hostName.remove_prefix(length);
  }
  return shown;
}

void NotePreviewedEntry(const Panel& active) {
  PreviewedEntry& previewed = Previewed();
  previewed.kept = false;
  if (active.container || active.count == 0 || active.cursor < 1 || active.cursor > active.count)
    return;
  const std::string_view name = active.Entry(active.cursor).name.View();
  // The name as the preview opened it, in the current directory: the lookup
  // that open kept answers it without asking the host again.
  std::string host;
  if (name == kParentName || !DosToHostPath(name, host)) return;
  previewed = {true, EntryDosPath(active, name), NormalHostPath(std::move(host))};
}

void ShowFileManagerTitle(const Panel& active) {
  // The folder's host path and the entry's reach the same directories: the
  // second lookup trusts what the first took of them, as one call sequence.
  const DosCallSequence sequence;
  std::string folder;
  std::string entry;
  if (active.count > 0 && active.cursor >= 1 && active.cursor <= active.count) {
    const std::string name(active.Entry(active.cursor).name.View());
    if (name == kParentName) {
      entry = name;
    } else {
      const std::string dosName = EntryDosPath(active, name);
      const PreviewedEntry& previewed = Previewed();
      const std::string host = previewed.kept && previewed.dosName == dosName
                                   ? previewed.host
                                   : HostPathOf(dosName);
      if (host.empty()) {
        entry = name;
      } else {
        // The entry's host path (a normal one) is its folder's and its name.
        const size_t slash = host.rfind('/');
        entry = host.substr(slash + 1);
        folder = slash == 0 ? "/" : host.substr(0, slash);
      }
    }
  }
  if (folder.empty()) folder = HostPathOf(active.path.View());
  ShowTitle(folder, entry);
}

void ShowPictureTitle(std::string_view dosName) {
  ShowTitle(HostPathOf(dosName), "");
}
