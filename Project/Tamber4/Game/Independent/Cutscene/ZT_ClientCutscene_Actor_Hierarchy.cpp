/*
 * Ties a cutscene actor to the game's side of its animation: Initialise picks the skins, runs the
 * engine's part and then binds the project data, and Update passes on whether a custom render is
 * active. The animation is not stored but asked of the playback at each use, so code here has to
 * cope with null. A static list of live actors, kept by constructor and destructor, leads from an
 * animation back to its actor's data. SetAttachedToXRay keeps both ends of an x-ray link in step.
 */
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_ClientCutscene_Actor_Hierarchy.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Neighbours.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"

#include <algorithm>

namespace ZT_ClientCutscene_Actor_Hierarchy_Local
{
namespace
{
// "Pistol_Character" is also known without the blank the cutscene's own
// name list carries.
constexpr char const* kaszSurvivalNames[] = {"Rifle_Character", "MG_Character", "Pistol_Character",
                                             "Pistol_Character ", "Messenger_Character"};
// Runs parallel to the names: both pistol spellings give 2, so the fifth name gives 3 and every
// index fits the cutscene's four-entry skin arrays.
constexpr int kaiSurvivalIndices[] = {0, 1, 2, 2, 3};
} // namespace
} // namespace ZT_ClientCutscene_Actor_Hierarchy_Local

ZT_ClientCutscene_Actor_Hierarchy::ZT_ClientCutscene_Actor_Hierarchy(Tolva_Cutscene* pxCutscene)
    : Tolva_Cutscene_Actor(KIND_HIERARCHY)
{
    m_pxCutscene = pxCutscene;
    s_xLive.push_back(this);
}

ZT_Animation_ProjectData* ZT_ClientCutscene_Actor_Hierarchy::FindProjectData(Tolva_Animation const& rxAnimation)
{
    // An actor without an animation never matches, as null is not the address of a reference. The
    // result points into the actor and is good only while that actor lives.
    for (ZT_ClientCutscene_Actor_Hierarchy* const pxActor : s_xLive)
        if (pxActor->GetAnimation() == &rxAnimation)
            return &pxActor->m_xProjectData;
    return nullptr;
}

ZT_ClientCutscene_Actor_Hierarchy::~ZT_ClientCutscene_Actor_Hierarchy()
{
    // Takes this actor out of its owner's list, so that the owner's destructor does not later
    // write to a freed actor.
    SetAttachedToXRay(nullptr);
    // The links are cleared directly because SetAttachedToXRay would erase from the very list this
    // loop walks.
    for (ZT_ClientCutscene_Actor_Hierarchy* pxAttached : m_xXRayAttached)
        pxAttached->m_pxXRayOwner = nullptr;
    // The animation must not keep drawing through data that goes with us.
    if (Tolva_Animation* const pxAnimation = GetAnimation())
        if (pxAnimation->GetCustomRenderer() == &m_xProjectData)
            pxAnimation->SetCustomRenderer(nullptr);
    // FindProjectData dereferences every entry, so a destroyed actor must not stay listed.
    std::erase(s_xLive, this);
}

Tolva_Animation* ZT_ClientCutscene_Actor_Hierarchy::GetAnimation() const
{
    return Tolva_Cutscene_Playback::Get().GetAnimation(*this);
}

ZT_MeshRenderEffect_XRay* ZT_ClientCutscene_Actor_Hierarchy::GetXRayEffect() const
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    ZT_MeshRenderEffect* const pxEffect =
        pxAnimation ? ZT_Cutscene_Neighbours::Get().GetMeshRenderEffect(*pxAnimation, false) : nullptr;
    // The type is tested before the static_cast because the lookup returns the base type.
    return pxEffect && pxEffect->GetType() == ZT_MESHRENDEREFFECT_TYPE_XRAY ? static_cast<ZT_MeshRenderEffect_XRay*>(pxEffect)
                                                                           : nullptr;
}

int ZT_ClientCutscene_Actor_Hierarchy::FindSurvivalIndex() const
{
    using namespace ZT_ClientCutscene_Actor_Hierarchy_Local;
    for (unsigned int u = 0; u < std::size(kaszSurvivalNames); ++u)
        if (Tolva_StringUtil::Compare(m_xName.c_str(), kaszSurvivalNames[u], true) == 0)
            return kaiSurvivalIndices[u];
    return -1;
}

