/*
 * Creates mesh render effects by type and holds the x-ray's lighting, scales and shadow
 * projection. Lighting is shared by all x-ray effects: UpdateValues reads the actor and vehicle
 * rigs from blueprints, and InitaliseValues copies one of them into the current lights according
 * to the victim's class. Newly read rigs therefore show only after InitaliseValues or
 * UpdateDVSValues has run again. The capsule, inner position and most scales belong to each
 * effect, and CalculateShadowMatrix builds its projection from them.
 */
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"

#include <cmath>

#include "Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_MeshRenderEffect.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

namespace ZT_MeshRenderEffect_Local
{
namespace
{
// Debug-tunable scale factors of the x-ray's spheres.
constexpr float kfMuscleSphereScaleFactor = 0.25f;
// Shared by all x-ray effects, while the other sphere scales are members of each effect.
float g_fSharedMuscleSphereScale = kfMuscleSphereScaleFactor;
ZT_MeshRenderEffect_XRay::Tuning g_xTuning;

// The rig in force: three lights around the victim, white, specular 120.
constexpr ZT_MeshRenderEffect_XRay::Light kaxDefaultLights[ZT_MeshRenderEffect_XRay::kuLights] = {
    {0.0f, 0.0f, {1.0f, 1.0f, 1.0f}, 120.0f},
    {120.0f, 0.0f, {1.0f, 1.0f, 1.0f}, 120.0f},
    {-120.0f, 0.0f, {1.0f, 1.0f, 1.0f}, 120.0f},
};
// The copy that GetCurrentLight reads; the actor and vehicle sets below are the sources it is
// filled from.
ZT_MeshRenderEffect_XRay::Light g_axCurrentLights[ZT_MeshRenderEffect_XRay::kuLights] = {
    kaxDefaultLights[0], kaxDefaultLights[1], kaxDefaultLights[2]};
ZT_MeshRenderEffect_XRay::Light g_axActorLights[ZT_MeshRenderEffect_XRay::kuLights] = {
    kaxDefaultLights[0], kaxDefaultLights[1], kaxDefaultLights[2]};
ZT_MeshRenderEffect_XRay::Light g_axVehicleLights[ZT_MeshRenderEffect_XRay::kuLights] = {
    kaxDefaultLights[0], kaxDefaultLights[1], kaxDefaultLights[2]};
// The level's spherical-harmonics lighting of actor and vehicle victims.
struct XRayLevelLighting
{
    float fMultiplier = 1.0f;
    float fOffset = 0.0f;
};
XRayLevelLighting g_xActorLevel, g_xVehicleLevel;
// Kept so that UpdateDVSValues can choose the lights again without being told the victim.
unsigned short g_usVictimClassification = 0;

constexpr unsigned int kuXRayLightingType = 0x4B4DE38Du;
constexpr unsigned int kuMissionType = 0x85253153u;
constexpr unsigned int kuMissionActorRig = 0x810F8960u;
constexpr unsigned int kuMissionVehicleRig = 0xD4F33FD7u;
constexpr unsigned int kauLongitudes[ZT_MeshRenderEffect_XRay::kuLights] = {0x3C571086u, 0xD09B7F87u, 0x64DFEE88u};
constexpr unsigned int kauLatitudes[ZT_MeshRenderEffect_XRay::kuLights] = {0x3C57118Fu, 0xD09B8090u, 0x64DFEF91u};
constexpr unsigned int kauColours[ZT_MeshRenderEffect_XRay::kuLights][3] = {
    {Tolva_GetHashID("Light1.Colour.R"), Tolva_GetHashID("Light1.Colour.G"), Tolva_GetHashID("Light1.Colour.B")},
    {Tolva_GetHashID("Light2.Colour.R"), Tolva_GetHashID("Light2.Colour.G"), Tolva_GetHashID("Light2.Colour.B")},
    {Tolva_GetHashID("Light3.Colour.R"), Tolva_GetHashID("Light3.Colour.G"), Tolva_GetHashID("Light3.Colour.B")}};
constexpr unsigned int kauSpeculars[ZT_MeshRenderEffect_XRay::kuLights] = {
    Tolva_GetHashID("Light1.Specular"), Tolva_GetHashID("Light2.Specular"), Tolva_GetHashID("Light3.Specular")};
// The vehicle classes lit by the vehicle rig: truck, tank, passenger car,
// armoured car, half-track.
constexpr unsigned short kausVehicleClasses[] = {0x8016, 0x8017, 0x801D, 0x801E, 0x802B};

// One rig's lights and level lighting from its blueprint, each value
// defaulting to the one in force; false when there is no such blueprint.
bool XRayReadRig(unsigned int uRig, ZT_MeshRenderEffect_XRay::Light (&axLights)[ZT_MeshRenderEffect_XRay::kuLights],
                 XRayLevelLighting& rxLevel)
{
    // Without the blueprint the lights and level values are left as they are. As each default is
    // the present value, a parameter that a later rig leaves out keeps what an earlier rig set.
    Tolva_Blueprint const* pxRig = Tolva_Blueprint_System::GetBlueprintByHashID(kuXRayLightingType, uRig);
    if (!pxRig)
        return false;
    for (unsigned int u = 0; u < ZT_MeshRenderEffect_XRay::kuLights; ++u)
    {
        ZT_MeshRenderEffect_XRay::Light& rxLight = axLights[u];
        rxLight.m_fLongitude = pxRig->GetParameterAsFloat(kauLongitudes[u], rxLight.m_fLongitude);
        rxLight.m_fLatitude = pxRig->GetParameterAsFloat(kauLatitudes[u], rxLight.m_fLatitude);
        for (unsigned int c = 0; c < 3; ++c)
            rxLight.m_afColour[c] = pxRig->GetParameterAsFloat(kauColours[u][c], rxLight.m_afColour[c]);
        rxLight.m_fSpecular = pxRig->GetParameterAsFloat(kauSpeculars[u], rxLight.m_fSpecular);
    }
    rxLevel.fMultiplier = pxRig->GetParameterAsFloat(Tolva_GetHashID("LevelSHMultiplier"), rxLevel.fMultiplier);
    rxLevel.fOffset = pxRig->GetParameterAsFloat(Tolva_GetHashID("LevelSHOffset"), rxLevel.fOffset);
    return true;
}
} // namespace
} // namespace ZT_MeshRenderEffect_Local

