/*
 * Turns collision-effect messages into bits and back. The stream carries no field names or
 * lengths, so each Unpack has to read in exactly the order and widths its Pack wrote; a change to
 * one side needs the same change on the other. In the client update, one-bit markers say which
 * parts of an entry follow, and the reader rebuilds the change flags from them. Running out of
 * bits is tested by the two message-level Unpacks, not by the entry's, so the fields are usable
 * only once those answer true.
 */
#include "Tolva/Independent/SpecialFX/Tolva_Message_CFX.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Data_CompressedNormal.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Effect.h"

#include <cmath>

namespace
{
constexpr uint32_t kuCFXMessageShortGuidBase = 100000u;
constexpr uint32_t kuCFXMessageShortGuidRange = 16384u;
constexpr uint32_t kuCFXMessageDefaultParticleFlags = 15u;
using CFXEffectBits = Tolva_CFX_Effect;

// Shifts the body index by one so that -1 (none) becomes 0 and the rest fits 14 bits: 16382, the
// highest index kept, becomes 16383. Anything higher arrives as 16382.
uint32_t CFXMessage_PackBody(int32_t iBody)
{
    int32_t const iClamped = iBody < -1 ? -1 : (iBody > 16382 ? 16382 : iBody);
    return static_cast<uint32_t>(iClamped + 1);
}

void CFXMessage_PackNormal(Tolva_BitPacker& rxOut, Tolva_Vector_3 const& rxNormal)
{
    unsigned short usCode = 0;
    Tolva_NetMsg_Data_CompressedNormal::To16Bits(rxNormal, &usCode);
    rxOut.Pack(usCode, 16);
}

Tolva_Vector_3 CFXMessage_UnpackNormal(Tolva_BitUnpacker& rxIn)
{
    Tolva_Vector_3 xNormal;
    Tolva_NetMsg_Data_CompressedNormal::From16Bits(static_cast<unsigned short>(rxIn.Unpack(16)), &xNormal);
    // A zero vector has no direction to scale to, so it is handed on as zero.
    if (xNormal.MagnitudeSqd() > 0.0f)
        xNormal.Normalise();
    return xNormal;
}

bool CFXMessage_Has(uint32_t uFlags, uint32_t uBit)
{
    return (uFlags & uBit) != 0;
}
} // namespace

// Codes 1 to 126 split the open range between 0 and 1 into equal steps; 0 and 127 are kept for the
// two ends. For example 0.5 gives 0.5 * 126 + 1 = 64.
uint32_t Tolva_Message_CFX_ClientUpdate_Entry::QuantiseUnit(float fValue)
{
    if (!(fValue > 0.0f))
        return 0; // also a value that is not a number
    if (fValue >= 1.0f)
        return 127;
    return static_cast<uint32_t>(fValue * 126.0f + 1.0f);
}

float Tolva_Message_CFX_ClientUpdate_Entry::DequantiseUnit(uint32_t uCode)
{
    if (uCode == 0)
        return 0.0f;
    // Answers the middle of the code's step, so the error stays within about 1/252: code 64 gives
    // 63.5 / 126, about 0.504.
    return uCode > 126 ? 1.0f : (static_cast<float>(uCode) - 0.5f) / 126.0f;
}

