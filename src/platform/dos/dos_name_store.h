// The compact storage of one directory's 8.3 name table, sized for folders of
// a million entries: host names in fixed chunks (never moved, so views into
// them stay valid), one small record per entry, and open-addressing indexes
// of entry numbers by host name and by 8.3 name. Nothing is ever removed: an
// entry that went is only marked absent, as its 8.3 name stays its own.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

namespace dos {

// FNV-1a over the bytes, ASCII letters upper-cased when `upper`.
uint64_t NameHash(std::string_view text, bool upper = false);

struct NameEntry {
  const char* host = nullptr;  // in the store's chunks
  uint16_t hostLength = 0;
  uint8_t shortLength = 0;  // 0: no 8.3 name given yet
  bool present = false;     // there at the last look
  bool sorted = false;      // in the table's byte-ordered list
  char shortName[12] = {};
  uint32_t seenIn = 0;  // the listing that last saw it
  uint32_t number = 0;  // its place in the store

  std::string_view Host() const { return {host, hostLength}; }
  std::string_view Short() const { return {shortName, shortLength}; }
};

// Entry numbers found by a key. A slot holds the number + 1 (0: empty) in
// its low half and 32 bits of the key's hash in its high half, which picks
// the slot and spares reading the entry for every other key probed on the way.
struct EntryIndex {
  std::vector<uint64_t> slots;
  size_t used = 0;
};

// Counts by a 64-bit key (a hash); key 0 marks an empty slot.
struct HashCounts {
  std::vector<uint64_t> keys;
  std::vector<uint32_t> counts;
  size_t used = 0;
};

struct NameStore {
  std::vector<std::unique_ptr<char[]>> chunks;
  size_t chunkBytes = 0;  // of the last chunk
  size_t chunkUsed = 0;
  std::deque<NameEntry> entries;  // references stay valid as it grows
  EntryIndex byHost, byShort;
};

// The entry of that host name, or null.
NameEntry* FindHost(NameStore& store, std::string_view host);
// The entry that was given that 8.3 name, or null.
NameEntry* FindShort(NameStore& store, std::string_view shortName);
// The entry of that host name, made (absent, unnamed) when there is none.
NameEntry& AddHost(NameStore& store, std::string_view host);
// The same with the name's NameHash already known.
NameEntry& AddHost(NameStore& store, std::string_view host, uint64_t hash);
// Gives the entry its 8.3 name (at most 12 characters, not given before).
void GiveShort(NameStore& store, NameEntry& entry, std::string_view shortName);
// The same when no entry has that 8.3 name yet; false, changing nothing, when one has.
bool GiveShortIfFree(NameStore& store, NameEntry& entry, std::string_view shortName);

uint32_t& CountOf(HashCounts& counts, uint64_t key);  // made 0 when new
uint32_t CountIfAny(const HashCounts& counts, uint64_t key);

// Ask the processor to fetch the slot a lookup would look at first, by the
// key's NameHash: of a host name, of a count. Hints only, which change
// nothing: a listing issues them for a batch of names ahead, so that in a
// folder of a million names each lookup does not wait for memory on its own.
void PrefetchHostSlot(const NameStore& store, uint64_t hash);
void PrefetchCount(const HashCounts& counts, uint64_t key);

}  // namespace dos
