// The client trap's defuse requests and answers, its HUD marker and its glow.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientTrap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Messages.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_ClientEntity_Trap_Defuse_Local
{
namespace
{
// The start answer needs 2 * 4 = 8 bytes. The end answer carries the same two words and one more
// byte, which makes the 9 below.
constexpr unsigned int kuResponseWords = 2;
constexpr unsigned int kuEndResponseBytes = 9;
constexpr unsigned int kuSkinEffectBlueprintType = 0xBE07CD4Eu;
// Slack added to the probe box's half depth in CanDefuse: a half depth of 0.25 accepts a box that
// stops less than 0.35 from the trap.
constexpr float kfDefuseReachMargin = 0.1f;
constexpr float kfMarkerLift = 0.3f;

// Checks the length before reading, with a null payload counted as 0 bytes. On failure the outputs
// are untouched and the handlers return early, so the trap keeps its state. The copy takes 8 bytes
// whatever uBytes says, so uBytes must be at least 8; the ninth byte is read when uBytes asks for
// more, otherwise rucByte becomes 0.
bool ReadWords(Tolva_Message const* pxMessage, unsigned int uBytes, unsigned int (&auWords)[2], unsigned char& rucByte, char const* szWhat)
{
    unsigned int const uSize = pxMessage->pData ? pxMessage->uDataSize : 0u;
    if (uSize < uBytes)
    {
        Tolva_CommandConsole::Printf("Trap %u: %s of %u bytes is shorter than %u; ignored\n", pxMessage->uEntityGuid, szWhat, uSize, uBytes);
        return false;
    }
    // A copy rather than a cast, as the payload need not be aligned for an unsigned int. The words
    // are taken in the machine's own byte order.
    std::memcpy(auWords, pxMessage->pData, sizeof(auWords));
    rucByte = uBytes > sizeof(auWords) ? static_cast<unsigned char const*>(pxMessage->pData)[8] : 0;
    return true;
}

// Unpacks 0xAARRGGBB into red, green, blue, alpha order: 0x80FF0000 becomes 1, 0, 0 and about
// 0.502.
void ToColour(unsigned int uColour, float (&afColour)[4])
{
    afColour[0] = static_cast<float>((uColour >> 16) & 0xFFu) / 255.0f;
    afColour[1] = static_cast<float>((uColour >> 8) & 0xFFu) / 255.0f;
    afColour[2] = static_cast<float>(uColour & 0xFFu) / 255.0f;
    afColour[3] = static_cast<float>((uColour >> 24) & 0xFFu) / 255.0f;
}
}  // namespace
}  // namespace ZT_ClientEntity_Trap_Defuse_Local

// ---- whether an actor can defuse ------------------------------------------------

bool ZT_ClientEntity_Trap::CanDefuse(ZT_ClientEntity_Actor* pxActor) const
{
    using namespace ZT_ClientEntity_Trap_Defuse_Local;
    // One defuser at a time. RequestDefuseStart records its actor at once, so this also refuses
    // while the server has yet to answer, even for the actor who asked.
    if (!pxActor || !m_bDefusable || m_uDefusingActorGuid != kuNoGuid || m_bStartRequested || m_bCompleteRequested)
        return false;
    ZT_ClientTrap_Neighbours& rxWorld = ZT_ClientTrap_Neighbours::Get();
    Tolva_Vector_3 const xActor = pxActor->GetCurrentPosition();
    Tolva_Vector_3 const xTrap = GetCurrentPosition();
    Tolva_Matrix_3x3 const& rxOrientation = pxActor->GetCurrentOrientation();
    // Column 2 is used as the forward axis. With the actor at z = 0 facing +z and the trap at z =
    // 2, the dot product below is -2 and passes; a trap exactly to the side gives 0 and passes
    // too.
    Tolva_Vector_3 const xForward = rxOrientation.GetColumn(2);
    // The actor must face the trap.
    if ((xActor - xTrap).Dot(xForward) > 0.0f)
        return false;
    // The trap's radius holds unscaled for actors that are not players. For a player it is
    // multiplied by the difficulty's scale: a radius of 2 with a scale of 1.5 reaches 3.
    float fReach = m_fDefuseRadius;
    if (pxActor->IsPlayer())
    {
        if (rxWorld.IsHoldingTripmine(*pxActor) || rxWorld.IsHoldingForThrow(*pxActor))
            return false;
        fReach *= rxWorld.GetPlayerDefuseScale();
    }
    if ((xActor - xTrap).Magnitude() > fReach)
        return false;
    // The sweep has to ignore the trap's own body, or the box would stop against the very thing it
    // is sent to reach. When the client entity has no body (-1), the server half's is looked up by
    // the same guid.
    int iTrapHandle = GetPhysicsObjectHandle();
    if (iTrapHandle == -1)
        iTrapHandle = rxWorld.GetServerPhysicsHandle(Tolva_Entity::GetGuid());
    Tolva_Vector_3 xReached;
    float fHalfDepth = 0.0f;
    if (!rxWorld.SweepDefuseProbe(xActor, xTrap - xActor, pxActor->GetPhysicsObjectHandle(), iTrapHandle, xReached, fHalfDepth))
        return false;
    // An obstacle in between stops the box early and leaves a gap larger than its half depth plus
    // the margin, so a trap behind a wall cannot be defused even within reach.
    return (xReached - xTrap).Magnitude() < fHalfDepth + kfDefuseReachMargin;
}