// ---- ZT_MeshRenderEffect ---------------------------------------------------

void ZT_MeshRenderEffect::Initialise()
{
    ZT_MeshRenderEffect_XRay::Initialise();
    ZT_Platform_MeshRenderEffect_Silhouette::Initialise();
}

void ZT_MeshRenderEffect::Shutdown()
{
    ZT_MeshRenderEffect_XRay::Shutdown();
    ZT_Platform_MeshRenderEffect_Silhouette::Shutdown();
}

// The caller owns the result and gives it back through Release. An unknown type gives null, which
// Release accepts because deleting null does nothing.
ZT_MeshRenderEffect* ZT_MeshRenderEffect::Create(unsigned int uType)
{
    switch (uType)
    {
    case ZT_MESHRENDEREFFECT_TYPE_SILHOUETTE:
        return new ZT_Platform_MeshRenderEffect_Silhouette;
    case ZT_MESHRENDEREFFECT_TYPE_XRAY:
        return new ZT_Platform_MeshRenderEffect_XRay;
    default:
        return nullptr;
    }
}

void ZT_MeshRenderEffect::Release(ZT_MeshRenderEffect* pxEffect) { delete pxEffect; }

// ---- ZT_MeshRenderEffect_XRay ----------------------------------------------

ZT_MeshRenderEffect_XRay::ZT_MeshRenderEffect_XRay() { m_xAttachedAnimations.Reserve(1); }

void ZT_MeshRenderEffect_XRay::Initialise() { ZT_Platform_MeshRenderEffect_XRay::Initialise(); }

void ZT_MeshRenderEffect_XRay::Shutdown() { ZT_Platform_MeshRenderEffect_XRay::Shutdown(); }

