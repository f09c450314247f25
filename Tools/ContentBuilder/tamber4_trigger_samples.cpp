/*
 * Writes an interaction trigger and a look-at trigger into the level's stream, and reads the built
 * level back to see that both are there. Each class wraps an engine trigger and overrides
 * WriteToChunkStream to put a game word ahead of the engine's record and the game's fields after
 * it. That leading word is what ReadRecord tests, together with guid and class, when Check loads
 * the saved file and compares s_uFound with kuEntities.
 */
#include "Tools/ContentBuilder/tamber4_trigger_samples.h"

#include "Tools/ContentBuilder/tamber4_container_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LookAtTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Tamber4_TriggerSamples
{
namespace
{
constexpr uint32_t kuSearchText = 0x659AA2A2u;
constexpr uint32_t kuSearchPage = 0x0033155Fu;
constexpr int32_t kiSearchCrate = 10;

// The game's interaction trigger record around the engine's volume trigger.
class InteractionTrigger final : public Tolva_ServerEntity_VolumeTrigger
{
public:
    InteractionTrigger() : Tolva_ServerEntity_VolumeTrigger(kusInteractionClass, kuInteractionGuid) {}
    // The object exists to be written and no one can stand in its volume, so both occupier queries
    // have fixed answers.
    unsigned int GetOccupierGuid() const override { return TOLVA_GUID_NONE; }
    int GetNumOccupiers() const override { return 0; }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // Goes out before the engine's own record because ReadRecord looks for the 11 in the first
        // four bytes.
        rxStream << kuInteractionVersion;
        Tolva_ServerEntity_VolumeTrigger::WriteToChunkStream(rxStream);
        // Facing test, player slots, angle, direction.
        rxStream << false << false << false << 0.0f << 0.0f << 0.0f << 0.0f;
        // The first interaction (page, string, target, run time, type),
        // the second (page, string, target, type).
        rxStream << kuSearchPage << kuSearchText << Tamber4_ContainerSamples::kuPropGuid << false << kiSearchCrate;
        // One value fewer than the first interaction, as the second has no run time. The fields
        // carry no names in the stream, so their order and the type of each literal (0u, 0, false)
        // are the format.
        rxStream << 0u << 0u << TOLVA_GUID_NONE << 0;
        // Done flags, host only, control actions, queue unvalidated,
        // allowed in stance 1.
        rxStream << false << false << false << 45 << 107 << false << false << true << false;
    }
};

// The game's look-at trigger record: its marker, the engine's, the slots.
class LookAtTrigger final : public Tolva_ServerEntity_LookAtTrigger
{
public:
    LookAtTrigger() : Tolva_ServerEntity_LookAtTrigger(kusLookAtClass, kuLookAtGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kiLookAtMarker;
        Tolva_ServerEntity_LookAtTrigger::WriteToChunkStream(rxStream);
        rxStream << false << false;
    }
};

unsigned int s_uFound = 0;
bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    uint32_t uFirst = 0;
    // A record too short to hold the first word is passed over, not reported as a read failure; if
    // it was one of the triggers, the count stays short and Check fails.
    if (acRecord.size() < sizeof uFirst)
        return true;
    std::memcpy(&uFirst, acRecord.data(), sizeof uFirst);
    if (uGuid == kuInteractionGuid && usClass == kusInteractionClass && uFirst == kuInteractionVersion)
        ++s_uFound;
    // The marker is a signed 1000 and the word was read as unsigned, hence the cast. The two guids
    // differ, so one record can add at most one to the count.
    if (uGuid == kuLookAtGuid && usClass == kusLookAtClass && uFirst == static_cast<uint32_t>(kiLookAtMarker))
        ++s_uFound;
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    InteractionTrigger xInteraction;
    xInteraction.SetFlags(Tolva_ServerEntity_VolumeTrigger::kuFlagClientSide);
    // The bounds go in pairs, low then high for each axis: x 2.5 to 5.5, y -3 to 0, z 4.5 to 7.5,
    // which is 3 m each way around the centre (4, -1.5, 6).
    xInteraction.GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(2.5f, 5.5f, -3.0f, 0.0f, 4.5f, 7.5f), Tolva_Quat()));
    // The record is taken from the object during WriteServerHalf, so flags, volume and active
    // state must be set before that call; a later change would not reach the stream.
    xInteraction.SetEntityActive(true);
    Tamber4_WorldSamples::WriteServerHalf(out, xInteraction);

    LookAtTrigger xLookAt;
    Tolva_ServerEntity_LookAtTrigger::Settings xSettings;
    xSettings.xPosition = Tolva_Vector_3(0.0f, -1.7f, 6.0f);
    xSettings.xDirection = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
    xSettings.fMaxDistance = 60.0f;
    xSettings.fLookTime = 1.0f;
    xSettings.uMode = 1;
    xLookAt.SetSettings(xSettings);
    xLookAt.SetEntityActive(true);
    // With its client half: the level's load asks the server half for its
    // create message.
    Tolva_Chunk_Entity::Create(&xLookAt, out);
}

int Check()
{
    // Clears the handlers the caller had registered, and the call at the end leaves none, so they
    // need registering again afterwards.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    s_uFound = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // Finding one trigger is a failure too: 1 of 2 is printed and the function returns 1.
    bool const bOk = bLoaded && s_uFound == kuEntities;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u of %u interaction and look-at triggers)",
                                 bOk ? "holds the triggers" : "DOES NOT hold the triggers", s_uFound, kuEntities);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_TriggerSamples
