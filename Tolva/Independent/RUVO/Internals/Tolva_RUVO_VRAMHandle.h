#pragma once
// Tolva_RUVO_VRAMHandle: the handle of one block the renderer memory manager
// (Tolva_RUVO_MemoryManager) handed out: its record index (low 20 bits) and
// the record's generation (high 12 bits), counted on every free of the
// record, so a handle kept past its release is refused once the record is
// reused. kuTolvaNoVRAM (all bits set) is no memory.
//
// Threads: a value type; see Tolva_RUVO_MemoryManager.
#include "Tolva/Independent/Collections/Tolva_SlotID.h"

struct Tolva_RUVO_VRAMTag;
using Tolva_RUVO_VRAMHandle = Tolva_SlotID<Tolva_RUVO_VRAMTag, 20>;
constexpr Tolva_RUVO_VRAMHandle kuTolvaNoVRAM{};
