// The tagging system's silhouette pass: tags that ask for one, the killer the
// kill camera shows, and incapacitated team-mates, each culled against the
// view before any drawing.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Visuals.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"

#include <cmath>
#include <vector>

namespace
{
constexpr unsigned int kuWhite = 0xFFFFFFFFu;

// The view's planes, read once for a pass.
struct ViewPlanes
{
    bool bValid = false;
    Tolva_Vector_3 axNormals[5];
    float afDistances[5] = {};
};
ViewPlanes const* g_pxPassPlanes = nullptr;
} // namespace

bool ZT_Actor_Tagging_System::IsBoxInView(Tolva_Vector_3 const& rxCentre, Tolva_Vector_3 const& rxExtents, Tolva_Vector_3 const (&axNormals)[5],
                                          float const (&afDistances)[5])
{
    for (unsigned int u = 0; u < 5; ++u)
    {
        Tolva_Vector_3 const& rxN = axNormals[u];
        float const fReach = rxExtents.x * std::fabs(rxN.x) + rxExtents.y * std::fabs(rxN.y) + rxExtents.z * std::fabs(rxN.z);
        if (afDistances[u] - rxCentre.Dot(rxN) + fReach < 0.0f)
            return false;
    }
    return true;
}

void ZT_Actor_Tagging_System::DoRenderSilhouettes()
{
    ZT_Actor_Tagging_System* const pxSystem = s_pxTaggingSystem;
    if (!pxSystem)
        return;
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    if (rxN.IsSpecialCameraActive() || rxN.IsMenuBlockingSilhouettes())
        return;
    pxSystem->RenderSilhouettes();
}

void ZT_Actor_Tagging_System::RenderSilhouettes()
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    unsigned int const uKiller = rxN.GetShownKiller();
    rxN.ListIncapacitatedTeamMates(m_auScratch);
    if (m_auScratch.size() > 4)
        m_auScratch.resize(4);
    if (uKiller == kuNoGuid && ZT_Tag::GetList().IsEmpty() && m_auScratch.empty())
        return;
    ZT_MeshRenderEffect_Silhouette* const pxEffect = rxN.CreateSilhouetteEffect();
    if (!pxEffect)
        return;
    ZT_Tag::Pass const xPass;
    ViewPlanes xPlanes;
    xPlanes.bValid = rxN.GetViewPlanes(xPlanes.axNormals, xPlanes.afDistances);
    g_pxPassPlanes = &xPlanes;
    for (ZT_Tag* pxTag : ZT_Tag::GetList())
    {
        if (pxTag->GetTargetGuid() != uKiller && pxTag->ShowSilhouette())
            RenderSilhouette(pxEffect, pxTag->GetTargetGuid(), pxTag->GetSilhouetteColour1());
    }
    if (uKiller != kuNoGuid)
        RenderSilhouette(pxEffect, uKiller, kuWhite);
    for (unsigned int const uMate : m_auScratch)
        RenderSilhouette(pxEffect, uMate, kuWhite);
    m_auScratch.clear();
    g_pxPassPlanes = nullptr;
    rxN.ReleaseSilhouetteEffect(pxEffect);
}

void ZT_Actor_Tagging_System::RenderSilhouette(ZT_MeshRenderEffect_Silhouette* pxEffect, unsigned int uGuid, unsigned int uColour)
{
    if (!pxEffect)
        return;
    // Kept between frames (main thread only): the pass allocates nothing
    // once warm.
    static std::vector<Tolva_Animation*> s_apxAnimations;
    ZT_Tagging_Neighbours::Get().ListAnimations(uGuid, s_apxAnimations);
    for (Tolva_Animation* pxAnimation : s_apxAnimations)
    {
        if (pxAnimation)
            RenderSilhouette_SingleAnimation(*pxEffect, *pxAnimation, uColour);
    }
    s_apxAnimations.clear();
}

bool ZT_Actor_Tagging_System::RenderSilhouette_SingleAnimation(ZT_MeshRenderEffect_Silhouette& rxEffect, Tolva_Animation& rxAnimation,
                                                               unsigned int uColour)
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    ViewPlanes xOwn;
    ViewPlanes const* pxPlanes = g_pxPassPlanes;
    if (!pxPlanes)
    {
        xOwn.bValid = rxN.GetViewPlanes(xOwn.axNormals, xOwn.afDistances);
        pxPlanes = &xOwn;
    }
    if (!pxPlanes->bValid)
        return false;
    Tolva_Vector_3 xCentre;
    Tolva_Vector_3 xExtents;
    rxN.GetAnimationBox(rxAnimation, xCentre, xExtents);
    if (!IsBoxInView(xCentre, xExtents, pxPlanes->axNormals, pxPlanes->afDistances))
        return false;
    rxEffect.SetValue(uColour);
    rxEffect.SetMode(-1);
    rxEffect.SetWeights(0.0f, 1.0f, 0.0f);
    rxN.DrawSilhouette(rxEffect, rxAnimation);
    return true;
}

void ZT_Actor_Visuals::RenderTagSilhouettes() { ZT_Actor_Tagging_System::DoRenderSilhouettes(); }