void Tolva_Message_CFX_ClientUpdate_Entry::Pack(Tolva_BitPacker& rxOut) const
{
    // The short form takes 16 bits in all for the marker, guid and kind, and has no room for a
    // second guid or a kind above 1. The subtraction is unsigned, so a guid below the base wraps
    // to a huge number and fails the range test too.
    bool const bShort = m_uSecondGuid == 0 && (m_iKind == 0 || m_iKind == 1) &&
                        m_uFirstGuid - kuCFXMessageShortGuidBase < kuCFXMessageShortGuidRange;
    rxOut.Pack(bShort ? 1u : 0u, 1);
    if (bShort)
    {
        rxOut.Pack(m_uFirstGuid - kuCFXMessageShortGuidBase, 14);
        rxOut.Pack(m_iKind == 1 ? 1u : 0u, 1);
    }
    else
    {
        Tolva_MessagePacking::PackGuid(rxOut, m_uFirstGuid);
        Tolva_MessagePacking::PackGuid(rxOut, m_uSecondGuid);
        rxOut.Pack(static_cast<uint32_t>(m_iKind < 0 ? 0 : (m_iKind > 7 ? 7 : m_iKind)), 3);
    }
    rxOut.Pack(CFXMessage_PackBody(m_iFirstBody), 14);
    // No marker is needed for the second body: the reader already knows from the second guid
    // whether one follows.
    if (m_uSecondGuid != 0)
        rxOut.Pack(CFXMessage_PackBody(m_iSecondBody), 14);
    // A start or change flag whose hash is 0 is sent as not set, so the reader never gets a start
    // without something to start.
    bool const bS = CFXMessage_Has(m_uFlags, CFXEffectBits::kuSoundStartedSinceSend) && m_uSoundHash != 0;
    bool const bP = CFXMessage_Has(m_uFlags, CFXEffectBits::kuParticlesStartedSinceSend) && m_uParticleHash != 0;
    bool const bA = CFXMessage_Has(m_uFlags, CFXEffectBits::kuAutomationChangedSinceSend) && m_uAutomationHash != 0;
    rxOut.Pack(bS ? 1u : 0u, 1);
    rxOut.Pack(bP ? 1u : 0u, 1);
    rxOut.Pack(bA ? 1u : 0u, 1);
    bool const bMoved = CFXMessage_Has(m_uFlags, CFXEffectBits::kuPositionChangedSinceSend);
    bool const bTurned = CFXMessage_Has(m_uFlags, CFXEffectBits::kuDirectionChangedSinceSend);
    bool const bLouder = CFXMessage_Has(m_uFlags, CFXEffectBits::kuVolumeChangedSinceSend);
    // A start or an automation change implies a position, so the moved bit is written only when
    // none of the three is set. The turned bit is likewise left out when particles start, as they
    // bring a normal.
    if (!bS && !bP && !bA)
        rxOut.Pack(bMoved ? 1u : 0u, 1);
    if (!bP)
        rxOut.Pack(bTurned ? 1u : 0u, 1);
    if (bS)
        rxOut.Pack(m_uSoundHash, 32);
    else
        rxOut.Pack(bLouder ? 1u : 0u, 1);
    if (bS || bLouder)
    {
        // Near-full volume costs one bit and arrives as exactly 1; a lower one costs eight.
        bool const bFull = m_fVolume >= 0.99f;
        rxOut.Pack(bFull ? 0u : 1u, 1);
        if (!bFull)
            rxOut.Pack(QuantiseUnit(m_fVolume), 7);
    }
    if (bP)
    {
        rxOut.Pack(m_uParticleHash, 32);
        bool const bDefault = m_uParticleFlags == kuCFXMessageDefaultParticleFlags;
        rxOut.Pack(bDefault ? 0u : 1u, 1);
        if (!bDefault)
            rxOut.Pack(m_uParticleFlags & 0xFFFFu, 16);
    }
    if (bA)
    {
        rxOut.Pack(m_uAutomationHash, 32);
        rxOut.Pack(QuantiseUnit(m_fAutomationParameter), 7);
    }
    // Has to come after all the markers, since they decide whether the position and the normal are
    // present.
    if (bS || bP || bA || bMoved)
        Tolva_NetMsg_System::CompressPosition(m_xPosition, rxOut);
    if (bP || bTurned)
        CFXMessage_PackNormal(rxOut, m_xNormal);
}

void Tolva_Message_CFX_ClientUpdate_Entry::Unpack(Tolva_BitUnpacker& rxIn)
{
    *this = Tolva_Message_CFX_ClientUpdate_Entry();
    // The entry was just put back to its defaults, so fields that are not in the stream hold
    // those, and the flags below are gathered from 0.
    if (rxIn.Unpack(1))
    {
        m_uFirstGuid = rxIn.Unpack(14) + kuCFXMessageShortGuidBase;
        m_iKind = static_cast<int32_t>(rxIn.Unpack(1));
        m_uSecondGuid = 0;
    }
    else
    {
        m_uFirstGuid = Tolva_MessagePacking::UnpackGuid(rxIn);
        m_uSecondGuid = Tolva_MessagePacking::UnpackGuid(rxIn);
        m_iKind = static_cast<int32_t>(rxIn.Unpack(3));
    }
    m_iFirstBody = static_cast<int32_t>(rxIn.Unpack(14)) - 1;
    m_iSecondBody = m_uSecondGuid != 0 ? static_cast<int32_t>(rxIn.Unpack(14)) - 1 : -1;
    bool const bS = rxIn.Unpack(1) != 0;
    bool const bP = rxIn.Unpack(1) != 0;
    bool const bA = rxIn.Unpack(1) != 0;
    // Sets the flags that the writer left implied: a sound start always carries volume and
    // position, though no bits were spent on saying so.
    if (bS)
        m_uFlags |= CFXEffectBits::kuSoundStartedSinceSend | CFXEffectBits::kuPositionChangedSinceSend |
                    CFXEffectBits::kuVolumeChangedSinceSend;
    if (bP)
        m_uFlags |= CFXEffectBits::kuParticlesStartedSinceSend | CFXEffectBits::kuPositionChangedSinceSend |
                    CFXEffectBits::kuDirectionChangedSinceSend;
    if (bA)
        m_uFlags |= CFXEffectBits::kuPositionChangedSinceSend | CFXEffectBits::kuAutomationChangedSinceSend;
    // The order of the tests matters: the bit is read only when the writer wrote one. Reading it
    // first would shift every later field.
    if (!bS && !bP && !bA && rxIn.Unpack(1))
        m_uFlags |= CFXEffectBits::kuPositionChangedSinceSend;
    if (!bP && rxIn.Unpack(1))
        m_uFlags |= CFXEffectBits::kuDirectionChangedSinceSend;
    bool bLouder = false;
    if (bS)
        m_uSoundHash = rxIn.Unpack(32);
    else if (rxIn.Unpack(1))
    {
        bLouder = true;
        m_uFlags |= CFXEffectBits::kuVolumeChangedSinceSend;
    }
    if (bS || bLouder)
        m_fVolume = rxIn.Unpack(1) ? DequantiseUnit(rxIn.Unpack(7)) : 1.0f;
    if (bP)
    {
        m_uParticleHash = rxIn.Unpack(32);
        m_uParticleFlags = rxIn.Unpack(1) ? rxIn.Unpack(16) : kuCFXMessageDefaultParticleFlags;
    }
    if (bA)
    {
        m_uAutomationHash = rxIn.Unpack(32);
        m_fAutomationParameter = DequantiseUnit(rxIn.Unpack(7));
    }
    // The flag test alone would do, as each of the three starts set it above; the condition is
    // spelled like the writer's.
    if (bS || bP || bA || CFXMessage_Has(m_uFlags, CFXEffectBits::kuPositionChangedSinceSend))
        Tolva_NetMsg_System::UncompressPosition(m_xPosition, rxIn);
    if (bP || CFXMessage_Has(m_uFlags, CFXEffectBits::kuDirectionChangedSinceSend))
        m_xNormal = CFXMessage_UnpackNormal(rxIn);
}

