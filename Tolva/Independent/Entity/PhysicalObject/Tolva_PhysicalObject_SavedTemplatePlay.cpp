#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_SavedTemplatePlay.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace Tolva_PhysicalObject_SavedTemplatePlay_Local
{
namespace
{
bool IsTime(float fSeconds)
{
    return std::isfinite(fSeconds) && fSeconds >= 0.0f && fSeconds <= Tolva_PhysicalObject_SavedTemplatePlay::kfMaxSeconds;
}
} // namespace
} // namespace Tolva_PhysicalObject_SavedTemplatePlay_Local

void Tolva_PhysicalObject_SavedTemplatePlay::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << static_cast<unsigned char>(m_bPlaying ? 1u : 0u);
    if (m_bPlaying)
        rxStream << m_fEntryStartTime << m_fMoveTime;
}

bool Tolva_PhysicalObject_SavedTemplatePlay::Read(Tolva_RecordReader& rxIn, unsigned int uOwnerGuid)
{
    using namespace Tolva_PhysicalObject_SavedTemplatePlay_Local;
    unsigned char ucPlaying = 0;
    Tolva_PhysicalObject_SavedTemplatePlay xRead;
    if (!rxIn.Read(ucPlaying) || (ucPlaying == 1 && (!rxIn.Read(xRead.m_fEntryStartTime) || !rxIn.Read(xRead.m_fMoveTime))))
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
    *this = xRead;
    return true;
}
