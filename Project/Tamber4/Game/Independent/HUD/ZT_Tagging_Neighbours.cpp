/*
 * Keeps the one installed set of answers that the tags reach through Get, and gives those defaults
 * that need only settings, timers, blueprints, the camera, localised text and the mesh effects.
 * Set swaps in another object, and the virtual calls then go to its overrides, while FactsFrom is
 * static and stays the same for every implementation. The silhouette answers belong together: an
 * effect from CreateSilhouetteEffect is what DrawSilhouettes draws with and what
 * ReleaseSilhouetteEffect gives back.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace
{
ZT_Tagging_Neighbours xDefault;
ZT_Tagging_Neighbours* pxCurrent = &xDefault;
}

ZT_Tagging_Neighbours& ZT_Tagging_Neighbours::Get() { return *pxCurrent; }
// The installed object is not owned or copied: it must stay alive until another Set replaces it.
// Because null falls back to the default, Get can return a reference without a check.
void ZT_Tagging_Neighbours::Set(ZT_Tagging_Neighbours* pxNeighbours) { pxCurrent = pxNeighbours ? pxNeighbours : &xDefault; }

ZT_Tagging_Neighbours::Game ZT_Tagging_Neighbours::GetGame()
{
    // Only these three fields are read from the settings. The others keep the defaults of Game, so
    // for example bAdversarial stays false and uRemainingEnemies stays 0 here.
    Game xGame;
    xGame.bBinoTagging = ZT_Settings::s_xGame.m_bBinoTagging;
    xGame.bShotTagging = ZT_Settings::s_xGame.m_bShotTagging;
    xGame.bCooperative = ZT_Settings::IsCoop();
    return xGame;
}

float ZT_Tagging_Neighbours::GetGameTimeStep() { return Tolva_Timers::GetGameTime(); }

Tolva_Blueprint const* ZT_Tagging_Neighbours::FindBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uBlueprintHash);
}

bool ZT_Tagging_Neighbours::GetViewPlanes(Tolva_Vector_3 (&axNormals)[5], float (&afDistances)[5])
{
    // The loop and the caller's arrays are fixed at five entries, so a change in the camera's
    // plane count stops the build here.
    static_assert(Tolva_Frustum_Planes::kuPlanes == 5, "the silhouettes test five planes");
    Tolva_Frustum_Planes const& rxPlanes = Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes;
    for (unsigned int u = 0; u < 5; ++u)
    {
        axNormals[u] = rxPlanes.m_axNormals[u];
        afDistances[u] = rxPlanes.m_afDistances[u];
    }
    return true;
}

void ZT_Tagging_Neighbours::GetAnimationBox(Tolva_Animation const& rxAnimation, Tolva_Vector_3& rxCentre, Tolva_Vector_3& rxExtents)
{
    Tolva_Bounding_Box xBox;
    rxAnimation.GetCoarseBoundingBox(xBox);
    rxCentre = xBox.GetCentre();
    rxExtents = xBox.GetHalfExtents();
}

ZT_MeshRenderEffect_Silhouette* ZT_Tagging_Neighbours::CreateSilhouetteEffect()
{
    // The cast is unchecked and relies on the type constant to make Create return a silhouette
    // effect. A null result stays null.
    return static_cast<ZT_MeshRenderEffect_Silhouette*>(ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_SILHOUETTE));
}

void ZT_Tagging_Neighbours::ReleaseSilhouetteEffect(ZT_MeshRenderEffect_Silhouette* pxEffect) { ZT_MeshRenderEffect::Release(pxEffect); }

void ZT_Tagging_Neighbours::DrawSilhouettes(ZT_MeshRenderEffect_Silhouette& rxEffect, SilhouetteDraw const* pxDraws, unsigned int uCount)
{
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // Each entry can have its own colour, so the parameters are set again before every Render;
        // set once, they would give all entries the first colour. The entries' boxes are not read,
        // so any culling has to happen before this call, and pxAnimation must not be null.
        ZT_Actor_Tagging_System::SetSilhouetteParameters(rxEffect, pxDraws[u].uColour);
        rxEffect.Render(*pxDraws[u].pxAnimation, 0, 0);
        pxDraws[u].pxAnimation->SetLastRenderedFrameStamp();
    }
}

void ZT_Tagging_Neighbours::FactsFrom(Target const* pxTarget, TagFacts& rxOut)
{
    // Resetting first clears what an earlier pass left in a reused entry. For a null target that
    // leaves bFound and bRenderable false.
    rxOut = TagFacts();
    if (!pxTarget)
        return;
    rxOut.xPosition = pxTarget->xPosition;
    rxOut.fHealth = pxTarget->fHealth;
    rxOut.eKind = pxTarget->eKind;
    rxOut.bFound = true;
    rxOut.bRenderable = pxTarget->bRenderable;
    rxOut.bDestroyed = pxTarget->bDestroyed;
    rxOut.bCanTakeDamage = pxTarget->bCanTakeDamage;
}

wchar_t const* ZT_Tagging_Neighbours::GetText(unsigned int uPage, unsigned int uString)
{
    // The result is never null, so callers can use it as a string directly.
    if (uPage == 0 || !Tolva_HashedLocalisedText::IsValidString(uPage, uString))
        return L"";
    return Tolva_HashedLocalisedText::GetString(uPage, uString);
}
