#pragma once
// ZT_OldInventory_ReadSkipper: reads past the two earlier inventory and
// loadout layouts (the ZT2 and ZT3 forms) that older actor save records
// carry, so the rest of the record can be read. Nothing of them is kept.
//
//   if (!ZT_OldInventory_ReadSkipper::SkipZT2_InventorySystem(rxStream)) ...refuse the record...
//
// Each record starts with a version word (the compact ZT3 group has none)
// and is skipped by the layout that version wrote; a version without a
// body skips only its word. A record cut short, or a count larger than the
// bytes left could hold, answers false (with a console line at the entry
// points) and the caller refuses the record.
//
// Stored forms (little-endian, words of 4 bytes):
//   ZT2 inventory system: v1 ammo store; v2, v3 ammo store, (v3) a word,
//     n, n x (bool, when false 2 words and a group).
//   ZT2 ammo store: v, n, n ammo types. ZT2 group: v8: n, 8 bytes,
//     n x (8 bytes, item). ZT2 item: kind 3 16 bytes, 4 and 5 12, 6 13.
//   ZT2 ammo type: v0 to v14 a fixed word count (5 5 8 13 14 14 15 16 11 13
//     13 15 32 33 3).
//   ZT3 inventory system: the version only. ZT3 ammo type: 4 words. ZT3
//     item type: a word, n, n x (bool, when set an ammo type).
//   ZT3 group: (full: v) n, n x (2 words, (full, v3+) a half, item),
//     (full) 3 words.
//   ZT3 item: v1 to v5 2 words; v2+: 3 bytes, 2 bools, (v5+) a bool; v3+:
//     bool, when set a bool, when set a word and (v4+) 2 bytes, then n and
//     n words; v6+: a bool, when set an item type.
//   ZT3 loadout: v0 to v9: 3 words; v2 a word, n, a bool; v3 to v9 2 words,
//     (v4+) a word, (v7+) a word, n; v1 n; then (v1+) a bool and n entries of
//     2 words (v1 to v5) or 1 word (v6+); v5+ 5 words; v8+ a word; v9 a byte
//     and a bool.
//
// Threads: any; no state.
class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class ZT_OldInventory_ReadSkipper
{
public:
    // Entry points the actor record's reader calls.
    static bool SkipZT2_InventorySystem(Tolva_Chunk_Stream& rxStream);
    static bool SkipZT3_InventorySystem(Tolva_Chunk_Stream& rxStream);
    static bool SkipZT3_Loadout(Tolva_Chunk_Stream& rxStream);

    // The nested records, on a reader.
    static bool SkipZT2_InventorySystem(Tolva_RecordReader& rxIn);
    static bool SkipZT2_InventoryAmmoStore(Tolva_RecordReader& rxIn);
    static bool SkipZT2_InventoryGroup(Tolva_RecordReader& rxIn);
    static bool SkipZT2_InventoryItem(Tolva_RecordReader& rxIn);
    static bool SkipZT2_InventoryAmmoType(Tolva_RecordReader& rxIn);
    static bool SkipZT3_InventorySystem(Tolva_RecordReader& rxIn);
    static bool SkipZT3_InventoryGroup(Tolva_RecordReader& rxIn, bool bCompact);
    static bool SkipZT3_InventoryItem(Tolva_RecordReader& rxIn);
    static bool SkipZT3_InventoryItemType(Tolva_RecordReader& rxIn);
    static bool SkipZT3_InventoryAmmoType(Tolva_RecordReader& rxIn);
    static bool SkipZT3_Loadout(Tolva_RecordReader& rxIn);
};
