/*
 * Builds the two sample objectives, their markers and the timeline that drives them, and later
 * reads them back from the finished level. Write sets up each entity in memory and passes it to
 * WriteServerHalf, while the overrides of WriteToChunkStream append the game's part of the
 * objective and marker records. GUID offsets tie everything together: objective u, marker u and
 * the messages to them all count from the same index. MakeMessageBlock fills the blocks
 * separately, so the caller has to place them at the indices it gives to Write. Check loads the
 * level, gathers what ReadRecord finds in file statics and compares it with the same constants.
 */
#include "Tools/ContentBuilder/tamber4_objective_samples.h"
#include "Tools/ContentBuilder/tamber4_objective_hud_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdint>
#include <vector>

namespace Tamber4_ObjectiveSamples
{
namespace
{
// The objective's version goes in front of the engine's record, but the marker's goes after it, so
// the two writers can't share one layout.
constexpr uint32_t kuObjectiveRecordVersion = 8;
constexpr uint32_t kuMarkerRecordVersion = 11;
constexpr uint32_t kuPayloadVersion = 2;
// The stored objective payload: version, blueprint hash, hidden, no notification.
constexpr unsigned int kuPayloadBytes = 4 + 4 + 1 + 1;

// Only the challenge flag varies between objectives; the other game fields are written as
// constants.
class GameObjective : public Tolva_ServerEntity_Objective
{
public:
    // The class is fixed to kusObjectiveClass because ReadRecord counts an objective by class as
    // well as by GUID.
    GameObjective(unsigned int uGuid, bool bChallenge) : Tolva_ServerEntity_Objective(kusObjectiveClass, uGuid), m_bChallenge(bChallenge) {}
    // Version 8: the engine's record, then hidden, challenge, no
    // notification, slot mode, event value, marker flag, notify when hidden
    // and no statistics.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuObjectiveRecordVersion;
        Tolva_ServerEntity_Objective::WriteToChunkStream(rxStream);
        // The type of each literal picks the stream operator, so false, 0 and 0u are not
        // interchangeable: the types are part of the record's format as much as the order is.
        rxStream << false << m_bChallenge << false << 0 << 0 << false << false << false;
    }

private:
    bool m_bChallenge;
};

// Inherits the engine's constructors and hands the record to WriteGameMarkerRecord, which also
// serves markers that aren't of this type.
class GameMarker : public Tolva_ServerEntity_ObjectiveMarker
{
public:
    using Tolva_ServerEntity_ObjectiveMarker::Tolva_ServerEntity_ObjectiveMarker;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteGameMarkerRecord(rxStream, *this); }
};

// What the check found among the level's entity records.
unsigned int s_uObjectives = 0;
unsigned int s_uMarkers = 0;
// File statics, because ReadRecord is registered as a plain function and has no object to keep its
// results in. Check resets them before loading.
std::vector<Tolva_TimelineTrigger_MessageBlock> s_axTimelineEntries;
// Called for the entity chunks while Check loads the level. Entities that aren't part of this
// sample are read and passed over with true; false comes back only when the record itself can't be
// read.
bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    // The first extra word is the GUID, and the low 16 bits of the second are the class.
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    // The ranges are half open and adjoin: objectives are 5441 and 5442, markers 5443 and 5444,
    // the timeline 5445. Raising kuObjectives without moving the later GUIDs would make them
    // overlap.
    if (uGuid >= kuFirstObjectiveGuid && uGuid < kuFirstObjectiveGuid + kuObjectives && usClass == kusObjectiveClass)
        ++s_uObjectives;
    if (uGuid >= kuFirstMarkerGuid && uGuid < kuFirstMarkerGuid + kuObjectives && usClass == Tolva_ServerEntity_ObjectiveMarker::kusClassID)
        ++s_uMarkers;
    if (uGuid == kuTimelineGuid && usClass == Tolva_ServerEntity_TimelineTrigger::kusClassID)
        Tamber4_WorldSamples::ReadTimelineEntries(acRecord, uGuid, s_axTimelineEntries);
    return true;
}

