// Taking screens out of a container, and refusing what a read-only folder
// cannot do.
#include "fileops/container_ops.h"

#include <string>

#include "fileops/copy_move.h"
#include "fileops/delete.h"
#include "fileops/make_dir.h"
#include "fileops/progress.h"
#include "formats/picture_file.h"
#include "panels/container_folder.h"
#include "panels/cursor.h"
#include "panels/navigate.h"
#include "panels/panel_draw.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/confirm.h"
#include "ui/window.h"

namespace {

constexpr std::string_view kReadOnly = "A container is read-only";
constexpr std::string_view kIntoContainer = "Can't copy into a container";

int16_t ErrorTop() {
  return static_cast<int16_t>(GetMaxY() / 3);
}

std::string InFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.size() != 3) path += '\\';
  return path + std::string(name);
}

enum class Outcome { kDone, kSkipped, kStop };

Outcome TakeOutOne(Panel& panel, uint16_t number, const std::string& container,
                   std::string_view targetFolder) {
  const ContainerScreen* screen = EntryScreen(panel, number);
  if (!screen) return Outcome::kSkipped;
  // Addressed by its host name: as an 8.3 name it may be another file's there.
  const std::string target = DosHostTarget(targetFolder, EntryHostName(panel, number));
  FillProgressBar(kBarColour);
  WriteProgressText(EntryName(panel, number));
  // A target that is the container itself (a link planted under the
  // screen's name) is refused before any question.
  const auto write = [screen](std::string_view name) {
    return WritePictureFile(name, screen->bytes);
  };
  if (DosSameFile(container, target) || !OverwritePrompt(write, target)) {
    ShowError(ErrorTop(), "I/O Error");
    return Outcome::kStop;
  }
  const uint8_t choice = OverwriteChoice();
  if (choice == kOverwriteEsc || choice == kOverwriteCancel) return Outcome::kStop;
  if ((choice == kOverwriteSkip || choice == kOverwriteSkipAll) && TargetExisted())
    return Outcome::kSkipped;
  FillProgressBar(kBarDoneColour);
  WriteProgressText(EntryName(panel, number));
  PresentProgress();
  panel.Entry(number).selected = 0;
  --panel.selectedCount;
  return Outcome::kDone;
}

// The other panel's folder listed anew, its cursor kept on its entry: the
// new files have host names a lookup in the active folder cannot reach.
void ListAgain(Panel& active, Panel& other) {
  const std::string cursorName = CursorEntryName(other);
  const uint16_t top = other.topIndex;
  if (MakePanelCurrent(other)) {
    ReadPanel(other);
    if (PlaceCursorOnName(other, cursorName, CursorRule::kKeepCursorVisible) && top <= other.cursor)
      other.topIndex = top;
    KeepCursorVisible(other);
  }
  KeepPanelCurrent(active);
}

}  // namespace

void TakeOutSelected(Panel& panel) {
  StartOverwriteBatch();
  Panel& other = OtherPanel(panel);
  if (!InContainer(panel) || panel.selectedCount == 0 || !OtherPanelOnScreen()) return;
  const std::string question =
      "Copy " + std::to_string(panel.selectedCount) + " selected file(s)?";
  if (Confirm(question, YesNoButtons, 2) != 1) return;

  const std::string container = InFolder(PanelFolder(panel), panel.container->name);
  const std::string targetFolder(other.path.View());
  {
    const DrawingStateGuard drawing;
    SavedScreen saved = OpenProgressWindow(panel, "Copy");
    for (uint16_t i = 2; i <= panel.count; ++i) {
      if (!panel.Entry(i).selected) continue;
      const Outcome outcome = TakeOutOne(panel, i, container, targetFolder);
      if (outcome == Outcome::kStop || panel.selectedCount == 0 || CloseRequested()) break;
    }
    CloseProgressWindow(saved);
  }
  // Also after a stop part way: the files already written are listed.
  ListAgain(panel, other);
  DrawPanelList(panel);
  DrawCursorRow(kCursorColour, panel);
  DrawPanelList(other);
}

void CopyOrTakeOut(Panel& panel) {
  if (InContainer(panel))
    TakeOutSelected(panel);
  else if (InContainer(OtherPanel(panel)) && panel.selectedCount > 0)
    ShowError(ErrorTop(), kIntoContainer);
  else
    CopySelected(panel, false);
}

void MoveUnlessContainer(Panel& panel) {
  if (InContainer(panel))
    ShowError(ErrorTop(), kReadOnly);
  else if (InContainer(OtherPanel(panel)) && panel.selectedCount > 0)
    ShowError(ErrorTop(), kIntoContainer);
  else
    CopySelected(panel, true);
}

void MakeDirectoryUnlessContainer(Panel& panel) {
  if (InContainer(panel))
    ShowError(ErrorTop(), kReadOnly);
  else
    MakeDirectory(panel);
}

void DeleteUnlessContainer(Panel& panel) {
  if (InContainer(panel))
    ShowError(ErrorTop(), kReadOnly);
  else
    DeleteSelected(panel);
}
