#include "Tools/ContentBuilder/tamber4_camera_samples.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Cutscene.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Hit.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_ShrapnelKill.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Stretch_Chase.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tools/ContentBuilder/tamber4_barrel_samples.h"
#include "Tools/ContentBuilder/tamber4_character_kit_samples.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_cutscene_samples.h"

#include <cstdio>
#include <initializer_list>

namespace Tamber4_CameraSamples
{
namespace
{
// The melee kill camera's "normal" frequency percentage.
constexpr unsigned int kuMeleeNormalPercentageParam = 0x77EFF1AFu;
// A body part's box half extents and x-ray radius.
constexpr unsigned int kuHalfExtentX = 0xF1543DD3u, kuHalfExtentY = 0x263A7914u, kuHalfExtentZ = 0x5B20B455u;
constexpr unsigned int kuXRayRadius = 0x46713247u;
// A bullet camera's section sets.
constexpr unsigned int kuSectionSetsParam = 0xBC673582u;

// A blueprint named szName (its parent uParent) made in the type.
Tolva_Blueprint* MakeBlueprint(Tolva_BlueprintType& rxType, char const* szName, unsigned int uParent = 0)
{
    auto* const pxBP = new Tolva_Blueprint();
    pxBP->SetHashIDs(Tolva_GetHashID(szName), uParent);
    rxType.GetBlueprints().Insert(Tolva_GetHashID(szName), pxBP);
    return pxBP;
}

void AddFloat(Tolva_Blueprint& rxBP, unsigned int uHash, float fValue)
{
    Tolva_Value xValue;
    xValue.SetValue(fValue);
    rxBP.AddParameter(uHash, xValue);
}

void AddHash(Tolva_Blueprint& rxBP, unsigned int uHash, unsigned int uValue)
{
    Tolva_Value xValue;
    xValue.SetValue(uValue);
    rxBP.AddParameter(uHash, xValue);
}

void AddBool(Tolva_Blueprint& rxBP, unsigned int uHash, bool bValue)
{
    Tolva_Value xValue;
    xValue.SetValue(bValue);
    rxBP.AddParameter(uHash, xValue);
}

void AddVector(Tolva_Blueprint& rxBP, unsigned int uPrefix, char const* szStem, float fX, float fY, float fZ)
{
    unsigned int const uStem = Tolva_ConcatenateHashID(uPrefix, szStem);
    AddFloat(rxBP, Tolva_ConcatenateHashID(uStem, ".X"), fX);
    AddFloat(rxBP, Tolva_ConcatenateHashID(uStem, ".Y"), fY);
    AddFloat(rxBP, Tolva_ConcatenateHashID(uStem, ".Z"), fZ);
}

// A fixed set: pivot and collision point at the height given, the camera
// behind the right shoulder.
void AddSet(Tolva_Blueprint& rxBP, char const* szPrefix, float fHeight, float fBack)
{
    unsigned int const uPrefix = Tolva_GetHashID(szPrefix);
    AddBool(rxBP, Tolva_ConcatenateHashID(uPrefix, ".Offset.UseGraph"), false);
    AddVector(rxBP, uPrefix, ".Offset", 0.5f, -fHeight, -fBack);
    AddVector(rxBP, uPrefix, ".Pivot", 0.0f, -fHeight, 0.0f);
    AddVector(rxBP, uPrefix, ".CollisionPoint", 0.0f, -fHeight, 0.0f);
}
} // namespace

namespace
{
bool HasAimingCameras()
{
    for (unsigned int u = CAMERA_ADS_0; u <= CAMERA_ADS_2; ++u)
    {
        Tolva_Blueprint const* const pxCamera =
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Camera::kuBlueprintType, ZT_Camera::GetBlueprintHash(static_cast<Camera_Type>(u)));
        if (!pxCamera || pxCamera->GetParameterAsFloat(Tolva_GetHashID("PitchLimit.Prone.Min"), 0.0f) != -15.0f ||
            pxCamera->GetParameterAsFloat(Tolva_GetHashID("PitchLimit.Prone.Max"), 0.0f) != 15.0f)
            return false;
        for (char const* szSet : {"Standing", "Crouch", "Prone"})
            if (!pxCamera->GetParameterValueByHashID(Tolva_ConcatenateHashID(Tolva_GetHashID(szSet), ".Offset.UseGraph")))
                return false;
    }
    return true;
}
} // namespace

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Blueprint_System::Initialise();
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    bool const bOk = bLoaded && HasAimingCameras();
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s", bOk ? "has the aiming cameras' blueprints"
                                                                                   : "DOES NOT have the aiming cameras' blueprints");
    Tolva_Blueprint_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    unsigned int const uType = ZT_Camera::kuBlueprintType;
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    pxType->GetBlueprints().AllocateBuckets(16);

    auto* const pxHandler = new Tolva_Blueprint();
    pxHandler->SetHashIDs(ZT_Camera_Handler::kuBlueprintName, 0);
    AddFloat(*pxHandler, 0x3A05EB1Bu, 9.0f);
    AddFloat(*pxHandler, 0x06B79018u, 1.0f);
    AddFloat(*pxHandler, 0x5162A714u, 2.0f);
    pxType->GetBlueprints().Insert(ZT_Camera_Handler::kuBlueprintName, pxHandler);

    for (unsigned int u = CAMERA_THIRDPERSON; u < CAMERA_NONE; ++u)
    {
        unsigned int const uHash = ZT_Camera::GetBlueprintHash(static_cast<Camera_Type>(u));
        auto* const pxCamera = new Tolva_Blueprint();
        pxCamera->SetHashIDs(uHash, 0);
        AddFloat(*pxCamera, Tolva_GetHashID("Transition.Time"), 0.4f);
        if (u <= CAMERA_FOLIAGE)
        {
            AddFloat(*pxCamera, Tolva_GetHashID("CollisionRadius"), 0.2f);
            AddSet(*pxCamera, "Standing", 1.6f, 2.5f);
            AddSet(*pxCamera, "Crouch", 1.1f, 2.2f);
            AddSet(*pxCamera, "Prone", 0.5f, 2.0f);
        }
        else if (u >= CAMERA_ADS_0 && u <= CAMERA_ADS_2)
        {
            // The aiming cameras sit closer; the children of each base set
            // take everything from it.
            AddFloat(*pxCamera, Tolva_GetHashID("CollisionRadius"), 0.15f);
            AddFloat(*pxCamera, Tolva_GetHashID("PitchLimit.Min"), -70.0f);
            AddFloat(*pxCamera, Tolva_GetHashID("PitchLimit.Max"), 70.0f);
            AddFloat(*pxCamera, Tolva_GetHashID("PitchLimit.Prone.Min"), -15.0f);
            AddFloat(*pxCamera, Tolva_GetHashID("PitchLimit.Prone.Max"), 15.0f);
            AddSet(*pxCamera, "Standing", 1.6f, 1.2f);
            AddSet(*pxCamera, "Crouch", 1.1f, 1.0f);
            AddSet(*pxCamera, "Prone", 0.5f, 0.9f);
        }
        // The sample's melee is filmed at the profile's default frequency:
        // its "normal" share is every melee.
        if (u == CAMERA_MELEE_KILL)
            AddFloat(*pxCamera, kuMeleeNormalPercentageParam, 100.0f);
        pxType->GetBlueprints().Insert(uHash, pxCamera);
    }
    // The player body rig's stance settings (its yaw-flip times), of the
    // same type.
    struct Stance
    {
        char const* szName;
        float fFlipDuration;
    } const axStances[] = {{"BodyRig_Standing", 0.4f}, {"BodyRig_Crouching", 0.4f}, {"BodyRig_Proned", 0.6f},
                           {"BodyRig_Incapacitated", 0.5f}, {"BodyRig_Moving", 0.3f}};
    for (Stance const& rxStance : axStances)
    {
        auto* const pxStance = new Tolva_Blueprint();
        pxStance->SetHashIDs(Tolva_GetHashID(rxStance.szName), 0);
        AddFloat(*pxStance, Tolva_GetHashID("FlipDuration"), rxStance.fFlipDuration);
        pxType->GetBlueprints().Insert(Tolva_GetHashID(rxStance.szName), pxStance);
    }
    Tolva_Blueprint_System::EstablishAllLinkage(uType);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);

    WriteBulletCamTriggering(out);
    WriteBulletCamSections(out);
    WriteMeleeCamera(out);
}

