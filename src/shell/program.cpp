#include "shell/program.h"

#include <cstdio>

#include "convert/cli_convert.h"
#include "convert/cli_report.h"
#include "formats/container_picture.h"
#include "formats/formats.h"
#include "formats/picture_file.h"
#include "panels/view_state.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/cmdline.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "convert/cli_thumbnail.h"
#include "shell/file_manager.h"
#include "shell/remembered.h"
#include "shell/settings.h"
#include "shell/slideshow.h"
#include "shell/startup.h"
#include "shell/viewer.h"

namespace {

// Exit codes: scripts can tell a failure from an ordinary end, and a command
// line the program does not understand from both.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Why the viewer could not show the file it was given, for the one line on
// the error output that follows the run.
std::string WhyNotShown(const std::string& name) {
  DosFile file;
  uint32_t size = 0;
  if (LastPictureReadFailed()) return WithHostReason("cannot be read", LastPictureReadError());
  if (DosOpenRead(file, name) != kDosOk) return "cannot be read";
  const uint16_t status = DosFileSize(file, size);
  DosClose(file);
  if (status != kDosOk) return "cannot be read";
  if (!MayBePicture(name, size) && MayHoldScreens(name, size)) return "holds no screen";
  if (!MayBePicture(name, size))
    return size == 0xFFFFFFFF
               ? "not a picture (4 GiB or more)"
               : "not a picture (" + std::to_string(size) + " bytes is not the size of a picture)";
  return "not a picture the viewer can read";
}

// The frame of every graphical run; false when graphics did not start.
// `shown` tells whether the viewer showed its picture.
bool RunGraphical(RunKind kind, bool& shown) {
  shown = true;
  if (!StartGraphics()) return false;
  ClearDevice();
  StartPictureEngine();
  DiscardWaitingKeys();
  if (kind == RunKind::Viewer) {
    // Every reader names the format it loaded; no name means no picture.
    Engine().formatTag.clear();
    RunViewer();
    shown = !Engine().formatTag.empty();
  } else {
    RunFolderSlideshow();
  }
  EndGraphicalRun();
  return true;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
  // The converter for scripts runs without graphics, before the command line
  // of the screen modes is looked at.
  if (!args.empty() && args[0] == "--convert")
    return RunConvertCommand(std::vector<std::string>(args.begin() + 1, args.end()));
  if (!args.empty() && args[0] == "--thumbnail")
    return RunThumbnailCommand(std::vector<std::string>(args.begin() + 1, args.end()));
  Shell() = ShellSettings{};
  View() = ViewState{};
  ResetDisplayOptions();
  // The remembered settings first, so that the command line's options win.
  LoadSettings();
  SetCommandLine(args);
  std::string missing;
  std::string error;  // one line for the error output
  int code = kExitOk;
  bool shown = true;
  bool failed = false;     // the console's text is a failure message, for the error output
  const RunKind kind = ProcessCommandLine(missing);
  switch (kind) {
    case RunKind::Usage:
      WriteUsage();
      // The DOS-style "/?" keeps its text; --help also names the converter.
      if (CommandLineRequest() == HostRequest::kHelp) {
        WriteConvertUsage();
        ConsoleWriteLine("THUMBNAIL: velonyx --thumbnail SIZE INPUT OUTPUT");
      }
      break;
    case RunKind::Version:
      PrintBanner();
      break;
    case RunKind::UnknownOption:
      ConsoleErrorLine("velonyx: unknown option \"" + OneLine(UnknownOption()) + "\"");
      WriteUsage();
      failed = true;
      code = kExitUsage;
      break;
    case RunKind::NotFound:
      ConsoleWriteLine("File \"" + OneLine(missing) + "\" not found !!!");
      failed = true;
      code = kExitFailure;
      break;
    case RunKind::FolderNotEntered:
      ConsoleErrorLine("velonyx: " + OneLine(missing) + ": the folder cannot be entered");
      failed = true;
      code = kExitFailure;
      break;
    case RunKind::Viewer:
      // The file is read by its own name in its own folder, so that its
      // extension is the one the reader looks at.
      EnterFolderOfParam(1);
      if (!RunGraphical(kind, shown)) {
        code = kExitFailure;
        failed = true;
      } else if (!shown) {
        code = kExitFailure;
        error = "velonyx: " + OneLine(ParamAsTyped(1)) + ": " + WhyNotShown(ParamStr(1));
      }
      break;
    case RunKind::Slideshow:
      if (!RunGraphical(kind, shown)) code = kExitFailure, failed = true;
      break;
    case RunKind::FileManager:
    case RunKind::FileManagerInFolder:
      if (!RunFileManager(kind == RunKind::FileManagerInFolder)) code = kExitFailure, failed = true;
      break;
  }
  // A graphical run leaves its settings for the next one.
  const bool graphical = !failed && shown && (kind == RunKind::Viewer || kind == RunKind::Slideshow ||
                                kind == RunKind::FileManager ||
                                kind == RunKind::FileManagerInFolder);
  if (graphical) SaveSettings();
  if (failed)
    ConsoleFlushToErrors();
  else
    ConsoleFlush();
  if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
  return code;
}

int VelonyxMain(const std::vector<std::string>& args) {
  DosInitDrives();
  SetSettingsFile(DefaultSettingsFile());
  return RunProgram(args);
}
