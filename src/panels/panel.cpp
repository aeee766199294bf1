// Panel records, the directory scan, the sort and the list edits.
#include "panels/panel.h"

#include <algorithm>

#include "formats/container_picture.h"
#include "formats/formats.h"
#include "platform/dos.h"

namespace {

// clang-format off
// The sizes by which a file is taken for a picture: screen files with or
// without a 17-byte header, three-plane XPC/XPV, 2- and 16-colour BMP.
constexpr std::array<uint32_t, 8> kPictureSizes = {
    6144, 6161,      // SCR bitmap only
    6912, 6929,      // SCR bitmap and attributes
    18432, 18449,    // XPC/XPV
    6206, 24694,     // BMP 2 and 16 colours
};
// clang-format on

constexpr std::string_view kAllItems = "*.*";

// Items a panel never lists: the service's own "." and "..", hidden and
// system items (dot-files, FIFOs, sockets, devices, broken links) and the
// volume label.
bool Listable(const DosSearch& item) {
  if (!item.name.empty() && item.name.front() == '.') return false;
  return (item.attr & (kAttrVolume | kAttrSystem | kAttrHidden)) == 0;
}

void SetEntry(PanelEntry& entry, std::string_view name, bool directory, uint32_t size) {
  entry.name.Assign(name);
  entry.isDirectory = directory ? 1 : 0;
  entry.isPicture = !directory && IsPictureEntry(name, size) ? 1 : 0;
  entry.selected = 0;
  entry.marked = 0;
}

// Names compare byte by byte on their character codes, a prefix first.
bool NameBelow(const EntryNameText& a, const EntryNameText& b) {
  return std::lexicographical_compare(
      a.View().begin(), a.View().end(), b.View().begin(), b.View().end(),
      [](char l, char r) { return static_cast<uint8_t>(l) < static_cast<uint8_t>(r); });
}

// The panel order: directories before files, then by name.
bool ListedBefore(const PanelEntry& a, const PanelEntry& b) {
  if (a.isDirectory != b.isDirectory) return a.isDirectory > b.isDirectory;
  return NameBelow(a.name, b.name);
}

void ClearList(Panel& panel) {
  panel.cursor = panel.topIndex = 1;
  panel.selectedCount = panel.dirCount = panel.fileCount = panel.count = panel.markedCount = 0;
}

}  // namespace

std::array<Panel, 2>& Panels() {
  static std::array<Panel, 2> panels;
  return panels;
}

void InitPanel(Panel& panel) {
  if (!panel.entries) panel.entries = std::make_unique<PanelEntry[]>(kPanelCapacity);
  ClearList(panel);
  std::string path;
  panel.path.Assign(DosGetCurDir(0, path) == kDosOk ? path : std::string());
}

void FreePanel(Panel& panel) {
  panel.container.reset();
  panel.entries.reset();
  ClearList(panel);
}

void ReadPanel(Panel& panel) {
  ClearList(panel);
  panel.container.reset();
  std::string path;
  if (DosGetCurDir(0, path) != kDosOk) return;
  panel.path.Assign(path);
  if (panel.path.length > 3) {
    SetEntry(panel.Entry(1), kParentName, true, 0);
    panel.dirCount = 1;
  }
  DosSearch item;
  uint16_t status = DosFindFirst(kAllItems, kAttrAnyFile, item);
  panel.listing = status == kDosOk || status == kDosNoMoreFiles ? Listing::Complete
                                                                 : Listing::Unreadable;
  while (status == kDosOk) {
    if (Listable(item)) {
      if (panel.dirCount + panel.fileCount >= kPanelCapacity) {
        panel.listing = Listing::Cut;
        break;
      }
      const bool directory = (item.attr & kAttrDirectory) != 0;
      SetEntry(panel.Entry(static_cast<uint16_t>(panel.dirCount + panel.fileCount + 1)), item.name,
               directory, item.size);
      ++(directory ? panel.dirCount : panel.fileCount);
    }
    status = DosFindNext(item);
  }
  panel.count = static_cast<uint16_t>(panel.dirCount + panel.fileCount);
  SortPanel(panel);
}

void CopyPanelList(const Panel& from, Panel& panel) {
  ClearList(panel);
  panel.path = from.path;
  std::copy(from.entries.get(), from.entries.get() + from.count, panel.entries.get());
  panel.dirCount = from.dirCount;
  panel.fileCount = from.fileCount;
  panel.count = from.count;
  panel.container = from.container;
  panel.listing = from.listing;
  for (uint16_t i = 1; i <= panel.count; ++i) panel.Entry(i).selected = panel.Entry(i).marked = 0;
}

void SortPanel(Panel& panel) {
  if (panel.count == 0 || panel.container) return;
  // ".." on top stays there, although names such as "!DIR" compare below it.
  const size_t first = panel.Entry(1).name == kParentName ? 1 : 0;
  // A stable sort gives exactly the order an exchange sort of neighbours
  // gives, without its quadratic time on a full panel.
  std::stable_sort(panel.entries.get() + first, panel.entries.get() + panel.count, ListedBefore);
}

bool IsPictureSize(uint32_t size) {
  return std::find(kPictureSizes.begin(), kPictureSizes.end(), size) != kPictureSizes.end();
}

std::string EntryName(const Panel& panel, uint16_t number) {
  return std::string(panel.Entry(number).name.View());
}