// ---- requests to the server half --------------------------------------------------

void ZT_ClientEntity_Trap::SendDefuseMessage(unsigned short usMsgID, unsigned int uActorGuid, bool bSuccess, bool bWithSuccess) const
{
    using namespace ZT_ClientEntity_Trap_Defuse_Local;
    // Shared by the three requests. A message that came without a payload is never sent, so it
    // must be destroyed here; once passed to Send it is no longer touched.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, ZT_Message_DefuseTrap::kuBytes, kusClassID, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    ZT_Message_DefuseTrap xRequest;
    // Both words carry the same actor. The flag can be true just for the end request, which passes
    // bWithSuccess; the start and destroy requests send false.
    xRequest.uWord0 = xRequest.uWord1 = uActorGuid;
    xRequest.bFlag = bWithSuccess && bSuccess;
    unsigned char aucPayload[ZT_Message_DefuseTrap::kuBytes];
    xRequest.Write(aucPayload);
    std::memcpy(pxMessage->pData, aucPayload, sizeof(aucPayload));
    // The client and server halves share one guid, so the trap addresses its counterpart with its
    // own.
    pxMessage->uTargetGuid = Tolva_Entity::GetGuid();
    pxMessage->uEntityGuid = Tolva_Entity::GetGuid();
    // The pending flags are cleared by the answer handlers, so a lost start or end request would
    // leave the trap waiting.
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

// Claims the trap locally before the server has agreed: the flag and the guid make CanDefuse
// refuse everyone from now on. HandleStartResponse later replaces the guid with the server's
// choice.
void ZT_ClientEntity_Trap::RequestDefuseStart(ZT_ClientEntity_Actor const* pxActor)
{
    if (!pxActor || m_bStartRequested || m_uDefusingActorGuid != kuNoGuid)
        return;
    m_bStartRequested = true;
    m_uDefusingActorGuid = pxActor->GetGuid();
    SendDefuseMessage(kusMsgDefuseStart, pxActor->GetGuid(), false, false);
}

// Accepts the recorded defuser alone, and once until the answer arrives. It does not wait for the
// start answer, since the guid was already set by the request. A failed or abandoned defuse is
// sent as well, with bSuccess false.
void ZT_ClientEntity_Trap::RequestDefuseComplete(ZT_ClientEntity_Actor const* pxActor, bool bSuccess)
{
    if (!pxActor || m_bCompleteRequested || pxActor->GetGuid() != m_uDefusingActorGuid)
        return;
    SendDefuseMessage(kusMsgDefuseEnd, pxActor->GetGuid(), bSuccess, true);
    // Reported when the request is made, so it counts successes this client claims, whatever the
    // server then answers.
    if (bSuccess)
        ZT_ClientTrap_Neighbours::Get().ReportDefused();
    m_bCompleteRequested = true;
}

// Tests neither the recorded defuser nor the pending flags and sets neither, so each call with an
// actor sends another request.
void ZT_ClientEntity_Trap::RequestDestroyByDefuse(ZT_ClientEntity_Actor const* pxActor)
{
    if (pxActor)
        SendDefuseMessage(kusMsgDestroyByDefuse, pxActor->GetGuid(), false, false);
}

// ---- the server's answers ------------------------------------------------------------

void ZT_ClientEntity_Trap::HandleStartResponse(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Trap_Defuse_Local;
    unsigned int auWords[2] = {};
    unsigned char ucUnused = 0;
    if (!ReadWords(pxMessage, kuResponseWords * 4, auWords, ucUnused, "defuse start answer"))
        return;
    // Word 0 is the actor who now holds the trap, word 1 the one being answered; the request
    // succeeded when they match. If actor 7 asked while 5 held it, the words are 5 and 7: the trap
    // records 5 and actor 7 is told it failed.
    m_uDefusingActorGuid = auWords[0];
    m_bStartRequested = false;
    ZT_ClientTrap_Neighbours& rxWorld = ZT_ClientTrap_Neighbours::Get();
    // An actor unknown to this client is skipped, but the trap's record above is already up to
    // date.
    if (ZT_ClientEntity_Actor* const pxActor = rxWorld.FindActor(auWords[1]))
        rxWorld.HandleStartResponse(*pxActor, auWords[0], auWords[0] == auWords[1]);
}

void ZT_ClientEntity_Trap::HandleEndResponse(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Trap_Defuse_Local;
    unsigned int auWords[2] = {};
    unsigned char ucSuccess = 0;
    if (!ReadWords(pxMessage, kuEndResponseBytes, auWords, ucSuccess, "defuse end answer"))
        return;
    bool const bSuccess = ucSuccess != 0;
    ZT_ClientTrap_Neighbours& rxWorld = ZT_ClientTrap_Neighbours::Get();
    // The actor is found through the guid recorded earlier, so m_uDefusingActorGuid must not be
    // overwritten until the end of this method.
    if (ZT_ClientEntity_Actor* const pxActor = rxWorld.FindActor(m_uDefusingActorGuid))
    {
        rxWorld.HandleEndResponse(*pxActor, auWords[0], bSuccess);
        // The interact state is cleared here for actors other than the local player and for a
        // local failure, but not for a local success.
        if (pxActor->IsLocalPlayer() && bSuccess)
        {
            // Defusing one's own trap earns no statistic. Another's does when the owner is gone or
            // has no player info, or is an enemy: anyone else in an adversarial game without
            // teams, the other team in one with them. A known teammate's trap earns nothing.
            if (m_uOwnerGuid != pxActor->GetGuid())
            {
                bool const bOwnerKnown = rxWorld.FindActor(m_uOwnerGuid) && rxWorld.HasPlayerInfo(m_uOwnerGuid);
                bool const bEnemy = rxWorld.IsAdversarialMP() &&
                                    (!rxWorld.IsTeamBased() || rxWorld.GetActorTeam(pxActor->GetGuid()) != rxWorld.GetActorTeam(m_uOwnerGuid));
                if (!bOwnerKnown || bEnemy)
                    rxWorld.RaiseStatEvent(kuStatDefusedEnemyTrap);
            }
        }
        else
            rxWorld.ClearInteractStateFromDefuse(*pxActor);
    }
    // After a success the guid stays set, so CanDefuse keeps refusing this trap; after a failure
    // it is freed for the next attempt.
    m_uDefusingActorGuid = bSuccess ? auWords[0] : kuNoGuid;
    m_bCompleteRequested = false;
}

// ---- the HUD ------------------------------------------------------------------------

bool ZT_ClientEntity_Trap::IsFriendlyTrap() const
{
    // Compares allegiance, not the multiplayer team. Without a local actor no trap is friendly, so
    // no marker is drawn.
    ZT_ClientEntity_Actor const* const pxLocal = ZT_ClientTrap_Neighbours::Get().GetLocalPlayerActor();
    return pxLocal && pxLocal->GetAllegianceID() == GetAllegianceID();
}

void ZT_ClientEntity_Trap::GetMarkerColour(float (&afColour)[4], bool bFriendly) const
{
    using namespace ZT_ClientEntity_Trap_Defuse_Local;
    using Colour = ZT_ClientTrap_Neighbours::HUDColour;
    ZT_ClientTrap_Neighbours const& rxWorld = ZT_ClientTrap_Neighbours::Get();
    // bFriendly matters in games without teams. In a team game the trap's own team replaces it: 0
    // is red, every other value blue.
    Colour eColour = bFriendly ? Colour::FriendlyTrap : Colour::EnemyTrap;
    if (rxWorld.IsTeamBased())
        eColour = m_uTeam != 0 ? Colour::BlueTeam : Colour::RedTeam;
    ToColour(rxWorld.GetHUDColour(eColour), afColour);
}

void ZT_ClientEntity_Trap::RenderMarker() const
{
    using namespace ZT_ClientEntity_Trap_Defuse_Local;
    ZT_ClientTrap_Neighbours& rxWorld = ZT_ClientTrap_Neighbours::Get();
    if (!rxWorld.GetLocalPlayerActor() || HasState(kusStateTagged) || !IsFriendlyTrap() || m_bWasShot)
        return;
    Tolva_Vector_3 xPoint = GetCurrentPosition();
    // Moves the point 0.3 along negative y, so y = 2.0 becomes 1.7. The alpha test and the icon
    // must use the same moved point.
    xPoint.y -= kfMarkerLift;
    float const fAlpha = rxWorld.GetMarkerAlpha(xPoint, kuMarkerType);
    if (fAlpha <= 0.0f)
        return;
    float afColour[4];
    // Passing true is right because traps that are not friendly have already returned above.
    GetMarkerColour(afColour, true);
    rxWorld.DrawTrapIcon(*this, xPoint, afColour, fAlpha);
}

// ---- the glow ---------------------------------------------------------------------------

void ZT_ClientEntity_Trap::UseGlowingSkin()
{
    using namespace ZT_ClientEntity_Trap_Defuse_Local;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    // A hash of 0 stands for no glowing skin. A missing link anywhere in the chain from blueprint
    // to skin to animation returns before anything is changed, so call this once the trap has both
    // its blueprint and its animation.
    unsigned int const uSkin = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamGlowingSkin, 0) : 0u;
    Tolva_Blueprint const* const pxSkinBlueprint = uSkin ? Tolva_Blueprint_System::GetBlueprintByHashID(kuSkinEffectBlueprintType, uSkin) : nullptr;
    Tolva_Animation* const pxAnimation = GetAnimation();
    if (!pxSkinBlueprint || !pxAnimation)
        return;
    m_pxGlowSkinEffect = ZT_SkinEffect::CreateFromBlueprint(pxSkinBlueprint, pxAnimation);
    // The skin effect draws the glow: the animation leaves the overrides to it.
    pxAnimation->SetRespectMaterialOverrides(false, true);
}

