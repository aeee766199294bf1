// Open addressing with linear probing at most half full; the indexes keep
// entry numbers and compare the keys through the entries.
#include "platform/dos/dos_name_store.h"

#include <algorithm>
#include <cstring>

namespace dos {
namespace {

// Chunks grow from a few pages to 1 MiB, so the many small folders a session
// names cost little memory and a huge one few allocations; the smallest is
// far above the longest host name.
constexpr size_t kFirstChunkBytes = 4096;
constexpr size_t kLargestChunkBytes = 1 << 20;
constexpr size_t kFirstSlots = 64;

// Spreads a hash's bits over the low ones the slots are picked by: FNV-1a's
// low bits depend only on the low bits of the bytes, which names that differ
// in a few digits share.
size_t Spread(uint64_t hash) {
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  hash *= 0xc4ceb9fe1a85ec53ull;
  return static_cast<size_t>(hash ^ (hash >> 33));
}

uint32_t TagOf(uint64_t hash) {
  return static_cast<uint32_t>(Spread(hash));
}

// The slot holding the entry of `key`, or the empty one where it would go.
template <typename KeyOf>
uint64_t* Probe(EntryIndex& index, const NameStore& store, std::string_view key, uint32_t tag,
                KeyOf keyOf) {
  const size_t mask = index.slots.size() - 1;
  for (size_t at = tag & mask;; at = (at + 1) & mask) {
    uint64_t& slot = index.slots[at];
    const auto number = static_cast<uint32_t>(slot);
    if (number == 0) return &slot;
    if (static_cast<uint32_t>(slot >> 32) == tag && keyOf(store.entries[number - 1]) == key)
      return &slot;
  }
}

std::string_view HostOf(const NameEntry& entry) { return entry.Host(); }
std::string_view ShortOf(const NameEntry& entry) { return entry.Short(); }

// Makes room for one more key, at most half the slots in use.
template <typename KeyOf>
void Reserve(EntryIndex& index) {
  if (!index.slots.empty() && 2 * (index.used + 1) <= index.slots.size()) return;
  std::vector<uint64_t> old = std::move(index.slots);
  index.slots.assign(old.empty() ? kFirstSlots : 2 * old.size(), 0);
  const size_t mask = index.slots.size() - 1;
  for (uint64_t slot : old) {
    if (static_cast<uint32_t>(slot) == 0) continue;
    size_t at = static_cast<uint32_t>(slot >> 32) & mask;
    while (index.slots[at] != 0) at = (at + 1) & mask;
    index.slots[at] = slot;
  }
}

uint64_t SlotValue(uint32_t tag, uint32_t number) {
  return static_cast<uint64_t>(tag) << 32 | (number + 1);
}

template <typename KeyOf>
NameEntry* Find(EntryIndex& index, NameStore& store, std::string_view key, KeyOf keyOf) {
  if (index.slots.empty()) return nullptr;
  const auto number =
      static_cast<uint32_t>(*Probe(index, store, key, TagOf(NameHash(key)), keyOf));
  return number == 0 ? nullptr : &store.entries[number - 1];
}

size_t SlotOf(const HashCounts& counts, uint64_t key) {
  const size_t mask = counts.keys.size() - 1;
  size_t at = Spread(key) & mask;
  while (counts.keys[at] != 0 && counts.keys[at] != key) at = (at + 1) & mask;
  return at;
}

}  // namespace

uint64_t NameHash(std::string_view text, bool upper) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : text) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return hash == 0 ? 1 : hash;
}

NameEntry* FindHost(NameStore& store, std::string_view host) {
  return Find(store.byHost, store, host, HostOf);
}

NameEntry* FindShort(NameStore& store, std::string_view shortName) {
  return Find(store.byShort, store, shortName, ShortOf);
}

NameEntry& AddHost(NameStore& store, std::string_view host) {
  return AddHost(store, host, NameHash(host));
}

