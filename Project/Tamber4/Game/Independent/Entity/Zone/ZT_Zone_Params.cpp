/*
 * Reads and writes the placement records of both zone kinds and supplies the helpers they share
 * for shape, container, player lists and network messages. Each reader fills a copy of the params
 * and assigns it back only after every check has passed. Shape and container values are fetched
 * from the shared blueprint on each call and fall back to 0 when it is not found. A client update
 * is either sent at once with SendClientUpdate, or created with CreatePendingClientUpdate and
 * filled later with FillPendingClientUpdate, in that order.
 */
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Params.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>
#include <new>

namespace ZT_Zone_Params_Local
{
namespace
{
// Rejects infinities as well as NaN, in any of the three components.
bool IsFinite(Tolva_Vector_3 const& rxPoint) { return std::isfinite(rxPoint.x) && std::isfinite(rxPoint.y) && std::isfinite(rxPoint.z); }

// Looked up anew on each call and possibly null, so each user supplies its own fallback.
Tolva_Blueprint const* SharedBlueprint()
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Zone::kuSharedBlueprintType, ZT_Zone::kuSharedBlueprintName);
}

// One team's (or the common) part of the controlled zone's old presentation
// block: a colour, a u32, two floats and a string.
bool SkipPresentation(Tolva_RecordReader& rxIn) { return rxIn.Skip(16 + 4 + 8) && rxIn.SkipString(); }

// Called for versions up to 6 only. The sizes must be exact, because the fields after the block
// are read from wherever the skipping stops.
bool SkipLegacyBlock(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    for (unsigned int uTeam = 0; uTeam < 2; ++uTeam)
    {
        // Up to version 2 each team's part begins with two extra floats, 8 bytes.
        if (uVersion <= 2 && !rxIn.Skip(8))
            return false;
        // One presentation is 28 fixed bytes and a string. From version 4 each team has two of
        // them, so a version 4 block holds four in all.
        if (!SkipPresentation(rxIn) || (uVersion >= 4 && !SkipPresentation(rxIn)))
            return false;
    }
    // Version 3 gives 2 floats (8 bytes), version 4 gives 4 (16 bytes) and version 6 gives 6 (24
    // bytes).
    unsigned int const uFloats = 2 + (uVersion >= 4 ? 2 : 0) + (uVersion >= 6 ? 2 : 0);
    return rxIn.Skip(4 * uFloats);
}
} // namespace
} // namespace ZT_Zone_Params_Local

float ZT_Zone::GetCaptureTimeMultiplier(unsigned int uCount)
{
    static constexpr float s_afZoneCaptureMultipliers[5] = {0.0f, 1.0f, 1.4f, 1.6f, 1.7f};
    // The bound test comes before the indexing: a count of 4 reads the last entry, 1.7, and 5 or
    // more does not touch the table.
    return uCount < 5 ? s_afZoneCaptureMultipliers[uCount] : 1.75f;
}

// The override replaces the radius only; the height still comes from the blueprint. With an
// override of 5 and no blueprint, the cylinder has radius 5 and height 0.
void ZT_Zone::BuildCylinder(Tolva_Volume_Cylinder& rxOut, Tolva_Vector_3 const& rxPosition, bool bOverrideRadius, float fRadius)
{
    Tolva_Blueprint const* const pxShared = ZT_Zone_Params_Local::SharedBlueprint();
    float const fShared = pxShared ? pxShared->GetParameterAsFloat(kuParamRadius, 0.0f) : 0.0f;
    rxOut = Tolva_Volume_Cylinder(rxPosition, Tolva_Quat(), bOverrideRadius ? fRadius : fShared,
                                  pxShared ? pxShared->GetParameterAsFloat(kuParamHeight, 0.0f) : 0.0f);
}

unsigned int ZT_Zone::GetContainerHash()
{
    Tolva_Blueprint const* const pxShared = ZT_Zone_Params_Local::SharedBlueprint();
    return pxShared ? pxShared->GetParameterAsHash(kuParamContainer, 0) : 0u;
}

bool ZT_Zone::ListHolds(uint32_t const (&auList)[8], unsigned int uGuid)
{
    // Free list slots hold 999 as well, so without this test asking for "none" would match the
    // first free slot.
    if (uGuid == kuNone)
        return false;
    for (uint32_t const uListed : auList)
        if (uListed == uGuid)
            return true;
    return false;
}

bool ZT_Zone::RegisterGeneralMessage(unsigned short usMsgID, unsigned short usClassID)
{
    // Makes repeated calls harmless: a message already registered for the class is not built a
    // second time.
    if (Tolva_NetMsg::FindNetMsgObject(usMsgID, usClassID))
        return true;
    // Three fields in 12 bytes. The object is neither stored nor freed here; later calls find it
    // through FindNetMsgObject.
    Tolva_NetMsg* const pxType = new (std::nothrow) Tolva_NetMsg(usMsgID, usClassID, 3, 12);
    if (!pxType)
        return false;
    // The fields sit at byte offsets 0, 4 and 8 with 32 bits each, so values travel at full width.
    // Offsets and types must match the general message structs that are copied into the payload.
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, 0, 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_FLOAT, 4, 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, 8, 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->EndRegistration();
    return true;
}