// Brings one trap's glow and material overrides in line with its tag state; it can run repeatedly,
// as it acts on differences.
void ZT_ClientEntity_Trap::RefreshMaterialResponse(bool bLocalTeamTag, unsigned int uLocalPlayerGuid)
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    if (!pxAnimation)
        return;
    // The trap's own tag counts when nobody is named as the tagger or when the local player is; a
    // tag by another named actor has to come in through bLocalTeamTag.
    bool const bTagged = HasState(kusStateTagged) && (GetTagger() == kuNoGuid || GetTagger() == uLocalPlayerGuid);
    bool const bEnabled = ZT_ClientTrap_Neighbours::Get().IsSkinEffectEnabled(bLocalTeamTag || bTagged);
    if (ZT_SkinEffect* const pxGlow = m_pxGlowSkinEffect.get())
    {
        // While the effect covers the model it is the model's custom render.
        bool const bCustomRender = pxGlow->IsEffected();
        if (bEnabled)
        {
            // Triggered once, when the effect is not yet covering the model; later passes just
            // update it.
            if (!bCustomRender)
                pxGlow->Trigger(1.0f, true);
            pxGlow->UpdateForType();
        }
        else if (bCustomRender)
            pxGlow->ResetToOff();
        // Comes after the trigger or reset, because the renderer is chosen from the effect's new
        // state.
        RefreshGlowRenderer(pxAnimation);
    }
    if (pxAnimation->GetRespectMaterialOverrides() != bEnabled)
        pxAnimation->SetRespectMaterialOverrides(bEnabled, true);
}

