/*
 * Writes an explosive barrel as a set of container parts and later loads the level to see that
 * they arrived. Write puts out the skins, the root collection, its parts and last the placed
 * entity; these refer to one another only by hash, so both ends of a link must use the same
 * constant. The force and camera blueprints go separately into types that the caller provides.
 * Check sets up the engine's global systems, lets ReadRecord count matching entities in
 * s_uBarrels, looks up parts and blueprints, and takes the systems down again.
 */
#include "Tools/ContentBuilder/tamber4_barrel_samples.h"

#include "Tools/ContentBuilder/tamber4_camera_samples.h"
#include "Tools/ContentBuilder/tamber4_skin_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

namespace Tamber4_BarrelSamples
{
namespace
{
namespace K = Tolva_ContainerClass;
// The type under which the barrel's own blueprint is looked up. The blueprint part stores it and
// Check searches by it, so the type handed to AddGameBlueprint must be this one.
constexpr unsigned int kuGameBlueprintType = 0x0E35AEF7u;
// Written by GameMesh and demanded exactly when it reads, so a mesh record of any other version is
// refused.
constexpr unsigned int kuGameMeshVersion = 1004u;
constexpr uint32_t kuBarrelTint = 0xFF2040A0u;
constexpr uint32_t kuShardTint = 0xFF303030u;

// The game's mesh part as the game writes it: its version word, the
// engine's record, then skin-effect hash, tag-driven, trigger, ignores
// flagged line of sight, left out of the box, respects material overrides.
class GameMesh final : public Tolva_Container_Mesh
{
public:
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override
    {
        unsigned int uVersion = 0;
        // The chain runs left to right and stops at the first failure, so each read starts where
        // the last one ended. The 9 bytes skipped are the trailing fields written below, a
        // four-byte hash and five one-byte flags; a field added there must be added to this sum.
        return rxIn.Read(uVersion) && uVersion == kuGameMeshVersion && Tolva_Container_Mesh::ReadFromChunkStream(rxIn) &&
               rxIn.Skip(4 + 5);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // The version goes ahead of the engine's record because the reader tests it before letting
        // the base class read anything.
        rxStream << kuGameMeshVersion;
        Tolva_Container_Mesh::WriteToChunkStream(rxStream);
        // Of these six fields only the last is on, the one that respects material overrides.
        rxStream << 0u << false << false << false << false << true;
    }
};

// The hash of the name is both id and table key, and Check finds the blueprint again by hashing
// the same name.
Tolva_Blueprint& Make(Tolva_BlueprintType& rxType, char const* szName)
{
    auto* const pxBP = new Tolva_Blueprint();
    pxBP->SetHashIDs(Tolva_GetHashID(szName), 0);
    rxType.GetBlueprints().Insert(Tolva_GetHashID(szName), pxBP);
    return *pxBP;
}

// The argument's type is part of what is stored: a name's hash goes in as an unsigned int and the
// blast figures as floats.
template <class T>
void Set(Tolva_Blueprint& rxBP, unsigned int uName, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBP.AddParameter(uName, xStored);
}

// The root names its five children by hash alone, so it can be written before WriteParts writes
// them. The child list says what belongs to the barrel, and each state's entries say which of
// those are on.
void WriteRoot(Tolva_Chunk_Stream& out)
{
    Tolva_Container_Collection xRoot;
    xRoot.SetClassification(K::kuCollection);
    xRoot.SetContainerHash(kuBarrelHash);
    xRoot.GetChildren() = {kuBarrelMeshHash, kuBarrelHealthHash, kuBarrelBlueprintPartHash, kuBarrelChargeHash, kuBarrelBlastHash};
    // The barrel starts intact (not "on", which would switch on every part
    // and take no damage override).
    unsigned int const uOn = Tolva_ContainerStateHash::kuOn;
    Tolva_ContainerState xIntact(kuIntactState);
    // The blast is left out here, so an intact barrel holds it as a child without switching it on.
    xIntact.GetChildEntries() = {
        {kuBarrelMeshHash, uOn, 0}, {kuBarrelHealthHash, uOn, 0}, {kuBarrelBlueprintPartHash, uOn, 0}, {kuBarrelChargeHash, uOn, 0}};
    // Its health gone, the barrel is destroyed.
    xIntact.GetDamageOverrides().push_back({kuDestroyedState, 0.0f});
    Tolva_ContainerState xDestroyed(kuDestroyedState);
    // Compared with the intact state, the mesh and the charge drop out and the blast comes in.
    // That change hides the barrel and sets off the explosion, while health and the blueprint part
    // stay on in both.
    xDestroyed.GetChildEntries() = {{kuBarrelHealthHash, uOn, 0}, {kuBarrelBlueprintPartHash, uOn, 0}, {kuBarrelBlastHash, uOn, 0}};
    // The braces copy both states, so they must be complete by now; a later change to xIntact or
    // xDestroyed would not reach the root.
    xRoot.GetStateMachine().GetStates() = {xIntact, xDestroyed};
    Tolva_Chunk_Container::Create(&xRoot, out);
}

// Each part is given its class and its hash, then filled and written before the next. The hash
// must be one that WriteRoot lists, as nothing else ties a part to the barrel.
void WriteParts(Tolva_Chunk_Stream& out)
{
    GameMesh xMesh;
    xMesh.SetClassification(K::kuMesh);
    xMesh.SetContainerHash(kuBarrelMeshHash);
    // The mesh finds its skin by the hash of the name under which Write puts out the barrel's box.
    xMesh.m_uSkinHash = Tolva_GetHashID(kszBarrelSkin);
    Tolva_Chunk_Container::Create(&xMesh, out);

    Tolva_Container_Health xHealth;
    xHealth.SetClassification(K::kuHealth);
    xHealth.SetContainerHash(kuBarrelHealthHash);
    // Initial and maximum health are equal, so the barrel starts at full health and has to lose
    // all of it to reach the 0.0 at which WriteRoot's override destroys it.
    xHealth.m_fInitialHealth = kfBarrelHealth;
    xHealth.m_fMaxHealth = kfBarrelHealth;
    Tolva_Chunk_Container::Create(&xHealth, out);

    Tolva_Container_Blueprint xBlueprint;
    xBlueprint.SetClassification(K::kuBlueprint);
    xBlueprint.SetContainerHash(kuBarrelBlueprintPartHash);
    // The type hash and the name hash together identify the blueprint that AddGameBlueprint makes.
    xBlueprint.m_uBlueprintTypeHash = kuGameBlueprintType;
    xBlueprint.SetBlueprintHash(Tolva_GetHashID(kszBarrelBlueprint));
    Tolva_Chunk_Container::Create(&xBlueprint, out);

    // The armed charge pushes nothing and, made with the barrel, is made
    // disabled; the blast, made when the barrel is destroyed, pulses once
    // at everything round it but the barrel.
    using Timing = Tolva_Container_ForceTiming;
    Tolva_Container_RadialForce xCharge;
    xCharge.SetClassification(K::kuRadialForce);
    xCharge.SetContainerHash(kuBarrelChargeHash);
    // Charge and blast name the same force blueprint, so their damage and radii are identical.
    // They differ only in the affect-others flag and in the state that switches them on.
    xCharge.SetBlueprintHash(Tolva_GetHashID(kszBarrelForce));
    xCharge.m_xTiming.m_uFlags = Timing::kuFlagTransitionOnly;
    Tolva_Chunk_Container::Create(&xCharge, out);

    Tolva_Container_RadialForce xBlast;
    xBlast.SetClassification(K::kuRadialForce);
    xBlast.SetContainerHash(kuBarrelBlastHash);
    xBlast.SetBlueprintHash(Tolva_GetHashID(kszBarrelForce));
    xBlast.m_xTiming.m_uFlags = Timing::kuFlagTransitionOnly | Timing::kuFlagAffectOthers;
    Tolva_Chunk_Container::Create(&xBlast, out);
}

// What the check found among the level's entity records.
unsigned int s_uBarrels = 0;
// Returns false only when the record cannot be taken from the stream. A barrel with the wrong
// contents is merely not counted, so the load finishes and Check reports it.
bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    // The first extra word is the guid and the low half of the second is the class; the mask drops
    // the upper half. Any other entity is passed over.
    if (rxHeader.m_auExtraWords[0] != kuBarrelGuid || (rxHeader.m_auExtraWords[1] & 0xFFFFu) != Tolva_ServerEntity_Container::kusClassID)
        return true;
    // The entity reads from bytes already taken out of the level stream, so however much of them
    // it uses, the loader's place in the file does not move.
    Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(acRecord.data()), static_cast<unsigned int>(acRecord.size()));
    Tolva_ServerEntity_Container xBarrel(kuBarrelGuid);
    // The state and the hash mean something only after a successful read, so the read comes first
    // in the chain.
    if (xBarrel.ReadFromChunkStream(xRecord) && xBarrel.IsOn() && xBarrel.GetContainerHash() == kuBarrelHash)
        ++s_uBarrels;
    return true;
}
} // namespace