// Whether the block sends usMsgID with the stored payload to both objectives.
bool SendsToBoth(Tolva_StaticMessageBlock const* pxBlock, unsigned short usMsgID, bool bSwitchesMarkersOff)
{
    // The ready block must hold exactly 2 messages and the complete block 4, so an extra message
    // fails as well as a missing one.
    unsigned int const uMessages = bSwitchesMarkersOff ? 2 * kuObjectives : kuObjectives;
    if (!pxBlock || pxBlock->GetNumMessages() != uMessages)
        return false;
    for (unsigned int u = 0; u < kuObjectives; ++u)
    {
        // Messages are compared by position, so the order in which MakeMessageBlock adds them
        // matters. The payload is checked by its size, 10 bytes, not by its contents.
        Tolva_StaticMessage const* const pxMessage = pxBlock->GetMessagePointer(u);
        if (pxMessage->m_usMessageID != usMsgID || pxMessage->m_uTargetGuid != kuFirstObjectiveGuid + u ||
            pxMessage->m_usDataLength != kuPayloadBytes)
            return false;
    }
    // The switch-offs follow the objectives' messages: u = 2 expects marker 5443 and u = 3 expects
    // 5444.
    for (unsigned int u = kuObjectives; u < uMessages; ++u)
    {
        Tolva_StaticMessage const* const pxMessage = pxBlock->GetMessagePointer(u);
        if (pxMessage->m_usMessageID != Tolva_Entity::kusMsgDeactivate || pxMessage->m_uTargetGuid != kuFirstMarkerGuid + u - kuObjectives)
            return false;
    }
    return true;
}
} // namespace

void WriteGameMarkerRecord(Tolva_Chunk_Stream& rxStream, Tolva_ServerEntity_ObjectiveMarker const& rxMarker)
{
    // The qualified name calls the engine's version directly. A virtual call would come back here
    // through GameMarker and never end.
    rxMarker.Tolva_ServerEntity_ObjectiveMarker::WriteToChunkStream(rxStream);
    rxStream << kuMarkerRecordVersion << false << false << false << false << 0u << 0u << 0u;
    rxStream.WriteString(Tolva_String());
    rxStream << false;
    // A default volume group stands for having no range volume; the record still needs its bytes
    // at this place.
    Tolva_VolumeGroup().WriteToChunkStream(rxStream);
    rxStream << false << 0u << false;
}

void AddObjectiveMessage(Tolva_StaticMessageBlock& rxBlock, unsigned short usMsgID, unsigned int uObjectiveGuid)
{
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = usMsgID;
    xMessage.m_uTargetGuid = uObjectiveGuid;
    // The buffer must exist before the stream is made, since the payload is written straight into
    // the message's own data.
    xMessage.AllocateMessageData(kuPayloadBytes, true);
    Tolva_Chunk_Memory_Stream xPayload(static_cast<void*>(xMessage.GetData()), kuPayloadBytes);
    // The two flags are cast to unsigned char to match the single byte that kuPayloadBytes counts
    // for each.
    xPayload << kuPayloadVersion << 0u << static_cast<unsigned char>(0) << static_cast<unsigned char>(0);
    rxBlock.AddMessage(xMessage);
}

// Carries no payload, which is why Check registers this message with the no-data description.
void AddMarkerSwitchOff(Tolva_StaticMessageBlock& rxBlock, unsigned int uMarkerGuid)
{
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = Tolva_Entity::kusMsgDeactivate;
    xMessage.m_uTargetGuid = uMarkerGuid;
    rxBlock.AddMessage(xMessage);
}

void WriteGameObjective(Tolva_Chunk_Stream& out, unsigned int uGuid, unsigned int uNumber, unsigned int uMarkerGuid, unsigned int uState,
                        unsigned short usCompletedBlock, bool bChallenge, unsigned int uBlueprint)
{
    GameObjective xObjective(uGuid, bChallenge);
    // A hash of 0 means no blueprint, so the objective's blueprint is left unset.
    if (uBlueprint != 0)
        xObjective.SetBlueprint(Tamber4_ObjectiveHUDSamples::kuObjectivesType, uBlueprint);
    xObjective.RequestObjectiveState(uState);
    xObjective.SetNumber(uNumber);
    xObjective.AddMarker(uMarkerGuid);
    // 0xFFFF marks "no block", and then the objective gets no events at all.
    if (usCompletedBlock != 0xFFFFu)
    {
        Tolva_EventAndMessage xCompleted;
        xCompleted.usEventID = static_cast<unsigned short>(Tolva_ServerEntity_Objective::kiEventCompleted);
        xCompleted.xBlock.SetIndex(usCompletedBlock);
        xObjective.SetEvents(1, &xCompleted);
    }
    // Comes last because the record is taken from the object's state at this point.
    Tamber4_WorldSamples::WriteServerHalf(out, xObjective);
}

void WriteGameMarker(Tolva_Chunk_Stream& out, unsigned int uGuid, float fX, float fY, float fZ, float fRange)
{
    GameMarker xMarker(Tolva_ServerEntity_ObjectiveMarker::kusClassID, uGuid);
    xMarker.SetPosition(Tolva_Vector_3(fX, fY, fZ));
    xMarker.SetRange(fRange);
    Tamber4_WorldSamples::WriteServerHalf(out, xMarker);
}

