/*
 * Writes a crate whose mesh wears a skin effect, together with a timed switch that turns the crate
 * off, and reads the level back to count both. The pieces find each other by number: the crate
 * names its root container, the root names the mesh, the mesh names the blueprint, and the switch
 * names a message block by index. That block is filled separately by MakeMessageBlock, so the
 * caller must pass Write the index under which it is stored. The check replaces the registered
 * chunk handlers and leaves none behind.
 */
#include "Tools/ContentBuilder/tamber4_skin_effect_samples.h"

#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tools/ContentBuilder/tamber4_character_kit_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimeTrigger.h"

#include <cstring>
#include <vector>

namespace Tamber4_SkinEffectSamples
{
namespace
{
namespace K = Tolva_ContainerClass;
constexpr unsigned int kuSkinSampleGameMeshVersion = 1004u;

// The stored type follows the argument: the transition type goes in as an int, the time, normal
// and offset as floats.
template <class T>
void SkinSampleSetValue(Tolva_Blueprint& rxBlueprint, unsigned int uNameHash, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBlueprint.AddParameter(uNameHash, xStored);
}

void WriteBlastBlueprint(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuSkinEffectBlueprintType);
    pxType->GetBlueprints().AllocateBuckets(2);
    unsigned int const uName = Tolva_GetHashID(kszBlastSkinEffect);
    auto* const pxBlast = new Tolva_Blueprint();
    pxBlast->SetHashIDs(uName, 0);
    pxType->GetBlueprints().Insert(uName, pxBlast);
    SkinSampleSetValue(*pxBlast, Tolva_GetHashID("Transition.Type"), 2);
    SkinSampleSetValue(*pxBlast, Tolva_GetHashID("Transition.Time"), 1.0f);
    // The normal (0, 0, 1) points along the third axis, so the offset below is a height on that
    // axis.
    SkinSampleSetValue(*pxBlast, ZT_SkinEffect::kuParamPlaneNormal[0], 0.0f);
    SkinSampleSetValue(*pxBlast, ZT_SkinEffect::kuParamPlaneNormal[1], 0.0f);
    SkinSampleSetValue(*pxBlast, ZT_SkinEffect::kuParamPlaneNormal[2], 1.0f);
    SkinSampleSetValue(*pxBlast, ZT_SkinEffect::kuParamPlaneOffset, kfSweepHeight);
    Tolva_Chunk_Blueprints::Create(out, kuSkinEffectBlueprintType);
    Tolva_Blueprint_System::DestroyType(kuSkinEffectBlueprintType);
}

// The level's records of the crate (class 83) and its switch (class 1).
unsigned int s_uSkinSampleRecords = 0;
// Called for each entity chunk during Check. A record that cannot be read returns false; one
// belonging to another entity is read and left uncounted. Guid and class must both match for the
// counter to rise.
bool SkinSampleReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    // The class sits in the low 16 bits of this word, so the upper half is masked off: 0x00010053
    // would give 0x53, which is class 83.
    unsigned int const uClass = rxHeader.m_auExtraWords[1] & 0xFFFFu;
    if ((rxHeader.m_auExtraWords[0] == kuCrateGuid && uClass == Tolva_ServerEntity_Container::kusClassID) ||
        (rxHeader.m_auExtraWords[0] == kuSwitchGuid && uClass == Tolva_ServerEntity_TimeTrigger::kusClassID))
        ++s_uSkinSampleRecords;
    return true;
}

// The game's mesh part as the game writes it: its version word, the
// engine's record, then skin-effect hash, tag-driven, trigger, ignores
// flagged line of sight, left out of the box, respects material overrides.
class SkinSampleGameMesh final : public Tolva_Container_Mesh
{
public:
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuSkinSampleGameMeshVersion;
        Tolva_Container_Mesh::WriteToChunkStream(rxStream);
        // In order: not tag-driven, triggered forward, does not ignore flagged line of sight, not
        // left out of the box, respects overrides. The fields carry no names in the stream, so
        // their order and types are the format.
        rxStream << Tolva_GetHashID(kszBlastSkinEffect) << false << false << false << false << true;
    }
};
} // namespace

