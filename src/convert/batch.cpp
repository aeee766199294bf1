// The batch conversion: every selected file of the active panel read by the
// kind's reader, shown at x1 below the progress window, and written beside it
// through the overwrite prompt.
#include <string>

#include "convert/container_convert.h"
#include "convert/convert.h"
#include "fileops/copy_move.h"
#include "fileops/progress.h"
#include "panels/container_folder.h"
#include "panels/panel.h"
#include "panels/panel_draw.h"
#include "panels/view_state.h"
#include "picture/engine.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/confirm.h"
#include "ui/window.h"

namespace {

// The converted picture stands just below the progress window, centred.
constexpr int16_t kConvertedX = -1;
constexpr int16_t kConvertedY = kProgressBottom;
constexpr uint8_t kConvertedScale = 1;

void Deselect(Panel& panel, PanelEntry& entry) {
  entry.selected = 0;
  --panel.selectedCount;
}

enum class Next { GoOn, Stop };

// The file a writer made, as the DOS layer reports it.
struct WrittenFile {
  bool known = false;
  std::string name;  // its 8.3 name
  uint32_t size = 0;
};

// The lists that show the targets: the active panel, and the other one when
// it shows the same folder; each found through an index while the batch runs.
struct TargetLists {
  Panel& panel;
  Panel* other = nullptr;
  PanelIndex index, otherIndex;

  TargetLists(Panel& active, Panel* sameFolder) : panel(active), other(sameFolder) {
    IndexPanel(panel, index);
    if (other != nullptr) IndexPanel(*other, otherIndex);
  }
  void Written(const WrittenFile& file) {
    RefreshWrittenFile(file.name, file.size, panel, index);
    if (other != nullptr) RefreshWrittenFile(file.name, file.size, *other, otherIndex);
  }
  void Look(std::string_view name) {
    RefreshEntry(name, panel, index);
    if (other != nullptr) RefreshEntry(name, *other, otherIndex);
  }
};

// One selected file, from reading it to updating the lists.
Next ConvertEntry(const Conversion& conversion, Panel& panel, PanelEntry& entry,
                  TargetLists& lists) {
  const std::string name(entry.name.View());
  FillProgressBar(kBarColour);
  WriteProgressText(name);
  if (!ReadForConversion(conversion, panel, entry, kConvertedX, kConvertedY, kConvertedScale) ||
      !conversion.accepts()) {
    Deselect(panel, entry);  // not a picture this kind converts: passed over silently
    return Next::GoOn;
  }
  // The target is named after the source's host name, as its 8.3 name may
  // stand for another file's in the folder. The writers replace a target only
  // once it is complete, so a failure, also on a target that is the source
  // itself, leaves whatever was there. What the write made is taken from the
  // write itself.
  // A screen of a container has no host name of its own: its target keeps
  // the screen's 8.3 stem.
  std::string host;
  const bool inContainer = InContainer(panel);
  const bool named = inContainer || DosHostNameOf(name, host) == kDosOk;
  const std::string target =
      inContainer ? TargetName(name, TargetExtension(conversion))
                  : DosHostTarget("", HostTargetName(host, TargetExtension(conversion)));
  WrittenFile written;
  const auto write = [&conversion, &written](std::string_view file) {
    if (!conversion.writer(file)) return false;
    written.known = DosTakeLastReplaced(written.name, written.size);
    return true;
  };
  if (!named || !OverwritePrompt(write, target)) {
    ShowError(static_cast<int16_t>(GetMaxY() / 3), "I/O Error");
    return Next::Stop;
  }
  // Both panels of one directory learn of the target under the 8.3 name it
  // has there: from what the write knew, or, for a target left alone, from
  // one look at it.
  std::string shown;
  if (written.known)
    lists.Written(written);
  else if (DosShownPath(target, shown))
    lists.Look(shown);
  FillProgressBar(kBarDoneColour);
  WriteProgressText(name);
  PresentProgress();
  switch (OverwriteChoice()) {
    case kOverwriteEsc:
    case kOverwriteCancel:
      return Next::Stop;
    case kOverwriteSkip:
    case kOverwriteSkipAll:
      if (TargetExisted()) return Next::GoOn;  // left alone: stays selected
      break;
    default:
      break;
  }
  Deselect(panel, entry);
  return panel.selectedCount == 0 ? Next::Stop : Next::GoOn;
}

}  // namespace

void ConvertSelected(Panel& panel, ConversionKind kind, PreviewFunction preview) {
  const Conversion& conversion = ConversionFor(kind);
  StartOverwriteBatch();
  if (panel.selectedCount == 0) return;
  Panel& other = OtherPanel(panel);
  const std::string activeName = panel.count ? EntryName(panel, panel.cursor) : "";
  const std::string otherName = other.count ? EntryName(other, other.cursor) : "";
  // The targets go to the panel's folder, which for a container is the
  // folder holding it.
  const bool samePath = PanelFolder(panel) == other.path.View();
  ViewState& view = View();
  {
    const DrawingStateGuard drawing;
    ClearPictureArea(view.previewX, -1, static_cast<uint8_t>(view.screenSize + 1));
    SavedScreen saved = OpenProgressWindow(panel, conversion.title);
    TargetLists lists(panel, samePath ? &other : nullptr);

    for (uint16_t i = 1; i <= panel.count; ++i) {
      PanelEntry& entry = panel.Entry(i);
      if (!entry.selected) continue;
      // Closing the window ends the batch between files: the file in hand was
      // written whole or not at all, the rest stay selected.
      if (CloseRequested()) break;
      if (ConvertEntry(conversion, panel, entry, lists) == Next::Stop) break;
    }

    CloseProgressWindow(saved);
    ClearPictureArea(kConvertedX, kConvertedY, kConvertedScale);
    preview();
  }

  SortPanel(panel);
  PlaceCursorOnName(panel, activeName, CursorRule::kKeepCursorVisible);
  DrawPanelList(panel);
  DrawCursorRow(kCursorColour, panel);
  if (samePath) {
    SortPanel(other);
    PlaceCursorOnName(other, otherName, CursorRule::kKeepCursorVisible);
    if (OtherPanelOnScreen()) DrawPanelList(other);
  }
}