void ZT_ClientCutscene_Actor_Hierarchy::Initialise()
{
    if (!m_pxCutscene)
        return;
    ZT_Cutscene const* const pxCutscene = dynamic_cast<ZT_Cutscene const*>(m_pxCutscene);
    // The index is also -1 when the cutscene is not a ZT_Cutscene, so the iIndex >= 0 test below
    // guards both the pointer and the array access.
    int const iIndex = pxCutscene && ZT_Settings::GetGameMode() == GAMEMODE_SURVIVAL ? FindSurvivalIndex() : -1;
    // The helmet hangs on this test too: with either body skin 0, a helmet skin that is set is not
    // applied.
    if (iIndex >= 0 && pxCutscene->m_auFirstSkins[iIndex] && pxCutscene->m_auSecondSkins[iIndex])
    {
        SetSkinHashes(pxCutscene->m_auFirstSkins[iIndex], pxCutscene->m_auSecondSkins[iIndex]);
        SetHatSkinHash(pxCutscene->m_auHelmetSkins[iIndex]);
    }
    Tolva_Cutscene_Actor::Initialise();
    if (Tolva_Animation* const pxAnimation = GetAnimation())
        ZT_Cutscene_Neighbours::Get().SetProjectDataAnimation(*pxAnimation);
}

void ZT_ClientCutscene_Actor_Hierarchy::Update(float fDeltaTime)
{
    Tolva_Cutscene_Actor::Update(fDeltaTime);
    if (Tolva_Animation* const pxAnimation = GetAnimation())
    {
        ZT_Cutscene_Neighbours& rxGame = ZT_Cutscene_Neighbours::Get();
        rxGame.SetProjectDataRenders(*pxAnimation, rxGame.HasActiveCustomRender(*pxAnimation));
    }
}

void ZT_ClientCutscene_Actor_Hierarchy::HideEntityToReplace(bool bHide)
{
    // Every call starts by dropping an earlier pending hide, so a later show or a successful hide
    // cancels it.
    m_bHidePending = false;
    if (m_uEntityToReplaceGuid == kuNoEntityToReplace)
        return;
    ZT_Cutscene_Neighbours& rxGame = ZT_Cutscene_Neighbours::Get();
    bool const bServer = m_pxCutscene && Tolva_Cutscene_Playback::Get().IsServerSide(*m_pxCutscene);
    unsigned int uGuid = m_uEntityToReplaceGuid;
    unsigned int uActorGuid = 0;
    // If the guid is a player's info 50 whose actor is 12, then 12 is hidden; any other guid is
    // used as it stands.
    if (rxGame.GetPlayerInfoActorGuid(bServer, uGuid, uActorGuid))
        uGuid = uActorGuid;
    bool const bFound = rxGame.HidePhysicalObjectForCutscene(bServer, uGuid, bHide);
    // Only a client-side hide that found no object is left pending; a failed show or a server-side
    // miss is not remembered.
    if (!bServer && !bFound && bHide)
        m_bHidePending = true;
}

void ZT_ClientCutscene_Actor_Hierarchy::SetSkinHashes(unsigned int uFirst, unsigned int uSecond)
{
    if (!uFirst || !uSecond)
        return;
    m_auSkinOverrides[0] = uFirst;
    m_auSkinOverrides[1] = uSecond;
    m_bSkinOverride = true;
}

void ZT_ClientCutscene_Actor_Hierarchy::SetHatSkinHash(unsigned int uHash)
{
    if (!uHash)
        return;
    for (std::unique_ptr<Tolva_Cutscene_Attachment> const& rxAttachment : m_xAttachments)
    {
        if (!rxAttachment || Tolva_StringUtil::Compare(rxAttachment->m_xName.c_str(), "Helmet", true) != 0)
            continue;
        rxAttachment->m_uSkinOverrideHash = uHash;
        rxAttachment->m_bSkinOverride = true;
    }
}

void ZT_ClientCutscene_Actor_Hierarchy::SetAttachedToXRay(ZT_ClientCutscene_Actor_Hierarchy* pxOwner)
{
    // Attaching again to the same owner changes nothing, which keeps the actor from being listed
    // twice.
    if (pxOwner == m_pxXRayOwner)
        return;
    if (m_pxXRayOwner)
    {
        // This clears by the current m_uXRayIndex, so when an actor moves to another owner the new
        // index must be set after this call, not before.
        ClearXRayEntry(*m_pxXRayOwner);
        std::vector<ZT_ClientCutscene_Actor_Hierarchy*>& rxList = m_pxXRayOwner->m_xXRayAttached;
        rxList.erase(std::remove(rxList.begin(), rxList.end(), this), rxList.end());
    }
    // Only the link is recorded here; the effect's own list of animations is not filled.
    m_pxXRayOwner = pxOwner;
    if (pxOwner)
        pxOwner->m_xXRayAttached.push_back(this);
}

void ZT_ClientCutscene_Actor_Hierarchy::ClearXRayEntry(ZT_ClientCutscene_Actor_Hierarchy const& rxOwner) const
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    ZT_MeshRenderEffect_XRay* const pxEffect = rxOwner.GetXRayEffect();
    if (!pxAnimation || !pxEffect)
        return;
    auto const& rxAttached = pxEffect->GetAttachedAnimations();
    // The range is tested before the entry is read: index 2 in a list of 2 stops there. An entry
    // that now holds another animation is left alone.
    if (m_uXRayIndex < rxAttached.GetCount() && rxAttached[m_uXRayIndex] == pxAnimation)
        pxEffect->ClearAttachedAnimation(m_uXRayIndex);
}