void ZT_MeshRenderEffect_XRay::UpdateValues()
{
    using namespace ZT_MeshRenderEffect_Local;
    // With no such blueprint type, the rigs already in force stay.
    if (!Tolva_Blueprint_System::TypeExists(kuXRayLightingType))
        return;
    // These names apply when there is no mission blueprint or when it names no rig of its own.
    unsigned int uActorRig = Tolva_GetHashID("Actor");
    unsigned int uVehicleRig = Tolva_GetHashID("Vehicle");
    if (Tolva_Blueprint const* pxMission = Tolva_Blueprint_System::GetBlueprintByHashID(kuMissionType, ZT_Settings::s_xBaseMissionHashID))
    {
        uActorRig = pxMission->GetParameterAsHash(kuMissionActorRig, uActorRig);
        uVehicleRig = pxMission->GetParameterAsHash(kuMissionVehicleRig, uVehicleRig);
    }
    // The actor rig decides whether the update goes on: if it is missing, the vehicle rig is not
    // read either. A missing vehicle rig only leaves the vehicle values unchanged.
    if (!XRayReadRig(uActorRig, g_axActorLights, g_xActorLevel))
        return;
    XRayReadRig(uVehicleRig, g_axVehicleLights, g_xVehicleLevel);
}

void ZT_MeshRenderEffect_XRay::InitaliseValues(unsigned short usVictimClassification)
{
    using namespace ZT_MeshRenderEffect_Local;
    g_usVictimClassification = usVictimClassification;
    bool const bVehicle = IsVehicleClassification(usVictimClassification);
    // The lights are copied, not referred to, so a later UpdateValues does not change the lighting
    // in use until this runs again.
    for (unsigned int u = 0; u < kuLights; ++u)
        g_axCurrentLights[u] = bVehicle ? g_axVehicleLights[u] : g_axActorLights[u];
}

bool ZT_MeshRenderEffect_XRay::IsVehicleClassification(unsigned short usClassification)
{
    // Classes outside the list count as actors, including the starting value 0.
    for (unsigned short const usClass : ZT_MeshRenderEffect_Local::kausVehicleClasses)
        if (usClass == usClassification)
            return true;
    return false;
}

void ZT_MeshRenderEffect_XRay::UpdateDVSValues()
{
    // Runs the selection again for the remembered victim, which brings freshly read rigs into the
    // current lights.
    InitaliseValues(ZT_MeshRenderEffect_Local::g_usVictimClassification);
}

float ZT_MeshRenderEffect_XRay::GetLevelSHMultiplierActor() { return ZT_MeshRenderEffect_Local::g_xActorLevel.fMultiplier; }
float ZT_MeshRenderEffect_XRay::GetLevelSHMultiplierVehicle() { return ZT_MeshRenderEffect_Local::g_xVehicleLevel.fMultiplier; }
float ZT_MeshRenderEffect_XRay::GetLevelSHOffsetActor() { return ZT_MeshRenderEffect_Local::g_xActorLevel.fOffset; }
float ZT_MeshRenderEffect_XRay::GetLevelSHOffsetVehicle() { return ZT_MeshRenderEffect_Local::g_xVehicleLevel.fOffset; }
unsigned short ZT_MeshRenderEffect_XRay::GetVictimClassification() { return ZT_MeshRenderEffect_Local::g_usVictimClassification; }

ZT_MeshRenderEffect_XRay::Light const& ZT_MeshRenderEffect_XRay::GetCurrentLight(unsigned int uLight)
{
    using namespace ZT_MeshRenderEffect_Local;
    // An index out of range gives the first light, so the reference is valid for any argument.
    return g_axCurrentLights[uLight < kuLights ? uLight : 0];
}

void ZT_MeshRenderEffect_XRay::Test_Reset()
{
    using namespace ZT_MeshRenderEffect_Local;
    // The current lights are reset along with both sources, so no InitaliseValues call is needed
    // afterwards.
    for (unsigned int u = 0; u < kuLights; ++u)
        g_axCurrentLights[u] = g_axActorLights[u] = g_axVehicleLights[u] = kaxDefaultLights[u];
    g_xActorLevel = g_xVehicleLevel = XRayLevelLighting();
    g_usVictimClassification = 0;
    g_fSharedMuscleSphereScale = kfMuscleSphereScaleFactor;
    g_xTuning = Tuning();
}

ZT_MeshRenderEffect_XRay::Tuning const& ZT_MeshRenderEffect_XRay::GetTuning() { return ZT_MeshRenderEffect_Local::g_xTuning; }

void ZT_MeshRenderEffect_XRay::SetTuning(Tuning const& rxTuning) { ZT_MeshRenderEffect_Local::g_xTuning = rxTuning; }

