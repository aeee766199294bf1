#include "shell/program.h"

#include "convert/cli_convert.h"
#include "panels/view_state.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/cmdline.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/viewer.h"

namespace {

// Until the file manager and the slideshow exist, their runs show an empty
// screen that Esc ends.
void RunEmptyScreen() {
  do {
    ReadKeyPress();
  } while (KeyString() != kPressEsc);
}

void RunGraphical(RunKind kind) {
  if (!StartGraphics()) return;
  ClearDevice();
  StartPictureEngine();
  DiscardWaitingKeys();
  if (kind == RunKind::Viewer)
    RunViewer();
  else
    RunEmptyScreen();
  EndGraphicalRun();
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
  // The converter for scripts runs without graphics, before the command line
  // of the screen modes is looked at.
  if (!args.empty() && args[0] == "--convert")
    return RunConvertCommand(std::vector<std::string>(args.begin() + 1, args.end()));
  Shell() = ShellSettings{};
  View() = ViewState{};
  ResetDisplayOptions();
  SetCommandLine(args);
  std::string missing;
  switch (ProcessCommandLine(missing)) {
    case RunKind::Usage:
      WriteUsage();
      // The DOS-style "/?" keeps its text; --help also names the converter.
      if (CommandLineRequest() == HostRequest::kHelp) WriteConvertUsage();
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
      RunGraphical(RunKind::FileManager);
      break;
  }
  ConsoleFlush();
  return 0;
}

int VelonyxMain(const std::vector<std::string>& args) {
  DosInitDrives();
  return RunProgram(args);
}
