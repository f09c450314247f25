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

// The view's planes, read once for a pass or a single draw.
struct ViewPlanes
{
    // Starts false, so planes nobody has read count as no view; RenderSilhouettes stores the
    // read's result here, while the single-draw paths test that result directly and return.
    bool bValid = false;
    Tolva_Vector_3 axNormals[5];
    float afDistances[5] = {};
};
} // namespace

// Tests a box, given as centre and half-sizes, against five planes whose normals point out of the
// view. It is rejected as soon as it lies wholly beyond one plane. With normal (1,0,0), distance
// 10 and x half-size 3, a centre at x 12 gives 10 - 12 + 3 = 1 and passes, while x 14 gives -1 and
// fails. A box outside near a corner can still pass, since no single plane excludes it.
bool ZT_Actor_Tagging_System::IsBoxInView(Tolva_Vector_3 const& rxCentre, Tolva_Vector_3 const& rxExtents, Tolva_Vector_3 const (&axNormals)[5],
                                          float const (&afDistances)[5])
{
    for (unsigned int u = 0; u < 5; ++u)
    {
        Tolva_Vector_3 const& rxN = axNormals[u];
        // The box's half-length along the normal; the absolute values pick the corner nearest the
        // inside whatever the normal's signs.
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

void ZT_Actor_Tagging_System::SetSilhouetteParameters(ZT_MeshRenderEffect_Silhouette& rxEffect, unsigned int uColour)
{
    rxEffect.SetValue(uColour);
    rxEffect.SetMode(-1);
    rxEffect.SetWeights(0.0f, 1.0f, 0.0f);
}

// Gathers the killer, the tags and the team-mates, turns them into requests, then into draws, and
// culls those. The team-mates travel to CollectSilhouetteRequests through m_auScratch, so that
// list must stay untouched until the requests are built.
void ZT_Actor_Tagging_System::RenderSilhouettes()
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    unsigned int const uKiller = rxN.GetShownKiller();
    rxN.ListIncapacitatedTeamMates(m_auScratch);
    // At most the first four team-mates listed are shown; the rest are dropped in list order.
    if (m_auScratch.size() > 4)
        m_auScratch.resize(4);
    // Leaves before an effect is created when none of the three sources has anything to show.
    if (uKiller == kuNoGuid && ZT_Tag::GetList().IsEmpty() && m_auScratch.empty())
        return;
    ZT_MeshRenderEffect_Silhouette* const pxEffect = rxN.CreateSilhouetteEffect();
    if (!pxEffect)
        return;
    ViewPlanes xPlanes;
    // A failed read skips the drawing but does not return, because the effect created above still
    // has to be released at the end.
    xPlanes.bValid = rxN.GetViewPlanes(xPlanes.axNormals, xPlanes.afDistances);
    // Without a view nothing is inside it: nothing is listed or drawn.
    if (xPlanes.bValid)
    {
        CollectSilhouetteRequests(uKiller);
        m_axSilhouettes.clear();
        rxN.ListSilhouettes(m_axSilhouetteRequests.data(), static_cast<unsigned int>(m_axSilhouetteRequests.size()), m_axSilhouettes);
        CullAndDrawSilhouettes(*pxEffect, xPlanes.axNormals, xPlanes.afDistances, m_axSilhouettes);
        m_axSilhouettes.clear();
    }
    m_auScratch.clear();
    rxN.ReleaseSilhouetteEffect(pxEffect);
}

void ZT_Actor_Tagging_System::CollectSilhouetteRequests(unsigned int uKiller)
{
    m_axSilhouetteRequests.clear();
    ZT_Tag::Pass const xPass;
    // Refreshes m_apxTags and m_auTagGuids, which the loop reads in parallel: entry u of both must
    // describe the same tag.
    MirrorTags();
    ZT_Tag* const* const ppxTags = m_apxTags.data();
    unsigned int const* const puGuids = m_auTagGuids.data();
    unsigned int const uCount = static_cast<unsigned int>(m_apxTags.size());
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // The killer is passed over here and added once below, so it is requested in white and not
        // also in its own tag's colour.
        if (puGuids[u] != uKiller && ppxTags[u]->ShowSilhouette())
            m_axSilhouetteRequests.push_back({puGuids[u], ppxTags[u]->GetSilhouetteColour1()});
    }
    if (uKiller != kuNoGuid)
        m_axSilhouetteRequests.push_back({uKiller, kuWhite});
    for (unsigned int const uMate : m_auScratch)
        m_axSilhouetteRequests.push_back({uMate, kuWhite});
}

