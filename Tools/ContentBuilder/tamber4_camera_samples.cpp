#include "Tools/ContentBuilder/tamber4_camera_samples.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_CameraSamples
{
namespace
{
void AddFloat(Tolva_Blueprint& rxBP, unsigned int uHash, float fValue)
{
    Tolva_Value xValue;
    xValue.SetValue(fValue);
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
        pxType->GetBlueprints().Insert(uHash, pxCamera);
    }
    Tolva_Blueprint_System::EstablishAllLinkage(uType);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);

    WriteBulletCamTriggering(out);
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
    struct ScoreType
    {
        char const* szName;
        float fBase, fCost, fDelay, fRate;
    };
    ScoreType const axTypes[] = {
        {"Head", 60.0f, 40.0f, 20.0f, 2.0f},       {"Heart", 40.0f, 30.0f, 20.0f, 2.0f},
        {"LongShot", 40.0f, 30.0f, 30.0f, 1.0f},   {"MediumShot", 20.0f, 15.0f, 30.0f, 1.0f},
        {"Infantry", 10.0f, 5.0f, 10.0f, 1.0f},    {"Ricochet", 25.0f, 20.0f, 20.0f, 1.0f},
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
