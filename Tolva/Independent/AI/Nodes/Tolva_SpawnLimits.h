#pragma once
// The limit and spawn messages of the spawn point (class 90) and the spawn
// controller (class 89).
//
// 135 in-play limit and 136 spawn limit: i32 value, u8 relative (5 bytes).
// Relative adds the value to the current limit, otherwise the value is the
// limit. The sums are worked out in 64 bits so no value can wrap:
//   in-play limit: a relative result is kept within 1 to 9999;
//   spawn limit: a result below 0 becomes -1 (no limit), above 9999 is 9999.
//
// 121 spawn (Tolva_Message_Spawn, engine record, version below 1000):
//   bytes 0-3   u32 version (1 written; 0 ends after byte 15)
//   bytes 4-7   u32 blueprint type hash
//   bytes 8-11  u32 blueprint hash
//   bytes 12-15 u32 parameter copied into the spawned entity
//   byte 16     spawn beyond the in-play limit (spawn point)
//   byte 17     spawn while inactive (spawn controller)
// A short payload or an unknown version is refused with a console line.
//
// Threads: main thread.
#include <cstdint>

class Tolva_Message;

namespace Tolva_SpawnLimits
{
constexpr int kiMaxLimit = 9999;
constexpr int kiNoLimit = -1;
constexpr unsigned short kusMsgSpawn = 121;
constexpr unsigned short kusMsgInPlayLimit = 135;
constexpr unsigned short kusMsgSpawnLimit = 136;

int ApplyInPlayLimit(int iCurrent, int iValue, bool bRelative);
int ApplySpawnLimit(int iCurrent, int iValue, bool bRelative);
// Reads a 135 or 136 payload; false (console line) when it is short.
bool ReadLimitMessage(Tolva_Message const* pxMessage, int& riValue, bool& rbRelative);
} // namespace Tolva_SpawnLimits

class Tolva_Message_Spawn
{
public:
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuSize = 18;
    static constexpr unsigned int kuSizeVersion0 = 16;

    uint32_t m_uBlueprintTypeHash = 0;
    uint32_t m_uBlueprintHash = 0;
    uint32_t m_uParameter = 0;
    bool m_bIgnoreInPlayLimit = false;
    bool m_bSpawnWhenInactive = false;

    // Leaves the record alone and answers false when refused.
    bool ReadFromMessage(void const* pData, unsigned int uSize);
    // Writes kuSize bytes.
    void WriteToBuffer(unsigned char (&aucOut)[kuSize]) const;
};