void WriteMeleeCamera(Tolva_Chunk_Stream& out)
{
    unsigned int const uType = ZT_Melee_Kill_Camera::kuMeleeBlueprintType;
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    pxType->GetBlueprints().AllocateBuckets(16);
    auto Make = [pxType](char const* szName) { return MakeBlueprint(*pxType, szName); };
    // Every standing melee type films one variant: a close shot beside the
    // victim for 1 s, then a wide one from the other side, ending at 3 s.
    // The time scale stays 1, so the world runs as without the camera
    // (prone kills are never filmed).
    for (char const* szType : {"Front", "Back", "Fail", "Corner Left", "Corner Right", "Cover", "Ledge", "Vault Ledge",
                               "Foliage", "Cylinder Ladder"})
    {
        Tolva_Blueprint* const pxTypeBP = Make(szType);
        for (char const* szVariant : {"Variant_01", "Variant_02", "Variant_03", "Variant_04", "Variant_05", "Variant_06"})
            AddHash(*pxTypeBP, Tolva_GetHashID(szVariant), Tolva_GetHashID("Sample.Melee"));
    }
    Tolva_Blueprint* const pxVariant = Make("Sample.Melee");
    AddFloat(*pxVariant, 0x14F58BBFu, 3.0f);
    AddHash(*pxVariant, Tolva_ConcatenateHashID(ZT_Melee_Kill_Camera::kuPhasePrefix, "00"), Tolva_GetHashID("Sample.Melee.Close"));
    AddHash(*pxVariant, Tolva_ConcatenateHashID(ZT_Melee_Kill_Camera::kuPhasePrefix, "01"), Tolva_GetHashID("Sample.Melee.Wide"));
    Tolva_Blueprint* const pxClose = Make("Sample.Melee.Close");
    AddFloat(*pxClose, 0xDF438446u, 1.2f);
    AddFloat(*pxClose, 0x1429BF87u, 0.3f);
    AddFloat(*pxClose, 0x490FFAC8u, 0.5f);
    AddBool(*pxClose, 0x0732E87Fu, true);
    AddFloat(*pxClose, 0xB2B8B386u, 1.0f);
    Tolva_Blueprint* const pxWide = Make("Sample.Melee.Wide");
    AddFloat(*pxWide, 0xDF438446u, -2.0f);
    AddFloat(*pxWide, 0x1429BF87u, 0.8f);
    AddFloat(*pxWide, 0x490FFAC8u, 1.5f);
    AddBool(*pxWide, 0x4DBBBE53u, true);
    Tolva_Blueprint_System::EstablishAllLinkage(uType);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);
}

