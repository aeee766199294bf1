#include "shell/program.h"

#include "panels/view_state.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/cmdline.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "shell/file_manager.h"
#include "shell/settings.h"
#include "shell/slideshow.h"
#include "shell/startup.h"
#include "shell/viewer.h"

namespace {

void RunGraphical(RunKind kind) {
  if (!StartGraphics()) return;
  ClearDevice();
  StartPictureEngine();
  DiscardWaitingKeys();
  if (kind == RunKind::Viewer)
    RunViewer();
  else
    RunFolderSlideshow();
  EndGraphicalRun();
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
  Shell() = ShellSettings{};
  View() = ViewState{};
  ResetDisplayOptions();
  SetCommandLine(args);
  std::string missing;
  switch (ProcessCommandLine(missing)) {
    case RunKind::Usage:
      WriteUsage();
      break;
    case RunKind::Version:
      PrintBanner();
      break;
    case RunKind::NotFound:
      ConsoleWriteLine("File \"" + missing + "\" not found !!!");
      break;
    case RunKind::Viewer:
      RunGraphical(RunKind::Viewer);
      break;
    case RunKind::Slideshow:
      RunGraphical(RunKind::Slideshow);
      break;
    case RunKind::FileManager:
      RunFileManager();
      break;
  }
  ConsoleFlush();
  return 0;
}

int VelonyxMain(const std::vector<std::string>& args) {
  DosInitDrives();
  return RunProgram(args);
}