void ZT_MeshRenderEffect_XRay::RemoveAttachedAnimation(Tolva_Animation const* pxAnimation)
{
    // Matching entries are set to null and not removed, so the remaining ones keep their index.
    // The loop does not stop at the first match, so duplicates are cleared too.
    for (unsigned int u = 0; pxAnimation && u < m_xAttachedAnimations.GetCount(); ++u)
    {
        if (m_xAttachedAnimations[u] == pxAnimation)
            m_xAttachedAnimations[u] = nullptr;
    }
}

bool ZT_MeshRenderEffect_XRay::HasAttachedAnimation(Tolva_Animation const* pxAnimation) const
{
    // Null is refused in the loop condition. Without that, a slot cleared by
    // RemoveAttachedAnimation would match and null would count as attached.
    for (unsigned int u = 0; pxAnimation && u < m_xAttachedAnimations.GetCount(); ++u)
    {
        if (m_xAttachedAnimations[u] == pxAnimation)
            return true;
    }
    return false;
}

void ZT_MeshRenderEffect_XRay::SetBulletPosition(Tolva_Vector_3 const& rxPosition,
                                                 Tolva_Matrix_3x3 const& rxOrientation)
{
    // The bullet is the start of the capsule, and the inner position follows it. To place the
    // inner part elsewhere, call SetInnerPosition after this, since each call here overwrites it.
    m_xCapsuleStart = rxPosition;
    m_xBulletOrientation = rxOrientation;
    SetInnerPosition(rxPosition, rxOrientation);
}

void ZT_MeshRenderEffect_XRay::SetInnerPosition(Tolva_Vector_3 const& rxPosition,
                                                Tolva_Matrix_3x3 const& rxOrientation)
{
    m_xInnerPosition = rxPosition;
    m_xInnerOrientation = rxOrientation;
}

float ZT_MeshRenderEffect_XRay::GetSphereScaleFactor() const
{
    // Three factors multiply: the effect's own scale, the tuning value and the overall scale. A 0
    // in any of them gives a sphere of size 0.
    return m_fSphereScale * ZT_MeshRenderEffect_Local::g_xTuning.fDefaultSphereScaleFactor * m_fOverallScale;
}

float ZT_MeshRenderEffect_XRay::GetMuscleSphereScaleFactor() const
{
    using namespace ZT_MeshRenderEffect_Local;
    // Same product, but with the shared scale in front, so SetSharedMuscleSphereScale changes the
    // result for every effect at once. CalculateShadowMatrix uses this value as its capsule
    // radius.
    return g_fSharedMuscleSphereScale * g_xTuning.fDefaultSphereScaleFactor * m_fOverallScale;
}

float ZT_MeshRenderEffect_XRay::GetSharedMuscleSphereScale() { return ZT_MeshRenderEffect_Local::g_fSharedMuscleSphereScale; }

void ZT_MeshRenderEffect_XRay::SetSharedMuscleSphereScale(float fScale)
{
    ZT_MeshRenderEffect_Local::g_fSharedMuscleSphereScale = fScale;
}

float ZT_MeshRenderEffect_XRay::GetMuscle2SphereScaleFactor() const
{
    return m_fMuscle2SphereScale * ZT_MeshRenderEffect_Local::g_xTuning.fDefaultSphereScaleFactor * m_fOverallScale;
}

float ZT_MeshRenderEffect_XRay::GetMuscle3SphereScaleFactor() const
{
    return m_fMuscle3SphereScale * ZT_MeshRenderEffect_Local::g_xTuning.fDefaultSphereScaleFactor * m_fOverallScale;
}

float ZT_MeshRenderEffect_XRay::GetInnerSphereScaleFactor() const
{
    // The inner sphere has its own tuning factor and does not follow m_fOverallScale.
    return m_fInnerSphereScale * ZT_MeshRenderEffect_Local::g_xTuning.fInnerCapsuleFactor;
}