namespace
{
// A bullet camera whose one section set holds one list of hit candidates:
// szCamera -> szSets -> szHits, each hit "Hit.NN" with its "Hit.NN.Weight".
struct HitCandidate
{
    char const* szSection;
    float fWeight;
};
Tolva_Blueprint* MakeHitCamera(Tolva_BlueprintType& rxCams, char const* szCamera, char const* szSets, char const* szHits,
                               std::initializer_list<HitCandidate> axHits)
{
    Tolva_Blueprint* const pxCamera = MakeBlueprint(rxCams, szCamera);
    AddHash(*pxCamera, kuSectionSetsParam, Tolva_GetHashID(szSets));
    AddHash(*MakeBlueprint(rxCams, szSets), Tolva_GetHashID("Hits"), Tolva_GetHashID(szHits));
    Tolva_Blueprint* const pxHits = MakeBlueprint(rxCams, szHits);
    unsigned int uIndex = 0;
    for (HitCandidate const& rxHit : axHits)
    {
        char szKey[16], szWeight[24];
        std::snprintf(szKey, sizeof szKey, "Hit.%02u", uIndex);
        std::snprintf(szWeight, sizeof szWeight, "Hit.%02u.Weight", uIndex++);
        AddHash(*pxHits, Tolva_GetHashID(szKey), Tolva_GetHashID(rxHit.szSection));
        AddFloat(*pxHits, Tolva_GetHashID(szWeight), rxHit.fWeight);
    }
    return pxCamera;
}

// The bullet cameras: the main one, the sentry's and the barrel's, and the
// startup and stretch sets their sections name.
void WriteBulletCams(Tolva_Chunk_Stream& out)
{
    auto Name = [](char const* szName) { return Tolva_GetHashID(szName); };
    unsigned int const uCamType = ZT_BulletCam2_Neighbours::kuBulletCamType;
    Tolva_BlueprintType* const pxCams = Tolva_Blueprint_System::CreateType(uCamType);
    pxCams->GetBlueprints().AllocateBuckets(16);
    MakeHitCamera(*pxCams, kszBulletCamMain, "BulletCam.Sets", "BulletCam.Hits", {{"Hit.CircleImpact", 1.0f}});
    // The sentry's own: the same sections, but its hit list weighs the
    // handover to the cutscene against the circle round the impact, all
    // to the cutscene.
    MakeHitCamera(*pxCams, kszBulletCamSentry, "BulletCam.Sentry.Sets", "BulletCam.Sentry.Hits",
                  {{"Hit.Cutscene", 1.0f}, {"Hit.CircleImpact", 0.0f}});
    // The barrel's: its one hit, the shrapnel kill, always played.
    Tolva_Blueprint* const pxBarrel =
        MakeHitCamera(*pxCams, kszBulletCamBarrel, "BulletCam.Barrel.Sets", "BulletCam.Barrel.Hits", {{"Hit.Shrapnel", 1.0f}});
    AddBool(*pxBarrel, 0x73D1506Bu, true);
    Tolva_Blueprint* const pxFragments = MakeBlueprint(*pxCams, kszShrapnelFragments);
    for (char const* szShard : Tamber4_BarrelSamples::kszShardSkins)
        AddHash(*pxFragments, Name(szShard), Name(szShard));
    Tolva_Blueprint* const pxStarts = MakeBlueprint(*pxCams, "BulletCam.StartSet");
    AddHash(*pxStarts, Name("00"), Name("Startup.ViewFirer"));
    AddFloat(*pxStarts, Name("00.Weight"), 1.0f);
    Tolva_Blueprint* const pxStretches = MakeBlueprint(*pxCams, "BulletCam.StretchSet");
    AddHash(*pxStretches, Name("00"), Name("Stretch.Chase"));
    AddFloat(*pxStretches, Name("00.Weight"), 1.0f);
    Tolva_Blueprint_System::EstablishAllLinkage(uCamType);
    Tolva_Chunk_Blueprints::Create(out, uCamType);
    Tolva_Blueprint_System::DestroyType(uCamType);
}

void MakeShrapnelPhase(Tolva_BlueprintType& rxPhases, unsigned int uClass)
{
    auto Name = [](char const* szName) { return Tolva_GetHashID(szName); };
    // The round sets off the barrel: the camera beside the nearest soldier
    // the blast kills, facing the blast, watches the fragments fly from it
    // into his body parts, slowed.
    Tolva_Blueprint* const pxShrapnel = MakeBlueprint(rxPhases, "Hit.Shrapnel");
    AddHash(*pxShrapnel, uClass, ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::kuClassHash);
    AddFloat(*pxShrapnel, Name("Duration"), 1.5f);
    AddFloat(*pxShrapnel, Name("TimeScale"), 0.1f);
    AddFloat(*pxShrapnel, Name("Duration.ImpactTime"), 0.3f);
    AddFloat(*pxShrapnel, Name("Duration.ExitTime"), 0.9f);
    AddFloat(*pxShrapnel, Name("Camera.Offset.Initial"), -0.5f);
    AddFloat(*pxShrapnel, Name("Camera.Offset.Final"), -1.0f);
    AddHash(*pxShrapnel, 0xFB68191Du, Tamber4_CharacterSamples::kuChestMarkerHash); // the camera's anchor on the victim
    AddHash(*pxShrapnel, 0xD5E5D4A4u, Name(kszShrapnelFragments));
    AddFloat(*pxShrapnel, 0x2769AB69u, 2.0f);   // side offset at the start
    AddFloat(*pxShrapnel, 0x5EF7DADBu, 1.5f);   // and at the end
    AddFloat(*pxShrapnel, 0x7C234E42u, 0.5f);   // the victim's least distance from the blast
    AddFloat(*pxShrapnel, 0xFCBEFBDEu, 1.0f);   // the fragments' x-ray radius
    AddFloat(*pxShrapnel, 0x4D4F652Bu, 0.1f);   // the fragments' greatest delay
    AddFloat(*pxShrapnel, 0xDB7E25C8u, 0.3f);   // their spread in the blast
    AddFloat(*pxShrapnel, 0xE2E99833u, 0.2f);   // the time scale after the exit
    Tolva_Value xFragments;
    xFragments.SetValue(8);
    pxShrapnel->AddParameter(0xAA031610u, xFragments);
    AddHash(*pxShrapnel, Name("StartSet"), Name("BulletCam.StartSet"));
    AddHash(*pxShrapnel, Name("StretchSet"), Name("BulletCam.StretchSet"));
}

void MakeChasePhase(Tolva_BlueprintType& rxPhases, unsigned int uClass)
{
    auto Name = [](char const* szName) { return Tolva_GetHashID(szName); };
    // The flight between them, chased from behind with one swing.
    Tolva_Blueprint* const pxChase = MakeBlueprint(rxPhases, "Stretch.Chase");
    AddHash(*pxChase, uClass, ZT_BulletCam2_Stretch_Chase::kuClassHash);
    AddFloat(*pxChase, Name("Duration"), 1.0f);
    AddFloat(*pxChase, Name("TimeScale"), 0.1f);
    AddFloat(*pxChase, Name("Camera.Offset.Initial"), -2.0f);
    AddFloat(*pxChase, Name("Camera.Offset.Final"), -1.5f);
    AddFloat(*pxChase, Name("Camera.FieldOfView.Initial"), 46.7f);
    AddFloat(*pxChase, Name("Camera.FieldOfView.Final"), 40.0f);
    AddFloat(*pxChase, 0x9EE8AACCu, 20.0f);
    AddFloat(*pxChase, 0x5BE556FEu, -20.0f);
    AddFloat(*pxChase, 0xF33CA6ADu, 10.0f);
    Tolva_Value xSwings;
    xSwings.SetValue(1);
    pxChase->AddParameter(0x02FAA6F6u, xSwings);
    AddFloat(*pxChase, 0x3D28DFDFu, 0.8f);
}

// The sections: the firer's startup, the hits (the circle round the
// impact, the cutscene handover, the shrapnel kill) and the chase between.
void WriteBulletCamPhases(Tolva_Chunk_Stream& out)
{
    auto Name = [](char const* szName) { return Tolva_GetHashID(szName); };
    unsigned int const uPhaseType = ZT_BulletCam2_Neighbours::kuPhaseType;
    unsigned int const uClass = ZT_BulletCam2_Guaranteed_Section::kuClassParameter;
    Tolva_BlueprintType* const pxPhases = Tolva_Blueprint_System::CreateType(uPhaseType);
    pxPhases->GetBlueprints().AllocateBuckets(8);
    // The firer pulls the trigger, slowed.
    Tolva_Blueprint* const pxViewFirer = MakeBlueprint(*pxPhases, "Startup.ViewFirer");
    AddHash(*pxViewFirer, uClass, Name("Startup.ViewFirer"));
    AddFloat(*pxViewFirer, Name("Duration"), 0.6f);
    AddFloat(*pxViewFirer, Name("TimeScale"), 0.3f);
    // The bullet reaches the victim: a circle around the impact.
    Tolva_Blueprint* const pxImpact = MakeBlueprint(*pxPhases, "Hit.CircleImpact");
    AddHash(*pxImpact, uClass, 0x5DC43F94u);
    AddFloat(*pxImpact, Name("Duration"), 1.5f);
    AddFloat(*pxImpact, Name("TimeScale"), 0.05f);
    AddFloat(*pxImpact, 0x301611F9u, -1.0f);
    AddFloat(*pxImpact, 0x41ACA56Bu, 0.5f);
    // It looks into the victim: the x-ray over the body parts crossed.
    AddBool(*pxImpact, 0x92BD37C1u, true);
    AddFloat(*pxImpact, Name("Camera.Offset.Initial"), 1.5f);
    AddFloat(*pxImpact, Name("Camera.Offset.Final"), 1.0f);
    AddHash(*pxImpact, Name("StartSet"), Name("BulletCam.StartSet"));
    AddHash(*pxImpact, Name("StretchSet"), Name("BulletCam.StretchSet"));
    // The bullet flies on (chased) and the cutscene takes the camera over.
    Tolva_Blueprint* const pxHandover = MakeBlueprint(*pxPhases, "Hit.Cutscene");
    AddHash(*pxHandover, uClass, ZT_BulletCam2_Guaranteed_Cutscene::kuClassHash);
    AddHash(*pxHandover, ZT_BulletCam2_Guaranteed_Cutscene::kuCutsceneParameter, Name(Tamber4_CutsceneSamples::kszBulletCamHandover));
    AddHash(*pxHandover, Name("StartSet"), Name("BulletCam.StartSet"));
    AddHash(*pxHandover, Name("StretchSet"), Name("BulletCam.StretchSet"));
    MakeShrapnelPhase(*pxPhases, uClass);
    MakeChasePhase(*pxPhases, uClass);
    Tolva_Blueprint_System::EstablishAllLinkage(uPhaseType);
    Tolva_Chunk_Blueprints::Create(out, uPhaseType);
    Tolva_Blueprint_System::DestroyType(uPhaseType);
}
} // namespace

