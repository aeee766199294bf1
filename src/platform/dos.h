// DOS services over the host file system: drives with their own current
// directories, 8.3 names for every host entry, attributes, files, directory
// search. Every call returns its I/O status (platform/dos/dos_status.h): 0 for
// success, else a DOS error code. The implementation lives in platform/dos/.
//
// A name given to a file or directory call is a DOS path: optional drive letter
// and colon, components separated by backslashes, relative to the drive's
// current directory unless it starts with a backslash. Each component is looked
// up first as an 8.3 name exactly, then as a host name exactly, then as an 8.3
// name ignoring case. A new file or directory is created under the last
// component exactly as given.
//
// Never the wrong file: every call acts on the host entry that the latest
// listing of its folder showed under the name, or on none. An 8.3 name once
// given to a host entry is never given to another one while the program runs;
// when that entry has gone, the name reaches nothing, and a create under it
// makes the entry's own host name again rather than replacing a file that
// took the name's text. A folder is known by its identity: when the folder a
// DOS path was last listed or made current as has been replaced, or a link on
// the way repointed, names looked up through that path fail with
// kDosPathNotFound until the path is listed or entered again. FileExists and
// every create agree on whether something would be replaced; a new name is
// always created exclusively.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_status.h"
#include "platform/host_copy.h"
#include "platform/safe_replace.h"

// Attribute bits.
constexpr uint8_t kAttrReadOnly = 0x01;
constexpr uint8_t kAttrHidden = 0x02;
constexpr uint8_t kAttrSystem = 0x04;
constexpr uint8_t kAttrVolume = 0x08;
constexpr uint8_t kAttrDirectory = 0x10;
constexpr uint8_t kAttrArchive = 0x20;
constexpr uint8_t kAttrAnyFile = 0x3F;

// The longest DOS path text the program keeps (79-byte buffers with a zero).
constexpr size_t kMaxDosPath = 78;

// ---- Files ----------------------------------------------------------------

// An open file. A file opened by DosReplaceFile writes to a temporary file in
// the target's directory that DosClose renames over the target and DosDiscard
// removes. A write that failed or fell short marks the file, and DosClose then
// discards it instead of renaming, so a partial file never replaces the target.
struct DosFile {
  int handle = -1;
  bool writeFailed = false;
  // Replacing (DosReplaceFile): the temporary and the file it becomes.
  bool replacing = false;
  PendingReplace replace;
  long failAfter = -1;  // test hook: bytes this file may still take
  // A file opened read-only: its host size when it was opened, which
  // DosFileSize reports as DOS reports the size its open file entry took.
  int64_t sizeAtOpen = -1;
  HostCopyWay hostCopy = HostCopyWay::FileRange;  // how DosCopyBlock writes this file
  // A replacing file: bytes written in order from its start (-1 after a seek),
  // and whether the target is the entry its folder lists under the name (not
  // a link's destination elsewhere), so the close can tell what it made.
  int64_t written = 0;
  bool targetListed = false;
  // A file DosReadAhead read whole beforehand: its bytes (handle stays -1)
  // and the place the next read starts at.
  std::shared_ptr<const std::vector<uint8_t>> held;
  size_t heldAt = 0;
};

// Whether `file` is open (by a handle, or held in memory after a read ahead).
inline bool DosFileOpen(const DosFile& file) {
  return file.handle >= 0 || file.held != nullptr;
}

uint16_t DosOpenRead(DosFile& file, std::string_view name);  // a directory does not open
uint16_t DosCreate(DosFile& file, std::string_view name);    // create or truncate
// The one safe way to write a whole file (platform/safe_replace.h): opens
// `file` for writing a replacement of `name` through a temporary file beside
// the target. DosWrite fills it; DosClose renames it over the target only
// when every write succeeded; DosDiscard, or a failed write, removes it and
// leaves the target as it was, attributes included. A read-only target is
// replaced only when the user could clear its attribute, and its mode is
// never changed; the replacement carries the archive attribute alone. With
// `notSameAs`, a target that is the same host file as that name is refused
// with kDosAccessDenied before anything is written, so a copy onto itself
// cannot truncate its source. A name that did not exist when opened never
// replaces an entry that appeared meanwhile. A link planted where the target
// goes by anyone but the user or the folder's owner is refused with
// kDosLinkRefused.
// A replacement of an existing file is flushed to disk before it takes the
// name; with kMoveTarget every copy is, and the folder after it.
uint16_t DosReplaceFile(DosFile& file, std::string_view name, std::string_view notSameAs = {},
                        Durability durability = Durability::kReplacedFlushed);
