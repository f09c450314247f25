/*
 * Puts a switched-on generator and the trigger for interacting with it into the sample level, and
 * checks that both load back. Write emits the game blueprint, then a collection container and its
 * blueprint child, and finally the two entities. The chain is held together by hashes: the
 * generator entity names the collection, the collection its child, and the child the game
 * blueprint. Check reloads the level with ReadRecord as entity handler, which counts its finds in
 * s_uFound.
 */
#include "Tools/ContentBuilder/tamber4_generator_samples.h"
#include "Tools/ContentBuilder/tamber4_barrel_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Tamber4_GeneratorSamples
{
namespace
{
namespace K = Tolva_ContainerClass;
constexpr unsigned int kuParamContainerType = 0xF6786D02u;

// The game's interaction trigger record around the engine's volume trigger.
class InteractionTrigger final : public Tolva_ServerEntity_VolumeTrigger
{
public:
    InteractionTrigger() : Tolva_ServerEntity_VolumeTrigger(kusTriggerClass, kuTriggerGuid) {}
    // A trigger that is only built to be written has no occupiers, so both queries give the empty
    // answer.
    unsigned int GetOccupierGuid() const override { return TOLVA_GUID_NONE; }
    int GetNumOccupiers() const override { return 0; }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // The version has to be the first word, because ReadRecord recognises the trigger by it.
        // The fields carry no names in the stream, so their order and the types of the literals
        // are the format: turning 0u into false, for instance, can shift what follows it.
        rxStream << kuTriggerVersion;
        Tolva_ServerEntity_VolumeTrigger::WriteToChunkStream(rxStream);
        // Facing test, player slots, angle, direction.
        rxStream << false << false << false << 0.0f << 0.0f << 0.0f << 0.0f;
        // The first interaction (page, string, target, run time, type),
        // the second (page, string, target, type).
        rxStream << 0u << 0u << kuGeneratorGuid << false << 0;
        // Unlike the first interaction, which targets the generator, this one has no target and
        // also lacks the run time flag.
        rxStream << 0u << 0u << TOLVA_GUID_NONE << 0;
        // Done flags, host only, control actions, queue unvalidated,
        // allowed in stance 1.
        rxStream << false << false << false << 45 << 107 << false << false << true << false;
    }
};

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    // The type exists in the blueprint system only for the length of this function, as a place
    // from which the chunk can be written.
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuGameBlueprintType);
    pxType->GetBlueprints().AllocateBuckets(4);
    unsigned int const uHash = Tolva_GetHashID(kszGeneratorBlueprint);
    auto* const pxBP = new Tolva_Blueprint();
    pxBP->SetHashIDs(uHash, 0);
    Tolva_Value xType;
    xType.SetValue(kiGeneratorContainerType);
    pxBP->AddParameter(kuParamContainerType, xType);
    pxType->GetBlueprints().Insert(uHash, pxBP);
    // The explosive barrel's shares the type's one chunk.
    Tamber4_BarrelSamples::AddGameBlueprint(*pxType);
    // Both blueprints must be in the type by now. Create is given just the type's hash and so
    // finds the contents through the system, which is why the type may be destroyed only after it;
    // pxType is not to be used from then on.
    Tolva_Blueprint_System::EstablishAllLinkage(kuGameBlueprintType);
    Tolva_Chunk_Blueprints::Create(out, kuGameBlueprintType);
    Tolva_Blueprint_System::DestroyType(kuGameBlueprintType);
}

Tolva_Container_InputState OnState()
{
    Tolva_Container_InputState xState;
    xState.SetHash(0, Tolva_ContainerStateHash::kuOn);
    return xState;
}

