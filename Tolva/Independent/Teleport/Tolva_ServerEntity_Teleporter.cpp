/*
 * Implements two server entities: a destination, which holds a position and an orientation, and a
 * teleporter, which names its destinations by guid. Both are made through the class registry, stay
 * in a static list while they live and load from a versioned record. When triggered, an active
 * teleporter looks its destinations up in that list, packs them with its fade settings into one
 * message and sends it to all clients. A teleport-entity message instead passes one entity and the
 * first destination to Tolva_Teleport_System.
 */
#include "Tolva/Independent/Teleport/Tolva_ServerEntity_Teleporter.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Tolva_ServerEntity_Teleporter_Local
{
namespace
{
// A duration from a record: not a number keeps the current one, below 0 is 0.
void TakeDuration(float fValue, float& rfOut, char const* szWhich)
{
    // Infinities are refused here as well, not just NaN, so the stored duration stays finite.
    if (!std::isfinite(fValue))
    {
        Tolva_CommandConsole::Printf("Teleporter: %s fade duration is not a number; kept %.3f", szWhich, rfOut);
        return;
    }
    rfOut = fValue > 0.0f ? fValue : 0.0f;
}

// Copies raw bytes, so the offset needs no alignment. There is no bounds check: the caller must
// keep uOffset + uSize within the payload.
void Put(unsigned char* pucPayload, unsigned int uOffset, void const* pValue, unsigned int uSize)
{
    std::memcpy(pucPayload + uOffset, pValue, uSize);
}
} // namespace
} // namespace Tolva_ServerEntity_Teleporter_Local

Tolva_EntityHashTable<Tolva_ServerEntity_TeleportDestination> Tolva_ServerEntity_TeleportDestination::s_xList(16);
Tolva_EntityHashTable<Tolva_ServerEntity_Teleporter> Tolva_ServerEntity_Teleporter::s_xList(16);

Tolva_ServerEntity_TeleportDestination::Tolva_ServerEntity_TeleportDestination(unsigned int uGuid)
    : Tolva_Entity_Server(kusClassID, uGuid), m_xPosition(0.0f, 0.0f, 0.0f)
{
    SetNeverUpdateClient();
    // Being in this list is what lets a teleporter find the destination by its guid.
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_TeleportDestination::~Tolva_ServerEntity_TeleportDestination()
{
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Tolva_ServerEntity_TeleportDestination::Create(unsigned int uGuid)
{
    // Gives null when memory runs out instead of throwing.
    return new (std::nothrow) Tolva_ServerEntity_TeleportDestination(uGuid);
}

void Tolva_ServerEntity_TeleportDestination::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

bool Tolva_ServerEntity_TeleportDestination::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    SetNeverUpdates(true);
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Teleport destination %u: record cut short", GetGuid());
        return false;
    }
    // An unknown newer version is not a failure: the entity keeps its default values and the
    // method returns true. Only a short record or a failed base read returns false.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Teleport destination %u: record version %u not known; not read", GetGuid(), uVersion);
        return true;
    }
    // Version 0 records have no base entity part; their position follows the version number
    // directly.
    if (uVersion != 0)
    {
        if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
            return false;
        // The base class has read from the stream itself, not through xIn, so the reader must
        // catch up before it takes the next field.
        xIn.Resync();
    }
    float afPosition[3] = {};
    Tolva_Quat xOrientation;
    if (!xIn.Read(afPosition) || !xIn.Read(xOrientation))
    {
        Tolva_CommandConsole::Printf("Teleport destination %u: record cut short", GetGuid());
        return false;
    }
    // Stored only after both reads succeed, so a short record leaves the old position and
    // orientation in place.
    m_xPosition = Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]);
    m_xOrientation = xOrientation;
    return true;
}

// Writes the current version, base part included, in the order ReadFromChunkStream expects; change
// the two together.
void Tolva_ServerEntity_TeleportDestination::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_xPosition.x << m_xPosition.y << m_xPosition.z;
    rxStream << m_xOrientation.x << m_xOrientation.y << m_xOrientation.z << m_xOrientation.w;
}