// Reads up to buffer.size() bytes; `count` receives the number read.
uint16_t DosRead(DosFile& file, std::span<uint8_t> buffer, size_t& count);
// Writes buffer.size() bytes; `count` receives the number written.
uint16_t DosWrite(DosFile& file, std::span<const uint8_t> buffer, size_t& count);
uint16_t DosSeek(DosFile& file, uint32_t offset);
// 32-bit size; files of 4 GiB and more report 0xFFFFFFFF.
uint16_t DosFileSize(DosFile& file, uint32_t& size);
// Copies up to `want` bytes of `from` to `to`; `got` receives the number
// read, `put` the number written. Where the host can, the bytes go from file
// to file inside it, all `want` of them unless the source ends first. Where
// it cannot, one read of at most buffer.size() bytes goes through `buffer`
// and is written, as DosRead then DosWrite would; the caller goes on until
// `got` is 0.
uint16_t DosCopyBlock(DosFile& from, DosFile& to, size_t want, std::span<uint8_t> buffer,
                      size_t& got, size_t& put);
// A hint before writing a file of `size` bytes: the host sets the room aside
// in one piece where it can, which makes writing large files faster. The
// file's size does not change; a host that cannot do it ignores the hint.
void DosReserveSpace(DosFile& file, uint32_t size);
// Closes; a replacing file is renamed over its target here.
uint16_t DosClose(DosFile& file);
// What the last replace that DosClose completed made, from what the replace
// knew itself and without a call to the host: the 8.3 name a search for the
// file reports now and its size. Each replace is told once: false when it was
// told already, or the last replace failed, or what it made is not known this
// way (a link's destination in another folder).
bool DosTakeLastReplaced(std::string& shortName, uint32_t& size);
// A whole replace of `name` with `bytes` that goes on while the caller does
// other work: DosReplaceFile's lookup and checks here and now (their status
// is returned), the temporary, the bytes' write and the naming on a thread of the
// platform. DosAwaitReplace waits for it and gives the status DosReplaceFile,
// DosWrite and DosClose would have given; after kDosOk, DosTakeLastReplaced
// tells what it made. One at a time: a second call waits for the first, whose
// status is then lost. Between the two calls only reads of other files are
// meant to happen. A replacement of an existing file is written at once.
uint16_t DosReplaceFileInBackground(std::string_view name, std::span<const uint8_t> bytes);
// kDosOk also when nothing was handed on.
uint16_t DosAwaitReplace();
// Whether a replace handed on is still to be awaited.
bool DosReplacePending();
// Closes a replacing file without touching the target; the temporary goes.
// Any other file is simply closed.
void DosDiscard(DosFile& file);

// A read of `name` that goes on while the caller does other work: the name is
// looked up here and now, with every check of DosOpenRead; the host file is
// opened, checked and read whole on a thread of the platform. The next
// DosOpenRead of exactly that name, in the same current directory, takes the
// bytes instead of opening the file, and reads, seeks and sizes then give
// what they would have given on the file itself. What is not taken that way
// is read as ever, at the DosOpenRead: an entry that was not a plain regular
// file (a link, anything else); one that changed between the lookup and the
// open (another entry at the name, a link planted there) or while it was
// read; one larger than a picture file; one whose file or name the program
// changed through this layer since (a replace, a truncating create, an
// erase, new attributes); and one taken in another current directory.
// Nothing else is meant to come between the hand-off and the take: a caller
// that asks the user something meanwhile drops it first, as the file may
// change while the question waits. Two may stand at once (the next file is
// handed on before the one handed before is taken); a third drops the older.
// Like any lookup, it drops a lookup a call sequence kept for the next call.
// `sibling`, when given, names from the file's host name an entry of the same
// folder that the caller will look up soon (a conversion's target): the read
// thread asks the host about it too, so that the lookup is answered from the
// host's cache of names instead of waiting for the folder while files are
// being named there. It changes nothing but how long that lookup takes.
void DosReadAhead(std::string_view name,
                  const std::function<std::string(std::string_view host)>& sibling = {});
// Returns once the platform's thread is done with the read ahead under way;
// its bytes stay for the DosOpenRead that takes them.
void DosSettleReadAhead();
// Drops the read ahead not taken yet, once its thread is done with it.
void DosDropReadAhead();

// What a directory entry is at one moment (the entry itself: a link, not the
// file it leads to): which host file, its size and its modification time, so
// that a later call can tell whether another program replaced or rewrote it.
struct DosEntryState {
  HostFileId id;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  bool operator==(const DosEntryState&) const = default;
};
uint16_t DosGetEntryState(std::string_view name, DosEntryState& state);

// Erases a file or link (a link only, never the file it leads to). A
// read-only file is refused, as DOS refuses it, unless `evenReadOnly` and the
// user could clear its attribute: then it goes with its mode unchanged, so a
// failed erase never leaves it writable. With `onlyIf`, an entry that is no
// longer as that state saw it is refused (kDosAccessDenied) and left alone.
uint16_t DosErase(std::string_view name, bool evenReadOnly = false,
                  const DosEntryState* onlyIf = nullptr);
