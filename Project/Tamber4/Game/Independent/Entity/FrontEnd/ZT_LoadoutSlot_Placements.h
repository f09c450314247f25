#pragma once
// The pieces both halves of the loadout slots share: the per-item placement
// records, the table that owns them, the slot's own fields and how they are
// written and read.
//
// A placement record says where one item (by blueprint hash) stands on the
// slot and where the scene camera stands to show it, each relative to the
// slot's origin. Stored form: u32 item hash, base offset, base rotation,
// camera offset, camera rotation (60 bytes).
//
// The table is keyed by item hash (999, the no-entity value, is never held);
// it owns its records. Inserting a hash already held replaces that record,
// so a record read twice never leaves two of one key.
//
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

struct ZT_LoadoutSlot_Placement
{
    static constexpr unsigned int kuStoredSize = 60;
    unsigned int uItemHash = 0;
    Tolva_Vector_3 xBaseOffset{0.0f, 0.0f, 0.0f};
    Tolva_Quat xBaseRotation;
    Tolva_Vector_3 xCameraOffset{0.0f, 0.0f, 0.0f};
    Tolva_Quat xCameraRotation;

    void Write(Tolva_Chunk_Stream& rxStream) const;
    bool Read(Tolva_RecordReader& rxIn);
};

// A camera placement of one attachment type (offset then rotation).
struct ZT_LoadoutSlot_CameraPlacement
{
    static constexpr unsigned int kuStoredSize = 28;
    Tolva_Vector_3 xOffset{0.0f, 0.0f, 0.0f};
    Tolva_Quat xRotation;
};

class ZT_LoadoutSlot_PlacementTable
{
public:
    ZT_LoadoutSlot_PlacementTable() : m_xTable(32, true) {}
    ~ZT_LoadoutSlot_PlacementTable() { Clear(); }
    ZT_LoadoutSlot_PlacementTable(ZT_LoadoutSlot_PlacementTable const&) = delete;
    ZT_LoadoutSlot_PlacementTable& operator=(ZT_LoadoutSlot_PlacementTable const&) = delete;

    // A copy of the record under its hash, replacing one held; false (the
    // table unchanged) for hash 999 or without memory.
    bool Insert(ZT_LoadoutSlot_Placement const& rxRecord);
    // Null for 999 or a hash without a record.
    ZT_LoadoutSlot_Placement* Find(unsigned int uItemHash) const;
    unsigned int GetCount() const { return m_xTable.GetNumEntries(); }
    // The records in table order.
    std::vector<ZT_LoadoutSlot_Placement const*> GetRecords() const;
    void Clear();

    // Count, then every record in table order.
    void Write(Tolva_Chunk_Stream& rxStream) const;

private:
    Tolva_HashTable<ZT_LoadoutSlot_Placement> m_xTable;
};

// The slot's own fields, in their stored order. The defaults are the
// server half's.
struct ZT_LoadoutSlot_Fields
{
    static constexpr float kfDefaultPopupTime = 0.5f;
    static constexpr int kiDefaultIndex = 9;
    static constexpr int kiHighestSavedIndex = 8;

    Tolva_Vector_3 xCameraOffset{0.0f, 0.0f, 0.0f};
    Tolva_Quat xCameraRotation;
    Tolva_Vector_3 xPopupOffset{0.0f, 0.0f, 0.0f};
    Tolva_Quat xPopupRotation;
    float fPopupTime = kfDefaultPopupTime;
    Tolva_Vector_3 xDirection{0.0f, 1.0f, 0.0f};
    float fDirectionScalar = 0.0f;
    int iIndex = kiDefaultIndex;

    // Camera, pop-up, pop-up time, direction, scalar, then the index as
    // given (a save passes it clamped).
    void Write(Tolva_Chunk_Stream& rxStream, int iIndexToWrite) const;
    // The same fields; false when cut short.
    bool Read(Tolva_RecordReader& rxIn);
};

// More placements than a slot could use: a count above it is damage.
inline constexpr unsigned int kuMaxLoadoutSlotPlacements = 4096;

// Reads a count and that many full placement records into rxOut; false when
// the count is above the limit or does not fit the bytes left or a record is cut short.
bool ZT_LoadoutSlot_ReadPlacements(Tolva_RecordReader& rxIn, std::vector<ZT_LoadoutSlot_Placement>& rxOut);