void WriteBulletCamSections(Tolva_Chunk_Stream& out)
{
    WriteBulletCams(out);
    WriteBulletCamPhases(out);
    WriteBulletCamVictimParts(out);
}

void WriteBulletCamVictimParts(Tolva_Chunk_Stream& out)
{
    unsigned int const uType = ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType;
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto Make = [pxType](char const* szName, unsigned int uParent) { return MakeBlueprint(*pxType, szName, uParent); };
    unsigned int const uGroup = Tolva_GetHashID(kszBulletCamVictimParts);
    Make(kszBulletCamVictimParts, 0);
    // {name, marker, half extents across, up, along; x-ray radius, inner
    // radius}: the chest round the character's chest marker, the head
    // round its helmet's.
    struct Part
    {
        char const* szName;
        unsigned int uMarker;
        float fX, fY, fZ, fRadius, fInner;
    } const axParts[] = {
        {"BulletCamVictim.Chest", Tamber4_CharacterSamples::kuChestMarkerHash, 0.25f, 0.45f, 0.2f, 0.45f, 0.15f},
        {"BulletCamVictim.Head", Tolva_GetHashID(Tamber4_CharacterKitSamples::kszHelmetMarker), 0.12f, 0.17f, 0.12f, 0.3f, 0.1f},
    };
    for (Part const& rxPart : axParts)
    {
        Tolva_Blueprint* const pxPart = Make(rxPart.szName, uGroup);
        AddHash(*pxPart, Tolva_GetHashID("Location"), rxPart.uMarker);
        AddFloat(*pxPart, kuHalfExtentX, rxPart.fX);
        AddFloat(*pxPart, kuHalfExtentY, rxPart.fY);
        AddFloat(*pxPart, kuHalfExtentZ, rxPart.fZ);
        AddFloat(*pxPart, kuXRayRadius, rxPart.fRadius);
        AddFloat(*pxPart, Tolva_GetHashID("XRayRadiusInner"), rxPart.fInner);
        AddFloat(*pxPart, Tolva_GetHashID("XRayRadiusMuscle"), 0.5f * (rxPart.fRadius + rxPart.fInner));
        AddFloat(*pxPart, Tolva_GetHashID("XRayRadiusSkeleton"), rxPart.fInner);
    }
    Tolva_Blueprint_System::EstablishAllLinkage(uType);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);
}