// Builds an orthographic projection along the light that just holds the capsule grown by the
// muscle sphere radius. On false rxOut is not written, so the caller must test the result.
bool ZT_MeshRenderEffect_XRay::CalculateShadowMatrix(Tolva_Vector_3 const& rxLightDirection, unsigned int uMapSize,
                                                     Tolva_AMatrix4x4& rxOut) const
{
    if (uMapSize == 0)
        return false;
    Tolva_Matrix_3x3 xLight;
    // The matrix's columns serve as the light's axes: columns 0 and 1 span the map and column 2
    // gives depth.
    Tolva_Maths::OrientationFromDirection(xLight, -rxLightDirection);
    Tolva_Vector_3 const a0 = xLight.GetColumn(0);
    Tolva_Vector_3 const a1 = xLight.GetColumn(1);
    Tolva_Vector_3 const a2 = xLight.GetColumn(2);
    Tolva_Vector_3 const xCentre = (m_xCapsuleStart + m_xCapsuleEnd) * 0.5f;
    Tolva_Vector_3 const xLength = m_xCapsuleEnd - m_xCapsuleStart;
    float const r = GetMuscleSphereScaleFactor();

    // Each extent is measured along the axis it is applied to, so the whole
    // grown capsule lands inside the map and the depth range.
    float const fWidthX = std::fabs(a0.Dot(xLength)) + 2.0f * r;
    // The projected length plus one radius at each end. A capsule of length 4 lying along a0 with
    // radius 0.5 gives a width of 5 in x and, with nothing along a1, 1 in y.
    float const fWidthY = std::fabs(a1.Dot(xLength)) + 2.0f * r;
    // Happens when the radius is 0 and the capsule has no extent along that axis; the divisions
    // below would fail.
    if (fWidthX == 0.0f || fWidthY == 0.0f)
        return false;
    // Depths are measured from the centre, so the two ends lie at equal distances on either side
    // of it.
    float const fDepthEnd = a2.Dot(m_xCapsuleEnd) - a2.Dot(xCentre);
    float const fDepthStart = a2.Dot(m_xCapsuleStart) - a2.Dot(xCentre);
    // Either end may be nearer to the light, so the smaller and larger depth are picked before the
    // radius is added. A capsule of length 4 along a2 with radius 0.5 gives -2.5 and 2.5.
    float const fNear = std::fmin(fDepthStart, fDepthEnd) - r;
    float const fFar = std::fmax(fDepthStart, fDepthEnd) + r;
    if (fFar - fNear == 0.0f)
        return false;
    // Maps near to far onto 0 to 1; the range of 5 in that example gives 0.2.
    float const fDepthScale = 1.0f / (fFar - fNear);

    // The factor 2 spreads the width over -1 to 1: half of a width of 5 times 2/5 is 1. Y is
    // negated, so it runs opposite to a1.
    Tolva_Vector_3 const xColumnX = a0 * (2.0f / fWidthX);
    Tolva_Vector_3 const xColumnY = a1 * (-2.0f / fWidthY);
    Tolva_Vector_3 const xColumnZ = a2 * fDepthScale;
    Tolva_AMatrix4x4 xMatrix;
    // The scaled axes fill the columns and the translation goes in the last row, so points
    // multiply from the left as row vectors.
    xMatrix.row[0] = Tolva_AVector4(xColumnX.x, xColumnY.x, xColumnZ.x, 0.0f);
    xMatrix.row[1] = Tolva_AVector4(xColumnX.y, xColumnY.y, xColumnZ.y, 0.0f);
    xMatrix.row[2] = Tolva_AVector4(xColumnX.z, xColumnY.z, xColumnZ.z, 0.0f);
    // Moves the centre to 0 in x and y. In depth, subtracting the scaled near value puts the near
    // end at 0; in the example the centre lands at 2.5 * 0.2 = 0.5.
    xMatrix.row[3] = Tolva_AVector4(-xColumnX.Dot(xCentre), -xColumnY.Dot(xCentre),
                                    -xColumnZ.Dot(xCentre) - fNear * fDepthScale, 1.0f);

    // Snap to whole texels: the world origin's projection moves to a texel
    // centre, so the map does not shimmer as the capsule moves.
    float const fHalf = static_cast<float>(uMapSize) * 0.5f;
    // The map covers -1 to 1, so one unit is half the map size in texels. With size 1024, an
    // offset of 0.1 is 51.2 texels; adding 0.3 / 512 moves it to 51.5. Floor also works below
    // zero, where -51.2 becomes -51.5. The shift is at most half a texel, and depth is left alone
    // because it has no texels.
    for (int iAxis = 0; iAxis < 2; ++iAxis)
    {
        float const fTexels = xMatrix.row[3][iAxis] * fHalf;
        xMatrix.row[3][iAxis] += (std::floor(fTexels) - fTexels + 0.5f) / fHalf;
    }
    rxOut = xMatrix;
    return true;
}