// pData must point to at least uSize bytes laid out as the zone class's update record, for a kill
// zone the 48 bytes of ZT_Message_KillZone_ClientUpdate.
void ZT_Zone::SendClientUpdate(Tolva_Entity_Server const& rxZone, void const* pData, unsigned int uSize)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_Entity_Server::kusMsgClientUpdate, uSize, rxZone.GetClassID(), nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, pData, uSize);
    rxZone.Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

void ZT_Zone::CreatePendingClientUpdate(Tolva_Entity_Server& rxZone, unsigned int uSize)
{
    // The result is stored unchecked and may be null; FillPendingClientUpdate does the checking.
    // Creating and filling are separate steps because the kill zone fills its update on the worker
    // pool.
    rxZone.SetPendingClientUpdateMessage(Tolva_Network::CreateMessage(Tolva_Entity_Server::kusMsgClientUpdate, uSize, rxZone.GetClassID(), nullptr));
}

void ZT_Zone::FillPendingClientUpdate(Tolva_Entity_Server const& rxZone, void const* pData, unsigned int uSize)
{
    Tolva_Message* const pxMessage = rxZone.GetPendingClientUpdateMessage();
    // The size test keeps the copy inside the message's buffer. When the message is missing or too
    // small, nothing is copied and nothing is reported.
    if (pxMessage && pxMessage->pData && pxMessage->uDataSize >= uSize)
        std::memcpy(pxMessage->pData, pData, uSize);
}

// ---------------------------------------------------------------------------
// Kill zone

bool ZT_KillZone_Params::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    // Kill zone records start at version 1, so 0 is refused here, while the controlled zone's
    // reader accepts it.
    if (!xIn.Read(uVersion) || uVersion < 1 || uVersion > s_uChunkVersion)
    {
        Tolva_CommandConsole::Printf("Kill zone params: %s; refused\n", xIn.IsOk() ? "unknown version" : "cut short before the version");
        return false;
    }
    // Starting from the current values lets fields that an older record lacks keep what they had.
    // A version 8 record read into fresh params leaves both flags false and the radius at 1.
    ZT_KillZone_Params xRead = *this;
    // The time limit comes before fParam in the record, the reverse of their order in the struct.
    bool bOk = xIn.Read(xRead.uZoneId) && xIn.Read(xRead.xPosition) && xIn.Read(xRead.fTimeLimit) && xIn.Read(xRead.fParam);
    if (bOk && uVersion >= 9)
        bOk = xIn.ReadBool(xRead.bInfiniteLifeTime) && xIn.ReadBool(xRead.bOverrideRadius) && xIn.Read(xRead.fRadius);
    if (!bOk || !ZT_Zone_Params_Local::IsFinite(xRead.xPosition) || !std::isfinite(xRead.fTimeLimit) || !std::isfinite(xRead.fRadius))
    {
        Tolva_CommandConsole::Printf("Kill zone params (version %u): cut short or not a number; refused\n", uVersion);
        return false;
    }
    *this = xRead;
    return true;
}

void ZT_KillZone_Params::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order must stay the reader's, version first. A further field needs a higher
    // s_uChunkVersion and its own version test in the reader, or older records would be misread.
    rxStream << s_uChunkVersion << uZoneId << xPosition << fTimeLimit << fParam << bInfiniteLifeTime << bOverrideRadius << fRadius;
}

// ---------------------------------------------------------------------------
// Controlled zone

bool ZT_ControlledZone_Params::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion) || uVersion > s_uChunkVersion)
    {
        Tolva_CommandConsole::Printf("Controlled zone params: %s; refused\n", xIn.IsOk() ? "unknown version" : "cut short before the version");
        return false;
    }
    // The copy also carries iLastNotifiedTeam and uParamByte, which are not in the record, through
    // the final assignment unchanged.
    ZT_ControlledZone_Params xRead = *this;
    // Each "version too old, or read it" test skips a field the record does not have. A version 3
    // record supplies the position, the discarded block and the controlling team; zone id and
    // fParam keep their current values.
    bool bOk = (uVersion < 5 || xIn.Read(xRead.uZoneId)) && xIn.Read(xRead.xPosition);
    bOk = bOk && (uVersion > 6 || ZT_Zone_Params_Local::SkipLegacyBlock(xIn, uVersion));
    bOk = bOk && (uVersion < 8 || xIn.Read(xRead.fParam)) && (uVersion < 2 || xIn.Read(xRead.iControllingTeam));
    if (!bOk || !ZT_Zone_Params_Local::IsFinite(xRead.xPosition))
    {
        Tolva_CommandConsole::Printf("Controlled zone params (version %u): cut short or not a number; refused\n", uVersion);
        return false;
    }
    *this = xRead;
    return true;
}

void ZT_ControlledZone_Params::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // No presentation block is written, as the reader expects one only up to version 6.
    rxStream << s_uChunkVersion << uZoneId << xPosition << fParam << iControllingTeam;
}