void WriteBulletCamTriggering(Tolva_Chunk_Stream& out)
{
    unsigned int const uType = ZT_BulletCam_Score_System::kuTriggeringType;
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    pxType->GetBlueprints().AllocateBuckets(16);
    auto Add = [pxType](unsigned int uName) {
        auto* const pxBP = new Tolva_Blueprint();
        pxBP->SetHashIDs(uName, 0);
        pxType->GetBlueprints().Insert(uName, pxBP);
        return pxBP;
    };
    // A few score types: {name, base score, shot cost, recovery delay, recovery rate}.
    // An infantry kill alone clears the normal threshold (60), so the
    // player's kill of a soldier from past a camera's 10-unit minimum plays
    // the bullet camera (once its score has recovered from the last).
    struct ScoreType
    {
        char const* szName;
        float fBase, fCost, fDelay, fRate;
    };
    ScoreType const axTypes[] = {
        {"Head", 60.0f, 40.0f, 20.0f, 2.0f},       {"Heart", 40.0f, 30.0f, 20.0f, 2.0f},
        {"LongShot", 40.0f, 30.0f, 30.0f, 1.0f},   {"MediumShot", 20.0f, 15.0f, 30.0f, 1.0f},
        {"Infantry", 65.0f, 5.0f, 10.0f, 1.0f},    {"Ricochet", 25.0f, 20.0f, 20.0f, 1.0f},
    };
    for (ScoreType const& rx : axTypes)
    {
        Tolva_Blueprint* const pxBP = Add(Tolva_GetHashID(rx.szName));
        AddFloat(*pxBP, 0x5BAD4CADu, rx.fBase);
        AddFloat(*pxBP, 0xAB3DB617u, rx.fCost);
        AddFloat(*pxBP, 0xB9FC4B7Cu, rx.fDelay);
        AddFloat(*pxBP, 0x79A317C7u, rx.fRate);
    }
    // Thresholds by the frequency option.
    struct Threshold
    {
        char const* szName;
        float fThreshold;
    };
    Threshold const axThresholds[] = {{"BaseThreshold", 60.0f}, {"Lowest", 90.0f}, {"Low", 75.0f},
                                      {"Normal", 60.0f},        {"High", 40.0f},   {"Always", 0.0f}};
    for (Threshold const& rx : axThresholds)
        AddFloat(*Add(Tolva_GetHashID(rx.szName)), Tolva_GetHashID("Threshold"), rx.fThreshold);
    Tolva_Blueprint_System::EstablishAllLinkage(uType);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);
}
} // namespace Tamber4_CameraSamples
