#pragma once
// The collision effects' network messages: 219, the server's per-frame list
// of live replicated effects (at most 32 entries, bit-packed), and 220, one
// decal a collision effect placed.
//
//   Tolva_BitPacker xOut(Tolva_Message_CFX_ClientUpdate::kuPackerBytes);
//   xUpdate.Pack(xOut);
//   Tolva_BitUnpacker xIn(pData, uBytes);
//   bool const bWhole = xRead.Unpack(xIn);   // false: cut or damaged, nothing to use
//
// Threads: values (main thread).
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Properties.h"

#include <cstdint>

class Tolva_BitPacker;
class Tolva_BitUnpacker;

struct Tolva_Message_CFX_ClientUpdate_Entry
{
    uint32_t m_uFirstGuid = 999;
    uint32_t m_uSecondGuid = 0;
    int32_t m_iFirstBody = -1;
    int32_t m_iSecondBody = -1;
    int32_t m_iKind = 0;
    uint32_t m_uFlags = 0; // state bits only
    uint32_t m_uSoundHash = 0;
    float m_fVolume = 1.0f;
    uint32_t m_uParticleHash = 0;
    uint32_t m_uParticleFlags = 0;
    uint32_t m_uAutomationHash = 0;
    float m_fAutomationParameter = 0.0f;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xNormal{0.0f, -1.0f, 0.0f};

    void Pack(Tolva_BitPacker& rxOut) const;
    void Unpack(Tolva_BitUnpacker& rxIn);
    // A volume or parameter in 7 bits: 0 for 0 or less, 127 for 1 or more.
    static uint32_t QuantiseUnit(float fValue);
    static float DequantiseUnit(uint32_t uCode);
};

struct Tolva_Message_CFX_ClientUpdate
{
    static constexpr uint32_t kuMaxEntries = 32;
    static constexpr uint32_t kuPackerBytes = 2308;

    uint32_t m_uCount = 0;
    Tolva_Message_CFX_ClientUpdate_Entry m_axEntries[kuMaxEntries];

    // Nothing for an empty message.
    void Pack(Tolva_BitPacker& rxOut) const;
    // False when the bytes run out before the last entry.
    bool Unpack(Tolva_BitUnpacker& rxIn);
};

struct Tolva_Message_CFX_ClientCreateDecal
{
    static constexpr uint32_t kuPackerBytes = 64;

    Tolva_DecalSet_Properties m_xProperties;
    bool m_bStarted = false;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xNormal{0.0f, -1.0f, 0.0f};
    bool m_bHasTop = false;
    Tolva_Vector_3 m_xTop{1.0f, 0.0f, 0.0f};

    void Reset();
    bool GetTopDirection(Tolva_Vector_3& rxOut) const;
    void Pack(Tolva_BitPacker& rxOut) const;
    // False when the bytes run out.
    bool Unpack(Tolva_BitUnpacker& rxIn);
};
