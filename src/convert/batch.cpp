// The batch conversion: every selected file of the active panel read by the
// kind's reader, shown at x1 below the progress window, and written beside it
// through the overwrite prompt.
#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "convert/container_convert.h"
#include "convert/convert.h"
#include "fileops/copy_move.h"
#include "fileops/progress.h"
#include "formats/picture_file.h"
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

// A file whose write goes on in the background while the next one is read.
struct WriteUnderWay {
  PanelEntry* entry = nullptr;  // none
  std::string name;             // its 8.3 name, for the progress text
  std::string target;
  bool targetExisted = false;   // what its file-exists test found
};

// The read of a file: false for one that is not a picture this kind converts.
bool ReadEntry(const Conversion& conversion, const Panel& panel, const PanelEntry& entry) {
  return ReadForConversion(conversion, panel, entry, kConvertedX, kConvertedY, kConvertedScale) &&
         conversion.accepts();
}

// The end of a file whose target was written (what the write made is taken
// from the write itself) or left alone: both panels of one directory learn
// of the target under the 8.3 name it has there, from what the write knew
// or, for a target left alone, from one look at it; the bar shows the file
// done, and the frame is presented when `present` allows it.
Next FinishEntry(Panel& panel, PanelEntry& entry, std::string_view name, std::string_view target,
                 bool targetExisted, const WrittenFile& written, TargetLists& lists,
                 bool present) {
  std::string shown;
  if (written.known)
    lists.Written(written);
  else if (DosShownPath(target, shown))
    lists.Look(shown);
  FillProgressBar(kBarDoneColour);
  WriteProgressText(name);
  if (present) {
    DosSettleReadAhead();  // no frame while a read is under way either
    PresentProgress();
  }
  switch (OverwriteChoice()) {
    case kOverwriteEsc:
    case kOverwriteCancel:
      return Next::Stop;
    case kOverwriteSkip:
    case kOverwriteSkipAll:
      if (targetExisted) return Next::GoOn;  // left alone: stays selected
      break;
    default:
      break;
  }
  Deselect(panel, entry);
  return panel.selectedCount == 0 ? Next::Stop : Next::GoOn;
}

// Waits for the write under way and ends its file. When the next file was
// read meanwhile (`readAhead`) and the write failed, the failed file is read
// again, so that its picture stands under the error as it always has.
Next FinishWrite(const Conversion& conversion, Panel& panel, WriteUnderWay& underWay,
                 TargetLists& lists, bool readAhead) {
  const WriteUnderWay done = std::exchange(underWay, WriteUnderWay{});
  if (!AwaitPictureWrite()) {
    DosDropReadAhead();
    if (readAhead) ReadEntry(conversion, panel, *done.entry);
    ShowError(static_cast<int16_t>(GetMaxY() / 3), "I/O Error");
    return Next::Stop;
  }
  WrittenFile written;
  written.known = DosTakeLastReplaced(written.name, written.size);
  return FinishEntry(panel, *done.entry, done.name, done.target, done.targetExisted, written, lists,
                     !readAhead);
}

// The target of the file just read: named after the source's host name, as
// its 8.3 name may stand for another file's in the folder. A screen of a
// container has no host name of its own: its target keeps the screen's 8.3
// stem. False when the host name is not to be had.
bool TargetOf(const Conversion& conversion, const Panel& panel, const std::string& name,
              std::string& target) {
  if (InContainer(panel)) {
    target = TargetName(name, TargetExtension(conversion));
    return true;
  }
  std::string host;
  if (DosHostNameOf(name, host) != kDosOk) return false;
  target = DosHostTarget("", HostTargetName(host, TargetExtension(conversion)));
  return true;
}

// The output of the picture just read, made by the kind's writer as soon as
// the picture is in hand (the writer's bytes, taken instead of a file), so
// that it is ready when the target is written.
struct EncodedPicture {
  bool made = false;
  std::vector<uint8_t> bytes;
};

void EncodePicture(const Conversion& conversion, std::string_view target, EncodedPicture& out) {
  out.bytes.clear();
  CapturePictureFile(&out.bytes);
  out.made = conversion.writer(target);
  CapturePictureFile(nullptr);
}

