// The container folder as a source of panel entries.
#include "panels/container_folder.h"

#include <memory>

#include "containers/screen_names.h"
#include "formats/container_picture.h"
#include "formats/formats.h"
#include "platform/dos.h"

namespace {

std::string BaseOf(std::string_view name) {
  return std::string(name.substr(0, name.find_last_of('.')));
}

// Lists `screens` as the panel's entries.
void ListScreens(Panel& panel, std::shared_ptr<ContainerFolder> folder) {
  const std::vector<std::string> names = ScreenShortNames(folder->screens, BaseOf(folder->name));
  panel.path.Assign(PathInFolder(folder->folder, folder->name));
  PanelEntry& parent = panel.Entry(1);
  parent = PanelEntry{};
  parent.name.Assign(kParentName);
  parent.isDirectory = 1;
  // A container of more screens than a panel holds lists the first ones.
  const size_t listed = std::min<size_t>(names.size(), kPanelCapacity - 1);
  for (size_t i = 0; i < listed; ++i) {
    PanelEntry& entry = panel.Entry(static_cast<uint16_t>(i + 2));
    entry = PanelEntry{};
    entry.name.Assign(names[i]);
    entry.isPicture = 1;
  }
  panel.dirCount = 1;
  panel.fileCount = static_cast<uint16_t>(listed);
  panel.count = static_cast<uint16_t>(listed + 1);
  panel.cursor = panel.topIndex = 1;
  panel.selectedCount = panel.markedCount = 0;
  panel.container = std::move(folder);
}

// Reads the container `name` of `folder` (the current directory).
std::shared_ptr<ContainerFolder> ReadFolder(std::string_view folder, std::string_view name) {
  auto read = std::make_shared<ContainerFolder>();
  if (!ReadContainerFile(name, read->kind, read->screens)) return nullptr;
  read->folder = std::string(folder);
  read->name = std::string(name);
  // The host names come from the container's host name, which keeps the
  // user's spelling, rather than from its 8.3 name.
  std::filesystem::path host;
  const std::string fallback = DosToHostPath(name, host) ? BaseOf(host.filename().string()) : BaseOf(name);
  read->hostNames = ScreenHostNames(read->screens, fallback);
  return read;
}

}  // namespace

std::string PathInFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.size() != 3) path += '\\';
  return path + std::string(name);
}

std::string_view PanelFolder(const Panel& panel) {
  return panel.container ? std::string_view(panel.container->folder) : panel.path.View();
}

bool OpenContainer(Panel& panel) {
  if (panel.container || panel.count == 0) return false;
  const PanelEntry& entry = panel.Entry(panel.cursor);
  if (entry.isDirectory || !entry.isPicture) return false;
  const std::string name(entry.name.View());
  // Its path, container name included, must fit a panel's path, or the
  // panel could no longer tell the container from its folder.
  if (PathInFolder(panel.path.View(), name).size() > kPanelPathCapacity) return false;
  std::shared_ptr<ContainerFolder> folder = ReadFolder(panel.path.View(), name);
  if (!folder) return false;
  ListScreens(panel, std::move(folder));
  return true;
}

void CloseContainer(Panel& panel) {
  if (!panel.container) return;
  const std::string name = panel.container->name;
  ReadPanel(panel);  // the folder holding it is the current directory
  if (uint16_t found = FindEntry(panel, name, 1, panel.count)) panel.cursor = found;
}

void RereadContainer(Panel& panel) {
  if (!panel.container) return;
  const std::shared_ptr<const ContainerFolder> old = panel.container;
  const std::string cursorName = panel.count ? EntryName(panel, panel.cursor) : "";
  std::shared_ptr<ContainerFolder> folder = ReadFolder(old->folder, old->name);
  if (!folder) {
    CloseContainer(panel);
    return;
  }
  ListScreens(panel, std::move(folder));
  if (uint16_t found = FindEntry(panel, cursorName, 1, panel.count)) panel.cursor = found;
}

const ContainerScreen* EntryScreen(const Panel& panel, uint16_t number) {
  if (!panel.container || number < 2 || number > panel.count) return nullptr;
  const size_t index = number - 2u;
  return index < panel.container->screens.size() ? &panel.container->screens[index] : nullptr;
}

std::string EntryHostName(const Panel& panel, uint16_t number) {
  if (!EntryScreen(panel, number)) return {};
  return panel.container->hostNames[number - 2u];
}

bool LoadEntryPicture(int16_t x, int16_t y, const Panel& panel, uint16_t number, uint8_t scale) {
  if (panel.container) {
    const ContainerScreen* screen = EntryScreen(panel, number);
    if (!screen) return false;
    ShowScrBytes(x, y, screen->bytes, scale);
    return true;
  }
  return LoadPicture(x, y, EntryName(panel, number), scale);
}

std::filesystem::path PanelHostPath(const Panel& panel) {
  std::filesystem::path host;
  if (!DosToHostPath(PanelFolder(panel), host)) return {};
  if (!panel.container) return host;
  std::filesystem::path file;
  // The container's own host name, which its 8.3 name reaches.
  if (DosToHostPath(PathInFolder(panel.container->folder, panel.container->name), file)) return file;
  return host / panel.container->name;
}
