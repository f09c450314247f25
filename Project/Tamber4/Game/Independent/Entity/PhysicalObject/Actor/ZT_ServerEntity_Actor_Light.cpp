// The server actor's light value: bone captures, luminance samples, the
// light scale factor and the visibility factors vision reads.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"

#include <algorithm>
#include <cmath>

namespace ZT_ServerEntity_Actor_Light_Local
{
namespace
{
constexpr unsigned int kuVisibilityType = 0xF9288956u;
constexpr unsigned int kuVisibilityBlueprint = 0xCF595BE8u;
constexpr unsigned int kuProneVisibility = 0x294E1B07u;
constexpr unsigned int kuCrouchingVisibility = 0x722F3B16u;
// These numbers index axBoneTransforms. CalculatePlayerLuminance also compares against the
// standing one to decide how many bones to sample.
constexpr unsigned int kuStandingList = 0;
constexpr unsigned int kuCrouchingList = 1;
constexpr unsigned int kuProneList = 2;

// Bone numbers and sample slots share one numbering, so the same test serves the sampling loop and
// the averaging loop.
bool IsExcluded(ZT_ServerEntity_Actor::LightSampling const& rxSampling, unsigned int uIndex)
{
    return std::find(rxSampling.auExcludedBones.begin(), rxSampling.auExcludedBones.end(), uIndex) != rxSampling.auExcludedBones.end();
}
} // namespace
} // namespace ZT_ServerEntity_Actor_Light_Local

// -------------------------------------------------------------------------
// The frame neighbours' defaults for the light value.

void ZT_ServerActor_FrameNeighbours::GetPositionsForLuminanceCalculations(ZT_ServerEntity_Actor& rxActor)
{
    rxActor.GetPositionsForLuminanceCalculations();
}

bool ZT_ServerActor_FrameNeighbours::CalculateBonePositions(ZT_ServerEntity_Actor& rxActor, int iStance)
{
    // The list is picked by the stance passed in, not by the actor's own, and it is captured
    // afresh even when it already holds bones.
    return rxActor.CalculateBonePositions(rxActor.GetLightSampling().axBoneTransforms[ZT_ServerEntity_Actor::GetLightBoneList(iStance)]);
}

// The client animation's bones count as updated on the frame of its last
// render, or of a forced bone update (both stamp the same frame).
bool ZT_ServerActor_FrameNeighbours::GetClientAnimationBones(ZT_ClientEntity_Actor const& rxClient, Tolva_Animation_Matrix4 const*& rpxBones)
{
    Tolva_Animation const* const pxAnimation = rxClient.GetAnimation();
    // A missing animation reads as stamp 0, so it fails the same test as one never drawn. The
    // bones are accepted only from the frame just before this one: in frame 100 the stamp must be
    // 99.
    uint32_t const uStamp = pxAnimation ? pxAnimation->GetLastRenderedFrameStamp() : 0u;
    // Stamp 0: never drawn, its bones never posed.
    if (uStamp == 0 || uStamp + 1u != Tolva_Timers::GetFrameNumber())
        return false;
    Tolva_Animation_ModelSpaceTransforms const& rxTransforms = pxAnimation->GetModelSpaceTransforms();
    // The caller copies kuLightSampleBones matrices from the bare pointer, so both counts must
    // reach that number or the copy would read past the end. On failure rpxBones is left as it
    // was.
    if (pxAnimation->GetBoneCount() < ZT_ServerEntity_Actor::kuLightSampleBones || !rxTransforms.GetBoneMatrices() ||
        rxTransforms.GetNumBoneMatrices() < ZT_ServerEntity_Actor::kuLightSampleBones)
        return false;
    rpxBones = rxTransforms.GetBoneMatrices();
    return true;
}

bool ZT_ServerActor_FrameNeighbours::GetClientAnimationWorldMatrix(ZT_ClientEntity_Actor const& rxClient, Tolva_Animation_Matrix4& rxWorld)
{
    Tolva_Animation const* const pxAnimation = rxClient.GetAnimation();
    uint32_t const uStamp = pxAnimation ? pxAnimation->GetLastRenderedFrameStamp() : 0u;
    // The world matrix needs a stamp from the current frame, unlike the bones, which need the
    // previous one. When it fails, GetBaseBoneTransform falls back to the actor's position.
    if (uStamp == 0 || uStamp != Tolva_Timers::GetFrameNumber())
        return false;
    rxWorld = pxAnimation->GetModelSpaceTransforms().GetBaseTransform();
    return true;
}

float ZT_ServerActor_FrameNeighbours::GetLuminanceAtPoint(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3 const& rxPoint)
{
    return Tolva_GI_Solution::GetLuminanceAtPoint(rxPoint, rxActor.GetGuid(), 1u);
}