void Tolva_Message_CFX_ClientUpdate::Pack(Tolva_BitPacker& rxOut) const
{
    uint32_t const uCount = m_uCount > kuMaxEntries ? kuMaxEntries : m_uCount;
    if (uCount == 0)
        return;
    // The count is stored less one so that 1 to 32 fits 5 bits. This leaves no code for an empty
    // message, hence nothing is written for it.
    rxOut.Pack(uCount - 1, 5);
    for (uint32_t u = 0; u < uCount; ++u)
        m_axEntries[u].Pack(rxOut);
}

bool Tolva_Message_CFX_ClientUpdate::Unpack(Tolva_BitUnpacker& rxIn)
{
    // The count stays 0 until every entry was read whole. After a failure the array may hold
    // partly read entries, but the count covers none of them.
    m_uCount = 0;
    uint32_t const uCount = rxIn.Unpack(5) + 1;
    for (uint32_t u = 0; u < uCount && !rxIn.HasOverrun(); ++u)
        m_axEntries[u].Unpack(rxIn);
    if (rxIn.HasOverrun())
        return false;
    m_uCount = uCount;
    return true;
}

void Tolva_Message_CFX_ClientCreateDecal::Reset()
{
    *this = Tolva_Message_CFX_ClientCreateDecal();
}

// Leaves rxOut untouched when there is no top direction, so a caller can preset a fallback.
bool Tolva_Message_CFX_ClientCreateDecal::GetTopDirection(Tolva_Vector_3& rxOut) const
{
    if (m_bHasTop)
        rxOut = m_xTop;
    return m_bHasTop;
}

void Tolva_Message_CFX_ClientCreateDecal::Pack(Tolva_BitPacker& rxOut) const
{
    // Works on a copy because the index is cut to its low 7 bits before packing, and the message
    // itself must not change: 130 would go out as 2.
    Tolva_DecalSet_Properties xProperties = m_xProperties;
    xProperties.m_iIndex &= 0x7F;
    xProperties.Pack(rxOut);
    Tolva_NetMsg_System::CompressPosition(m_xPosition, rxOut);
    CFXMessage_PackNormal(rxOut, m_xNormal);
    rxOut.Pack(m_bHasTop ? 1u : 0u, 1);
    if (m_bHasTop)
        CFXMessage_PackNormal(rxOut, m_xTop);
}

bool Tolva_Message_CFX_ClientCreateDecal::Unpack(Tolva_BitUnpacker& rxIn)
{
    Reset();
    m_xProperties.Unpack(rxIn);
    // Cleared after the properties are read, so a received decal has no material hash whatever the
    // stream held. The started mark is not sent either and stays false from Reset.
    m_xProperties.m_uMaterialHash = 0;
    Tolva_NetMsg_System::UncompressPosition(m_xPosition, rxIn);
    m_xNormal = CFXMessage_UnpackNormal(rxIn);
    m_bHasTop = rxIn.Unpack(1) != 0;
    if (m_bHasTop)
        m_xTop = CFXMessage_UnpackNormal(rxIn);
    return !rxIn.HasOverrun();
}
