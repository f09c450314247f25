/*
 * Forms the common layer between activatable entities and concrete triggers. The activation,
 * trigger and destruction callbacks are turned into a reset or into the message blocks of the
 * matching event, and a per-step update is left to the shared rules. Constructors enter the
 * trigger in a static table and the destructor removes it. In the record, a version word follows
 * the activatable part, and a derived class's own data starts right behind it.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ActivatableRules.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

Tolva_EntityHashTable<Tolva_ServerEntity_Trigger> Tolva_ServerEntity_Trigger::s_xList(128);

namespace Tolva_ServerEntity_Trigger_Local
{
namespace
{
// Block references that records before version 6 carried.
constexpr unsigned int kuOldReferenceBytes = 10;
} // namespace
} // namespace Tolva_ServerEntity_Trigger_Local

Tolva_ServerEntity_Trigger::Tolva_ServerEntity_Trigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Activatable(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_Trigger::Tolva_ServerEntity_Trigger(unsigned short usClassID, bool bActive)
    : Tolva_ServerEntity_Activatable(usClassID, bActive)
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_Trigger::~Tolva_ServerEntity_Trigger() { s_xList.InternalErase(GetGuid(), this); }

void Tolva_ServerEntity_Trigger::Update() { Tolva_ActivatableRules::UpdateTrigger(*this); }

bool Tolva_ServerEntity_Trigger::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    // Only this hash is answered here, through the virtual IsTriggered, so a derived trigger
    // reports its own state; other hashes go to the activatable base.
    if (uNameHash == kuPropTriggered)
    {
        rxOut = IsTriggered();
        return true;
    }
    return Tolva_ServerEntity_Activatable::GetProperty(uNameHash, rxOut, xArgument);
}

void Tolva_ServerEntity_Trigger::SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock)
{
    rxBlock.SendMessagesForTriggeringEntity(GetGuid(), GetTriggeringEntity());
}

bool Tolva_ServerEntity_Trigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    return Tolva_ServerEntity_Activatable::ReadFromChunkStream(rxStream) && ReadTriggerVersion(rxStream);
}

void Tolva_ServerEntity_Trigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Activatable::WriteToChunkStream(rxStream);
    rxStream << kiTriggerVersion;
}

void Tolva_ServerEntity_Trigger::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    int const iCount = GetEventCount();
    // The count goes first, so a reader knows how many pairs of event and block follow; with no
    // events the zero is all that is written.
    rxStream << iCount;
    for (int i = 0; i < iCount; ++i)
    {
        Tolva_EventAndMessage const& rxEntry = GetEvents()[i];
        rxStream << rxEntry.usEventID;
        rxEntry.xBlock.WriteToChunkStream(rxStream);
    }
}

// Reset is virtual, so each activation also restarts what the derived class keeps, such as a time
// trigger's remaining time.
void Tolva_ServerEntity_Trigger::OnActivation() { Reset(); }

void Tolva_ServerEntity_Trigger::OnTrigger() { SendMessagesForEvent(kiEventTriggered); }

void Tolva_ServerEntity_Trigger::OnUnTrigger() { SendMessagesForEvent(kiEventUnTriggered); }

void Tolva_ServerEntity_Trigger::OnDestruction()
{
    // Sent before the base's destruction step, while the activatable part has not yet been through
    // its own.
    SendMessagesForEvent(kiEventDestroyed);
    Tolva_ServerEntity_Activatable::OnDestruction();
}

bool Tolva_ServerEntity_Trigger::ReadTriggerVersion(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    if (!xIn.Read(iVersion))
    {
        Tolva_CommandConsole::Printf("Trigger record: cut short before its trigger version");
        return false;
    }
    // Must precede the tests below, where a negative number would pass as an old version and skip
    // bytes.
    if (iVersion < 0)
    {
        Tolva_CommandConsole::Printf("Trigger record: trigger version %d is not a version; refused", iVersion);
        return false;
    }
    // The two skips build on each other. Version 5 skips ten bytes and then the padding, two bytes
    // when the ten started on a multiple of four; version 6 does the alignment alone, and from 7
    // on nothing is skipped. Leaving either out would make the derived class read its fields from
    // the wrong place.
    if ((iVersion < 6 && !xIn.Skip(Tolva_ServerEntity_Trigger_Local::kuOldReferenceBytes)) ||
        (iVersion <= 6 && !xIn.SkipToAlignment4()))
    {
        Tolva_CommandConsole::Printf("Trigger record (trigger version %d): cut short in its old block references", iVersion);
        return false;
    }
    return true;
}