// Moves the visible draws to the front of the caller's list and sends them in one call. With three
// draws and the second out of view, the third is copied to index 1 and two are sent. The vector
// keeps its size of three, so its tail is stale and callers clear it afterwards.
void ZT_Actor_Tagging_System::CullAndDrawSilhouettes(ZT_MeshRenderEffect_Silhouette& rxEffect, Tolva_Vector_3 const (&axNormals)[5],
                                                     float const (&afDistances)[5], std::vector<ZT_Tagging_Neighbours::SilhouetteDraw>& raxDraws)
{
    ZT_Tagging_Neighbours::SilhouetteDraw* const pxDraws = raxDraws.data();
    unsigned int const uCount = static_cast<unsigned int>(raxDraws.size());
    unsigned int uKept = 0;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        ZT_Tagging_Neighbours::SilhouetteDraw const& rxDraw = pxDraws[u];
        if (!rxDraw.pxAnimation || !IsBoxInView(rxDraw.xCentre, rxDraw.xExtents, axNormals, afDistances))
            continue;
        // uKept never passes u, so the copy overwrites only entries already examined; the test
        // skips copying an entry onto itself.
        if (uKept != u)
            pxDraws[uKept] = rxDraw;
        ++uKept;
    }
    if (uKept > 0)
        ZT_Tagging_Neighbours::Get().DrawSilhouettes(rxEffect, pxDraws, uKept);
}

// Draws one object outside the full pass with the caller's effect, which stays the caller's to
// release. A null effect or a missing view draws nothing.
void ZT_Actor_Tagging_System::RenderSilhouette(ZT_MeshRenderEffect_Silhouette* pxEffect, unsigned int uGuid, unsigned int uColour)
{
    if (!pxEffect)
        return;
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    ViewPlanes xPlanes;
    if (!rxN.GetViewPlanes(xPlanes.axNormals, xPlanes.afDistances))
        return;
    // Kept between calls (main thread only): allocates nothing once warm.
    static std::vector<ZT_Tagging_Neighbours::SilhouetteDraw> s_axDraws;
    s_axDraws.clear();
    ZT_Tagging_Neighbours::SilhouetteRequest const xRequest{uGuid, uColour};
    rxN.ListSilhouettes(&xRequest, 1, s_axDraws);
    CullAndDrawSilhouettes(*pxEffect, xPlanes.axNormals, xPlanes.afDistances, s_axDraws);
    s_axDraws.clear();
}

// Takes the box straight from the animation, so no guid or listing is involved. Returns true only
// when the draw was issued, and false without a view or with the box outside it.
bool ZT_Actor_Tagging_System::RenderSilhouette_SingleAnimation(ZT_MeshRenderEffect_Silhouette& rxEffect, Tolva_Animation& rxAnimation,
                                                               unsigned int uColour)
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    ViewPlanes xPlanes;
    if (!rxN.GetViewPlanes(xPlanes.axNormals, xPlanes.afDistances))
        return false;
    ZT_Tagging_Neighbours::SilhouetteDraw xDraw;
    xDraw.pxAnimation = &rxAnimation;
    xDraw.uColour = uColour;
    rxN.GetAnimationBox(rxAnimation, xDraw.xCentre, xDraw.xExtents);
    if (!IsBoxInView(xDraw.xCentre, xDraw.xExtents, xPlanes.axNormals, xPlanes.afDistances))
        return false;
    rxN.DrawSilhouettes(rxEffect, &xDraw, 1);
    return true;
}

void ZT_Actor_Visuals::RenderTagSilhouettes() { ZT_Actor_Tagging_System::DoRenderSilhouettes(); }