// -------------------------------------------------------------------------
// Bone captures.

unsigned int ZT_ServerEntity_Actor::GetLightBoneList(int iStance)
{
    using namespace ZT_ServerEntity_Actor_Light_Local;
    if (iStance == ZT_ACTORSTANCE_CROUCHING)
        return kuCrouchingList;
    if (iStance == ZT_ACTORSTANCE_PRONE)
        return kuProneList;
    // Every other stance value lands here, so the result is always one of the three list numbers.
    return kuStandingList;
}

bool ZT_ServerEntity_Actor::CalculateBonePositions(std::vector<Tolva_Animation_Matrix4>& raxBones)
{
    // Cleared before anything can fail, so a failed capture leaves an empty list. The samplers
    // then take nothing from it, and GetPositionsForLuminanceCalculations tries again on its next
    // call.
    raxBones.clear();
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid());
    Tolva_Animation_Matrix4 const* pxBones = nullptr;
    if (!pxClient || !ZT_ServerActor_FrameNeighbours::Get().GetClientAnimationBones(*pxClient, pxBones) || !pxBones)
        return false;
    // A copy of the matrices, so the captured pose no longer depends on what the animation does
    // with its own bones.
    raxBones.assign(pxBones, pxBones + kuLightSampleBones);
    return true;
}

void ZT_ServerEntity_Actor::GetPositionsForLuminanceCalculations()
{
    // Each stance list is filled once and then kept while it holds bones. The stored pose is only
    // placed in the world at sampling time, through GetBaseBoneTransform, so it follows the actor
    // without a new capture.
    std::vector<Tolva_Animation_Matrix4>& raxBones = m_xLightSampling.axBoneTransforms[GetLightBoneList(m_iStance)];
    if (raxBones.empty())
        CalculateBonePositions(raxBones);
}

Tolva_Animation_Matrix4 ZT_ServerEntity_Actor::GetBaseBoneTransform() const
{
    Tolva_Animation_Matrix4 xBase;
    if (ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid()))
        if (ZT_ServerActor_FrameNeighbours::Get().GetClientAnimationWorldMatrix(*pxClient, xBase))
            return xBase;
    // Starts again from a default matrix, in case the failed call had already written to xBase.
    xBase = Tolva_Animation_Matrix4();
    Tolva_Vector_3 const& rxAt = GetPosition();
    // Elements 3, 7 and 11 hold the translation, the same places BonePoint reads it from.
    xBase.m_af[3] = rxAt.x;
    xBase.m_af[7] = rxAt.y;
    xBase.m_af[11] = rxAt.z;
    return xBase;
}

// -------------------------------------------------------------------------
// Samples.

namespace ZT_ServerEntity_Actor_Light_Local
{
namespace
{
// The bone's translation in the base transform's frame (rows of four).
Tolva_Vector_3 BonePoint(Tolva_Animation_Matrix4 const& rxBase, Tolva_Animation_Matrix4 const& rxBone)
{
    float const* b = rxBase.m_af;
    float const x = rxBone.m_af[3], y = rxBone.m_af[7], z = rxBone.m_af[11];
    // Only the bone's translation matters; its rotation is ignored. With an unrotated base at (10,
    // 0, 5), a bone at (1, 2, 3) gives (11, 2, 8).
    return Tolva_Vector_3(b[0] * x + b[1] * y + b[2] * z + b[3], b[4] * x + b[5] * y + b[6] * z + b[7],
                          b[8] * x + b[9] * y + b[10] * z + b[11]);
}
} // namespace
} // namespace ZT_ServerEntity_Actor_Light_Local

// Refreshes at most uCount samples per call, going round the slots from where the last call
// stopped. With 8 slots and bones, a start at 6, bone 6 excluded and a count of 2, it samples 7
// and 0 and leaves the index at 1.
void ZT_ServerEntity_Actor::CalculateSubsetOfLuminancesFromBonePositions(std::vector<Tolva_Animation_Matrix4> const& rxBones, unsigned int uCount)
{
    using namespace ZT_ServerEntity_Actor_Light_Local;
    std::vector<float>& rafSamples = m_xLightSampling.afSampleWeights;
    // The empty sample test also protects the modulo by uSize below.
    if (rxBones.empty() || uCount == 0 || rafSamples.empty())
        return;
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    Tolva_Animation_Matrix4 const xBase = GetBaseBoneTransform();
    unsigned int const uSize = static_cast<unsigned int>(rafSamples.size());
    unsigned int uIndex = m_xLightValues.uSampleIndex % uSize;
    unsigned int uTaken = 0;
    // The step limit ends the loop even when every slot is excluded and uTaken never grows.
    for (size_t uStep = 0; uStep < rxBones.size() && uTaken < uCount; ++uStep)
    {
        if (!IsExcluded(m_xLightSampling, uIndex) && uIndex < rxBones.size())
        {
            // Only this slot is overwritten. The others keep their values from earlier calls, so
            // the average blends samples of different ages.
            rafSamples[uIndex] = rxNeighbours.GetLuminanceAtPoint(*this, BonePoint(xBase, rxBones[uIndex]));
            ++uTaken;
        }
        uIndex = (uIndex + 1) % uSize;
    }
    m_xLightValues.uSampleIndex = uIndex;
}

