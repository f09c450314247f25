/*
 * Puts a bird flock into the level stream as animation clips, one blueprint and one server entity,
 * and reads the blueprint back from the finished level. Write builds each object in memory,
 * streams it and lets it go; the blueprint sits in the global blueprint system just long enough to
 * be written out by its type. Check starts that system afresh and compares what it loads with the
 * same constants and tables Write used, so it has to run once the level file is on disk. It ends
 * with the blueprint system shut down and no chunk handlers registered.
 */
#include "Tools/ContentBuilder/tamber4_flock_samples.h"

#include "Tools/ContentBuilder/tamber4_crate_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Hierarchy.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace Tamber4_FlockSamples
{
namespace
{
// One flocking rule: Write stores the hash of szClass under szList and fWeight under szWeightName,
// and Check looks for the same pairs.
struct Functor
{
    char const* szList;   // the list parameter naming the class
    char const* szClass;
    char const* szWeightName;
    float fWeight;
};
// The row order ties in with the prefixes Write spells out by hand: "Flocking5.SwarmRadius"
// belongs to the fifth row, so moving a row means renaming its settings too. A row removed without
// lowering kuFunctors leaves a zeroed entry with null names, which would go straight to the hash
// function.
constexpr Functor kaxFunctors[kuFunctors] = {
    {"Flocking", "FollowPoint", "Flocking.Weight", 2.0f},
    {"Flocking2", "Separation With Neighbours", "Flocking2.Weight", 3.0f},
    {"Flocking3", "Cohesion With Neighbours", "Flocking3.Weight", 1.0f},
    {"Flocking4", "Alignment With Neighbours", "Flocking4.Weight", 1.0f},
    {"Flocking5", "MaintainRadius", "Flocking5.Weight", 1.0f},
};

// The flock's record in the game's format around the engine's server record:
// circling about its centre, no landing spots yet.
class Flock final : public Tolva_Entity_Server
{
public:
    explicit Flock(unsigned int uGuid) : Tolva_Entity_Server(kusFlockClass, uGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // The version goes ahead of the engine's own record, and the flock's fields follow it. The
        // stream carries no field names, so order and types are the format.
        rxStream << Tamber4_FlockSamples::kuRecordVersion;
        Tolva_Entity_Server::WriteToChunkStream(rxStream);
        rxStream << kafCentre[0] << kafCentre[1] << kafCentre[2] << kiFlockStateFlying << kuBirds;
        // Bird u stands at the centre's x + u - 1.5, so with the centre at x -8 the four are at
        // -9.5, -8.5, -7.5 and -6.5, all at z 10 - 4 = 6. The 1.5 centres a row of four and does
        // not follow kuBirds.
        for (unsigned int u = 0; u < kuBirds; ++u)
            rxStream << kafCentre[0] + static_cast<float>(u) - 1.5f << kafCentre[1] << kafCentre[2] - 4.0f << Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f)
                     << false;
        // The count is written a second time because the states form a list of their own, apart
        // from the positions.
        rxStream << kuBirds;
        for (unsigned int u = 0; u < kuBirds; ++u)
            rxStream << kiBirdCircling;
        rxStream << false << 0u;
    }
};

// A clip of the bird model's one bone over fDuration: it tips about x from
// rest to fSwing radians at mid-time and back (three keys), in place.
Tolva_Hierarchy_Anim* MakeClip(float fDuration, float fSwing)
{
    // The swing is given to key 1, which is the middle one just for three keys, and the frame
    // times divide by kuKeys - 1, so this number can't change alone.
    constexpr unsigned int kuKeys = 3;
    auto* const pxClip = new Tolva_Hierarchy_Anim();
    pxClip->m_iNumBones = 1;
    pxClip->m_fDuration = fDuration;
    pxClip->m_uNumTracks = 1;
    pxClip->m_pxTracks = new Tolva_Hierarchy_Anim_Track[1]{{kuKeys, 1, 0, 0}};
    pxClip->m_uNumRotKeys = kuKeys;
    pxClip->m_pausRotKeys = new unsigned short[kuKeys][4];
    pxClip->m_pusRotFrames = new unsigned short[kuKeys];
    for (unsigned int k = 0; k < kuKeys; ++k)
    {
        // A turn by an angle about x is the quaternion (sin(a/2), 0, 0, cos(a/2)), hence the half.
        // A swing of 0.35 gives about (0.174, 0, 0, 0.985); the outer keys give (0, 0, 0, 1), no
        // turn, so the clip loops without a jump.
        float const fHalfAngle = 0.5f * (k == 1 ? fSwing : 0.0f);
        float const afKey[4] = {std::sin(fHalfAngle), 0.0f, 0.0f, std::cos(fHalfAngle)};
        for (int c = 0; c < 4; ++c)
            pxClip->m_pausRotKeys[k][c] = Tolva_FloatToHalf(afKey[c]);
        // Key times are 16-bit fractions of the clip: 0, 32767 and 65535. The product reaches
        // 131070, so it is worked out in unsigned int and narrowed after the division.
        pxClip->m_pusRotFrames[k] = static_cast<unsigned short>(k * 65535u / (kuKeys - 1));
    }
    // A single position key at the origin holds the bone in place for the whole clip.
    pxClip->m_uNumPosKeys = pxClip->m_uNumPosFrames = 1;
    pxClip->m_pafPositions = new float[1][3]{{0.0f, 0.0f, 0.0f}};
    pxClip->m_pusPosFrames = new unsigned short[1]{0};
    return pxClip;
}

// Just the name's hash is stored, so a misspelt name makes another parameter without any error
// here.
void Set(Tolva_Blueprint& rxBlueprint, char const* szName, Tolva_Value const& rxValue)
{
    rxBlueprint.AddParameter(Tolva_GetHashID(szName), rxValue);
}
// The argument's type picks the SetValue overload: an unsigned int here, a float in SetFloat,
// matching the getters Check reads with.
void SetHash(Tolva_Blueprint& rxBlueprint, char const* szName, unsigned int uHash)
{
    Tolva_Value xValue;
    xValue.SetValue(uHash);
    Set(rxBlueprint, szName, xValue);
}
void SetFloat(Tolva_Blueprint& rxBlueprint, char const* szName, float fValue)
{
    Tolva_Value xValue;
    xValue.SetValue(fValue);
    Set(rxBlueprint, szName, xValue);
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    for (Clip const& rxClip : kaxClips)
    {
        Tolva_Hierarchy_Anim* const pxClip = MakeClip(rxClip.fSeconds, rxClip.fSwing);
        Tolva_Chunk_Hierarchy_CompressedAnim::Create(out, rxClip.szName, *pxClip);
        delete pxClip;
    }
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuBlueprintType);
    pxType->GetBlueprints().AllocateBuckets(2);
    auto* const pxFlock = new Tolva_Blueprint();
    pxFlock->SetHashIDs(kuBlueprintHash, 0);
    // The map holds the pointer, so the parameters added below still reach the chunk.
    pxType->GetBlueprints().Insert(kuBlueprintHash, pxFlock);
    for (Functor const& rxFunctor : kaxFunctors)
    {
        SetHash(*pxFlock, rxFunctor.szList, Tolva_GetHashID(rxFunctor.szClass));
        SetFloat(*pxFlock, rxFunctor.szWeightName, rxFunctor.fWeight);
    }
    SetFloat(*pxFlock, "Flocking2.DesiredSeparation", 1.5f);
    SetFloat(*pxFlock, "Flocking3.NeighbourhoodSize", 4.0f);
    SetFloat(*pxFlock, "Flocking4.NeighbourhoodSize", 4.0f);
    SetFloat(*pxFlock, "Flocking5.SwarmRadius", kfSwarmRadius);
    SetHash(*pxFlock, "Flocking.Neighbourhood", Tolva_GetHashID("Shoal"));
    SetFloat(*pxFlock, "Flocking.BaseSpeed", kfBaseSpeed);
    SetFloat(*pxFlock, "Flocking.MaxSpeed", kfMaxSpeed);
    // The birds' model: the sample's small crate stands in for a bird.
    SetHash(*pxFlock, "Skin", Tolva_GetHashID(Tamber4_CrateSamples::kszCrateSkin));
    // uParameter is already a hash, so these go in directly and not through SetHash, which would
    // hash a name.
    for (Clip const& rxClip : kaxClips)
    {
        Tolva_Value xClip;
        xClip.SetValue(Tolva_GetHashID(rxClip.szName));
        pxFlock->AddParameter(rxClip.uParameter, xClip);
    }
    // Needs the type still registered and the blueprint complete: a parameter added after this
    // would not be in the file.
    Tolva_Chunk_Blueprints::Create(out, kuBlueprintType);
    Tolva_Blueprint_System::DestroyType(kuBlueprintType);

    // The entity refers to its blueprint by the two hashes, which is why it can be written after
    // the type is destroyed.
    Flock xFlock(kuFlockGuid);
    xFlock.SetBlueprint(kuBlueprintType, kuBlueprintHash);
    Tamber4_WorldSamples::WriteServerHalf(out, xFlock);
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Blueprint_System::Initialise();
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    Tolva_Blueprint const* const pxFlock = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, kuBlueprintHash);
    // The load result and the pointer are tested first, so a missing blueprint ends the chain
    // before it is used; the loops below put bOk first for the same reason. Each default differs
    // from the value expected, so an absent parameter fails.
    bool bOk = bLoaded && pxFlock && pxFlock->GetParameterAsFloat(Tolva_GetHashID("Flocking.MaxSpeed"), 0.0f) == kfMaxSpeed &&
               pxFlock->GetParameterAsHash(Tolva_GetHashID("Flocking.Neighbourhood"), 0) == Tolva_GetHashID("Shoal") &&
               pxFlock->GetParameterAsHash(Tolva_GetHashID("Skin"), 0) == Tolva_GetHashID(Tamber4_CrateSamples::kszCrateSkin);
    for (Clip const& rxClip : kaxClips)
        bOk = bOk && pxFlock->GetParameterAsHash(rxClip.uParameter, 0) == Tolva_GetHashID(rxClip.szName);
    for (Functor const& rxFunctor : kaxFunctors)
        bOk = bOk && pxFlock->GetParameterAsHash(Tolva_GetHashID(rxFunctor.szList), 0) == Tolva_GetHashID(rxFunctor.szClass) &&
              pxFlock->GetParameterAsFloat(Tolva_GetHashID(rxFunctor.szWeightName), 0.0f) == rxFunctor.fWeight;
    Tolva_CommandConsole::Printf("content check: flock blueprint %s", bOk ? "read back" : "DOES NOT read back");
    // pxFlock must not be used from here on, as the system that holds it shuts down.
    Tolva_Blueprint_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_FlockSamples
