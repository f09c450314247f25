/*
 * Gives switchable level logic its activation state, its message routing and its saved record. An
 * incoming message goes to the shared activatable rules first and reaches the server half only
 * when they decline it; activation events run the other way, server half first and then the hook.
 * The record has two readers: the member read for an entity loading itself, and a static parse
 * that can also step over the server part when there is no entity to fill. Both take the version
 * and the active word through the same local helpers, and both pass a recorded status on as not
 * yet reported.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ActivatableRules.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_ServerEntity_Activatable_Local
{
namespace
{
bool ReadVersion(Tolva_RecordReader& rxIn, int& riVersion)
{
    if (!rxIn.Read(riVersion))
    {
        Tolva_CommandConsole::Printf("Activatable record: cut short before its version");
        return false;
    }
    if (riVersion < 0)
    {
        Tolva_CommandConsole::Printf("Activatable record: version %d is not a version; refused", riVersion);
        return false;
    }
    return true;
}

bool ReadActiveWord(Tolva_RecordReader& rxIn, int iVersion, unsigned int& ruActive)
{
    if (rxIn.Read(ruActive))
        return true;
    Tolva_CommandConsole::Printf("Activatable record (version %d): cut short before its active word", iVersion);
    return false;
}
} // namespace
} // namespace Tolva_ServerEntity_Activatable_Local

Tolva_ServerEntity_Activatable::Tolva_ServerEntity_Activatable(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdateClient();
}

Tolva_ServerEntity_Activatable::Tolva_ServerEntity_Activatable(unsigned short usClassID, bool bActive)
    : Tolva_Entity_Server(usClassID, TOLVA_GUID_NONE)
{
    SetOwnStatusByte(bActive ? kStatusActive : 0);
    SetFlag(kFlagStatusInitialised, false);
    SetNeverUpdateClient();
}

bool Tolva_ServerEntity_Activatable::HandleMessage(Tolva_Message const* pxMessage)
{
    // The short-circuit matters: a message the rules have handled or swallowed must not reach the
    // server half as well.
    return Tolva_ActivatableRules::HandleMessage(*this, pxMessage) || Tolva_Entity_Server::HandleMessage(pxMessage);
}

void Tolva_ServerEntity_Activatable::OnEntityActivateMessage()
{
    Tolva_Entity_Server::OnEntityActivateMessage();
    OnActivation();
}

void Tolva_ServerEntity_Activatable::OnEntityDeactivateMessage()
{
    Tolva_Entity_Server::OnEntityDeactivateMessage();
    OnDeactivation();
}

void Tolva_ServerEntity_Activatable::OnDestruction()
{
    // An override has to call this version to keep the destroyed mark.
    SetAsDestroyed();
    SetEntityActive(false);
}

void Tolva_ServerEntity_Activatable::SetRecordedStatus(Status ucStatus)
{
    SetOwnStatusByte(ucStatus);
    // Clearing the flag makes the status count as unreported, so a loaded state is still announced
    // once.
    SetFlag(kFlagStatusInitialised, false);
}

bool Tolva_ServerEntity_Activatable::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerEntity_Activatable_Local;
    int iVersion = 0;
    {
        // The reader lives in its own scope and is gone before the server half reads from the same
        // stream.
        Tolva_RecordReader xIn(rxStream);
        if (!ReadVersion(xIn, iVersion))
            return false;
    }
    if (iVersion >= 3 && !Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    if (iVersion <= 3)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uActive = 0;
        if (!ReadActiveWord(xIn, iVersion, uActive))
            return false;
        // Version 3 holds both a server status and an active word, and the word wins for the
        // active bit alone: a status of active and frozen with a word of 0 becomes frozen only.
        SetRecordedStatus(static_cast<Status>((GetStatus() & ~kStatusActive) | (uActive != 0 ? kStatusActive : 0)));
    }
    return true;
}

void Tolva_ServerEntity_Activatable::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // No active word follows, because readers take one only up to version 3; adding it here would
    // shift everything stored after this record.
    rxStream << kiRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
}

bool Tolva_ServerEntity_Activatable::ParseChunkStream(Tolva_Chunk_Stream& rxStream, Status& rucStatus,
                                                      Tolva_ServerEntity_Activatable* pxServer, SkippedServerData* pxSkipped)
{
    using namespace Tolva_ServerEntity_Activatable_Local;
    int iVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!ReadVersion(xIn, iVersion))
            return false;
    }
    if (iVersion <= 1)
        return true;
    Status ucStatus = rucStatus;
    if (iVersion >= 3)
    {
        if (pxServer)
        {
            // The qualified call reads the server part alone. A virtual call would land in the
            // override, which would look for a second version word.
            if (!pxServer->Tolva_Entity_Server::ReadFromChunkStream(rxStream))
                return false;
            ucStatus = pxServer->GetStatus();
        }
        else
        {
            SkippedServerData xLocal;
            SkippedServerData& rxSkipped = pxSkipped ? *pxSkipped : xLocal;
            if (!SkipDataInChunkStream(rxStream, &rxSkipped))
                return false;
            // Active needs both bytes, frozen needs one: own active with an inactive template
            // instance gives inactive.
            bool const bActive = (rxSkipped.ucStatus & rxSkipped.ucTemplateInstanceStatus & kStatusActive) != 0;
            bool const bFrozen = ((rxSkipped.ucStatus | rxSkipped.ucTemplateInstanceStatus) & kStatusFrozen) != 0;
            ucStatus = static_cast<Status>((bActive ? kStatusActive : 0) | (bFrozen ? kStatusFrozen : 0));
        }
    }
    if (iVersion <= 3)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uActive = 0;
        if (!ReadActiveWord(xIn, iVersion, uActive))
            return false;
        ucStatus = static_cast<Status>((ucStatus & ~kStatusActive) | (uActive != 0 ? kStatusActive : 0));
        if (pxServer)
            pxServer->SetRecordedStatus(ucStatus);
    }
    // The caller's status changes only here, so a failed read leaves it as it was.
    rucStatus = ucStatus;
    return true;
}