bool IsPictureEntry(std::string_view name, uint32_t size) {
  return MayBePicture(name, size) || MayHoldScreens(name, size);
}

bool EntryIsPicture(const Panel& panel, uint16_t number) {
  return panel.Entry(number).isPicture != 0;
}

uint16_t FindEntry(const Panel& panel, std::string_view name, uint16_t first, uint16_t last) {
  // A batch looks for each file it writes among thousands of entries whose
  // names mostly share their length: characters are compared in place, from
  // the last (the extension) on, which parts most names at once.
  if (name.size() > kEntryNameCapacity) return 0;
  const auto length = static_cast<uint8_t>(name.size());
  for (uint16_t i = first; i <= last && i <= panel.count; ++i) {
    const EntryNameText& text = panel.Entry(i).name;
    if (text.length != length) continue;
    size_t at = length;
    while (at > 0 && text.chars[at - 1] == name[at - 1]) --at;
    if (at == 0) return i;
  }
  return 0;
}

namespace {

// With `index`, entries are found through it, and an appended one is added.
void RefreshFrom(std::string_view name, bool directory, uint32_t size, Panel& panel,
                 PanelIndex* index = nullptr) {
  // The entry is kept under the name the service reports for the item, which
  // is the name every later call reaches that same item by; the caller's
  // spelling may differ in case, or reach the item through its host name.
  uint16_t found = 0;
  if (index == nullptr) {
    found = FindEntry(panel, name, 1, panel.count);
  } else if (auto it = index->numbers.find(std::string(name)); it != index->numbers.end()) {
    found = it->second;
  }
  if (found != 0) {
    PanelEntry& entry = panel.Entry(found);
    if ((entry.isDirectory != 0) != directory) {
      // The item changed kind behind the program's back (a file removed and a
      // directory made under its name): it is listed anew as what it is now,
      // and the caller's sort moves it among its kind.
      if (entry.selected) --panel.selectedCount;
      if (entry.marked) --panel.markedCount;
      --(entry.isDirectory ? panel.dirCount : panel.fileCount);
      ++(directory ? panel.dirCount : panel.fileCount);
      SetEntry(entry, name, directory, size);
      return;
    }
    entry.isPicture = !directory && IsPictureEntry(name, size) ? 1 : 0;
    return;
  }
  if (panel.count >= kPanelCapacity) return;
  SetEntry(panel.Entry(static_cast<uint16_t>(panel.count + 1)), name, directory, size);
  ++(directory ? panel.dirCount : panel.fileCount);
  ++panel.count;
  if (index != nullptr) index->numbers.emplace(std::string(name), panel.count);
}

}  // namespace

void RefreshEntry(std::string_view name, Panel& panel) {
  RefreshEntry(name, panel, nullptr);
}

void RefreshEntry(std::string_view name, Panel& panel, Panel* alsoIn) {
  // A bare name is cut to what an entry holds; a path is looked up as given.
  const std::string_view wanted =
      name.find('\\') == std::string_view::npos ? name.substr(0, kEntryNameCapacity) : name;
  DosSearch item;
  if (DosFindFirst(wanted, kAttrAnyFile, item) != kDosOk) return;
  const bool directory = (item.attr & kAttrDirectory) != 0;
  // A container's list holds its screens, never the files beside it.
  if (!panel.container) RefreshFrom(item.name, directory, item.size, panel);
  if (alsoIn != nullptr && !alsoIn->container)
    RefreshFrom(item.name, directory, item.size, *alsoIn);
}

void IndexPanel(const Panel& panel, PanelIndex& index) {
  index.numbers.clear();
  index.numbers.reserve(panel.count);
  // The first of equal names, as FindEntry finds it.
  for (uint16_t i = 1; i <= panel.count; ++i) index.numbers.emplace(EntryName(panel, i), i);
}

void RefreshWrittenFile(std::string_view name, uint32_t size, Panel& panel, PanelIndex& index) {
  if (!panel.container) RefreshFrom(name, false, size, panel, &index);
}

void RefreshEntry(std::string_view name, Panel& panel, PanelIndex& index) {
  DosSearch item;
  if (panel.container || DosFindFirst(name.substr(0, kEntryNameCapacity), kAttrAnyFile, item) != kDosOk)
    return;
  RefreshFrom(item.name, (item.attr & kAttrDirectory) != 0, item.size, panel, &index);
}

void RemoveMarkedEntries(Panel& panel) {
  if (panel.count - panel.dirCount <= panel.markedCount) {
    panel.count = panel.dirCount;
    panel.fileCount = 0;
    panel.markedCount = 0;
    panel.cursor = panel.topIndex = 1;
    return;
  }
  // One pass that keeps the order: the first markedCount marked files go.
  uint16_t out = static_cast<uint16_t>(panel.dirCount + 1);
  uint16_t removed = 0;
  for (uint16_t i = out; i <= panel.count; ++i) {
    PanelEntry& entry = panel.Entry(i);
    if (entry.marked && removed < panel.markedCount) {
      ++removed;
      continue;
    }
    if (out != i) panel.Entry(out) = entry;
    ++out;
  }
  panel.count = static_cast<uint16_t>(panel.count - removed);
  panel.fileCount = static_cast<uint16_t>(panel.fileCount - removed);
  panel.markedCount = static_cast<uint16_t>(panel.markedCount - removed);
}
