// The file manager's preview.
#include "shell/preview.h"

#include "formats/formats.h"
#include "panels/container_folder.h"
#include "panels/panel.h"
#include "panels/view_state.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "shell/title.h"
#include "ui/main_screen.h"

namespace {

constexpr std::string_view kUnknownFormat = "UNKNOWN FORMAT";
constexpr uint8_t kUnknownFormatColour = 12;

uint8_t PreviewScale() {
  return static_cast<uint8_t>(View().screenSize + 1);
}

}  // namespace

void Preview() {
  // One call sequence: the title that follows takes the previewed file's
  // host path from the open that read it instead of looking it up again.
  const DosCallSequence sequence;
  const uint8_t picMode = Options().picMode;
  const ViewState& v = View();
  const Panel& panel = Panels()[v.activePanel];
  if (panel.count == 0) {
    // Only an empty root has no entries: there is nothing under the cursor.
    ClearPictureArea(v.previewX, -1, PreviewScale());
  } else if (EntryIsPicture(panel, panel.cursor)) {
    const bool shown = LoadEntryPicture(v.previewX, -1, panel, panel.cursor, PreviewScale());
    NotePreviewedEntry(panel);
    if (!shown) ShowUnknownFormat();
  } else if (panel.Entry(panel.cursor).isDirectory) {
    ClearPictureArea(v.previewX, -1, PreviewScale());
  } else {
    ShowUnknownFormat();
  }
  // The XPC/XPV reader sets PicMode from the file's extension.
  if (Options().picMode != picMode) DrawInfoPanel(false);
  ShowFormatTag();
}

void ShowUnknownFormat() {
  const int scale = PreviewScale();
  const int x = View().previewX;
  ClearPictureArea(static_cast<int16_t>(x), -1, static_cast<uint8_t>(scale));
  const uint8_t colour = GetColor();
  const TextSettings text = GetTextSettings();
  SetTextStyle(kDefaultFont, kHorizDir, static_cast<uint8_t>(scale + 1));
  SetTextJustify(kCenterText, kTopText);
  const int height = TextHeight("H");
  const int top = (GetMaxY() - height) / 2;
  SetColor(kUnknownFormatColour);
  OutTextXY(x + 128 * scale, top, kUnknownFormat);
  // Every other pixel row through the caption in black: a striped look.
  SetColor(0);
  for (int k = 0; k <= height / 2; ++k)
    Line(x, top + 1 + 2 * k, x + 256 * scale - 1, top + 1 + 2 * k);
  SetTextSettings(text);
  SetColor(colour);
}
