/*
 * Shows the player where a throw will go and where a trap or wired charge will stand, and which
 * action the HUD indicates. A first ghost marks the current part. For wired items a second ghost
 * hangs from it by a wire, and once that part is placed it becomes the first ghost of the next
 * stretch. Moving the second ghost also moves the two validity effects, of which one is visible at
 * a time. The albedo override and the indicated HUD category are shared by all percepts, so one
 * percept can replace or end what another set. New arcs, ghosts and indications need
 * FLAG_MASTER_CLIENT.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_Ghost_Item.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_Projectile_Arc.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

// The aiming arc, the placement ghosts, the wire's validity effects and the
// action indication of ZT_ItemPercept.

namespace ZT_ItemPercept_PlacementLocal
{
constexpr unsigned int kuWireModelParameter = 0xD3A4E3BDu;
constexpr unsigned int kuSkinParameter = 0x0035E57Du;
constexpr unsigned int kuSpikeParameter = 0xC6C4C4A2u;
constexpr float kfArcStartAlpha = 0.01f;

// Shared by every percept: the ghost whose model takes the albedo override,
// and the item category the HUD indicates (0 none).
ZT_Ghost_Item const* s_pxCurrentAlbedoModifierItem = nullptr;
unsigned int s_uCurrentIndicatedAction = 0;
} // namespace ZT_ItemPercept_PlacementLocal

// ---- aiming arc ------------------------------------------------------------------

void ZT_ItemPercept::StartAimingArc(ZT_Projectile_Arc_Data const& rxData, Tolva_Vector_3 const& rxPosition,
                                    Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxDirection)
{
    if (!m_pxArc)
    {
        // The flag is needed to create an arc. One that already exists is simply faded in again.
        if (!HasFlag(FLAG_MASTER_CLIENT))
            return;
        m_pxArc = std::make_unique<ZT_Projectile_Arc>(&rxData);
    }
    // Each start begins again from the low alpha, even if the arc was still fading out.
    m_pxArc->SetFadeState(ZT_Projectile_Arc::FADE_IN, ZT_ItemPercept_PlacementLocal::kfArcStartAlpha);
    // Must be set before the position update, which does nothing without it. The address is kept,
    // so rxData has to stay alive for as long as the arc is updated.
    m_pxArcData = &rxData;
    UpdateAimingArcPosition(rxPosition, rxOrientation, rxDirection);
}

void ZT_ItemPercept::UpdateAimingArcPosition(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                             Tolva_Vector_3 const& rxDirection)
{
    if (m_pxArc && m_pxArcData)
        m_pxArc->SetLaunchParameters(rxPosition, rxOrientation, ZT_Projectile_Arc::AdjustVelocityForArc(rxDirection, *m_pxArcData));
}

void ZT_ItemPercept::UpdateAimingArc()
{
    if (m_pxArc)
        m_pxArc->Update();
}

void ZT_ItemPercept::FadeAimingArc()
{
    // Starts from the present alpha, so an arc caught halfway through fading in does not jump to
    // full strength first. The arc object stays until DestroyAimingArc.
    if (m_pxArc)
        m_pxArc->SetFadeState(ZT_Projectile_Arc::FADE_OUT, m_pxArc->GetAlpha());
}

// m_pxArcData keeps its value, but it is not used while there is no arc, and StartAimingArc sets
// it anew.
void ZT_ItemPercept::DestroyAimingArc() { m_pxArc.reset(); }

// ---- placement ghosts --------------------------------------------------------------

bool ZT_ItemPercept::GetCurrentMarkerLocation(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    // A marker of 0 means none is chosen. Attachment 0 looks the marker up on the owner's own
    // animation.
    return m_uCurrentMarker && ZT_ItemPercept_Neighbours::Get().MarkerLocation(*this, 0, m_uCurrentMarker, rxPosition, rxOrientation);
}

Tolva_Blueprint const* ZT_ItemPercept::CurrentVisibleItemBlueprint() const
{
    // The index is checked against kuNumVisible before the lookup. A null result turns into skin 0
    // and "not a spike" in the two methods below.
    return m_pxActiveType && m_uCurrentVisible < kuNumVisible ? m_pxActiveType->VisibleTypeBP(m_uCurrentVisible) : nullptr;
}

unsigned int ZT_ItemPercept::CurrentVisibleItemSkinHash() const
{
    Tolva_Blueprint const* pxBP = CurrentVisibleItemBlueprint();
    return pxBP ? pxBP->GetParameterAsHash(ZT_ItemPercept_PlacementLocal::kuSkinParameter, 0) : 0u;
}

bool ZT_ItemPercept::CurrentItemIsSpike() const
{
    Tolva_Blueprint const* pxBP = CurrentVisibleItemBlueprint();
    return pxBP && pxBP->GetParameterAsBool(ZT_ItemPercept_PlacementLocal::kuSpikeParameter, false);
}

void ZT_ItemPercept::DestroyGhost()
{
    // The override never outlives its ghost, whichever path destroys it.
    if (m_pxGhost && ZT_ItemPercept_PlacementLocal::s_pxCurrentAlbedoModifierItem == m_pxGhost.get())
        ZT_ItemPercept_PlacementLocal::s_pxCurrentAlbedoModifierItem = nullptr;
    // The comparison has to come before this reset. Afterwards get() would be null, and the shared
    // pointer would be left naming a destroyed ghost.
    m_pxGhost.reset();
}

void ZT_ItemPercept::CreateGhostTrap()
{
    // A ghost already shown is kept, so repeated calls neither rebuild it nor move it.
    if (m_pxGhost || !HasFlag(FLAG_MASTER_CLIENT))
        return;
    unsigned int const uSkin = CurrentVisibleItemSkinHash();
    if (!uSkin)
        return;
    m_pxGhost = std::make_unique<ZT_Ghost_Item>(uSkin);
    // Takes the override from whichever ghost held it, even another percept's.
    ZT_ItemPercept_PlacementLocal::s_pxCurrentAlbedoModifierItem = m_pxGhost.get();
    StowAttachment(false);
}

void ZT_ItemPercept::DestroyGhostTrap(bool bStow)
{
    // Stowing is optional: DestroyGhostTripmine asks for it, and other callers can remove the
    // ghosts alone.
    if (bStow)
        StowAttachment(false);
    // Clears the override if it belongs to this percept's ghost. The assignment after it clears
    // one belonging to any other.
    DestroyGhost();
    // Any percept's destruction of its ghost ends the override.
    ZT_ItemPercept_PlacementLocal::s_pxCurrentAlbedoModifierItem = nullptr;
    m_pxTripmineGhost.reset();
}

// Has three cases. With no ghost it makes the first part, with one ghost it hangs a wired segment
// from it, and with both it turns the segment's end into the new first ghost and hangs the next
// segment there.
void ZT_ItemPercept::CreateGhostTripmine()
{
    if (!m_pxGhost)
    {
        CreateGhostTrap();
        return;
    }
    if (m_pxTripmineGhost)
    {
        // The next part begins at the one just placed.
        unsigned int const uModel = m_pxTripmineGhost->GetModel();
        // Model, position and orientation are copied out before any ghost is replaced, because the
        // segment they come from is destroyed a few steps further on.
        Tolva_Vector_3 const xPosition = m_pxTripmineGhost->GetPosition();
        Tolva_Matrix_3x3 const xOrientation = m_pxTripmineGhost->GetOrientation();
        DestroyGhost();
        m_pxGhost = std::make_unique<ZT_Ghost_Item>(uModel);
        m_pxGhost->SetParameters(xPosition, xOrientation);
        ZT_ItemPercept_PlacementLocal::s_pxCurrentAlbedoModifierItem = m_pxGhost.get();
        // CreateTripmineSegmentGhost refuses while a segment ghost exists, so the old one must be
        // gone before the call at the end.
        m_pxTripmineGhost.reset();
        // CurrentVisibleItemSkinHash reads this index. It is 0 while the placed part gets its
        // animation, then 1 so that the new segment is built with the second visible item's skin.
        m_uCurrentVisible = 0;
        m_pxGhost->ChangeAnimation(CurrentVisibleItemSkinHash());
        m_uCurrentVisible = 1;
    }
    CreateTripmineSegmentGhost(m_pxGhost.get());
}

bool ZT_ItemPercept::CreateTripmineSegmentGhost(ZT_Ghost_Item const* pxPrevious)
{
    Tolva_Blueprint const* pxBP = m_pxActiveType ? m_pxActiveType->GetBlueprint() : nullptr;
    unsigned int const uWire = pxBP ? pxBP->GetParameterAsHash(ZT_ItemPercept_PlacementLocal::kuWireModelParameter, 0) : 0u;
    // Items without a wire model stop here, and so does a second segment while one is still being
    // placed.
    if (!uWire || !pxPrevious || m_pxTripmineGhost)
        return false;
    m_pxTripmineGhost = std::make_unique<ZT_Ghost_Item_Tripmine>(uWire, CurrentVisibleItemSkinHash());
    // The segment starts on top of the previous part and is updated there before its wire is made.
    // UpdateCurrentTrap then pulls its free end away.
    m_pxTripmineGhost->SetParameters(pxPrevious->GetPosition(), pxPrevious->GetOrientation());
    m_pxTripmineGhost->Update();
    m_pxTripmineGhost->CreateWire(pxPrevious->GetPosition(), pxPrevious->GetOrientation(), pxPrevious);
    return true;
}

void ZT_ItemPercept::UpdateCurrentTrap(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    // With a segment present, the given place moves the segment and the first ghost stays where it
    // was placed. Without one, the first ghost itself follows.
    if (m_pxTripmineGhost)
    {
        if (m_pxGhost)
            m_pxGhost->Update();
        m_pxTripmineGhost->SetParameters(rxPosition, rxOrientation);
        m_pxTripmineGhost->Update();
        // The two ends may be different kinds of part. The start uses the kind recorded by
        // RequestWiredAttachment, the target the kind now selected.
        UpdatePlacementValidityPFXPosition(m_pxTripmineGhost->GetWireStartPosition(), rxPosition, HasFlag(FLAG_WAS_SPIKE),
                                           CurrentItemIsSpike());
        return;
    }
    if (m_pxGhost)
    {
        m_pxGhost->SetParameters(rxPosition, rxOrientation);
        m_pxGhost->Update();
    }
}

void ZT_ItemPercept::GetCurrentWireStartPosition(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    // Without a wire both outputs are left alone, so callers should set them beforehand.
    if (!m_pxTripmineGhost)
        return;
    rxPosition = m_pxTripmineGhost->GetWireStartPosition();
    rxOrientation = m_pxTripmineGhost->GetWireOrientation();
}

void ZT_ItemPercept::RequestWiredAttachment(unsigned int uVisible)
{
    // Has to run before m_uCurrentVisible can change below, as it records the kind of the part
    // that was selected until now.
    SetFlag(FLAG_WAS_SPIKE, CurrentItemIsSpike());
    m_uRequestedVisible = uVisible;
    // When the model is already stowed the new part becomes current at once. Otherwise it is just
    // noted as requested, and the ghost below keeps the old part's skin.
    if (HasFlag(FLAG_STOWED))
        m_uCurrentVisible = uVisible;
    if (m_pxTripmineGhost)
        m_pxTripmineGhost->ChangeAnimation(CurrentVisibleItemSkinHash());
    StowAttachment(true);
}

// ---- validity effects ----------------------------------------------------------------

void ZT_ItemPercept::CreatePlacementValidityPFX()
{
    if (!m_pxActiveType)
        return;
    Tolva_PFX_EffectHost& rxHost = Tolva_PFX_EffectHost::Get();
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    Tolva_Matrix_3x3 xUp;
    Tolva_Maths::OrientationFromDirection(xUp, Tolva_Maths::UpVector3);
    // Index 0 is the valid effect and 1 the invalid one. The same index goes to
    // GetPlacementEffect, so the order must match there.
    unsigned int* apuHandles[2] = {&m_uValidEffect, &m_uInvalidEffect};
    for (unsigned int u = 0; u < 2; ++u)
    {
        unsigned int& ruHandle = *apuHandles[u];
        // An effect already running is kept, so calling this again does not leak a second one.
        if (!ruHandle)
            ruHandle = rxHost.Create(m_xValidityStart, xUp, m_pxActiveType->GetPlacementEffect(u), nullptr,
                                     static_cast<uint16_t>(kuPlacementEffectFlags), kuNoGuid, nullptr);
        if (!ruHandle)
            continue;
        // Each effect starts with an empty trail at alpha 0. Nothing shows until
        // UpdatePlacementValidityPFXPosition gives the chosen one a path.
        rxN.SetEffectTrail(ruHandle, nullptr, 0, 0.0f);
        rxHost.StartEffect(ruHandle);
    }
}

void ZT_ItemPercept::UpdatePlacementValidityPFXPosition(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxTarget,
                                                        bool bStartSpike, bool bTargetSpike)
{
    float const fStartHeight = m_pxActiveType ? m_pxActiveType->GetPlacementHeight(bStartSpike) : 0.0f;
    float const fTargetHeight = m_pxActiveType ? m_pxActiveType->GetPlacementHeight(bTargetSpike) : 0.0f;
    // Both ends are lowered by the height of their kind of part: with a height of 0.5, a point at
    // y 2.0 gives a path end at 1.5.
    m_xValidityStart = rxStart - Tolva_Vector_3(0.0f, fStartHeight, 0.0f);
    m_xValidityEnd = rxTarget - Tolva_Vector_3(0.0f, fTargetHeight, 0.0f);
    Tolva_Vector_3 xDirection = rxTarget - rxStart;
    // Coincident ends give a zero vector, which cannot be normalised, so it is passed on as it is.
    if (xDirection.MagnitudeSqd() > 0.0f)
        xDirection.Normalise();
    // The path runs from the target back to the start, and the effect itself is placed at the
    // target end.
    m_axValidityPath[0] = m_xValidityEnd;
    m_axValidityPath[1] = m_xValidityStart;
    bool const bValid = HasFlag(FLAG_PLACEMENT_VALID);
    unsigned int uShown = bValid ? m_uValidEffect : m_uInvalidEffect;
    unsigned int const uHidden = bValid ? m_uInvalidEffect : m_uValidEffect;
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    if (uShown)
    {
        rxN.SetEffectTrail(uShown, m_axValidityPath, 2, 1.0f);
        Tolva_Matrix_3x3 xAlong;
        Tolva_Maths::OrientationFromDirection(xAlong, xDirection);
        Tolva_PFX_EffectHost::Get().SetEffectPosition(uShown, m_xValidityEnd, xAlong, false);
    }
    // The hidden effect gets the same path at alpha 0. When the placement turns valid or invalid,
    // the next update swaps the two by alpha alone and creates nothing.
    if (uHidden)
        rxN.SetEffectTrail(uHidden, m_axValidityPath, 2, 0.0f);
}

void ZT_ItemPercept::StopPlacementValidityPFX()
{
    Tolva_PFX_EffectHost& rxHost = Tolva_PFX_EffectHost::Get();
    // Zeroing the handles is what lets CreatePlacementValidityPFX make new effects next time, as
    // it skips handles that are set.
    for (unsigned int* puHandle : {&m_uValidEffect, &m_uInvalidEffect})
    {
        if (*puHandle)
            rxHost.StopEffect(*puHandle, true);
        *puHandle = 0;
    }
}

void ZT_ItemPercept::DestroyGhostTripmine()
{
    DestroyGhostTrap(true);
    StopPlacementValidityPFX();
    m_uCurrentVisible = 0;
    m_uRequestedVisible = 0;
}

void ZT_ItemPercept::StopAllVisuals()
{
    if (m_pxGhost)
        DestroyGhostTripmine();
}

void ZT_ItemPercept::Render(bool bInHand)
{
    // Ghosts belong to the item in hand. They are not destroyed when it is not held, just not
    // drawn.
    if (!bInHand)
        return;
    if (m_pxGhost)
        m_pxGhost->Render();
    if (m_pxTripmineGhost)
    {
        m_pxTripmineGhost->Render();
        m_pxTripmineGhost->SetWireVisible(false);
    }
}

bool ZT_ItemPercept::SetAlbedoModifier(Tolva_Animation const* pxAnimation, unsigned int uID, Tolva_RGBA& rxColour)
{
    ZT_Ghost_Item const* pxGhost = ZT_ItemPercept_PlacementLocal::s_pxCurrentAlbedoModifierItem;
    // The override applies to the ghost's own animation alone. For any other the colour is left as
    // it came, and false tells the caller so.
    if (!pxGhost || !pxAnimation || pxGhost->GetAnimation() != pxAnimation)
        return false;
    pxGhost->SetAlbedoModifier(pxAnimation, uID, rxColour);
    return true;
}

ZT_Ghost_Item const* ZT_ItemPercept::CurrentAlbedoModifierItem() { return ZT_ItemPercept_PlacementLocal::s_pxCurrentAlbedoModifierItem; }

// ---- action indication ------------------------------------------------------------------

void ZT_ItemPercept_Neighbours::StartHudIndication(unsigned int uCategory, float fDuration, float fDelay)
{
    ZT_Actor_HUDEventDisplays::StartIndicating(uCategory, fDuration, fDelay, true);
}

void ZT_ItemPercept_Neighbours::EndHudIndication(unsigned int uCategory) { ZT_Actor_HUDEventDisplays::EndIndicating(uCategory, true); }

bool ZT_ItemPercept_Neighbours::IsHudIndicating() const { return ZT_Actor_HUDEventDisplays::IsIndicating(); }

void ZT_ItemPercept_Neighbours::SetEffectTrail(unsigned int uHandle, Tolva_Vector_3 const* pxPath, unsigned int uCount, float fAlpha)
{
    // Resolved by handle on each call, so an effect that has ended is skipped. A null path with
    // count 0 is how CreatePlacementValidityPFX empties the trail.
    Tolva_PFX_Effect* pxEffect = Tolva_PFX_EffectHost::Get().GetEffect(uHandle);
    if (!pxEffect)
        return;
    pxEffect->SetTrailPath(pxPath, uCount, nullptr);
    pxEffect->SetTrailAlpha(fAlpha);
}

void ZT_ItemPercept::StartIndicatingAction(unsigned int uCategory, float fFirst, float fSecond)
{
    using ZT_ItemPercept_PlacementLocal::s_uCurrentIndicatedAction;
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    // An indication still recorded is ended first, whichever percept began it, because the HUD
    // category is shared. This happens before the client test, so a percept that may not start one
    // still ends the old one.
    if (s_uCurrentIndicatedAction)
        rxN.EndHudIndication(s_uCurrentIndicatedAction);
    if (!HasFlag(FLAG_MASTER_CLIENT))
        return;
    rxN.StartHudIndication(uCategory, fFirst, fSecond);
    s_uCurrentIndicatedAction = uCategory;
}

bool ZT_ItemPercept::HasActionIndicationFinished() const
{
    using ZT_ItemPercept_PlacementLocal::s_uCurrentIndicatedAction;
    // Nothing recorded counts as finished, so callers may poll without having started anything.
    if (!s_uCurrentIndicatedAction)
        return true;
    if (ZT_ItemPercept_Neighbours::Get().IsHudIndicating())
        return false;
    // Although the method is const, it clears the shared category once the HUD has stopped. The
    // first poll after the end therefore resets the state for every percept.
    s_uCurrentIndicatedAction = 0;
    return true;
}

void ZT_ItemPercept::EndIndicatingCurrentAction()
{
    // Asks the HUD to stop but keeps the category recorded. HasActionIndicationFinished clears it
    // when the HUD no longer indicates.
    if (ZT_ItemPercept_PlacementLocal::s_uCurrentIndicatedAction)
        ZT_ItemPercept_Neighbours::Get().EndHudIndication(ZT_ItemPercept_PlacementLocal::s_uCurrentIndicatedAction);
}

unsigned int ZT_ItemPercept::CurrentIndicatedAction() { return ZT_ItemPercept_PlacementLocal::s_uCurrentIndicatedAction; }