// Whether two targets may name one file: equal but for the case of letters.
bool SameTargetName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// One selected file, from reading it to handing its write on. The write of
// the file before may still be under way: this file is then read, drawn
// below the progress window (its picture is all the reading draws), encoded
// and its target tested first, and that file is ended only after, so that
// reading and writing go on side by side. No frame is presented in between:
// when one falls due, the write is waited for first, as it is when none is
// under way. A target the write under way may be making is tested only once
// that write has ended. First of all the file `following` (the next selected
// one) is looked up and handed to the DOS layer's read ahead, so that its
// bytes are in hand when its turn comes, as this file's are when it was
// handed on the same way; before a question about this file's target, that
// read is dropped (the file is read again after the answer).
Next ConvertEntry(const Conversion& conversion, Panel& panel, PanelEntry& entry,
                  const PanelEntry* following, TargetLists& lists, WriteUnderWay& underWay,
                  EncodedPicture& encoded) {
  // The next file's lookup, this file's read, the target's test and its
  // write follow one another at once: the folder's identity is taken once
  // for them, before the write under way names its file (the overwrite
  // question, when it comes, ends that, and what follows it looks again).
  const DosCallSequence sequence;
  const std::string name(entry.name.View());
  if (following != nullptr && !InContainer(panel)) {
    // Its target is asked about on the read thread too (a conversion whose
    // extension depends on the picture has none to name).
    const std::string_view extension = conversion.extension;
    DosReadAhead(following->name.View(), [extension](std::string_view host) {
      return extension.empty() ? std::string() : HostTargetName(host, extension);
    });
  }
  const bool readAhead = underWay.entry != nullptr && !ProgressPresentDue();
  if (!readAhead) {
    if (underWay.entry != nullptr &&
        FinishWrite(conversion, panel, underWay, lists, false) == Next::Stop)
      return Next::Stop;
    FillProgressBar(kBarColour);
    WriteProgressText(name);
  }
  const bool read = ReadEntry(conversion, panel, entry);
  std::string target;
  const bool named = read && TargetOf(conversion, panel, name, target);
  if (named) EncodePicture(conversion, target, encoded);
  const bool testNow = named && !(readAhead && SameTargetName(target, underWay.target));
  OverwriteStep step = testNow ? OverwriteTest(target) : OverwriteStep::kWrite;
  bool targetExisted = TargetExisted();
  if (readAhead) {
    if (FinishWrite(conversion, panel, underWay, lists, true) == Next::Stop) return Next::Stop;
    FillProgressBar(kBarColour);
    WriteProgressText(name);
  }
  if (!read) {
    Deselect(panel, entry);  // not a picture this kind converts: passed over silently
    return Next::GoOn;
  }
  if (named && !testNow) {
    step = OverwriteTest(target);
    targetExisted = TargetExisted();
  }
  // The writers replace a target only once it is complete, so a failure,
  // also on a target that is the source itself, leaves whatever was there.
  const auto write = [&encoded](std::string_view file) {
    return encoded.made && WritePictureFile(file, encoded.bytes);
  };
  if (step == OverwriteStep::kAsk) DosDropReadAhead();
  if (!named || !OverwriteFinish(step, write, target)) {
    DosDropReadAhead();
    ShowError(static_cast<int16_t>(GetMaxY() / 3), "I/O Error");
    return Next::Stop;
  }
  if (PictureWritePending()) {
    underWay = WriteUnderWay{&entry, name, target, targetExisted};
    return Next::GoOn;
  }
  return FinishEntry(panel, entry, name, target, TargetExisted(), WrittenFile{}, lists, true);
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

    const BackgroundPictureWrites background;
    WriteUnderWay underWay;
    EncodedPicture encoded;
    const auto selectedFrom = [&panel](uint16_t first) -> const PanelEntry* {
      for (uint16_t i = first; i <= panel.count; ++i)
        if (panel.Entry(i).selected) return &panel.Entry(i);
      return nullptr;
    };
    for (uint16_t i = 1; i <= panel.count; ++i) {
      PanelEntry& entry = panel.Entry(i);
      if (!entry.selected) continue;
      // Closing the window ends the batch between files: the file in hand was
      // written whole or not at all, the rest stay selected.
      if (CloseRequested()) break;
      const PanelEntry* following = selectedFrom(static_cast<uint16_t>(i + 1));
      if (ConvertEntry(conversion, panel, entry, following, lists, underWay, encoded) ==
          Next::Stop)
        break;
    }
    // A read ahead of a file the batch did not reach goes unread.
    DosDropReadAhead();
    if (underWay.entry != nullptr) FinishWrite(conversion, panel, underWay, lists, false);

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