// The caller must pass the impulse data's type, ApplyForceMsg_ImpulseData::kuBlueprintTypeHash,
// because Check looks for the force there.
void AddForceBlueprint(Tolva_BlueprintType& rxType)
{
    Tolva_Blueprint& rxForce = Make(rxType, kszBarrelForce);
    Set(rxForce, 0x2E590A59u, Tolva_GetHashID(kszBlastDamageType));
    // Inner damage, inner and outer distance, inner impulse.
    Set(rxForce, 0x6DD81B43u, kfBlastDamage);
    Set(rxForce, 0x911AC639u, kfBlastInnerRadius);
    // Check reads this parameter back by the same key to tell that the blueprint arrived with its
    // values and not just its name; change the key in both places.
    Set(rxForce, 0xD321C6E6u, kfBlastRadius);
    Set(rxForce, 0xEB311BC9u, kfBlastImpulse);
}

void AddGameBlueprint(Tolva_BlueprintType& rxType)
{
    // The stored value is itself a hash, naming one of the camera samples' blueprints, and Check
    // compares it with the hash of the same name.
    Set(Make(rxType, kszBarrelBlueprint), Tolva_GetHashID("BulletCam"), Tolva_GetHashID(Tamber4_CameraSamples::kszBulletCamBarrel));
}