float ZT_ServerEntity_Actor::CalculatePlayerLuminance()
{
    using namespace ZT_ServerEntity_Actor_Light_Local;
    unsigned int const uList = GetLightBoneList(m_iStance);
    // Standing refreshes two bones per call, the other lists one. If the list is empty nothing is
    // refreshed, and the older samples are averaged as they are.
    CalculateSubsetOfLuminancesFromBonePositions(m_xLightSampling.axBoneTransforms[uList], uList == kuStandingList ? 2u : 1u);
    std::vector<float> const& rafSamples = m_xLightSampling.afSampleWeights;
    float fSum = 0.0f;
    for (unsigned int u = 0; u < rafSamples.size(); ++u)
        if (!IsExcluded(m_xLightSampling, u))
            fSum += rafSamples[u];
    // The sizes are unsigned, so the comparison keeps the subtraction from wrapping. The divisor
    // fits the sum as long as the excluded indices are distinct and within the samples: 10 samples
    // with 4 excluded divide by 6.
    size_t const uUsed = rafSamples.size() > m_xLightSampling.auExcludedBones.size()
                             ? rafSamples.size() - m_xLightSampling.auExcludedBones.size()
                             : 0;
    return uUsed ? fSum / static_cast<float>(uUsed) : 0.0f;
}

// Samples the whole list in one go, into afLuminance in bone order. The rolling samples and their
// index are not touched.
void ZT_ServerEntity_Actor::CalculateLuminanceFromBonePositions(std::vector<Tolva_Animation_Matrix4> const& rxBones)
{
    std::vector<float>& rafMany = m_xLightSampling.afLuminance;
    rafMany.clear();
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    Tolva_Animation_Matrix4 const xBase = GetBaseBoneTransform();
    for (size_t u = 0; u < rxBones.size() && u < kuLightSampleBones; ++u)
        rafMany.push_back(rxNeighbours.GetLuminanceAtPoint(*this, ZT_ServerEntity_Actor_Light_Local::BonePoint(xBase, rxBones[u])));
}

void ZT_ServerEntity_Actor::CalculateLuminanceValues()
{
    CalculateLuminanceFromBonePositions(m_xLightSampling.axBoneTransforms[GetLightBoneList(m_iStance)]);
}

float ZT_ServerEntity_Actor::CalculateManySamplesPlayerLightValue()
{
    CalculateLuminanceValues();
    std::vector<float> const& rafMany = m_xLightSampling.afLuminance;
    float fSum = 0.0f;
    // The skipped positions are fixed here and do not come from auExcludedBones. Ten samples give
    // the sum of six, divided by 6.
    for (size_t u = 0; u < rafMany.size(); ++u)
        if (u != 2 && u != 3 && u != 5 && u != 6)
            fSum += rafMany[u];
    // Fewer than five samples leave nothing to average.
    return rafMany.size() > 4 ? fSum / static_cast<float>(rafMany.size() - 4) : 0.0f;
}

// -------------------------------------------------------------------------
// The light value.

void ZT_ServerEntity_Actor::CalculateLevelMaxLightLevel(ZT_Levels_BP_Wrapper const& rxLevel)
{
    // A negative value means not worked out yet. Once set, the maximum is kept and rxLevel is no
    // longer read.
    if (m_xLightValues.fLevelMaxLight >= 0.0f)
        return;
    float const fMax = rxLevel.GetLightLevelMax();
    // A maximum of 0 or below would divide by 0 (or take a root of a
    // negative): the level counts as having no light data.
    m_xLightValues.bLevelMaxInvalid = !(fMax > 0.0f) || !std::isfinite(fMax);
    m_xLightValues.fLevelMaxLight = m_xLightValues.bLevelMaxInvalid ? kfNoLightData : fMax;
}