// 0x20: writable by the owner; 0x01: read-only. A link is left as it is and
// the file it leads to is never changed.
uint16_t DosSetAttr(std::string_view name, uint8_t attr);
uint16_t DosGetAttr(std::string_view name, uint8_t& attr);

// True when the name is not empty and the file opens read-only and closes again.
bool FileExists(std::string_view name);
// True when the two names reach the same host file.
bool DosSameFile(std::string_view a, std::string_view b);

// ---- Call sequences ----------------------------------------------------------

// A few calls that follow one another at once, such as reading one file of a
// batch and writing what it converts to. While one lives, the first call
// that reaches a directory takes its identity (and so checks that it is still
// the one last listed there) and the later calls trust it; a host-name
// question about the entry the last read opened is answered from that open;
// and a target the file-exists test found missing is created as new from
// that test, so the test and the create cannot disagree. Never hold one
// across a wait: a file-exists test that finds its file ends what the
// sequence remembers (a question to the user follows), and every call after
// it looks again as without a sequence.
struct DosCallSequence {
  DosCallSequence();
  ~DosCallSequence();
  DosCallSequence(const DosCallSequence&) = delete;
  DosCallSequence& operator=(const DosCallSequence&) = delete;
};

// ---- Directories and drives -----------------------------------------------

uint16_t DosMkDir(std::string_view name);  // fails for a name that is not valid 8.3
// Makes a directory under exactly this host name (UTF-8, one component) in
// the current directory; `shortName` is the 8.3 name it is listed under.
uint16_t DosMkDirHostName(std::string_view hostName, std::string& shortName);
uint16_t DosRmDir(std::string_view name);
// Current directory of drive (0 current, 1 A:, 2 B:, 3 C:, ...) as "C:\DIR\SUB".
uint16_t DosGetCurDir(uint8_t drive, std::string& path);
// Sets the current drive and directory. A leading letter and colon selects the
// drive first; kDosInvalidDrive when it then is not current. Empty text: nothing.
uint16_t DosChDir(std::string_view path);
char DosCurrentDrive();  // 'C', 'D', ...
bool DosDriveSelectable(char letter);

// Equipment byte of the BIOS data area (bit 0: floppies present).
uint8_t BiosEquipmentByte();

// The drive table: C: is the host root, D: the home directory, mounted media
// after. Tests replace it with folders of their own.
struct DosDrive {
  char letter = 'C';
  std::filesystem::path root;
};
void DosSetDrives(const std::vector<DosDrive>& drives, char current);
void DosInitDrives();  // the table for this host, current dir from the working dir
std::vector<DosDrive> DosDrives();

// ---- Search ----------------------------------------------------------------

struct DosFoundEntry {
  std::string name;
  uint8_t attr = 0;
  uint32_t size = 0;
};
struct DosSearchState;  // platform/dos/dos_search.cpp
struct DosSearch {
  std::string name;  // 8.3, upper case, at most 12 characters
  uint8_t attr = 0;
  uint32_t size = 0;
  // Search state: the entries of the folder when the search started; each
  // one's attributes are read when the search reaches it, so that a caller
  // that stops early never pays for the rest of a huge folder.
  std::shared_ptr<DosSearchState> state;
};
// Pattern "*.*" (any DOS wildcard pattern) or one exact name; entries whose
// attributes are outside the mask (hidden, system, directory) are skipped as
// DOS does. A pattern reads the folder from the host every time.
uint16_t DosFindFirst(std::string_view pattern, uint8_t attrMask, DosSearch& search);
uint16_t DosFindNext(DosSearch& search);

// ---- Host paths --------------------------------------------------------------

// A DOS path, taken by every file call, that names the entry of host name
// `host` in the folder `dir` (a DOS path): the entry of exactly that host
// name, else the first whose host name equals it ignoring case (DOS could not
// tell them apart), else a new file created under exactly that name. A copy,
// a move and a conversion name their targets so, because a generated 8.3 name
// is numbered per folder and may mean another file in the target folder.
std::string DosHostTarget(std::string_view dir, std::string_view host);
// The host name of the existing entry `name` reaches.
uint16_t DosHostNameOf(std::string_view name, std::string& host);
// The existing entry `name` reaches as the panels show it: its 8.3 name for
// a bare name, else its DOS path (drive, folders, entry); false when it
// reaches none.
bool DosShownPath(std::string_view name, std::string& shown);

// The host path a DOS name reaches (for the same-file test, tests and messages).
bool DosToHostPath(std::string_view name, std::filesystem::path& host);
// The same as text, for a caller that only shows or compares it.
bool DosToHostPath(std::string_view name, std::string& host);
// The DOS path of an existing host file or directory; false when no drive holds
// it. Its folders are resolved; its last component is kept as given, so that a
// link is named as itself.
bool HostToDosPath(const std::filesystem::path& host, std::string& dos);
