// The two file panels: their records, the directory scan and sort, and the
// list edits the file operations make after changing files on disk. Drawing
// is panel_draw.cpp, cursor and selection cursor.cpp, directory and drive
// changes navigate.cpp and drive_window.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// Text of at most N characters held in place, as the program's counted strings
// are; storing a longer text cuts it to N.
template <size_t N>
struct FixedText {
  std::array<char, N> chars{};
  uint8_t length = 0;

  std::string_view View() const { return {chars.data(), length}; }
  void Assign(std::string_view text) {
    length = static_cast<uint8_t>(text.size() < N ? text.size() : N);
    for (size_t i = 0; i < length; ++i) chars[i] = text[i];
  }
  bool operator==(std::string_view text) const { return View() == text; }
};

constexpr uint16_t kPanelCapacity = 2500;
constexpr size_t kEntryNameCapacity = 12;
constexpr size_t kPanelPathCapacity = 78;  // a 79-byte buffer with its terminating zero
constexpr std::string_view kParentName = "..";

using EntryNameText = FixedText<kEntryNameCapacity>;
struct ContainerFolder;  // panels/container_folder.h
using PanelPathText = FixedText<kPanelPathCapacity>;

struct PanelEntry {
  EntryNameText name;       // 8.3 name as the directory service reports it, or ".."
  uint8_t isDirectory = 0;  // ".." included
  uint8_t isPicture = 0;    // a file of one of the picture sizes
  uint8_t selected = 0;     // files only
  uint8_t marked = 0;       // moved or deleted by the running file operation
};

// How the last ReadPanel went, for the message the file manager shows once.
enum class Listing : uint8_t {
  Complete,
  Cut,         // more entries than kPanelCapacity: the first ones are listed
  Unreadable,  // the directory could not be listed
};

struct Panel {
  // Room for kPanelCapacity entries, obtained once by InitPanel. Entries are
  // numbered from 1, as cursor and topIndex are; Entry(n) is number n.
  std::unique_ptr<PanelEntry[]> entries;
  PanelPathText path;     // "C:\" for a root, else "C:\GAMES\ZX" without a trailing backslash
  uint16_t dirCount = 0;  // ".." included
  uint16_t fileCount = 0;
  uint16_t count = 0;
  uint16_t markedCount = 0;
  // Geometry, set by SetPanelGeometry.
  int16_t x = 0, y = 0, width = 0, height = 0;
  int16_t border = 3;
  int16_t rowHeight = 12;
  int16_t charWidth = 8;
  int16_t textColumns = 12;
  uint16_t cursor = 1;
  uint16_t topIndex = 1;
  uint16_t visibleRows = 0;
  uint16_t selectedCount = 0;
  int16_t previewXSmall = 0;
  int16_t previewXLarge = 0;
  // Set while the panel lists the screens of a tape, snapshot or disk image
  // (a read-only folder); `path` then ends in the container's name.
  std::shared_ptr<const ContainerFolder> container;
  Listing listing = Listing::Complete;  // set by ReadPanel; the file manager resets it

  PanelEntry& Entry(uint16_t number) { return entries[number - 1]; }
  const PanelEntry& Entry(uint16_t number) const { return entries[number - 1]; }
};

// Index 0 the left panel, 1 the right one.
std::array<Panel, 2>& Panels();

// Obtains the entry array and stores the current directory in `path`.
void InitPanel(Panel& panel);
// Releases what InitPanel obtained; the counts go back to an empty panel.
void FreePanel(Panel& panel);
// Replaces the list with the current directory's listable items, sorted;
// cursor and page on entry 1, no selection, no marks. Draws nothing.
void ReadPanel(Panel& panel);
// Gives `panel` the list `from` read, for a panel that shows the same
// folder at the same moment (both panels at the start): one look at a folder
// fills both, as ReadPanel would. Cursor and page on entry 1.
void CopyPanelList(const Panel& from, Panel& panel);
// "..", then directories, then files, each by name in byte order. Entry 1
// stays in place when it is "..". Does not move the cursor. A container's
// screens keep their file order.
void SortPanel(Panel& panel);
// True for the eight sizes a picture file of any name can have; entries are
// pictures when MayBePicture says so, which adds the further formats named
// by their extension.
bool IsPictureSize(uint32_t size);
// True for a file listed as a picture: one of those sizes, a further format
// named by its extension (MayBePicture), or a container that may hold screens.
bool IsPictureEntry(std::string_view name, uint32_t size);
// The name and picture flag of entry `number` (1..count; not checked).
std::string EntryName(const Panel& panel, uint16_t number);
bool EntryIsPicture(const Panel& panel, uint16_t number);
// Brings the entry for `name` up to date after the caller wrote a file or
// directory of that name in the current directory: updates the picture flag
// of the entry listed under that item's name, or appends a new entry (not
// sorted). Nothing changes when the name is not on disk or the list is full,
// nor in a panel listing a container.
void RefreshEntry(std::string_view name, Panel& panel);
// The same for `panel` and, when not null, for `alsoIn` (the other panel
// showing the same directory), from one look at the disk.
void RefreshEntry(std::string_view name, Panel& panel, Panel* alsoIn);
// The entry numbers of a panel by name, for a caller that refreshes many
// entries of one panel (a batch writing thousands of files): valid while the
// entries are only appended or changed in place, until the panel is sorted
// or read again.
struct PanelIndex {
  std::unordered_map<std::string, uint16_t> numbers;
};
void IndexPanel(const Panel& panel, PanelIndex& index);
// RefreshEntry for a file the caller has just written, from what it knows:
// `name` as the directory service reports the file (its 8.3 name) and its
// size. No look at the disk; the entry is found through the panel's index.
void RefreshWrittenFile(std::string_view name, uint32_t size, Panel& panel, PanelIndex& index);
// RefreshEntry from one look at the disk, with the entry found through the
// panel's index.
void RefreshEntry(std::string_view name, Panel& panel, PanelIndex& index);
// Removes the file entries whose `marked` is set, keeping the order.
void RemoveMarkedEntries(Panel& panel);
// Number of the entry named `name` among entries first..last, or 0.
uint16_t FindEntry(const Panel& panel, std::string_view name, uint16_t first, uint16_t last);