// Index 0 gives the ready block; every other index gives the complete block. Objective messages go
// first, as SendsToBoth expects.
void MakeMessageBlock(unsigned int uIndex, Tolva_StaticMessageBlock& rxBlock)
{
    for (unsigned int u = 0; u < kuObjectives; ++u)
        AddObjectiveMessage(rxBlock, uIndex == 0 ? kusMsgReady : kusMsgComplete, kuFirstObjectiveGuid + u);
    // The uIndex test in the condition keeps this loop from running for the ready block.
    for (unsigned int u = 0; uIndex != 0 && u < kuObjectives; ++u)
        AddMarkerSwitchOff(rxBlock, kuFirstMarkerGuid + u);
}

void Write(Tolva_Chunk_Stream& out, unsigned short usFirstBlock, unsigned short usCompletedBlock)
{
    for (unsigned int u = 0; u < kuObjectives; ++u)
        WriteGameObjective(out, kuFirstObjectiveGuid + u, u + 1, kuFirstMarkerGuid + u, TOLVA_OBJECTIVE_STATE_PENDING,
                           u == 0 ? usCompletedBlock : static_cast<unsigned short>(0xFFFFu), false,
                           Tolva_GetHashID(u == 0 ? Tamber4_ObjectiveHUDSamples::kszPrimaryObjective
                                                  : Tamber4_ObjectiveHUDSamples::kszSecondPrimaryObjective));
    // The markers stand at x = -6 and x = 6, mirrored about the middle.
    for (unsigned int u = 0; u < kuObjectives; ++u)
        WriteGameMarker(out, kuFirstMarkerGuid + u, -6.0f + 12.0f * static_cast<float>(u), 0.0f, 4.0f, kfMarkerRange);
    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock axEntries[2];
    axEntries[0].uNameHash = Tolva_GetHashID("objectives ready");
    axEntries[0].fTime = kfReadyTime;
    axEntries[0].xBlock.SetIndex(usFirstBlock);
    axEntries[1].uNameHash = Tolva_GetHashID("objectives complete");
    axEntries[1].fTime = kfCompleteTime;
    // The complete block is taken to sit directly after the ready block in the level's list. The
    // cast is needed because adding 1 promotes the index to int.
    axEntries[1].xBlock.SetIndex(static_cast<unsigned short>(usFirstBlock + 1));
    xTimeline.SetEntries(2, axEntries);
    Tamber4_WorldSamples::WriteServerHalf(out, xTimeline);
}

int Check(unsigned short usFirstBlock)
{
    // Handlers are cleared before ReadRecord is registered; clearing afterwards would drop it too.
    // The message types are registered before the load so that they are known when the blocks are
    // read.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_StaticMessage_System::Initialise();
    Tolva_StaticMessage_System::RegisterMessageNode(new Tolva_StaticMessageDesc<Tamber4_WorldSamples::StoredPayload>(kusMsgReady));
    Tolva_StaticMessage_System::RegisterMessageNode(new Tolva_StaticMessageDesc<Tamber4_WorldSamples::StoredPayload>(kusMsgComplete));
    Tolva_StaticMessage_System::RegisterMessageNode(new Tolva_StaticMessageDesc_NoData(Tolva_Entity::kusMsgDeactivate));
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    s_uObjectives = s_uMarkers = 0;
    s_axTimelineEntries.clear();
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // The size test comes first and guards the two indexed reads. Times are compared exactly, as 1
    // and 3 have exact float values.
    bool const bTimeline = s_axTimelineEntries.size() == 2 && s_axTimelineEntries[0].fTime == kfReadyTime &&
                           s_axTimelineEntries[0].xBlock.GetIndex() == usFirstBlock && s_axTimelineEntries[1].fTime == kfCompleteTime &&
                           s_axTimelineEntries[1].xBlock.GetIndex() == usFirstBlock + 1;
    // The blocks belong to the message system, so they have to be compared before its Shutdown
    // below.
    bool const bBlocks = SendsToBoth(Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(usFirstBlock), kusMsgReady, false) &&
                         SendsToBoth(Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(usFirstBlock + 1), kusMsgComplete, true);
    bool const bOk = bLoaded && s_uObjectives == kuObjectives && s_uMarkers == kuObjectives && bTimeline && bBlocks;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u objectives, %u markers, timeline %s, messages %s)",
                                 bOk ? "drives its objectives" : "DOES NOT drive its objectives", s_uObjectives, s_uMarkers,
                                 bTimeline ? "read" : "MISSING", bBlocks ? "read" : "MISSING");
    s_axTimelineEntries.clear();
    Tolva_StaticMessage_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_ObjectiveSamples
