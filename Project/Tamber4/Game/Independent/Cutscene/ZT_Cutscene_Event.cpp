/*
 * Creates the game's cutscene events by kind number and loads the stop-replacing, attach and
 * detach records from a chunk stream. Each of these readers takes the record's own version first,
 * then lets the shared base record consume its part, then reads the fields that are left. They all
 * advance the same stream, so the order of these steps is the file format. A false return means
 * that a read failed, while an unfamiliar record version returns true and leaves the event at its
 * defaults.
 */
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event.h"

#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_AttachToXRay.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_DetachFromXRay.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_StopReplacing.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_Xray.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"

namespace ZT_Cutscene_Event_Local
{
namespace
{
constexpr int kiIgnoredWordVersion = 14;
} // namespace
} // namespace ZT_Cutscene_Event_Local

Tolva_Cutscene_Event* ZT_Cutscene_Event::Allocate(int iKind)
{
    // Each game kind gives a new heap object that nothing here keeps hold of, so it belongs to the
    // caller.
    switch (iKind)
    {
    case KIND_STOP_REPLACING: return new ZT_Cutscene_Event_StopReplacing;
    case KIND_XRAY: return new ZT_Cutscene_Event_Xray;
    case KIND_ATTACH_TO_XRAY: return new ZT_Cutscene_Event_AttachToXRay;
    case KIND_DETACH_FROM_XRAY: return new ZT_Cutscene_Event_DetachFromXRay;
    default: return nullptr;
    }
}

bool ZT_Cutscene_Event::ReadGameBaseRecord(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    if (!ReadCommonFromChunkStream(rxStream, iVersion))
        return false;
    // This tests the event chunk's version, not the record's own: at 13 the base record ends here,
    // at 14 four more bytes follow.
    if (iVersion < ZT_Cutscene_Event_Local::kiIgnoredWordVersion)
        return true;
    Tolva_RecordReader xIn(rxStream);
    return xIn.Skip(4);
}

ZT_Cutscene_Event_StopReplacing::ZT_Cutscene_Event_StopReplacing() : Tolva_Cutscene_Event(ZT_Cutscene_Event::KIND_STOP_REPLACING) {}

bool ZT_Cutscene_Event_StopReplacing::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const&)
{
    int iRecordVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iRecordVersion))
            return false;
    }
    // For a non-zero version even the common record stays unread, and m_bShow remains true.
    if (iRecordVersion != 0)
        return true;
    // This class derives straight from the engine's event, so it reads the common record without
    // the extra word that ReadGameBaseRecord skips.
    if (!ReadCommonFromChunkStream(rxStream, iVersion))
        return false;
    Tolva_RecordReader xIn(rxStream);
    return xIn.ReadBool(m_bShow);
}

ZT_Cutscene_Event_AttachToXRay::ZT_Cutscene_Event_AttachToXRay() : ZT_Cutscene_Event(KIND_ATTACH_TO_XRAY) {}

bool ZT_Cutscene_Event_AttachToXRay::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const& rxCutscene)
{
    unsigned int uRecordVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uRecordVersion))
            return false;
    }
    if (uRecordVersion != 0)
        return true;
    if (!ReadGameBaseRecord(rxStream, iVersion))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.ReadString(m_xTargetName))
        return false;
    // The name is resolved once, at load. A null result does not fail the record: Trigger's
    // dynamic_cast passes null on and nothing is attached.
    m_pxTarget = rxCutscene.FindActor(m_xTargetName.c_str());
    return true;
}

ZT_Cutscene_Event_DetachFromXRay::ZT_Cutscene_Event_DetachFromXRay() : ZT_Cutscene_Event(KIND_DETACH_FROM_XRAY) {}

bool ZT_Cutscene_Event_DetachFromXRay::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const&)
{
    unsigned int uRecordVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uRecordVersion))
            return false;
    }
    // The short circuit matters: the base record is read only for version 0, and any other version
    // succeeds without it.
    return uRecordVersion != 0 || ReadGameBaseRecord(rxStream, iVersion);
}
