/*
 * Saves and loads a light's shadow flags and strength, as whole words in a chunk stream or as
 * packed bits in a network message. Both readers collect into locals and assign the members after
 * the last check, though a failed read has already moved the source on. Fields carry no names, so
 * each writer and its reader must keep the same order and widths.
 */
#include "Tolva/Independent/Shadows/Tolva_ShadowParameters.h"

#include <cmath>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_ShadowParameters_Local
{
namespace
{
// Payload bits of a self-sized packed float, by its 2-bit class.
constexpr unsigned int kauPackedFloatPayloadBits[4] = {11, 13, 16, 21};

bool ReadWord(Tolva_Chunk_Stream& rxStream, uint32_t& ruOut)
{
    return rxStream.Read(4, &ruOut) == 4;
}
}  // namespace
}  // namespace Tolva_ShadowParameters_Local

void Tolva_ShadowParameters::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    const uint32_t uVersion = kuVersion;
    rxStream.Write(4, &uVersion);
    rxStream.Write(4, &m_uFlags);
    rxStream.Write(4, &m_fStrength);
}

bool Tolva_ShadowParameters::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ShadowParameters_Local;
    uint32_t uVersion = 0, uFlags = 0, uStrengthBits = 0;
    if (!ReadWord(rxStream, uVersion))
    {
        Tolva_CommandConsole::Printf("Shadow parameters: record cut short\n");
        return false;
    }
    if (uVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("Shadow parameters: version %u is newer than %u; refused\n", uVersion, kuVersion);
        return false;
    }
    if (!ReadWord(rxStream, uFlags) || !ReadWord(rxStream, uStrengthBits))
    {
        Tolva_CommandConsole::Printf("Shadow parameters: record cut short\n");
        return false;
    }
    if (uVersion < 2)
    {
        // The older trailing words are skipped, not used, so that the stream ends up just past the
        // record.
        const unsigned int uSkip = uVersion == 0 ? 4u : 8u;
        if (rxStream.Skip(uSkip) != uSkip)
        {
            Tolva_CommandConsole::Printf("Shadow parameters: record cut short\n");
            return false;
        }
        // Flags 0x10 become 0x11, and 0x01 becomes 0x00.
        uFlags = (uFlags & ~0x01u) | ((uFlags >> 4) & 0x01u);
    }
    float fStrength;
    static_assert(sizeof(fStrength) == sizeof(uStrengthBits));
    // Copies the bit pattern; a numeric conversion would change the value.
    __builtin_memcpy(&fStrength, &uStrengthBits, 4);
    m_uFlags = uFlags;
    m_fStrength = fStrength;
    return true;
}

void Tolva_ShadowParameters::WriteToNetworkChunkStream(Tolva_BitPacker& rxPacker) const
{
    // Higher flag bits are not sent: 0x25 arrives as 0x05.
    rxPacker.Pack(m_uFlags & ((1u << kuNetworkFlagBits) - 1u), kuNetworkFlagBits);
    rxPacker.PackFloat(m_fStrength);
}

bool Tolva_ShadowParameters::ReadFromNetworkChunkStream(Tolva_BitUnpacker& rxUnpacker)
{
    using namespace Tolva_ShadowParameters_Local;
    if (rxUnpacker.GetBitsRemaining() < kuNetworkFlagBits + 2u)
        return false;
    const uint32_t uFlags = rxUnpacker.Unpack(kuNetworkFlagBits);
    // Peek leaves the 2-bit class in place for UnpackFloat while its payload size is checked;
    // class 0 needs 2 + 11 = 13 bits.
    if (rxUnpacker.GetBitsRemaining() < 2u + kauPackedFloatPayloadBits[rxUnpacker.Peek(2) & 3u])
        return false;
    float fStrength = 0.0f;
    rxUnpacker.UnpackFloat(fStrength);
    // Infinities are refused here as well.
    if (!std::isfinite(fStrength))
        return false;
    m_uFlags = uFlags;
    m_fStrength = fStrength;
    return true;
}