NameEntry& AddHost(NameStore& store, std::string_view host, uint64_t hash) {
  // One probe finds the entry or the slot a new one takes.
  Reserve<decltype(&HostOf)>(store.byHost);
  const uint32_t tag = TagOf(hash);
  uint64_t* slot = Probe(store.byHost, store, host, tag, HostOf);
  if (static_cast<uint32_t>(*slot) != 0) return store.entries[static_cast<uint32_t>(*slot) - 1];
  if (store.chunks.empty() || store.chunkUsed + host.size() > store.chunkBytes) {
    store.chunkBytes = store.chunks.empty()
                           ? kFirstChunkBytes
                           : std::min(2 * store.chunkBytes, kLargestChunkBytes);
    store.chunks.push_back(std::make_unique_for_overwrite<char[]>(store.chunkBytes));
    store.chunkUsed = 0;
  }
  char* copy = store.chunks.back().get() + store.chunkUsed;
  std::memcpy(copy, host.data(), host.size());
  store.chunkUsed += host.size();
  NameEntry& entry = store.entries.emplace_back();
  entry.host = copy;
  entry.hostLength = static_cast<uint16_t>(host.size());
  entry.number = static_cast<uint32_t>(store.entries.size() - 1);
  *slot = SlotValue(tag, entry.number);
  ++store.byHost.used;
  return entry;
}

void GiveShort(NameStore& store, NameEntry& entry, std::string_view shortName) {
  GiveShortIfFree(store, entry, shortName);
}

bool GiveShortIfFree(NameStore& store, NameEntry& entry, std::string_view shortName) {
  // One probe tells whether the name is free and where it goes.
  Reserve<decltype(&ShortOf)>(store.byShort);
  const uint32_t tag = TagOf(NameHash(shortName));
  uint64_t* slot = Probe(store.byShort, store, shortName, tag, ShortOf);
  if (static_cast<uint32_t>(*slot) != 0) return false;
  const size_t length = std::min(shortName.size(), sizeof entry.shortName);
  std::memcpy(entry.shortName, shortName.data(), length);
  entry.shortLength = static_cast<uint8_t>(length);
  *slot = SlotValue(tag, entry.number);
  ++store.byShort.used;
  return true;
}

uint32_t& CountOf(HashCounts& counts, uint64_t key) {
  if (counts.keys.empty() || 2 * (counts.used + 1) > counts.keys.size()) {
    std::vector<uint64_t> oldKeys = std::move(counts.keys);
    std::vector<uint32_t> oldCounts = std::move(counts.counts);
    const size_t size = oldKeys.empty() ? kFirstSlots : 2 * oldKeys.size();
    counts.keys.assign(size, 0);
    counts.counts.assign(size, 0);
    for (size_t i = 0; i < oldKeys.size(); ++i) {
      if (oldKeys[i] == 0) continue;
      const size_t at = SlotOf(counts, oldKeys[i]);
      counts.keys[at] = oldKeys[i];
      counts.counts[at] = oldCounts[i];
    }
  }
  const size_t at = SlotOf(counts, key);
  if (counts.keys[at] == 0) {
    counts.keys[at] = key;
    ++counts.used;
  }
  return counts.counts[at];
}

void PrefetchHostSlot(const NameStore& store, uint64_t hash) {
  const std::vector<uint64_t>& slots = store.byHost.slots;
  if (!slots.empty()) __builtin_prefetch(&slots[TagOf(hash) & (slots.size() - 1)]);
}

void PrefetchCount(const HashCounts& counts, uint64_t key) {
  if (counts.keys.empty()) return;
  const size_t at = Spread(key) & (counts.keys.size() - 1);
  __builtin_prefetch(&counts.keys[at]);
  __builtin_prefetch(&counts.counts[at]);
}

uint32_t CountIfAny(const HashCounts& counts, uint64_t key) {
  if (counts.keys.empty()) return 0;
  const size_t at = SlotOf(counts, key);
  return counts.keys[at] == key ? counts.counts[at] : 0;
}

}  // namespace dos
