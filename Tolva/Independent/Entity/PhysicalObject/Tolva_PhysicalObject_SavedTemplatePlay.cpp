#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_SavedTemplatePlay.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_RecordValues.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace Tolva_PhysicalObject_SavedTemplatePlay_Local
{
namespace
{
using Play = Tolva_PhysicalObject_SavedTemplatePlay;

bool IsTime(float fSeconds)
{
    return Tolva_RecordValues::IsTimeWithin(fSeconds, 0.0f, Play::kfMaxSeconds);
}

bool IsPoint(Tolva_Vector_3 const& v)
{
    return Tolva_RecordValues::IsVectorWithin(v, Play::kfMaxCoordinate);
}

// Finite and of unit length, to within what a saved rotation's rounding
// leaves.
bool IsRotation(Tolva_Quat const& q)
{
    return Tolva_RecordValues::IsUnitDirection(q);
}

bool ReadParts(Tolva_RecordReader& rxIn, Play& rxPlay, bool bDurations)
{
    if (!rxIn.Read(rxPlay.m_ucMoveParts))
        return false;
    rxPlay.m_bDurations = bDurations;
    if ((rxPlay.m_ucMoveParts & Play::kuPartPlace) &&
        !(rxIn.Read(rxPlay.m_xMovePosition) && rxIn.Read(rxPlay.m_xMoveOrientation) && rxIn.Read(rxPlay.m_xMoveVelocity)))
        return false;
    if ((rxPlay.m_ucMoveParts & Play::kuPartPath) &&
        !(rxIn.Read(rxPlay.m_xPathStart) && rxIn.Read(rxPlay.m_fPathElapsed) && (!bDurations || rxIn.Read(rxPlay.m_fPathDuration))))
        return false;
    return !(rxPlay.m_ucMoveParts & Play::kuPartTurn) || (rxIn.Read(rxPlay.m_xTurnStart) && rxIn.Read(rxPlay.m_xTurnReference) &&
                                                           rxIn.Read(rxPlay.m_fTurnElapsed) && (!bDurations || rxIn.Read(rxPlay.m_fTurnDuration)));
}

// A rotation as it is written: one a long turn's many small steps have
// drifted off unit length by more than rounding leaves is put back on it,
// so that the reader's unit-length check takes what was saved (one with no
// length to put back is written as it is).
Tolva_Quat AsWrittenRotation(Tolva_Quat const& q)
{
    return Tolva_RecordValues::AsWrittenDirection(q, q, 1.0e-5f);
}

// A time as it is written: within what the reader takes (a template played
// longer than the bound, or a time gone bad, would otherwise make the whole
// record unreadable).
float AsWrittenTime(float fSeconds)
{
    return Tolva_RecordValues::AsWrittenTime(fSeconds, Play::kfMaxSeconds);
}

// The parts the bits name in bounds (an unknown bit is not).
bool ArePartsInBounds(Play const& rxPlay)
{
    unsigned char const ucParts = rxPlay.m_ucMoveParts;
    if (ucParts & ~Play::kuAllParts)
        return false;
    if ((ucParts & Play::kuPartPlace) &&
        !(IsPoint(rxPlay.m_xMovePosition) && IsRotation(rxPlay.m_xMoveOrientation) && IsPoint(rxPlay.m_xMoveVelocity)))
        return false;
    if ((ucParts & Play::kuPartPath) && !(IsPoint(rxPlay.m_xPathStart) && IsTime(rxPlay.m_fPathElapsed) && IsTime(rxPlay.m_fPathDuration)))
        return false;
    return !(ucParts & Play::kuPartTurn) || (IsRotation(rxPlay.m_xTurnStart) && IsRotation(rxPlay.m_xTurnReference) &&
                                             IsTime(rxPlay.m_fTurnElapsed) && IsTime(rxPlay.m_fTurnDuration));
}
} // namespace
} // namespace Tolva_PhysicalObject_SavedTemplatePlay_Local

void Tolva_PhysicalObject_SavedTemplatePlay::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << static_cast<unsigned char>(m_bPlaying ? 1u : 0u);
    if (!m_bPlaying)
        return;
    using Tolva_PhysicalObject_SavedTemplatePlay_Local::AsWrittenRotation;
    using Tolva_PhysicalObject_SavedTemplatePlay_Local::AsWrittenTime;
    rxStream << AsWrittenTime(m_fEntryStartTime) << (m_fMoveTime == kfNoMove ? kfNoMove : AsWrittenTime(m_fMoveTime)) << m_ucMoveParts;
    if (m_ucMoveParts & kuPartPlace)
        rxStream << m_xMovePosition << AsWrittenRotation(m_xMoveOrientation) << m_xMoveVelocity;
    if (m_ucMoveParts & kuPartPath)
        rxStream << m_xPathStart << AsWrittenTime(m_fPathElapsed) << AsWrittenTime(m_fPathDuration);
    if (m_ucMoveParts & kuPartTurn)
        rxStream << AsWrittenRotation(m_xTurnStart) << AsWrittenRotation(m_xTurnReference) << AsWrittenTime(m_fTurnElapsed)
                 << AsWrittenTime(m_fTurnDuration);
}

bool Tolva_PhysicalObject_SavedTemplatePlay::Read(Tolva_RecordReader& rxIn, unsigned int uOwnerGuid, bool bWithMoveStand, bool bWithDurations)
{
    using namespace Tolva_PhysicalObject_SavedTemplatePlay_Local;
    unsigned char ucPlaying = 0;
    Tolva_PhysicalObject_SavedTemplatePlay xRead;
    if (!rxIn.Read(ucPlaying) ||
        (ucPlaying == 1 && (!rxIn.Read(xRead.m_fEntryStartTime) || !rxIn.Read(xRead.m_fMoveTime) || (bWithMoveStand && !ReadParts(rxIn, xRead, bWithDurations)))))
    {
        Tolva_CommandConsole::Printf("Object %u: saved template play cut short; refused\n", uOwnerGuid);
        return false;
    }
    xRead.m_bPlaying = ucPlaying == 1;
    bool const bMoveTime = xRead.m_fMoveTime == kfNoMove || IsTime(xRead.m_fMoveTime);
    if (ucPlaying > 1 || (xRead.m_bPlaying && (!IsTime(xRead.m_fEntryStartTime) || !bMoveTime)))
    {
        Tolva_CommandConsole::Printf("Object %u: saved template play (flag %u, entry start %g, move time %g) out of bounds; refused\n", uOwnerGuid,
                                     static_cast<unsigned int>(ucPlaying), static_cast<double>(xRead.m_fEntryStartTime),
                                     static_cast<double>(xRead.m_fMoveTime));
        return false;
    }
    if (!ArePartsInBounds(xRead))
    {
        Tolva_CommandConsole::Printf("Object %u: saved template play's move stand (parts %#x) out of bounds; refused\n", uOwnerGuid,
                                     static_cast<unsigned int>(xRead.m_ucMoveParts));
        return false;
    }
    *this = xRead;
    return true;
}