void ZT_ServerEntity_Actor::CalculatePlayerLightValue()
{
    ZT_Levels_BP_Wrapper const xLevel(ZT_Settings::GetBaseMissionHashID());
    CalculateLevelMaxLightLevel(xLevel);
    LightValues& rxValues = m_xLightValues;
    float const fMax = rxValues.fLevelMaxLight;
    // Without usable light data the player counts as fully lit. Adversarial modes still go on with
    // a maximum at or above kfNoLightData, but never with an invalid one.
    if (rxValues.bLevelMaxInvalid || (fMax >= kfNoLightData && !ZT_Settings::GetGameModeRules().IsAdversarialMP()))
    {
        m_fLightScaleFactor = 1.0f;
        return;
    }
    float const fLuminance = CalculatePlayerLuminance();
    rxValues.fRawLuminance = fLuminance;
    rxValues.fLuminanceRatio = std::min(fLuminance / fMax, 1.0f);
    // Written as a negation so that NaN also ends up here, as complete darkness.
    if (!(fLuminance > 0.0f))
    {
        m_fLightScaleFactor = 0.0f;
        return;
    }
    float const fRootMax = std::sqrt(fMax);
    // The square root lifts dim light: a luminance of 25 against a maximum of 100 gives 5 / 10 =
    // 0.5, where the plain ratio is 0.25.
    float const fValue = std::clamp(std::min(std::sqrt(fLuminance), fRootMax) / fRootMax, 0.0f, 1.0f);
    rxValues.fSqrtLightValue = rxValues.fCurveLightValue = fValue;
    // A level's lighting graph replaces the square root value. It is read at the uncapped ratio,
    // and only its result is limited to 1.
    if (Tolva_Graph<float> const* const pxCurve = xLevel.GetLightingGraph())
        rxValues.fCurveLightValue = std::min(pxCurve->GetValueAtTime(fLuminance / fMax), 1.0f);
    m_fLightScaleFactor = rxValues.fCurveLightValue;
}

void ZT_ServerEntity_Actor::UpdatePlayerLightValue()
{
    // A player info's actor: its puppet, or the player actor made a player
    // of its guid (the puppet link is not always made), each once.
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([](ZT_ServerEntity_PlayerInfo* pxInfo) {
        ZT_ServerEntity_Actor* const pxPuppet = FindActor(pxInfo->GetPuppetGuid());
        if (pxPuppet && pxPuppet->IsPlayer())
        {
            pxPuppet->CalculatePlayerLightValue();
            // Leaves only the lambda for this player info; ForEach goes on with the next.
            return;
        }
        unsigned int const uInfo = pxInfo->GetGuid();
        GetList().ForEach([uInfo](ZT_ServerEntity_Actor* pxActor) {
            if (pxActor->IsPlayer() && pxActor->GetPlayerInfoGuid() == uInfo)
                pxActor->CalculatePlayerLightValue();
        });
    });
}

// -------------------------------------------------------------------------
// Visibility.

float ZT_ServerEntity_Actor::GetLightScaleFactor() const
{
    if (!IsPlayer())
        return 1.0f;
    // With the setting off a player's factor is 0, not 1, which pulls GetLowVisibilityScaleFactor
    // down to its lower bound.
    return Kovo_Project_System::s_bUseLightLevelForVision ? m_fLightScaleFactor : 0.0f;
}

float ZT_ServerEntity_Actor::GetLightAndStanceVisibilityScaleFactor() const
{
    using namespace ZT_ServerEntity_Actor_Light_Local;
    if (!IsPlayer())
        return 1.0f;
    float const fFactor = GetLightScaleFactor();
    // Hanging or climbing onto a ledge, or on a ladder, the body is in plain
    // view whatever its stance.
    if (IsOnLadder() || IsOnLedge())
        return fFactor;
    if (m_iStance != ZT_ACTORSTANCE_PRONE && m_iStance != ZT_ACTORSTANCE_CROUCHING)
        return fFactor;
    Tolva_Blueprint const* const pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(kuVisibilityType, kuVisibilityBlueprint);
    if (!pxBP)
        return fFactor;
    // The stance parameter multiplies the light factor: light 0.5 with a crouching value of 0.6
    // gives 0.3.
    return fFactor * pxBP->GetParameterAsFloat(m_iStance == ZT_ACTORSTANCE_PRONE ? kuProneVisibility : kuCrouchingVisibility, 1.0f);
}

float ZT_ServerEntity_Actor::GetLowVisibilityScaleFactor() const
{
    if (!IsPlayer())
        return 1.0f;
    // The minimum must not exceed 1, since std::clamp needs ordered bounds. A markup of 0.5 and a
    // factor of 0.4 make 0.2, which a minimum of 0.3 raises to 0.3.
    return std::clamp(m_fMarkupVisibility * GetLightAndStanceVisibilityScaleFactor(), GetPlayerVisibilityMinimumMultiplier(), 1.0f);
}
