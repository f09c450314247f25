/*
 * Turns the snuff box's messages and create data into bytes and back. Each Read takes the same
 * path: check that enough input is there, decode, check the values where the type has a limited
 * range, and fill the caller's struct last. Each Write mirrors its Read field for field and checks
 * nothing, so the sender must hold values that Read accepts. Messages use fixed byte offsets,
 * while the create data is a packed sequence in which the order of the calls is the format.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_Messages.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PayloadBytes.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <cstring>

namespace ZT_SnuffBox_Messages_Local
{
namespace
{
using ZT_PayloadBytes::Get;

// Copies through memcpy, so uAt needs no alignment for T. The size written is that of the
// argument's type and there is no bounds check: uAt + sizeof(T) must stay within the caller's
// buffer.
template <class T>
void Put(unsigned char* puc, unsigned int uAt, T const& xValue)
{
    std::memcpy(puc + uAt, &xValue, sizeof(T));
}

// True means refused, so callers return false on it. A payload longer than uNeeded passes and its
// extra bytes are ignored; a null pointer is refused whatever uSize says.
bool Short(unsigned char const* puc, unsigned int uSize, unsigned int uNeeded, unsigned int uBox, char const* szWhat)
{
    if (puc && uSize >= uNeeded)
        return false;
    // A null payload is logged as 0 bytes, even if the caller passed a size of 20.
    Tolva_CommandConsole::Printf("Snuff box %u: %s of %u bytes refused (needs %u)\n", uBox, szWhat, puc ? uSize : 0u, uNeeded);
    return true;
}

// The values a box can hold: a known state, blocking mode and team, finite
// times.
bool Usable(unsigned int uState, unsigned int uBlocking, unsigned int uTeam, float fA, float fB, float fC)
{
    // The values are unsigned, so upper bounds are enough. State and blocking mode compare against
    // counts (12 passes, 13 fails; 3 passes, 4 fails), but kuNoTeam is itself a legal value, hence
    // <= for the team.
    return uState < ZT_SNUFFBOX_STATE_COUNT && uBlocking < ZT_SnuffBox_Messages::kuBlockingModes &&
           uTeam <= ZT_SnuffBox_Messages::kuNoTeam && std::isfinite(fA) && std::isfinite(fB) && std::isfinite(fC);
}
} // namespace
} // namespace ZT_SnuffBox_Messages_Local

// Length is the only check here: any u32 is taken as the guid, 999 included.
bool ZT_Message_SnuffBoxStartInteraction::Read(unsigned char const* puc, unsigned int uSize, unsigned int uBox,
                                               ZT_Message_SnuffBoxStartInteraction& rxOut)
{
    if (ZT_SnuffBox_Messages_Local::Short(puc, uSize, kuBytes, uBox, "start of an interaction"))
        return false;
    rxOut.uPlayerInfoGuid = ZT_PayloadBytes::Get<unsigned int>(puc, 0);
    return true;
}

// The array reference fixes the buffer's size at compile time; an array of any other length does
// not compile.
void ZT_Message_SnuffBoxStartInteraction::Write(unsigned char (&aucOut)[kuBytes]) const
{
    ZT_SnuffBox_Messages_Local::Put(aucOut, 0, uPlayerInfoGuid);
}

bool ZT_Message_SnuffBoxEndInteraction::Read(unsigned char const* puc, unsigned int uSize, unsigned int uBox,
                                             ZT_Message_SnuffBoxEndInteraction& rxOut)
{
    if (ZT_SnuffBox_Messages_Local::Short(puc, uSize, kuBytes, uBox, "end of an interaction"))
        return false;
    // Short has already ensured that the one byte exists, so puc[0] may be read here.
    if (puc[0] >= ZT_SnuffBox_Messages::kuBlockingModes)
    {
        Tolva_CommandConsole::Printf("Snuff box %u: end of an interaction refused: blocking mode %u is unknown\n", uBox, puc[0]);
        return false;
    }
    rxOut.uBlockingMode = puc[0];
    return true;
}

void ZT_Message_SnuffBoxEndInteraction::Write(unsigned char (&aucOut)[kuBytes]) const
{
    aucOut[0] = static_cast<unsigned char>(uBlockingMode);
}

bool ZT_Message_SnuffBoxStateChange::Read(unsigned char const* puc, unsigned int uSize, unsigned int uBox, ZT_Message_SnuffBoxStateChange& rxOut)
{
    using namespace ZT_SnuffBox_Messages_Local;
    if (Short(puc, uSize, kuBytes, uBox, "state change"))
        return false;
    // Decoded into a local so that a refusal further down leaves nothing half written in rxOut.
    ZT_Message_SnuffBoxStateChange xIn;
    xIn.uInteractingPlayer = Get<unsigned int>(puc, 0);
    xIn.uLastInteractingPlayer = Get<unsigned int>(puc, 4);
    xIn.uState = puc[8];
    xIn.uBlockingMode = puc[9];
    xIn.uOwnerTeam = puc[10];
    // Byte 11 is skipped: the three single bytes end at 10, and the padding puts the floats on
    // offsets 12 and 16, both multiples of 4.
    xIn.fScoringStart = Get<float>(puc, 12);
    xIn.fScoringEnd = Get<float>(puc, 16);
    // This message carries two times; the constant 0.0f fills Usable's third slot and always
    // passes.
    if (!Usable(xIn.uState, xIn.uBlockingMode, xIn.uOwnerTeam, xIn.fScoringStart, xIn.fScoringEnd, 0.0f))
    {
        Tolva_CommandConsole::Printf("Snuff box %u: state change refused: state %u, blocking %u, team %u or a time is not usable\n", uBox,
                                     xIn.uState, xIn.uBlockingMode, xIn.uOwnerTeam);
        return false;
    }
    rxOut = xIn;
    return true;
}

void ZT_Message_SnuffBoxStateChange::Write(unsigned char (&aucOut)[kuBytes]) const
{
    using namespace ZT_SnuffBox_Messages_Local;
    // The fields below cover every byte except 11. Clearing first sends that byte as 0 instead of
    // whatever the caller's buffer held.
    std::memset(aucOut, 0, kuBytes);
    Put(aucOut, 0, uInteractingPlayer);
    Put(aucOut, 4, uLastInteractingPlayer);
    aucOut[8] = static_cast<unsigned char>(uState);
    aucOut[9] = static_cast<unsigned char>(uBlockingMode);
    aucOut[10] = static_cast<unsigned char>(uOwnerTeam);
    Put(aucOut, 12, fScoringStart);
    Put(aucOut, 16, fScoringEnd);
}

bool ZT_SnuffBox_CreateData::Read(Tolva_RecordReader& rxIn, unsigned int uBox, ZT_SnuffBox_CreateData& rxOut)
{
    ZT_SnuffBox_CreateData xIn;
    // These three fields take one byte each in the stream but are unsigned int in the struct, so
    // they are read into bytes and widened once the whole record has arrived.
    unsigned char ucTeam = 0, ucBlocking = 0, ucState = 0;
    // The && chain stops at the first read that fails, and its order must match Write's. Five
    // 4-byte fields, three single bytes and a last float give 20 + 3 + 4 = 27 bytes.
    bool const bRead = rxIn.Read(xIn.uBlueprintHash) && rxIn.Read(xIn.uInteractingPlayer) && rxIn.Read(xIn.uLastInteractingPlayer) &&
                       rxIn.Read(xIn.fScoringStart) && rxIn.Read(xIn.fScoringEnd) && rxIn.Read(ucTeam) && rxIn.Read(ucBlocking) &&
                       rxIn.Read(ucState) && rxIn.Read(xIn.fTimerEnd);
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Snuff box %u: create data cut short; box unchanged\n", uBox);
        return false;
    }
    xIn.uOwnerTeam = ucTeam;
    xIn.uBlockingMode = ucBlocking;
    xIn.uState = ucState;
    // Unlike the state change, all three times are real here, so a timer end that is not finite
    // also refuses the record.
    if (!ZT_SnuffBox_Messages_Local::Usable(xIn.uState, xIn.uBlockingMode, xIn.uOwnerTeam, xIn.fScoringStart, xIn.fScoringEnd, xIn.fTimerEnd))
    {
        Tolva_CommandConsole::Printf("Snuff box %u: create data refused: state %u, blocking %u, team %u or a time is not usable\n", uBox,
                                     xIn.uState, xIn.uBlockingMode, xIn.uOwnerTeam);
        return false;
    }
    rxOut = xIn;
    return true;
}

void ZT_SnuffBox_CreateData::Write(Tolva_Chunk_Stream& rxStream) const
{
    // The casts make each of the three small fields a single byte. Their order is team, blocking,
    // state, the reverse of the state change message, so the two layouts can't share code.
    rxStream << uBlueprintHash << uInteractingPlayer << uLastInteractingPlayer << fScoringStart << fScoringEnd
             << static_cast<unsigned char>(uOwnerTeam) << static_cast<unsigned char>(uBlockingMode) << static_cast<unsigned char>(uState)
             << fTimerEnd;
}