// The one material serves the barrel and its shards, and their tints set them apart.
void Write(Tolva_Chunk_Stream& out, uint32_t uMaterial)
{
    Tamber4_SkinSamples::Write(out, Tamber4_SkinSamples::MakeBox(kszBarrelSkin, kafBarrelMin, kafBarrelMax, uMaterial, kuBarrelTint));
    // A thin plate, 0.06 by 0.06 by 0.02, centred on its own origin. The shards share this shape
    // and differ only in name.
    constexpr float afShardMin[3] = {-0.03f, -0.03f, -0.01f};
    constexpr float afShardMax[3] = {0.03f, 0.03f, 0.01f};
    for (char const* szShard : kszShardSkins)
        Tamber4_SkinSamples::Write(out, Tamber4_SkinSamples::MakeBox(szShard, afShardMin, afShardMax, uMaterial, kuShardTint));
    WriteRoot(out);
    WriteParts(out);
    Tolva_ServerEntity_Container xBarrel(kuBarrelGuid);
    xBarrel.SetContainerHash(kuBarrelHash);
    xBarrel.SetPlacement(Tolva_Vector_3(kafBarrelPosition[0], kafBarrelPosition[1], kafBarrelPosition[2]), Tolva_Quat());
    Tolva_Container_InputState xState;
    xState.SetHash(0, kuIntactState);
    // The entity must be in a state before it is written, since ReadRecord counts only a barrel
    // that is on. The state has to be one that WriteRoot defines.
    xBarrel.ChangeState(xState, false);
    Tamber4_WorldSamples::WriteServerHalf(out, xBarrel);
}

// Any failure gives 1, however many things are missing; the printed line shows which group fell
// short.
int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Container_System::Reset();
    // GameMesh must stand in for the mesh class before the load: the barrel's mesh record starts
    // with the game's version word and ends with extra fields that the engine's own class does not
    // read.
    Tolva_ContainerRegistry::GetInstance().AddTolvaContainer(K::kuMesh, &Tolva_ContainerRegisterContainer<GameMesh>::Create, true);
    Tolva_Chunk_Container::RegisterHandlers();
    Tolva_Blueprint_System::Initialise();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    s_uBarrels = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    unsigned int uForces = 0;
    // Each of the two forces counts only if it is found, is a radial force and still names the
    // shared blueprint, so a full result is 2.
    for (unsigned int uHash : {kuBarrelChargeHash, kuBarrelBlastHash})
        if (Tolva_Container const* const pxForce = Tolva_Container_System::FindContainer(uHash))
            if (pxForce->GetClassification() == K::kuRadialForce && pxForce->GetBlueprintHash() == Tolva_GetHashID(kszBarrelForce))
                ++uForces;
    Tolva_Container const* const pxMesh = Tolva_Container_System::FindContainer(kuBarrelMeshHash);
    Tolva_Blueprint const* const pxForce =
        Tolva_Blueprint_System::GetBlueprintByHashID(ApplyForceMsg_ImpulseData::kuBlueprintTypeHash, Tolva_GetHashID(kszBarrelForce));
    Tolva_Blueprint const* const pxGame = Tolva_Blueprint_System::GetBlueprintByHashID(kuGameBlueprintType, Tolva_GetHashID(kszBarrelBlueprint));
    // The pointers are tested before use, so a missing blueprint gives false. The radius can be
    // compared exactly because it is stored and read back as a float with no arithmetic in
    // between.
    bool const bBlueprints = pxForce && pxForce->GetParameterAsFloat(0xD321C6E6u, 0.0f) == kfBlastRadius && pxGame &&
                             pxGame->GetParameterAsHash(Tolva_GetHashID("BulletCam"), 0) ==
                                 Tolva_GetHashID(Tamber4_CameraSamples::kszBulletCamBarrel);
    bool const bOk = bLoaded && s_uBarrels == 1 && Tolva_Container_System::FindContainer(kuBarrelHash) && pxMesh &&
                     pxMesh->GetClassification() == K::kuMesh && Tolva_Container_System::FindContainer(kuBarrelHealthHash) &&
                     uForces == 2 && bBlueprints;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u records, %u forces, blueprints %s)",
                                 bOk ? "holds the explosive barrel" : "DOES NOT hold the explosive barrel", s_uBarrels, uForces,
                                 bBlueprints ? "read" : "MISSING");
    // The pointers found above lead into these systems, so the verdict and the message are
    // finished before anything is shut down; only bOk is used afterwards.
    Tolva_Blueprint_System::Shutdown();
    Tolva_Container_System::Reset();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_BarrelSamples