void ZT_ClientEntity_Trap::RefreshGlowRenderer(Tolva_Animation* pxAnimation)
{
    // Both pointers are refreshed before HasAnyCustomRendersActive is asked, so the answer
    // describes the current animation and effect.
    m_xGlowProjectData.SetAnimation(pxAnimation);
    m_xGlowProjectData.SetSkinEffect(m_pxGlowSkinEffect.get());
    // A renderer another part of the trap set is left alone.
    Tolva_SortedRender_CustomRenderer* const pxCurrent = pxAnimation->GetCustomRenderer();
    if (pxCurrent && pxCurrent != &m_xGlowProjectData)
        return;
    // The animation receives the address of a member of this trap, so the trap must outlive that
    // registration. Null takes it off again once nothing is active.
    pxAnimation->SetCustomRenderer(m_xGlowProjectData.HasAnyCustomRendersActive() ? &m_xGlowProjectData : nullptr);
}

// One pass over the listed traps. The local guid is found once and shared, while the team tag is
// asked for each trap; without a local player the guid is kuNoGuid, which matches just traps with
// no named tagger.
void ZT_ClientEntity_Trap::UpdateMaterialResponseOverrides()
{
    ZT_ClientTrap_Neighbours& rxWorld = ZT_ClientTrap_Neighbours::Get();
    ZT_ClientEntity_Actor const* const pxLocal = rxWorld.GetLocalPlayerActor();
    unsigned int const uLocal = pxLocal ? pxLocal->GetGuid() : kuNoGuid;
    for (Tolva_EntityHashTable_It<ZT_ClientEntity_Trap> xIt(s_xList, true); xIt.GetCurrent(); xIt.Next())
        xIt.GetCurrent()->RefreshMaterialResponse(rxWorld.IsTaggedByLocalTeam(*xIt.GetCurrent()), uLocal);
}