// Finds of the current load, one for the generator and one for the trigger. Check sets it to zero
// before loading.
unsigned int s_uFound = 0;
// Entities other than the two are passed over with true; false is kept for a record that could not
// be read.
bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    if (uGuid == kuGeneratorGuid && usClass == Tolva_ServerEntity_Container::kusClassID)
    {
        Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(acRecord.data()), static_cast<unsigned int>(acRecord.size()));
        Tolva_ServerEntity_Container xGenerator(kuGeneratorGuid);
        // The generator counts only if its whole state came back: the record reads, it is on, and
        // it names the collection container. The entity is a local and goes again at the end of
        // the block.
        if (xGenerator.ReadFromChunkStream(xRecord) && xGenerator.IsOn() && xGenerator.GetContainerHash() == kuGeneratorHash)
            ++s_uFound;
    }
    uint32_t uFirst = 0;
    // The size test keeps the copy inside the record when it is shorter than one word.
    if (uGuid == kuTriggerGuid && usClass == kusTriggerClass && acRecord.size() >= sizeof uFirst)
    {
        // Copied rather than read through a cast pointer, since a char buffer promises no
        // alignment for a 32-bit value.
        std::memcpy(&uFirst, acRecord.data(), sizeof uFirst);
        if (uFirst == kuTriggerVersion)
            ++s_uFound;
    }
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    WriteBlueprints(out);

    // The collection's one state, on, puts its one child into on as well. The child's hash appears
    // in the child list, in the state's entry and as xBlueprint's own hash, and all three have to
    // stay equal.
    Tolva_Container_Collection xRoot;
    xRoot.SetClassification(K::kuCollection);
    xRoot.SetContainerHash(kuGeneratorHash);
    xRoot.GetChildren() = {kuGeneratorBlueprintPartHash};
    Tolva_ContainerState xOn(Tolva_ContainerStateHash::kuOn);
    xOn.GetChildEntries() = {{kuGeneratorBlueprintPartHash, Tolva_ContainerStateHash::kuOn, 0}};
    xRoot.GetStateMachine().GetStates().push_back(xOn);
    Tolva_Chunk_Container::Create(&xRoot, out);

    Tolva_Container_Blueprint xBlueprint;
    xBlueprint.SetClassification(K::kuBlueprint);
    xBlueprint.SetContainerHash(kuGeneratorBlueprintPartHash);
    // This pair leads to the blueprint from WriteBlueprints: the type's hash, then the hash of the
    // same name it was inserted under.
    xBlueprint.m_uBlueprintTypeHash = kuGameBlueprintType;
    xBlueprint.SetBlueprintHash(Tolva_GetHashID(kszGeneratorBlueprint));
    Tolva_Chunk_Container::Create(&xBlueprint, out);

    Tolva_Vector_3 const xAt(kafGeneratorPosition[0], kafGeneratorPosition[1], kafGeneratorPosition[2]);
    Tolva_ServerEntity_Container xGenerator(kuGeneratorGuid);
    xGenerator.SetContainerHash(kuGeneratorHash);
    xGenerator.SetPlacement(xAt, Tolva_Quat());
    // Without this change the generator would not be written as switched on, and ReadRecord counts
    // it only if IsOn holds.
    xGenerator.ChangeState(OnState(), false);
    Tamber4_WorldSamples::WriteServerHalf(out, xGenerator);

    InteractionTrigger xTrigger;
    xTrigger.SetFlags(Tolva_ServerEntity_VolumeTrigger::kuFlagClientSide);
    // The box is given by the generator's position, as the trigger gets no placement of its own
    // here. It reaches 1.5 m to each side in x and z and from 3 m below the position up to it, a
    // cube of 3 m.
    xTrigger.GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(
        Tolva_Bounding_Box(xAt.x - 1.5f, xAt.x + 1.5f, xAt.y - 3.0f, xAt.y, xAt.z - 1.5f, xAt.z + 1.5f), Tolva_Quat()));
    xTrigger.SetEntityActive(true);
    Tamber4_WorldSamples::WriteServerHalf(out, xTrigger);
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    // Emptied before the load so that the lookups below can only find containers the level itself
    // brought in.
    Tolva_Container_System::Reset();
    Tolva_Chunk_Container::RegisterHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    s_uFound = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    Tolva_Container const* const pxPart = Tolva_Container_System::FindContainer(kuGeneratorBlueprintPartHash);
    // The count has to match exactly, so a missing entity fails and so does one recorded twice.
    // pxPart is tested before its type hash is read.
    bool const bOk = bLoaded && s_uFound == kuEntities && Tolva_Container_System::FindContainer(kuGeneratorHash) && pxPart &&
                     pxPart->GetBlueprintTypeHash() == kuGameBlueprintType;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u of %u generator entities)",
                                 bOk ? "holds the generator and its interaction trigger" : "DOES NOT hold the generator", s_uFound,
                                 kuEntities);
    // pxPart was looked up in this system and must not be used after the reset.
    Tolva_Container_System::Reset();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_GeneratorSamples