void Write(Tolva_Chunk_Stream& out, unsigned short usBlock)
{
    WriteBlastBlueprint(out);

    // The root holds its child only as a hash; the mesh is a container of its own, written in the
    // next chunk under that same hash.
    Tolva_Container_Collection xRoot;
    xRoot.SetClassification(K::kuCollection);
    xRoot.SetContainerHash(kuCrateHash);
    xRoot.GetChildren() = {kuCrateMeshHash};
    Tolva_ContainerState xOn(Tolva_ContainerStateHash::kuOn);
    // Ties the states together: when the root is in "on", its mesh child is in "on" too. There is
    // no entry for "off", which is what lets the switch's message take the mesh away.
    xOn.GetChildEntries() = {{kuCrateMeshHash, Tolva_ContainerStateHash::kuOn, 0}};
    xRoot.GetStateMachine().GetStates().push_back(xOn);
    Tolva_Chunk_Container::Create(&xRoot, out);

    SkinSampleGameMesh xMesh;
    xMesh.SetClassification(K::kuMesh);
    xMesh.SetContainerHash(kuCrateMeshHash);
    xMesh.m_uSkinHash = Tolva_GetHashID(Tamber4_CharacterKitSamples::kszHelmetModel);
    xMesh.m_uMeshFlags = 0x8000u | Tolva_Container_Mesh::kuFlagNoPhysics;
    Tolva_Chunk_Container::Create(&xMesh, out);

    Tolva_ServerEntity_Container xCrate(kuCrateGuid);
    xCrate.SetContainerHash(kuCrateHash);
    xCrate.SetPlacement(Tolva_Vector_3(-6.0f, 0.0f, 6.0f), Tolva_Quat());
    Tolva_Container_InputState xState;
    xState.SetHash(0, Tolva_ContainerStateHash::kuOn);
    // The crate is put into "on" before its record is written, so the level starts with the mesh
    // showing and the later "off" is a real change.
    xCrate.ChangeState(xState, false);
    Tamber4_WorldSamples::WriteServerHalf(out, xCrate);

    Tolva_ServerEntity_TimeTrigger xSwitch(Tolva_ServerEntity_TimeTrigger::kusClassID, kuSwitchGuid);
    xSwitch.SetTimes(kfSwitchTime, kfSwitchTime);
    xSwitch.SetEntityActive(true);
    Tolva_EventAndMessage xOnTriggered;
    // Event 2 is the one that sends the block; usBlock must be the index of the block filled by
    // MakeMessageBlock.
    xOnTriggered.usEventID = 2;
    xOnTriggered.xBlock.SetIndex(usBlock);
    // The event is passed by pointer to a local, so the switch's record is written while that
    // local is still in scope.
    xSwitch.SetEvents(1, &xOnTriggered);
    Tamber4_WorldSamples::WriteServerHalf(out, xSwitch);
}

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    // Stored form: the state's hash, then whether to send it to the client halves.
    unsigned char aucPayload[5] = {};
    // The payload is packed by hand into 5 bytes, the hash in 0 to 3 and the flag in 4. A struct
    // of the two would normally be padded to 8 bytes and no longer match the stored form.
    unsigned int const uOff = Tolva_ContainerStateHash::kuOff;
    std::memcpy(aucPayload, &uOff, 4);
    aucPayload[4] = 1;
    Tolva_StaticMessage xOff;
    xOff.m_usMessageID = Tolva_ServerEntity_Container::kusMsgChangeState;
    xOff.m_uTargetGuid = kuCrateGuid;
    // The message's buffer has to be allocated before GetData is written to, and with the same
    // size as the copy.
    xOff.AllocateMessageData(sizeof aucPayload, true);
    std::memcpy(xOff.GetData(), aucPayload, sizeof aucPayload);
    rxBlock.AddMessage(xOff);
}
int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &SkinSampleReadRecord);
    // The counter is a static, so without this reset a second check would add to the first one's
    // total.
    s_uSkinSampleRecords = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // The count must match exactly: one entity missing gives 1, one written twice beside the other
    // gives 3, and both fail.
    bool const bOk = bLoaded && s_uSkinSampleRecords == kuEntities;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s",
                                 bOk ? "holds the skin-effect crate and its switch" : "DOES NOT hold the skin-effect crate and its switch");
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_SkinEffectSamples