Tolva_ServerEntity_Teleporter::Tolva_ServerEntity_Teleporter(unsigned int uGuid) : Tolva_Entity_Server(kusClassID, uGuid)
{
    SetNeverUpdateClient();
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_Teleporter::~Tolva_ServerEntity_Teleporter()
{
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Tolva_ServerEntity_Teleporter::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_Teleporter(uGuid);
}

void Tolva_ServerEntity_Teleporter::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

// Returns whether the flag changed: activating an active teleporter gives false. The other flag
// bits are kept.
bool Tolva_ServerEntity_Teleporter::SetActive(bool bActive)
{
    unsigned int const uOld = m_uFlags;
    m_uFlags = bActive ? (m_uFlags | kuFlagActive) : (m_uFlags & ~kuFlagActive);
    return m_uFlags != uOld;
}

// Layout in bytes: mask at 0, positions at 4 and 16, orientations at 28 and 44, then the two fade
// durations and the colour at 60, 64 and 68. Clearing it first leaves zeros for a destination that
// is not found and for a teleporter without the fade flag.
void Tolva_ServerEntity_Teleporter::FillPlayerTeleportPayload(unsigned char* pucPayload) const
{
    using Tolva_ServerEntity_Teleporter_Local::Put;
    std::memset(pucPayload, 0, Tolva_Teleport_System::kuPlayerTeleportPayloadSize);
    unsigned int uMask = 0;
    for (unsigned int u = 0; u < kuDestinations; ++u)
    {
        // Looked up at each trigger, not at load, so destinations may be created after the
        // teleporter or vanish before it is used.
        Tolva_ServerEntity_TeleportDestination const* const pxDestination =
            Tolva_ServerEntity_TeleportDestination::s_xList.FindEntity(m_auDestinationGuids[u], true);
        if (pxDestination == nullptr)
            continue;
        // Bit u says that destination u is filled in. If only the second is found, the mask is 2
        // and its data still sits at 16 and 44, not moved up.
        uMask |= 1u << u;
        Tolva_Vector_3 const& rxPosition = pxDestination->GetPosition();
        float const afPosition[3] = {rxPosition.x, rxPosition.y, rxPosition.z};
        Tolva_Quat const& rxOrientation = pxDestination->GetOrientation();
        float const afOrientation[4] = {rxOrientation.x, rxOrientation.y, rxOrientation.z, rxOrientation.w};
        Put(pucPayload, 4 + 12 * u, afPosition, sizeof afPosition);
        Put(pucPayload, 28 + 16 * u, afOrientation, sizeof afOrientation);
    }
    Put(pucPayload, 0, &uMask, 4);
    if (m_uFlags & kuFlagFade)
    {
        Put(pucPayload, 60, &m_fFirstFadeDuration, 4);
        Put(pucPayload, 64, &m_fSecondFadeDuration, 4);
        Put(pucPayload, 68, &m_uFadeColour, 4);
    }
}

// True means the message was dealt with, even if nothing came of it; other message types go to the
// base class.
bool Tolva_ServerEntity_Teleporter::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgActivate:
    case kusMsgDeactivate:
        SetActive(pxMessage->usMsgID == kusMsgActivate);
        return true;
    case kusMsgTrigger:
    {
        // An inactive teleporter swallows the trigger: no message is sent, and the base class does
        // not see it.
        if (!(m_uFlags & kuFlagActive))
            return true;
        Tolva_Message* const pxTeleport = Tolva_Network::CreateMessage(
            Tolva_Teleport_System::kusMsgPlayerTeleport, Tolva_Teleport_System::kuPlayerTeleportPayloadSize, 0, nullptr);
        if (pxTeleport == nullptr)
        {
            Tolva_CommandConsole::Printf("Teleporter %u: no message for the player teleport", GetGuid());
            return true;
        }
        FillPlayerTeleportPayload(static_cast<unsigned char*>(pxTeleport->pData));
        // Sent once per trigger and not repeated here, so delivery has to be guaranteed.
        pxTeleport->bGuaranteed = true;
        Send(pxTeleport, TOLVA_MSGTARGET_ALL_CLIENTS);
        return true;
    }
    case kusMsgTeleportEntity:
        // The size is checked before the first word, the entity's guid, is read. Only the first
        // destination is used, and the fade settings play no part.
        if ((m_uFlags & kuFlagActive) && pxMessage->pData != nullptr && pxMessage->uDataSize >= 4)
            Tolva_Teleport_System::TeleportEntity(Tolva_Network_MessageTable::Word(pxMessage, 0), m_auDestinationGuids[0]);
        return true;
    default:
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    }
}

bool Tolva_ServerEntity_Teleporter::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using Tolva_ServerEntity_Teleporter_Local::TakeDuration;
    SetNeverUpdates(true);
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Teleporter %u: record cut short", GetGuid());
        return false;
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Teleporter %u: record version %u not known; not read", GetGuid(), uVersion);
        return true;
    }
    // Only version 1 carries the base entity part; a version 0 record goes straight on to the
    // flags.
    if (uVersion == 1)
    {
        if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
            return false;
        xIn.Resync();
    }
    unsigned int uFlags = 0;
    float fSecond = 0.0f;
    float fFirst = 0.0f;
    unsigned int uColour = 0;
    unsigned int uCount = 0;
    // The second fade duration comes before the first in the record. The count is checked against
    // the data left, at 4 bytes a guid, before the loop relies on it.
    if (!xIn.Read(uFlags) || !xIn.Read(fSecond) || !xIn.Read(fFirst) || !xIn.Read(uColour) || !xIn.Read(uCount) ||
        !xIn.HasRoomFor(uCount, 4))
    {
        Tolva_CommandConsole::Printf("Teleporter %u: record cut short", GetGuid());
        return false;
    }
    unsigned int auGuids[kuDestinations] = {999, 999};
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uGuid = 999;
        if (!xIn.Read(uGuid))
        {
            Tolva_CommandConsole::Printf("Teleporter %u: record cut short", GetGuid());
            return false;
        }
        // Guids beyond the array are still read, so the stream moves past them, but they are
        // dropped. With a count of 1, the second entry stays 999.
        if (u < kuDestinations)
            auGuids[u] = uGuid;
    }
    // Members change only from here on, once the whole record has been read, so a record cut short
    // leaves the teleporter's own settings alone.
    m_uFlags = uFlags;
    TakeDuration(fSecond, m_fSecondFadeDuration, "second");
    TakeDuration(fFirst, m_fFirstFadeDuration, "first");
    m_uFadeColour = uColour;
    std::memcpy(m_auDestinationGuids, auGuids, sizeof auGuids);
    return true;
}

// Field order must match ReadFromChunkStream, second duration first. The count written is always
// kuDestinations, even for a teleporter loaded with fewer guids.
void Tolva_ServerEntity_Teleporter::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_uFlags << m_fSecondFadeDuration << m_fFirstFadeDuration << m_uFadeColour << kuDestinations;
    for (unsigned int const uGuid : m_auDestinationGuids)
        rxStream << uGuid;
}
