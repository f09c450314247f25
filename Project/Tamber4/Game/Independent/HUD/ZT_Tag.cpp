/*
 * Runs the life of a tag: a countdown and a state machine of intro, alive, dead and finished, with
 * the image, sounds and effects that go with them. Update applies a requested state before it runs
 * the current one, so a request made during an update takes effect at the start of the next. The
 * kinds differ mainly in what their constructors set up and in how they judge their target dead. A
 * live Pass supplies the facts shared by the tags, and a tag updated without one opens its own.
 * Construction puts a tag in the shared list and destruction takes it out; a finished tag does not
 * delete itself.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordValues.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"

#include <cmath>
#include <type_traits>

ZT_Tag::List ZT_Tag::s_xList;
unsigned int ZT_Tag::s_uListGeneration = 0;
// The innermost live pass, or null outside any.
ZT_Tag::Pass* ZT_Tag::s_pxPass = nullptr;

namespace
{
constexpr unsigned int kuTypeTagging = Tolva_GetHashID("tagging");
constexpr unsigned int kuBlueprintBase = Tolva_GetHashID("base");
constexpr unsigned int kuBlueprintAdversarial = 0x7C21E93Au;
constexpr unsigned int kuIntroSequence = 0x50B0BC5Fu;
constexpr unsigned int kuDeadSequence = 0xBF32F148u;
constexpr unsigned int kuTriggerIntro = 22;
constexpr unsigned int kuTriggerDead = 21;

typedef ZT_Tagging_Neighbours::Target Target;

Tolva_Blueprint const* TaggingBlueprint()
{
    return ZT_Tagging_Neighbours::Get().FindBlueprint(kuTypeTagging, ZT_Tag::GetBlueprintHash());
}

// Starts every animator of the widget; the duration of the one playing the
// sequence, or the fallback when none does. False without animators.
bool StartAnimators(Tolva_GUIMenu_Root& rxWidget, unsigned int uSequence, float fFallback, float& rfDuration)
{
    unsigned int const uCount = rxWidget.GetAnimatorCount();
    if (uCount == 0)
        return false;
    // Written only once there is an animator, so on false the caller's value stands.
    rfDuration = fFallback;
    bool bFound = false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_GUIMenu_Animator* const pxAnimator = rxWidget.GetAnimator(u);
        pxAnimator->Start();
        // The first match gives the duration; the loop still goes on, because the remaining
        // animators have to be started too.
        if (!bFound && pxAnimator->GetSequenceHash() == uSequence)
        {
            rfDuration = pxAnimator->GetDuration();
            bFound = true;
        }
    }
    return true;
}
} // namespace

// Passes nest: each remembers the one it replaces and its destructor puts that one back, so they
// must end in the reverse order of their making, as locals do.
ZT_Tag::Pass::Pass() : m_pxOuter(s_pxPass)
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    fStep = rxN.GetGameTimeStep();
    bActor = rxN.GetLocalActorPosition(xActor);
    ZT_Tagging_Neighbours::Game const xGame = rxN.GetGame();
    bAdversarial = xGame.bAdversarial;
    bTagSilhouette = xGame.bTagSilhouette;
    bSystem = ZT_Actor_Tagging_System::GetLive() != nullptr;
    s_pxPass = this;
}

ZT_Tag::Pass::~Pass() { s_pxPass = m_pxOuter; }

float ZT_Tag::GetStep() { return s_pxPass ? s_pxPass->fStep : ZT_Tagging_Neighbours::Get().GetGameTimeStep(); }

unsigned int ZT_Tag::GetBlueprintHash()
{
    return ZT_Tagging_Neighbours::Get().GetGame().bAdversarial ? kuBlueprintAdversarial : kuBlueprintBase;
}

// The limit 3 is ZT_TAG_STATE_FINISHED, so the casts in TakeSavedState give a named state. The
// time check takes negative values too, since a timer may have run past zero when saved.
bool ZT_Tag_SavedState::IsValid() const
{
    auto const IsTime = [](float f) { return Tolva_RecordValues::IsTimeWithin(f, -kfMaxSeconds, kfMaxSeconds); };
    return uState <= 3 && uRequestedState <= 3 && IsTime(fRemainingTime) && IsTime(fStateTimer);
}

// New tags go in at the front, so the first match is the newest.
ZT_Tag* ZT_Tag::FindFirst(unsigned int uTargetGuid)
{
    for (ZT_Tag* pxTag : s_xList)
    {
        if (pxTag->m_uTargetGuid == uTargetGuid)
            return pxTag;
    }
    return nullptr;
}

bool ZT_Tag::IsFriendlyAllegiance(unsigned int uAllegiance) { return uAllegiance == kuAllied || uAllegiance == kuNeutral; }

ZT_Tag::ZT_Tag(unsigned int uTargetGuid, unsigned int uOwnerGuid, float fLifeSeconds)
    : m_uTargetGuid(uTargetGuid), m_uOwnerGuid(uOwnerGuid), m_fRemainingTime(fLifeSeconds),
      m_pxImage(std::make_unique<Tolva_GUIMenu_Element_Image>())
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    // The default image. A derived constructor runs after this one and may copy another over it.
    CopyImage(kuPageHUD, 30);
    if (Tolva_Blueprint const* const pxBlueprint = TaggingBlueprint())
    {
        m_uNewTagSound = pxBlueprint->GetParameterAsHash(0x8A2725CEu, 0);
        m_uDeadTagSound = pxBlueprint->GetParameterAsHash(0xA8823F62u, 0);
        m_uNewShotTagSound = pxBlueprint->GetParameterAsHash(0xC7EAD10Cu, 0);
    }
    Target xTarget;
    if (rxN.FindTarget(uTargetGuid, xTarget))
        rxN.SetFlag(uTargetGuid, kuIsTagged, true);
    // Both state fields start as Finished, so this leaves a change pending. The entry action waits
    // for the first Update, when the derived object is complete and its own override and image are
    // in place.
    RequestState(ZT_TAG_STATE_INITIALISE);
    // The node is kept so that the destructor can unlink the tag without searching the list.
    m_pxNode = s_xList.PushFront(this);
    ++s_uListGeneration;
}

ZT_Tag::~ZT_Tag()
{
    m_pxImage.reset();
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    Target xTarget;
    if (rxN.FindTarget(m_uTargetGuid, xTarget))
    {
        rxN.SetFlag(m_uTargetGuid, kuIsTagged, false);
        rxN.SetFlag(m_uTargetGuid, kuIsShotTagged, false);
        rxN.SetFlag(m_uTargetGuid, kuIsAutoTagged, false);
    }
    s_xList.EraseNode(m_pxNode);
    ++s_uListGeneration;
}

// A widget that is missing or of another type leaves both the image and m_uImageWidget as they
// were, so a kind whose own image cannot be found keeps the default one.
void ZT_Tag::CopyImage(unsigned int uPage, unsigned int uId)
{
    Tolva_GUIMenu_Root* const pxWidget = ZT_Tagging_Neighbours::Get().FindStoredWidget(uPage, uId);
    if (!pxWidget || pxWidget->GetType() != Tolva_GUIMenu_Element_Image::kuType)
        return;
    m_pxImage->Copy(pxWidget);
    m_uImageWidget = uId;
}

// Asking for the current state does nothing and does not cancel a pending change: an Alive tag
// with Dead requested still goes to Dead after a request for Alive. Otherwise the latest request
// wins.
void ZT_Tag::RequestState(ZT_Tag_State const& reState)
{
    if (reState != m_eState)
        m_eRequestedState = reState;
}

ZT_Tag_SavedState ZT_Tag::GetSavedState() const
{
    ZT_Tag_SavedState xSaved;
    xSaved.uState = m_eState;
    xSaved.uRequestedState = m_eRequestedState;
    xSaved.fRemainingTime = m_fRemainingTime;
    xSaved.fStateTimer = m_fStateTimer;
    return xSaved;
}

void ZT_Tag::TakeSavedState(ZT_Tag_SavedState const& rxSaved)
{
    if (!rxSaved.IsValid())
        return;
    // Must come before the fields are set, because the entry action writes m_fStateTimer. With a 1
    // second intro saved at 0.4 left, it sets 1.0 and the last line puts 0.4 back.
    if (rxSaved.uState == ZT_TAG_STATE_INITIALISE)
        EnterStateInitialise();
    m_eState = static_cast<ZT_Tag_State>(rxSaved.uState);
    // Also replaces the Initialise request left by the constructor, which would otherwise start
    // the intro on the next Update. If the saved request differs from the saved state, that Update
    // makes the change.
    m_eRequestedState = static_cast<ZT_Tag_State>(rxSaved.uRequestedState);
    m_fRemainingTime = rxSaved.fRemainingTime;
    m_fStateTimer = rxSaved.fStateTimer;
}

// The exit action of the old state runs first, then the entry action of the new one. Finished has
// neither.
void ZT_Tag::OnStateChange()
{
    switch (m_eState)
    {
    case ZT_TAG_STATE_INITIALISE:
        ExitStateInitialise();
        break;
    case ZT_TAG_STATE_ALIVE:
        ExitStateAlive();
        break;
    case ZT_TAG_STATE_DEAD:
        ExitStateDead();
        break;
    default:
        break;
    }
    switch (m_eRequestedState)
    {
    case ZT_TAG_STATE_INITIALISE:
        EnterStateInitialise();
        break;
    case ZT_TAG_STATE_ALIVE:
        EnterStateAlive();
        break;
    case ZT_TAG_STATE_DEAD:
        EnterStateDead();
        break;
    default:
        break;
    }
    // Set last, so entry actions still see the old state. They must not call RequestState: the new
    // request would be adopted here without its own entry action.
    m_eState = m_eRequestedState;
}

bool ZT_Tag::IsShotTag() const
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    Target xTarget;
    return rxN.FindTarget(m_uTargetGuid, xTarget) && xTarget.eKind == Target::Kind::Actor && rxN.GetFlag(m_uTargetGuid, kuIsShotTagged);
}

bool ZT_Tag::IsFriendly() const
{
    if (ZT_Tagging_Neighbours::Get().GetGame().bAdversarial)
        return false;
    return IsFriendlyAllegiance(m_uAllegiance);
}

void ZT_Tag::PlayNewTagSoundEvent() const
{
    // A hash of 0 means no sound; it is also the default given when the constructor reads the
    // blueprint.
    unsigned int const uSound = IsShotTag() ? m_uNewShotTagSound : m_uNewTagSound;
    if (uSound != 0)
        ZT_Tagging_Neighbours::Get().PlaySound(uSound);
}

void ZT_Tag::PlayDeadTagSoundEvent() const
{
    if (m_uDeadTagSound != 0)
        ZT_Tagging_Neighbours::Get().PlaySound(m_uDeadTagSound);
}

ZT_Tagging_Neighbours::TagFacts const& ZT_Tag::AskTargetFacts() const
{
    // Main thread only: one answer at a time, like FindTarget's.
    static ZT_Tagging_Neighbours::TagFacts s_xAsked;
    ZT_Tagging_Neighbours::FactsFrom(ZT_Tagging_Neighbours::Get().FindTarget(m_uTargetGuid), s_xAsked);
    return s_xAsked;
}

void ZT_Tag::Update_Internal() { Update_InternalFor<ZT_Tag>(); }

void ZT_Tag::Update_InternalAlone()
{
    // Alone: the facts of one tag, then its own update.
    Pass const xPass;
    // The pass above is now the current one, so this second call takes the normal path instead of
    // coming back here. It goes through the virtual, so a final kind gets its own version.
    Update_Internal();
}

template <class TKind>
void ZT_Tag::Update_InternalFor()
{
    Pass const* const pxPass = s_pxPass;
    if (!pxPass)
    {
        Update_InternalAlone();
        return;
    }
    m_fRemainingTime -= pxPass->fStep;
    // The life is tested before death, so a tag that runs out in the same update as its target
    // dies goes to Finished, not Dead. With 0.01 s left and a step of 0.016 s it ends here at
    // -0.006.
    if (m_fRemainingTime <= 0.0f || !pxPass->bSystem)
    {
        RequestState(ZT_TAG_STATE_FINISHED);
        return;
    }
    ZT_Tagging_Neighbours::TagFacts const& rxFacts = GetTargetFacts();
    bool const bFound = rxFacts.bFound && rxFacts.bRenderable;
    // When either position is unknown the last distance stays, or kfUnmeasured if there has been
    // none.
    if (bFound && pxPass->bActor)
    {
        Tolva_Vector_3 const xDelta = rxFacts.xPosition - pxPass->xActor;
        m_fDistance = std::sqrt(xDelta.Dot(xDelta));
    }
    // Three ways to ask: ZT_Tag itself goes through the virtual; kinds with IsDeadWith (actor,
    // vehicle) reuse the facts at hand; the others (explosive, trap) make a qualified call, which
    // skips virtual dispatch.
    bool bDead;
    if constexpr (std::is_same_v<TKind, ZT_Tag>)
        bDead = IsDead();
    else if constexpr (requires(TKind const& rxKind) { rxKind.IsDeadWith(rxFacts); })
        bDead = static_cast<TKind const*>(this)->IsDeadWith(rxFacts);
    else
        bDead = static_cast<TKind const*>(this)->TKind::IsDead();
    // Death comes before loss. A vehicle or explosive whose target is gone counts as dead and so
    // goes to Dead, while an actor tag not yet dead goes to Finished. An actor tag already in Dead
    // reports dead whatever its target does, so it stays until its time runs out.
    if (bDead)
        RequestState(ZT_TAG_STATE_DEAD);
    else if (!bFound)
        RequestState(ZT_TAG_STATE_FINISHED);
}

void ZT_Tag::Update_StateInitialise()
{
    Update_Internal();
    // The timer is still 0 if the image had no animators, so the intro then ends on the first
    // update.
    m_fStateTimer -= GetStep();
    // An ended life, a lost target or a lost system stands: the end of the
    // intro must not turn that Finished request back into Alive.
    if (m_fStateTimer > 0.0f || m_eRequestedState == ZT_TAG_STATE_FINISHED)
        return;
    // The other kinds go on to Alive even if the update above has just asked for Dead; that
    // request is replaced and is made again by the next update if the target still counts as dead.
    ZT_Tagging_Neighbours::TagFacts const& rxFacts = GetTargetFacts();
    if (rxFacts.bFound && rxFacts.eKind == Target::Kind::Actor && rxFacts.fHealth <= 0.0f)
    {
        // Death seen as the intro ends: straight to Dead, no sound or
        // animation; the life runs out as usual.
        m_eState = ZT_TAG_STATE_DEAD;
        // Both fields are set so that Update finds no pending change; a request would run
        // EnterStateDead.
        m_eRequestedState = ZT_TAG_STATE_DEAD;
    }
    else
        RequestState(ZT_TAG_STATE_ALIVE);
}

void ZT_Tag::EnterStateInitialise()
{
    float fDuration = 1.0f;
    // Without an intro sequence the state lasts the 1 second fallback.
    if (StartAnimators(*m_pxImage, kuIntroSequence, 1.0f, fDuration))
    {
        m_fStateTimer = fDuration;
        m_pxImage->ProcessTriggerEvent(kuTriggerIntro, true);
    }
    if (Tolva_GUIMenu_Root* const pxBackground = ZT_Tagging_Neighbours::Get().FindStoredWidget(kuPageHUD, GetGUIMenuWidgetBackgroundID()))
    {
        // The background's duration is not needed: the tag's own image alone sets the length of
        // the intro.
        float fUnused = 0.0f;
        if (StartAnimators(*pxBackground, 0, 0.0f, fUnused))
            pxBackground->ProcessTriggerEvent(kuTriggerIntro, true);
    }
}

void ZT_Tag::ExitStateInitialise()
{
    for (unsigned int u = 0; u < m_pxImage->GetAnimatorCount(); ++u)
        m_pxImage->GetAnimator(u)->Finish();
}

// Settles whether the death is confirmed, which marks the tag for removal and may play the sound,
// then fits the remaining life to the death animation.
void ZT_Tag::EnterStateDead()
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    Target xTarget;
    bool const bFound = rxN.FindTarget(m_uTargetGuid, xTarget);
    // The sound depends on who owns the newest tag on the target, which need not be this tag.
    ZT_Tag const* const pxFirst = FindFirst(m_uTargetGuid);
    bool const bLocalFirst = pxFirst && pxFirst->m_uOwnerGuid == ZT_Actor_Tagging_System::GetOwnerGuid();
    if (bFound)
    {
        bool bConfirmed = false;
        if (xTarget.eKind == Target::Kind::Vehicle)
            bConfirmed = xTarget.bDestroyed;
        else if (xTarget.eKind == Target::Kind::Container)
        {
            // A container sets the mark itself and leaves bConfirmed false, so it plays no death
            // sound here.
            if (xTarget.uFocusKind == 0)
                m_bRemoveNow = true;
        }
        else if (xTarget.eKind == Target::Kind::Actor)
            bConfirmed = xTarget.fHealth <= 0.0f;
        if (bConfirmed)
        {
            // A mark for whoever reads IsRemoveNow; the tag stays in the list until it is deleted.
            m_bRemoveNow = true;
            if (bLocalFirst)
                PlayDeadTagSoundEvent();
        }
    }
    float fDuration = 0.0f;
    // The remaining life is its own fallback. With 12 s left, a 0.5 s death sequence cuts the life
    // to 0.5 s, while an image without that sequence keeps the 12 s.
    if (StartAnimators(*m_pxImage, kuDeadSequence, m_fRemainingTime, fDuration))
    {
        m_fRemainingTime = fDuration;
        m_pxImage->ProcessTriggerEvent(kuTriggerDead, true);
    }
}

// ---- kinds -----------------------------------------------------------------

ZT_Tag_Actor::ZT_Tag_Actor(unsigned int uTargetGuid, unsigned int uOwnerGuid, float fLifeSeconds) : ZT_Tag(uTargetGuid, uOwnerGuid, fLifeSeconds)
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    Target xTarget;
    // A missing target or one of another kind leaves a plain tag with the default image and the
    // default Axis allegiance.
    if (!rxN.FindTarget(uTargetGuid, xTarget) || xTarget.eKind != Target::Kind::Actor)
        return;
    SetKind(kuKindActor);
    if (!xTarget.bPlayer)
    {
        // An allegiance of 0 is not stored, so the Axis default stands and the tag is not
        // friendly. This has to be settled before IsFriendly chooses the image.
        if (xTarget.uAllegiance != 0)
            SetAllegiance(xTarget.uAllegiance);
        if (IsFriendly())
            CopyImage(kuPageHUD, 31);
        return;
    }
    ZT_Tagging_Neighbours::Game const xGame = rxN.GetGame();
    // The condition groups as (team based and team 1): that gives 340, anything else 339.
    CopyImage(kuPagePlayerTags, xGame.bTeamBased && xTarget.uTeam == 1 ? 340 : 339);
}

bool ZT_Tag_Actor::ShowSilhouette() const
{
    // Outside adversarial games one setting answers for every actor tag. An adversarial pass falls
    // through, because the answer then depends on this tag's target and owner.
    if (Pass const* const pxPass = GetPass(); pxPass && !pxPass->bAdversarial)
        return pxPass->bTagSilhouette;
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    ZT_Tagging_Neighbours::Game const xGame = rxN.GetGame();
    if (!xGame.bAdversarial)
        return xGame.bTagSilhouette;
    Target xTarget;
    if (!rxN.FindTarget(m_uTargetGuid, xTarget) || xTarget.eKind != Target::Kind::Actor || !xTarget.bInPlay)
        return false;
    Target xOwner;
    ZT_Tagging_Neighbours::LocalPlayer const xLocal = rxN.GetLocalPlayer();
    if (!rxN.FindTarget(m_uOwnerGuid, xOwner) || !xLocal.bActor)
        return false;
    // In a free-for-all just the local owner's tags qualify; in a team game those whose owner is
    // on the local player's team. An adversarial game that is neither shows none.
    if (xGame.bFreeForAll)
        return m_uOwnerGuid == ZT_Actor_Tagging_System::GetOwnerGuid();
    return xGame.bTeamBased && xOwner.uTeam == xLocal.uTeam;
}

ZT_Tag_Vehicle::ZT_Tag_Vehicle(unsigned int uTargetGuid, unsigned int uOwnerGuid, float fLifeSeconds)
    : ZT_Tag(uTargetGuid, uOwnerGuid, fLifeSeconds)
{
    Target xTarget;
    if (!ZT_Tagging_Neighbours::Get().FindTarget(uTargetGuid, xTarget) || xTarget.eKind != Target::Kind::Vehicle)
        return;
    SetKind(kuKindVehicle);
    if (xTarget.uAllegiance != 0)
        SetAllegiance(xTarget.uAllegiance);
    // Needs the allegiance set above. In adversarial games IsFriendly is false, so the image is
    // then 75.
    CopyImage(kuPageHUD, IsFriendly() ? 31 : 75);
}

ZT_Tag_Environment::ZT_Tag_Environment(unsigned int uPseudoGuid, float fLifeSeconds, Tolva_Vector_3 xPosition, Tolva_Vector_3 xNormal)
    : ZT_Tag(uPseudoGuid, kuNoGuid, fLifeSeconds), m_xPosition(xPosition)
{
    SetKind(kuKindEnvironment);
    CopyImage(kuPageHUD, 70);
    // Any other guid gets no effect, and the first update then asks for Finished.
    if (uPseudoGuid != kuLocalEnvironmentGuid && uPseudoGuid != kuRemoteEnvironmentGuid)
        return;
    Tolva_Blueprint const* const pxBlueprint = TaggingBlueprint();
    if (!pxBlueprint)
        return;
    unsigned int const uEffect = pxBlueprint->GetParameterAsHash(uPseudoGuid == kuLocalEnvironmentGuid ? 0x801009E9u : 0xCD56552Eu, 0);
    if (uEffect != 0)
        m_uEffect = ZT_Tagging_Neighbours::Get().CreateEffect(uEffect, xPosition, xNormal, kuNoGuid, -1.0f);
}

ZT_Tag_Environment::~ZT_Tag_Environment()
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    // The effect may have ended by itself, so it is looked up before being destroyed.
    if (m_uEffect != 0 && rxN.EffectExists(m_uEffect))
        rxN.DestroyEffect(m_uEffect, true);
}

// Replaces the shared update: the remaining time is not counted down and the end of the effect
// ends the tag. Update_StateInitialise comes straight here as well, so nothing in this class moves
// the tag on to Alive.
void ZT_Tag_Environment::Update_Internal()
{
    // Update has already applied any pending change, so this matters when the method is reached
    // another way.
    if (m_eRequestedState != m_eState)
        OnStateChange();
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    if (m_uEffect == 0 || !rxN.EffectExists(m_uEffect))
    {
        RequestState(ZT_TAG_STATE_FINISHED);
        return;
    }
    // Set on every update, so the effect comes back once the special camera ends.
    rxN.SetEffectHidden(m_uEffect, rxN.IsSpecialCameraActive());
}

ZT_Tag_WithPFX::ZT_Tag_WithPFX(unsigned int uTargetGuid, unsigned int uOwnerGuid, float fLifeSeconds, Tolva_Vector_3 const& rxPosition,
                               float fRadius)
    : ZT_Tag(uTargetGuid, uOwnerGuid, fLifeSeconds), m_fRadius(fRadius)
{
    SetKind(kuKindWithPFX);
    float fScale = fRadius / 20.0f;
    // Clamps to 0 to 1. NaN is the one value not equal to itself and becomes 0. A radius of 5
    // gives 0.25, 30 gives 1 and a negative one 0.
    fScale = fScale < 0.0f || !(fScale == fScale) ? 0.0f : (fScale > 1.0f ? 1.0f : fScale);
    m_uEffect = ZT_Tagging_Neighbours::Get().CreateEffect(kuRadiusEffect, rxPosition, Tolva_Vector_3(0.0f, 0.0f, 1.0f), uOwnerGuid, fScale);
}

ZT_Tag_WithPFX::~ZT_Tag_WithPFX()
{
    if (m_uEffect != 0)
        ZT_Tagging_Neighbours::Get().DestroyEffect(m_uEffect, false);
}

bool ZT_Tag_WithPFX::ShowSilhouette() const
{
    Pass const* const pxPass = GetPass();
    return pxPass ? pxPass->bTagSilhouette : ZT_Tagging_Neighbours::Get().GetGame().bTagSilhouette;
}

ZT_Tag_Explosive::ZT_Tag_Explosive(unsigned int uTargetGuid, unsigned int uOwnerGuid, float fLifeSeconds, Tolva_Vector_3 const& rxPosition,
                                   float fRadius)
    : ZT_Tag_WithPFX(uTargetGuid, uOwnerGuid, fLifeSeconds, rxPosition, fRadius)
{
    // Each constructor in the chain sets its own kind and the last one wins, so this must stay in
    // the most derived class. The image works the same way: 30 from ZT_Tag, then 32.
    SetKind(kuKindExplosive);
    CopyImage(kuPageHUD, 32);
}

// A lost target counts as dead, so the tag goes through Dead and its animation instead of straight
// to Finished.
bool ZT_Tag_Explosive::IsDead() const
{
    ZT_Tagging_Neighbours::TagFacts const& rxFacts = GetTargetFacts();
    return !rxFacts.bFound || !rxFacts.bCanTakeDamage;
}

// Keeps the default image and the inherited IsDead, which is false, so a trap tag ends when its
// time runs out or its target or the tagging system is gone.
ZT_Tag_Trap::ZT_Tag_Trap(unsigned int uTargetGuid, unsigned int uOwnerGuid, float fLifeSeconds, Tolva_Vector_3 const& rxPosition, float fRadius)
    : ZT_Tag_WithPFX(uTargetGuid, uOwnerGuid, fLifeSeconds, rxPosition, fRadius)
{
    SetKind(kuKindTrap);
}

// ---- final kinds' state updates ---------------------------------------------

#define ZT_TAG_FINAL_KIND_UPDATES(TKind)                                                                                                   \
    void TKind::Update_StateAlive() { Update_InternalFor<TKind>(); }                                                                       \
    void TKind::Update_StateDead() { Update_InternalFor<TKind>(); }                                                                        \
    void TKind::Update_Internal() { Update_InternalFor<TKind>(); }

// Update_InternalFor is a template defined in this file, so the overrides that use it are defined
// here, and a new final kind that declares them needs its own line. Update_Internal is among them
// because the intro's update calls it.
ZT_TAG_FINAL_KIND_UPDATES(ZT_Tag_Actor)
ZT_TAG_FINAL_KIND_UPDATES(ZT_Tag_Vehicle)
ZT_TAG_FINAL_KIND_UPDATES(ZT_Tag_Explosive)
ZT_TAG_FINAL_KIND_UPDATES(ZT_Tag_Trap)
#undef ZT_TAG_FINAL_KIND_UPDATES
