/*
 * Aims chains of bones by post-multiplying small turns onto their rotations in the tween store.
 * Blueprint loading fills a static map of templates, with an enumerator turning the entries of a
 * chain into normalised shares and radian limits. An update then takes one of two paths: with a
 * marker hash set, it measures the turn that brings the marker onto the wanted direction and
 * spreads it over the chain; otherwise it yaws both chains and afterwards pitches them about an
 * axis that depends on the heading. Both paths end in the same bone-turning helper, which reads
 * the rotations as they stand, so earlier turns count in later ones. The modifier applies a
 * template at full weight to the root group's store.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_PoseTemplate.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <cmath>

// Modifiers hold plain pointers into this map. Elements of an unordered_map stay where they are
// when others are added, so adding is harmless to them, but clearing ends the life of what they
// point at.
std::unordered_map<unsigned int, Tolva_Animation_PoseTemplate> Tolva_Animation_PoseTemplate::s_xTemplateCollection;

namespace Tolva_Animation_PoseTemplate_Local
{
namespace
{
constexpr float kfRadiansPerDegree = 3.14159265358979f / 180.0f;

// Symmetric clamp that expects a limit of zero or more: -0.5 with limit 0.2 gives -0.2, and limit
// 0 gives 0.
float Clamp(float f, float fLimit) { return f < -fLimit ? -fLimit : (f > fLimit ? fLimit : f); }

Tolva_Quat RotationOf(Tolva_Hierarchy_Tween const& rxTween, int iBone)
{
    // A bone past the store reads bone 0's data.
    unsigned int const uIndex = iBone >= 0 && static_cast<unsigned int>(iBone) < rxTween.GetNumBones() ? static_cast<unsigned int>(iBone) : 0u;
    float const* pf = rxTween.GetBoneData()[uIndex].m_afRotation;
    return Tolva_Quat(pf[0], pf[1], pf[2], pf[3]);
}

// The bone's current model-space rotation: its own rotation and every
// ancestor's, parent first. The walk is bounded by the bone count so damaged
// parents cannot make it loop.
Tolva_Quat ModelRotation(Tolva_Hierarchy_Skin const& rxSkin, Tolva_Hierarchy_Tween const& rxTween, int iBone)
{
    // Also the result for a negative bone index, since the loop then does not run. The products
    // below need it to start as the identity.
    Tolva_Quat xRotation;
    for (int iSteps = 0; iBone >= 0 && iSteps <= rxSkin.m_iNumBones; ++iSteps)
    {
        // The ancestor goes on the left: for a bone C under a root R the steps give C, then R * C.
        xRotation = RotationOf(rxTween, iBone) * xRotation;
        // Bone 0 ends the walk as the root. An index past the skin's bones contributes its one
        // rotation and ends it too.
        iBone = iBone > 0 && iBone < rxSkin.m_iNumBones && rxSkin.m_piParents ? rxSkin.m_piParents[iBone] : -1;
    }
    return xRotation;
}

// Turns a chain bone by fAngle about a model-space axis: post-multiplies its
// rotation by the turn about that axis expressed in the bone's own frame.
void TurnBone(Tolva_Hierarchy_Skin const& rxSkin, Tolva_Hierarchy_Tween& rxTween, int iBone, Tolva_Vector_3 const& rxAxis, float fAngle)
{
    // Bone indices come from blueprints: one outside the store is skipped.
    if (iBone < 0 || static_cast<unsigned int>(iBone) >= rxTween.GetNumBones())
        return;
    // With M the bone's model rotation, M times a turn about the local axis equals the model-space
    // turn times M. M is computed afresh on each call because turning an ancestor changes it; a
    // value cached before the chain was turned would give the wrong axis.
    Tolva_Vector_3 const xLocalAxis = ModelRotation(rxSkin, rxTween, iBone).RotateByInverse(rxAxis);
    float* pf = rxTween.GetBoneData()[iBone].m_afRotation;
    Tolva_Quat const xTurned = Tolva_Quat(pf[0], pf[1], pf[2], pf[3]) * Tolva_Quat::FromAxisAngle(xLocalAxis, fAngle);
    pf[0] = xTurned.x;
    pf[1] = xTurned.y;
    pf[2] = xTurned.z;
    pf[3] = xTurned.w;
}
} // namespace
} // namespace Tolva_Animation_PoseTemplate_Local

void Tolva_Animation_PoseTemplate::InitialiseFromBlueprints()
{
    ClearTemplates();
    for (Tolva_Blueprint_ConstIterator it(kuBlueprintType); Tolva_Blueprint const* pxBlueprint = it.GetBlueprint(); it.Next())
        if (Tolva_Animation_PoseTemplate* pxTemplate = AddTemplate(it.GetKey()))
            pxTemplate->InitialiseFromBlueprint(*pxBlueprint);
}

Tolva_Animation_PoseTemplate* Tolva_Animation_PoseTemplate::AddTemplate(unsigned int uHash)
{
    // try_emplace leaves an existing template untouched and reports it through second, which
    // becomes the null that makes the loader skip a repeated hash.
    auto xInserted = s_xTemplateCollection.try_emplace(uHash);
    return xInserted.second ? &xInserted.first->second : nullptr;
}

Tolva_Animation_PoseTemplate* Tolva_Animation_PoseTemplate::GetTemplate(unsigned int uHash)
{
    auto it = s_xTemplateCollection.find(uHash);
    return it == s_xTemplateCollection.end() ? nullptr : &it->second;
}

void Tolva_Animation_PoseTemplate::ClearTemplates() { s_xTemplateCollection.clear(); }

void Tolva_Animation_PoseTemplate::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    // Enumeration appends, so without the clear a second initialisation would add its entries
    // behind the old ones.
    m_axPrimaryChain.clear();
    m_axSecondaryChain.clear();
    m_axPrimaryChain.reserve(rxBlueprint.CountEnumeratedParameters(kuPrimaryChainHash, 2));
    m_axSecondaryChain.reserve(rxBlueprint.CountEnumeratedParameters(kuSecondaryChainHash, 2));
    m_bLimitedDistribution = rxBlueprint.GetParameterAsBool(kuLimitedDistributionHash, false);
    m_bHeadingFromChain = rxBlueprint.GetParameterAsBool(kuHeadingFromChainHash, false);
    m_uPrimaryMarkerHash = rxBlueprint.GetParameterAsHash(kuPrimaryMarkerHash, 0);
    m_uSecondaryMarkerHash = rxBlueprint.GetParameterAsHash(kuSecondaryMarkerHash, 0);
    // Each chain gets its own enumerator because the totals used for normalising live in it;
    // sharing one would divide the second chain by the weights of both.
    Tolva_Blueprint_BoneID_Enumerator xPrimary(rxBlueprint, m_axPrimaryChain);
    rxBlueprint.EnumerateParameters(kuPrimaryChainHash, 2, xPrimary);
    Tolva_Blueprint_BoneID_Enumerator xSecondary(rxBlueprint, m_axSecondaryChain);
    rxBlueprint.EnumerateParameters(kuSecondaryChainHash, 2, xSecondary);
}

// Gives each bone its share of one angle about a common model-space axis. Along a parent-to-child
// chain the turns add up: authored weights 10 and 30 become shares 0.25 and 0.75, so an angle of
// 0.6 turns the bones by 0.15 and 0.45, and the last one by 0.6 in total.
void Tolva_Animation_PoseTemplate::ApplyOrientation(Tolva_Hierarchy_Skin const& rxSkin, Tolva_Hierarchy_Tween& rxTween,
                                                    std::vector<BoneInfo> const& raxChain, Tolva_Vector_3 const& rxAxis, float fAngle,
                                                    AxisKind eKind, float fWeight) const
{
    using namespace Tolva_Animation_PoseTemplate_Local;
    // Tested on the unweighted angle, so a small fWeight does not trigger it.
    if (std::fabs(fAngle) < kfDeadZone)
        return;
    for (BoneInfo const& rxInfo : raxChain)
    {
        // The sign of the angle selects the side: yaw uses right or left, pitch uses up or down.
        bool const bPositive = fAngle >= 0.0f;
        float const fShareWeight = eKind == AXIS_YAW ? (bPositive ? rxInfo.m_fRight : rxInfo.m_fLeft) : (bPositive ? rxInfo.m_fUp : rxInfo.m_fDown);
        float const fLimit = eKind == AXIS_YAW ? (bPositive ? rxInfo.m_fRightLimit : rxInfo.m_fLeftLimit)
                                               : (bPositive ? rxInfo.m_fUpLimit : rxInfo.m_fDownLimit);
        float fShare = fShareWeight * fWeight * fAngle;
        // The cap applies to the already weighted share, and what it cuts off is not passed to
        // another bone. With authored 10 and 30 degrees and an angle of 1.0, shares 0.25 and 0.75
        // become about 0.175 and 0.524.
        if (m_bLimitedDistribution)
            fShare = Clamp(fShare, fLimit);
        if (fShare != 0.0f)
            TurnBone(rxSkin, rxTween, rxInfo.m_iBone, rxAxis, fShare);
    }
}

void Tolva_Animation_PoseTemplate::ApplyMarker(Tolva_Hierarchy_Skin const& rxSkin, Tolva_Hierarchy_Tween& rxTween,
                                               std::vector<BoneInfo> const& raxChain, unsigned int uMarkerHash, Tolva_Euler_3 const& rxAngles,
                                               float fWeight) const
{
    using namespace Tolva_Animation_PoseTemplate_Local;
    // Marker mode is on when either chain has a marker, so the other chain can arrive here with
    // hash 0 and is then left alone.
    if (uMarkerHash == 0 || raxChain.empty())
        return;
    int const iMarker = rxSkin.FindMarker(uMarkerHash);
    if (iMarker < 0 || iMarker >= rxSkin.m_iNumMarkers)
        return;
    Tolva_Hierarchy_Marker const& rxMarker = rxSkin.m_pxMarkers[iMarker];
    // The marker's forward axis (the third column of its orientation)
    // carried by its bone's current model rotation.
    Tolva_Vector_3 xForward(rxMarker.m_afOrientation[2], rxMarker.m_afOrientation[5], rxMarker.m_afOrientation[8]);
    // Without a bone the marker's orientation is taken as model space directly.
    if (rxMarker.m_uBone != 0xFFFFFFFFu)
        xForward = ModelRotation(rxSkin, rxTween, static_cast<int>(rxMarker.m_uBone)).Rotate(xForward);
    float const fCosPitch = std::cos(rxAngles.x);
    // Unit direction in model space: zero angles give (0, 0, 1), and a yaw of a quarter turn gives
    // (1, 0, 0).
    Tolva_Vector_3 const xWanted(fCosPitch * std::sin(rxAngles.y), -std::sin(rxAngles.x), fCosPitch * std::cos(rxAngles.y));
    Tolva_Vector_3 xAxis;
    float fAngle = Tolva_Quat::RotationFromAToB(xForward, xWanted).ToRotation(xAxis);
    // Chains are a handful of bones: the shares live on the stack unless a
    // chain is unusually long.
    constexpr size_t kuInlineShares = 16;
    // Left uninitialised: both branches below write an entry for each bone before it is read.
    float afInline[kuInlineShares];
    std::vector<float> afHeap;
    // Up to 16 bones use the stack. From 17 on, the comma expression sizes the vector first and
    // then takes its data pointer.
    float* const afShares = raxChain.size() <= kuInlineShares ? afInline : (afHeap.resize(raxChain.size()), afHeap.data());
    if (!m_bLimitedDistribution)
        for (size_t j = 0; j < raxChain.size(); ++j)
            afShares[j] = fAngle * raxChain[j].m_fUp;
    else
        // Served from the last bone back; what the first cannot take is
        // dropped.
        for (size_t j = raxChain.size(); j-- > 0;)
        {
            // With limits 0.5 and 0.2 and an angle of 0.8, the last bone takes 0.2, the first
            // takes 0.5 of the remaining 0.6, and 0.1 is lost.
            afShares[j] = Clamp(fAngle, raxChain[j].m_fUpLimit);
            fAngle -= afShares[j];
        }
    // The weight scales the shares after limiting, unlike in ApplyOrientation, where the limit
    // caps the weighted share.
    for (size_t j = 0; j < raxChain.size(); ++j)
        if (afShares[j] * fWeight != 0.0f)
            TurnBone(rxSkin, rxTween, raxChain[j].m_iBone, xAxis, afShares[j] * fWeight);
}

void Tolva_Animation_PoseTemplate::UpdateBoneData(Tolva_Hierarchy_Skin const* pxSkin, Tolva_Hierarchy_Tween* pxTween,
                                                  Tolva_Euler_3 const& rxPrimary, Tolva_Euler_3 const& rxSecondary, float fWeight) const
{
    using namespace Tolva_Animation_PoseTemplate_Local;
    if (!pxSkin || !pxTween || !pxTween->GetBoneData())
        return;
    if (IsMarkerMode())
    {
        // The primary chain goes first: the secondary marker is then measured on bones that
        // already carry the primary turn.
        ApplyMarker(*pxSkin, *pxTween, m_axPrimaryChain, m_uPrimaryMarkerHash, rxPrimary, fWeight);
        ApplyMarker(*pxSkin, *pxTween, m_axSecondaryChain, m_uSecondaryMarkerHash, rxSecondary, fWeight);
        return;
    }
    Tolva_Vector_3 const xUp(0.0f, 1.0f, 0.0f);
    // Both yaws come before the pitches, since the heading below may be read back from the yawed
    // bones.
    ApplyOrientation(*pxSkin, *pxTween, m_axPrimaryChain, xUp, rxPrimary.y, AXIS_YAW, fWeight);
    ApplyOrientation(*pxSkin, *pxTween, m_axSecondaryChain, xUp, rxSecondary.y, AXIS_YAW, fWeight);
    float fHeading = rxPrimary.y + rxSecondary.y;
    if (m_bHeadingFromChain)
    {
        std::vector<BoneInfo> const& raxLast = m_axSecondaryChain.empty() ? m_axPrimaryChain : m_axSecondaryChain;
        if (!raxLast.empty() && raxLast.back().m_iBone >= 0)
        {
            Tolva_Quat const q = ModelRotation(*pxSkin, *pxTween, raxLast.back().m_iBone);
            // These are the x and z components of the forward axis (0, 0, 1) turned by q, so atan2
            // gives its yaw. A quarter turn about y has y = w = 0.707, giving fY = 1, fX = 0 and a
            // heading of pi/2. Both are zero when forward is vertical.
            float const fY = 2.0f * (q.x * q.z + q.y * q.w), fX = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
            fHeading = fY == 0.0f && fX == 0.0f ? 0.0f : std::atan2(fY, fX);
        }
    }
    // The x axis turned by the heading, level and at right angles to it: heading 0 gives (1, 0,
    // 0), pi/2 gives (0, 0, -1).
    Tolva_Vector_3 const xPitchAxis(std::cos(fHeading), 0.0f, -std::sin(fHeading));
    ApplyOrientation(*pxSkin, *pxTween, m_axPrimaryChain, xPitchAxis, rxPrimary.x, AXIS_PITCH, fWeight);
    ApplyOrientation(*pxSkin, *pxTween, m_axSecondaryChain, xPitchAxis, rxSecondary.x, AXIS_PITCH, fWeight);
}

float Tolva_Blueprint_BoneID_Enumerator::ReadWeight(unsigned int uHash, bool& rbFound) const
{
    Tolva_Value const* pxValue = m_rxBlueprint.GetParameterValueByHashID(uHash);
    // Keeps an authored 0 apart from a missing value, so a side set to 0 does not fall back to its
    // axis.
    rbFound = pxValue != nullptr;
    if (!pxValue)
        return 0.0f;
    return pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT ? static_cast<float>(pxValue->GetInt()) : pxValue->GetFloat();
}

bool Tolva_Blueprint_BoneID_Enumerator::Enumerate(unsigned int, unsigned int uEntryHash, Tolva_Value const& rxValue)
{
    using namespace Tolva_Animation_PoseTemplate_Local;
    bool bFound = false;
    float const fWeight = ReadWeight(Tolva_ConcatenateHashID(uEntryHash, ".Weight"), bFound);
    // A side's own value, else its axis's, else the bone's weight.
    auto Pick = [&](char const* szSide, char const* szAxis) {
        bool bSide = false, bAxis = false;
        float const fSide = ReadWeight(Tolva_ConcatenateHashID(uEntryHash, szSide), bSide);
        if (bSide)
            return fSide;
        float const fAxis = ReadWeight(Tolva_ConcatenateHashID(uEntryHash, szAxis), bAxis);
        return bAxis ? fAxis : fWeight;
    };
    Tolva_Animation_PoseTemplate::BoneInfo xInfo;
    // An entry that is not an integer stays in the chain as bone -1. TurnBone skips it, but its
    // weight still counts in the totals, so its share of the angle is not made up by the others.
    xInfo.m_iBone = rxValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT ? rxValue.GetInt() : -1;
    // With .Weight 20, .H 30 and .R 40, right is 40, left is 30, and up and down are 20.
    xInfo.m_fRight = Pick(".R", ".H");
    xInfo.m_fLeft = Pick(".L", ".H");
    xInfo.m_fUp = Pick(".U", ".V");
    xInfo.m_fDown = Pick(".D", ".V");
    // Must be taken here, while the weights are still degrees; EndEnumeration overwrites them with
    // shares.
    xInfo.m_fRightLimit = xInfo.m_fRight * kfRadiansPerDegree;
    xInfo.m_fLeftLimit = xInfo.m_fLeft * kfRadiansPerDegree;
    xInfo.m_fUpLimit = xInfo.m_fUp * kfRadiansPerDegree;
    xInfo.m_fDownLimit = xInfo.m_fDown * kfRadiansPerDegree;
    m_afTotals[0] += xInfo.m_fRight;
    m_afTotals[1] += xInfo.m_fLeft;
    m_afTotals[2] += xInfo.m_fUp;
    m_afTotals[3] += xInfo.m_fDown;
    m_raxChain.push_back(xInfo);
    return true;
}

void Tolva_Blueprint_BoneID_Enumerator::EndEnumeration(bool bSuccess)
{
    // Without success the weights stay as read, not divided.
    if (!bSuccess)
        return;
    auto Share = [](float fValue, float fTotal) { return fTotal > 0.0f ? fValue / fTotal : 0.0f; };
    for (Tolva_Animation_PoseTemplate::BoneInfo& rxInfo : m_raxChain)
    {
        rxInfo.m_fRight = Share(rxInfo.m_fRight, m_afTotals[0]);
        rxInfo.m_fLeft = Share(rxInfo.m_fLeft, m_afTotals[1]);
        rxInfo.m_fUp = Share(rxInfo.m_fUp, m_afTotals[2]);
        rxInfo.m_fDown = Share(rxInfo.m_fDown, m_afTotals[3]);
    }
}

// The template is looked up once, so templates must be loaded before modifiers are built. An
// unknown hash leaves a modifier that does nothing.
Tolva_Animation_PoseModifier::Tolva_Animation_PoseModifier(Tolva_Animation* pxAnimation, unsigned int uTimersValue, unsigned int uBoneDataValue,
                                                           unsigned int uTemplateHash)
    : Tolva_Animation_BoneDataModifier(pxAnimation, uTimersValue, uBoneDataValue),
      m_pxTemplate(Tolva_Animation_PoseTemplate::GetTemplate(uTemplateHash))
{
}

// Ignores the bone range: the chains decide which bones turn. The turns add to what the store
// holds, so a second call on the same data would turn the bones again.
void Tolva_Animation_PoseModifier::UpdateBoneData(int, int)
{
    Tolva_Animation* pxAnimation = GetAnimation();
    if (!pxAnimation || !m_pxTemplate)
        return;
    Tolva_AnimationController_Group* pxRoot = pxAnimation->GetControllerData().GetRootGroup();
    m_pxTemplate->UpdateBoneData(pxAnimation->GetSkin(), pxRoot ? pxRoot->GetTweenStore() : nullptr, m_xPrimary, m_xSecondary, 1.0f);
}
