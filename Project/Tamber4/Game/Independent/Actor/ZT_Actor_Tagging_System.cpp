/*
 * Runs the tagging of targets for one owner: finding what the camera points at, turning the tag
 * control into tags, ageing them and telling other machines about tags and focus. Update drives it
 * each frame in a fixed order, where the aim test picks the potential tag, input and queued shots
 * add or remove tags, and the pass over the tags finds the looked-at one, from which the focus
 * target follows. The tags live in the shared ZT_Tag list, not in this class. HandleTagMessage and
 * HandleFocusMessage bring in what other machines send. The static values are shared by the one
 * live system and the console variables.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopePages.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Message_Tag_Complete.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

// Set by the constructor and cleared by the destructor, so it is null whenever no system lives;
// Create and TagAllOppositionPlayers depend on that.
ZT_Actor_Tagging_System* ZT_Actor_Tagging_System::s_pxTaggingSystem = nullptr;
unsigned int ZT_Actor_Tagging_System::s_uOwnerGuid = kuNoGuid;
// Goes into focus messages as the watcher, while s_uOwnerGuid is passed beside the payload.
unsigned int ZT_Actor_Tagging_System::s_uOwnerPuppetGuid = kuNoGuid;
bool ZT_Actor_Tagging_System::s_bDisplayInfo = false;
bool ZT_Actor_Tagging_System::s_bTaggedAllHostileEnemies = false;
bool ZT_Actor_Tagging_System::s_bAllowTagAllHostileEnemies = false;
bool ZT_Actor_Tagging_System::s_bPotentialTagAvailable = false;
float ZT_Actor_Tagging_System::s_fDisplayInfoDelay = 0.0f;
float ZT_Actor_Tagging_System::s_fAutoTagDelay = 120.0f;
// Runs down only while few enough enemies remain in survival; at zero or below, the tagging of all
// hostiles is allowed.
float ZT_Actor_Tagging_System::s_fAutoTagDelayTimer = 0.0f;
int ZT_Actor_Tagging_System::s_iKillTallyAutoTagThreshold = 5;
float ZT_Actor_Tagging_System::s_afBoundingSphereMultiplier[4] = {1.0f, 1.0f, 1.0f, 1.0f};
float ZT_Actor_Tagging_System::s_fEntityTypeTimeline = 0.0f;
float ZT_Actor_Tagging_System::s_fScaledTaggingTimer = 0.0f;
bool ZT_Actor_Tagging_System::s_bIsTagging = false;
bool ZT_Actor_Tagging_System::s_bLookingAtTag = false;
float ZT_Actor_Tagging_System::s_fCurrentTagDistance = 1.0f;

namespace
{
typedef ZT_Tagging_Neighbours::Target Target;
typedef ZT_Message_Tag_Complete Msg;

constexpr unsigned int kuTypeTagging = Tolva_GetHashID("tagging");
constexpr unsigned int kuFocusListBox = 0x095CA5E5u;
// Upper bound for the upgrade that GetOwnerMaxTags adds to the base limit: with a base of 7, an
// upgrade of 9 counts as 7 and gives 14 before the final ceiling.
constexpr unsigned int kuMaximumUpgrade = 7;

// Action prompts and tutorials.
constexpr unsigned int kuPromptTagFriendly = 62;
constexpr unsigned int kuPromptTagEnemy = 2;
constexpr unsigned int kuPromptTagObject = 3;
constexpr unsigned int kuPromptTagDead = 4;
constexpr unsigned int kuPromptTagVehicle = 5;
constexpr unsigned int kuPromptUntag = 44;
constexpr unsigned int kuPromptEnvironment = 45;

// Players are kept apart because AddTag and RemoveTag leave their hidden state alone, and
// adversarial games do not let them be untagged by hand.
bool IsPlayerActor(Target const& rxTarget) { return rxTarget.eKind == Target::Kind::Actor && rxTarget.bPlayer; }
bool IsPhysicalObject(Target const& rxTarget) { return rxTarget.eKind != Target::Kind::Other; }
} // namespace

// ---- shot-tag data ---------------------------------------------------------

void ZT_Shot_Tag_Data::SetCapacity(unsigned int uCapacity)
{
    // Setting the capacity also empties the queue, so guids waiting for ProcessShotTagData are
    // lost. The reserve lets later additions up to the capacity run without allocating.
    m_uCapacity = std::clamp(uCapacity, kuMinimumCapacity, kuMaximumCapacity);
    m_auGuids.clear();
    m_auGuids.reserve(m_uCapacity);
}

void ZT_Shot_Tag_Data::AddActorToTagList(unsigned int uGuid)
{
    // A guid that is already queued, or any guid once the queue is full, is dropped without
    // notice; a target hit five times in a frame is handled once.
    if (m_auGuids.size() >= m_uCapacity || std::find(m_auGuids.begin(), m_auGuids.end(), uGuid) != m_auGuids.end())
        return;
    m_auGuids.push_back(uGuid);
}

// ---- life ------------------------------------------------------------------

ZT_Actor_Tagging_System* ZT_Actor_Tagging_System::Create(unsigned int uOwnerGuid)
{
    // Returns null while a system exists, so a caller must be ready for that. Otherwise the new
    // object has registered itself in the static pointer by the time it is returned.
    if (s_pxTaggingSystem)
        return nullptr;
    return new ZT_Actor_Tagging_System(uOwnerGuid);
}

ZT_Actor_Tagging_System::ZT_Actor_Tagging_System(unsigned int uOwnerGuid)
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    s_uOwnerGuid = uOwnerGuid;
    // Must come before InitialiseFromBlueprint, which reads this member and changes nothing when
    // it is null.
    m_pxBlueprint = rxN.FindBlueprint(kuTypeTagging, GetTaggingSystemBlueprintHash());
    s_pxTaggingSystem = this;
    InitialiseFromBlueprint();
    // Reserved at its full size: QueueFocusTargetMessage never lets the queue grow past this
    // number.
    m_xFocusTargetMessages.reserve(uZT_MAXIMUM_QUEUED_TARGET_FOCUS_MESSAGES);
    m_auCollected.reserve(uZT_MAXIMUM_TAGS_ALLOWED);
    m_auScratch.reserve(uZT_MAXIMUM_TAGS_ALLOWED);
    m_uMaxFocusLines = rxN.GetListBoxCapacity(kuFocusListBox);
}

ZT_Actor_Tagging_System::~ZT_Actor_Tagging_System()
{
    // Deletes every tag in the shared list, not just those of this owner.
    Reset();
    m_pxBlueprint = nullptr;
    // The check keeps the destruction of one system from clearing the registration of another.
    if (s_pxTaggingSystem == this)
        s_pxTaggingSystem = nullptr;
}

unsigned int ZT_Actor_Tagging_System::GetTaggingSystemBlueprintHash() { return ZT_Tag::GetBlueprintHash(); }

// Loads the tuning values. Without a blueprint everything keeps the value it already had, and the
// shot-tag capacity is not set here either.
void ZT_Actor_Tagging_System::InitialiseFromBlueprint()
{
    Tolva_Blueprint const* const pxBP = m_pxBlueprint;
    if (!pxBP)
        return;
    m_fTagLifeTime = pxBP->GetParameterAsFloat(0xE83E4DE0u, 5.0f);
    m_fPlayerTagLifeTime = pxBP->GetParameterAsFloat(0x904300C1u, 5.0f);
    m_fShotTagLifeTime = pxBP->GetParameterAsFloat(0xE2DA38DAu, 1.0f);
    m_iMaxTagsBase = pxBP->GetParameterAsInt(0x6B55E786u, 7);
    s_iKillTallyAutoTagThreshold = pxBP->GetParameterAsInt(0x2170E140u, 5);
    s_fAutoTagDelay = pxBP->GetParameterAsFloat(0xC48168D8u, 120.0f);
    m_fDisplayInfoDelayReset = pxBP->GetParameterAsFloat(0x741579BAu, 0.0f);
    m_uInfoPopupSound = pxBP->GetParameterAsHash(0x3843546Au, 0);
    unsigned int const auSphere[4] = {0x412186F2u, 0x36784FBBu, 0x5C987659u, 0x73A60B8Cu};
    for (unsigned int u = 0; u < 4; ++u)
        s_afBoundingSphereMultiplier[u] = pxBP->GetParameterAsFloat(auSphere[u], 1.0f);
    // The keys are numbered from 1 while the array starts at 0, so index 0 is read with suffix 1
    // and index 3 with suffix 4. The present value serves as the default, so a missing key changes
    // nothing.
    for (unsigned int u = 0; u < 4; ++u)
        m_afFocusRangeByZoom[u] = pxBP->GetParameterAsFloat(Tolva_ConcatenateHashID(0xEAAC0958u, u + 1, 0), m_afFocusRangeByZoom[u]);
    m_fFocusRange = pxBP->GetParameterAsFloat(0xE9D05E32u, 250.999f);
    m_xShotTagData.SetCapacity(pxBP->GetParameterAsUInt(0x9DEDF56Au, 8));
}

// Works from guids because each delete changes the tag list, which therefore can't be walked at
// the same time; callers collect the guids first. A guid without a tag gives a null pointer, and
// deleting that does nothing.
void ZT_Actor_Tagging_System::DeleteFirstTags(std::vector<unsigned int> const& rauGuids)
{
    for (unsigned int const uGuid : rauGuids)
        delete ZT_Tag::FindFirst(uGuid);
}

// Drops all tags and focus state but keeps the blueprint settings, the owner guids and the
// auto-tag timer. The destructor runs it too.
void ZT_Actor_Tagging_System::Reset()
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    m_uLookedAtTagGuid = m_uFocusTargetGuid = m_uPreviousLookedAtTagGuid = m_uPreviousFocusTargetGuid = kuNoGuid;
    m_auScratch.clear();
    for (ZT_Tag* pxTag : ZT_Tag::GetList())
    {
        // Cleared for each target while its tag still exists, as the guid is read from the tag.
        rxN.SetFlag(pxTag->GetTargetGuid(), ZT_Tag::kuIsTagged, false);
        m_auScratch.push_back(pxTag->GetTargetGuid());
    }
    m_xTargetFocusInfo.clear();
    m_xFocusInfoHandler.Reset();
    m_xFocusTargetMessages.clear();
    DeleteFirstTags(m_auScratch);
    m_auScratch.clear();
    // Clearing s_bTaggedAllHostileEnemies lets the survival code tag all hostiles once more.
    s_bDisplayInfo = s_bTaggedAllHostileEnemies = s_bAllowTagAllHostileEnemies = s_bPotentialTagAvailable = false;
    s_fDisplayInfoDelay = 0.0f;
    s_fCurrentTagDistance = 1.0f;
}

void ZT_Actor_Tagging_System::Test_Reset()
{
    // The destructor already empties the tag list through Reset; the loop below is for tags made
    // while no system existed. It ends because a deleted tag leaves the list.
    delete s_pxTaggingSystem;
    s_pxTaggingSystem = nullptr;
    while (!ZT_Tag::GetList().IsEmpty())
        delete ZT_Tag::GetList().GetHead()->m_xData;
    s_uOwnerGuid = s_uOwnerPuppetGuid = kuNoGuid;
    s_bDisplayInfo = s_bTaggedAllHostileEnemies = s_bAllowTagAllHostileEnemies = s_bPotentialTagAvailable = false;
    s_fDisplayInfoDelay = 0.0f;
    // These repeat the initial values at the top of the file, as InitialiseFromBlueprint may have
    // replaced them. A changed default has to be changed in both places.
    s_fAutoTagDelay = 120.0f;
    s_fAutoTagDelayTimer = 0.0f;
    s_iKillTallyAutoTagThreshold = 5;
    for (float& rf : s_afBoundingSphereMultiplier)
        rf = 1.0f;
    s_fEntityTypeTimeline = s_fScaledTaggingTimer = 0.0f;
    s_bIsTagging = s_bLookingAtTag = false;
    s_fCurrentTagDistance = 1.0f;
}

void ZT_Actor_Tagging_System::AddCmdsAndVars()
{
    typedef bool (*Cmd)(unsigned int, bool, bool);
    Tolva_CommandConsole::AddCmd(L"ZT_HUD.Tagging.ListboxSlotEntryLookup", static_cast<Cmd>(&Cmd_ListboxSlotEntryLookup));
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Tagging.PopulateTagInfo", static_cast<Cmd>(&Cmd_PopulateTagInfo));
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Tagging.PopulateTagInfoHeaders", static_cast<Cmd>(&Cmd_PopulateTagInfoHeaders));
    // The console is given the addresses of static members, so the variables stay valid when a
    // system is destroyed and another is created.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Tagging.IsTagging", &s_bIsTagging);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Tagging.LookingAtTag", &s_bLookingAtTag);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Tagging.TagTimer", &s_fScaledTaggingTimer, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Tagging.DisplayInfo", &s_bDisplayInfo);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Tagging.CurrentTagDistance", &s_fCurrentTagDistance, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Tagging.PotentialTagAvailable", &s_bPotentialTagAvailable);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Tagging.EnemyTypeIndicator", &s_fEntityTypeTimeline, 0.0f, 1.0f);
}

void ZT_Actor_Tagging_System::RemoveCmdsAndVars()
{
    // The names must match those in AddCmdsAndVars letter for letter; this one begins with ZT_HUD,
    // the others with ZT.HUD.
    Tolva_CommandConsole::RemoveCmd(L"ZT_HUD.Tagging.ListboxSlotEntryLookup");
    Tolva_CommandConsole::RemoveCmd(L"ZT.HUD.Tagging.PopulateTagInfo");
    Tolva_CommandConsole::RemoveCmd(L"ZT.HUD.Tagging.PopulateTagInfoHeaders");
    // The seven variables share this prefix, so one call is made for all of them.
    Tolva_CommandConsole::RemoveVar(L"ZT.HUD.Tagging.", true);
}

// ---- the frame -------------------------------------------------------------

void ZT_Actor_Tagging_System::Update()
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    ZT_Tagging_Neighbours::Game const xGame = rxN.GetGame();
    if (!xGame.bBinoTagging || s_uOwnerGuid == kuNoGuid)
        return;
    // Kept before UpdatePotentialTag clears the member, so that a change of target can be seen
    // further down.
    unsigned int const uPreviousPotential = m_uPotentialTagGuid;
    UpdatePotentialTag();
    // Needs the potential tag found just above and the m_bEnvironmentHitFirst value left by the
    // same test.
    ProcessPlayerInput();
    ProcessShotTagData();
    UpdateCorpseInfo();
    // Runs before this frame's focus is known, so a pair queued further down gets its first chance
    // to be sent in the next frame.
    DispatchFocusTargetMessages();
    // The present values become the previous ones before they are cleared. UpdateCurrentTags then
    // fills in the looked-at tag again and UpdateFocusTarget the focus, so a target that is no
    // longer watched falls back to kuNoGuid by itself.
    m_uPreviousLookedAtTagGuid = m_uLookedAtTagGuid;
    m_uPreviousFocusTargetGuid = m_uFocusTargetGuid;
    m_uLookedAtTagGuid = kuNoGuid;
    m_uFocusTargetGuid = kuNoGuid;
    UpdateCurrentTags();
    // A new target restarts the delay. Even a delay of 0 blocks a frame: 0 >= 0 holds, the step
    // takes it below zero, and only the next frame allows prompts. CreateTagNotification runs
    // earlier in the frame, so it sees the permission one frame later still.
    if (m_uPotentialTagGuid != kuNoGuid && m_uPotentialTagGuid != uPreviousPotential)
        s_fDisplayInfoDelay = m_fDisplayInfoDelayReset;
    if (s_fDisplayInfoDelay >= 0.0f)
    {
        s_fDisplayInfoDelay -= rxN.GetGameTimeStep();
        m_bTagPromptsAllowed = false;
    }
    else
        m_bTagPromptsAllowed = m_uPotentialTagGuid != kuNoGuid;
    UpdateFocusTarget();
    // Focus messages go out on a change only. With the new guid empty the same call handles the
    // loss of focus.
    if (m_uPreviousFocusTargetGuid != m_uFocusTargetGuid)
    {
        QueueFocusTargetMessage(m_uPreviousFocusTargetGuid, m_uFocusTargetGuid);
        SetEntityIcon(m_uFocusTargetGuid);
    }
    if (xGame.bSurvival)
        UpdateSurvivalAutoTagging();
}

void ZT_Actor_Tagging_System::UpdateFocusTarget()
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    // The looked-at guid comes from UpdateCurrentTags, which may have deleted a finished tag after
    // noting it; the lookup then gives null and there is no focus.
    ZT_Tag const* const pxTag = m_uLookedAtTagGuid != kuNoGuid ? ZT_Tag::FindFirst(m_uLookedAtTagGuid) : nullptr;
    if (pxTag)
    {
        ZT_Tagging_Neighbours::LocalPlayer const xLocal = rxN.GetLocalPlayer();
        if (xLocal.bActor)
        {
            // Authentic games use one range for all zoom steps, others the range of the current
            // step. The distance must be strictly below it.
            float const fRange = rxN.GetGame().bAuthentic ? m_fFocusRange : GetFocusRangeByZoom(xLocal.uZoomIndex);
            m_uFocusTargetGuid = pxTag->GetDistance() < fRange ? m_uLookedAtTagGuid : kuNoGuid;
            if (m_uFocusTargetGuid != kuNoGuid)
            {
                UpdateInfantryStatus();
                UpdateVehicleWeakspots();
                UpdateSearchCorpseModifier();
                UpdateContainerStatus();
            }
        }
    }
}

void ZT_Actor_Tagging_System::UpdateSurvivalAutoTagging()
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    unsigned int const uRemaining = rxN.GetGame().uRemainingEnemies;
    // Tests the threshold for less than 1 before the cast, because a negative value would turn
    // into a huge unsigned one. With a threshold of 5, six remaining enemies stop here and five go
    // on.
    if (uRemaining < 1 || s_iKillTallyAutoTagThreshold < 1 || uRemaining > static_cast<unsigned int>(s_iKillTallyAutoTagThreshold))
        return;
    if (s_fAutoTagDelayTimer > 0.0f)
        s_fAutoTagDelayTimer -= rxN.GetGameTimeStep();
    // The permission stays set once given, and the timer is held at zero instead of drifting below
    // it.
    if (s_fAutoTagDelayTimer <= 0.0f)
    {
        s_fAutoTagDelayTimer = 0.0f;
        s_bAllowTagAllHostileEnemies = true;
    }
    // Fewer tags than enemies means that some enemy has none. The loop gives a tag back to living
    // AI actors that still carry the auto-tagged flag but have lost the tag itself.
    if (GetOwnerCurrentTags() < uRemaining)
    {
        rxN.ListActors(m_auScratch);
        for (unsigned int const uGuid : m_auScratch)
        {
            Target xTarget;
            if (!rxN.FindTarget(uGuid, xTarget) || !xTarget.bActive || !xTarget.bAI || xTarget.fHealth <= 0.0f || xTarget.bIncapacitated)
                continue;
            if (rxN.GetFlag(uGuid, ZT_Tag::kuIsTagged) || !rxN.GetFlag(uGuid, ZT_Tag::kuIsAutoTagged))
                continue;
            // Team and player are both false, so AddTag sets the auto-tagged flag again and the
            // target can be picked up here another time. With no owner it also makes no sound.
            // AddTag must not touch m_auScratch, which is being walked.
            AddTag(uGuid, kuNoGuid, false, false, false, false);
        }
        m_auScratch.clear();
    }
    // TagAllHostileEnemies sets the second flag, so this happens once until Reset clears it.
    if (s_bAllowTagAllHostileEnemies && !s_bTaggedAllHostileEnemies)
        TagAllHostileEnemies();
}

void ZT_Actor_Tagging_System::UpdatePotentialTag()
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    ZT_Tagging_Neighbours::Game const xGame = rxN.GetGame();
    // All three are cleared first, so each early way out leaves no target from the frame before.
    s_bDisplayInfo = false;
    m_uPotentialTagGuid = kuNoGuid;
    s_bPotentialTagAvailable = false;
    ZT_Tagging_Neighbours::LocalPlayer const xLocal = rxN.GetLocalPlayer();
    unsigned int uHit = kuNoGuid;
    // The line-of-sight test stands before the binoculars check on purpose of order: it also sets
    // m_bEnvironmentHitFirst and the reticle distance, which are thus refreshed when the last
    // condition fails.
    if (xLocal.bActor && xLocal.bCamera && xLocal.bAimingState3 &&
        PerformLOSTestForPhysicalTag(xLocal.xCameraPosition, xLocal.xCameraDirection, xLocal.uActor, &uHit) && xLocal.bCategoryBinoculars)
    {
        m_uPotentialTagGuid = uHit;
        s_bPotentialTagAvailable = true;
        Target xTarget;
        bool const bFound = rxN.FindTarget(uHit, xTarget);
        // Dead actors that are not AI can't be tagged. In adversarial games the same goes for
        // traps planted by the local actor or, with teams, by the own team.
        bool bWithdraw = bFound && xTarget.eKind == Target::Kind::Actor && xTarget.fHealth <= 0.0f && !xTarget.bAI;
        if (bFound && xGame.bAdversarial && xTarget.eKind == Target::Kind::Trap)
            bWithdraw = bWithdraw || (xGame.bTeamBased && xTarget.uOwnerTeam == xLocal.uTeam) || xTarget.uPlanter == xLocal.uActor;
        // A withdrawn target counts as nothing hit, so the code falls through to the environment
        // prompt below instead of returning.
        if (bWithdraw)
        {
            m_uPotentialTagGuid = kuNoGuid;
            s_bPotentialTagAvailable = false;
        }
        else
        {
            // An auto-tagged target gets no prompt, since ProcessPlayerInput neither tags nor
            // untags it by hand. It remains the potential tag, so it can still be looked at.
            if (rxN.GetFlag(uHit, ZT_Tag::kuIsAutoTagged))
                return;
            if (rxN.GetFlag(uHit, ZT_Tag::kuIsTagged))
            {
                bool bPrompt = true;
                if (xGame.bAdversarial && bFound)
                {
                    if (xTarget.eKind == Target::Kind::Trap)
                        bPrompt = xTarget.uPlanter == xLocal.uActor;
                    else if (xTarget.eKind == Target::Kind::Actor)
                        bPrompt = !xTarget.bPlayer;
                }
                if (bPrompt)
                    rxN.QueuePrompt(kuPromptUntag);
            }
            else if (!m_bEnvironmentHitFirst && GetOwnerCurrentTags() < GetOwnerMaxTags())
                CreateTagNotification(uHit);
            return;
        }
    }
    if (m_uPotentialTagGuid == kuNoGuid && xGame.bCooperative && xGame.bTagInformation && xLocal.bActor && xLocal.bAimingThroughBins)
        rxN.QueuePrompt(kuPromptEnvironment);
}

void ZT_Actor_Tagging_System::CreateTagNotification(unsigned int uTargetGuid)
{
    // Holds the value from the end of the last Update, which keeps prompts from flickering while
    // the view sweeps over targets.
    if (!m_bTagPromptsAllowed)
        return;
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    Target xTarget;
    if (!rxN.FindTarget(uTargetGuid, xTarget))
        return;
    if (xTarget.eKind == Target::Kind::Vehicle)
        rxN.QueuePrompt(kuPromptTagVehicle);
    else if (xTarget.eKind == Target::Kind::Actor)
    {
        ZT_Tagging_Neighbours::LocalPlayer const xLocal = rxN.GetLocalPlayer();
        // Health is tested before allegiance, so a dead friend gets the prompt for the dead.
        // Without a local actor a living target is treated as an enemy.
        if (xTarget.fHealth <= 0.0f)
            rxN.QueuePrompt(kuPromptTagDead);
        else if (xLocal.bActor && xTarget.uAllegiance == xLocal.uAllegiance)
            rxN.QueuePrompt(kuPromptTagFriendly);
        else
            rxN.QueuePrompt(kuPromptTagEnemy);
    }
    else if (IsPhysicalObject(xTarget))
        rxN.QueuePrompt(xTarget.uEntityType == 17 ? kuPromptTagVehicle : kuPromptTagObject);
}

bool ZT_Actor_Tagging_System::PerformLOSTestForPhysicalTag(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                           unsigned int uIgnoreGuid, unsigned int* puOutGuid)
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    ZT_Tagging_Neighbours::LOSResult xResult;
    bool const bHit = rxN.TestTaggingLOS(rxPosition, rxDirection, uIgnoreGuid, kuLOSFlags, xResult);
    // Written on a miss as well. UpdatePotentialTag and ProcessPlayerInput read the flag later in
    // the frame, so each call of this test changes what they do.
    m_bEnvironmentHitFirst = xResult.bEnvironmentHitFirst;
    ZT_HUD_Binoculars::s_fReticleDistance = xResult.fDistance;
    Target xTarget;
    if (!bHit || !rxN.FindTarget(xResult.uGuid, xTarget) || !xTarget.bTaggable)
        return false;
    if (xTarget.eKind == Target::Kind::Actor && xTarget.bUntaggable)
        return false;
    if (xTarget.eKind == Target::Kind::Container)
    {
        // An incapacitated container is refused only if it also can't take damage.
        if (xTarget.bIncapacitated && !xTarget.bCanTakeDamage)
            return false;
        if (xTarget.uContainerKind == 3)
        {
            rxN.RequestTutorial(105, false, false);
            rxN.RequestTutorial(105, true, false);
        }
    }
    // The output is written on success only, so the caller's initial kuNoGuid survives a refusal.
    if (puOutGuid)
        *puOutGuid = xResult.uGuid;
    return true;
}

bool ZT_Actor_Tagging_System::PerformLOSTestForEnvironmentTag(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                              unsigned int uIgnoreGuid, Tolva_Vector_3* pxOutPosition,
                                                              Tolva_Vector_3* pxOutNormal)
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    ZT_Tagging_Neighbours::LOSResult xResult;
    bool const bHit = rxN.TestTaggingLOS(rxPosition, rxDirection, uIgnoreGuid, kuLOSFlags, xResult);
    // Replaces the value left by the physical test. ProcessPlayerInput calls this only after its
    // own tagging step has used that value.
    m_bEnvironmentHitFirst = xResult.bEnvironmentHitFirst;
    bool bAcceptable = xResult.bEnvironmentHitFirst;
    Target xTarget;
    // When no environment was hit first, a target that can't be tagged counts as environment: an
    // incapacitated or untaggable actor is accepted, a taggable one is not. A hit whose guid can't
    // be found is refused.
    if (!bAcceptable && bHit && rxN.FindTarget(xResult.uGuid, xTarget))
    {
        if (xTarget.eKind == Target::Kind::Actor)
            bAcceptable = xTarget.bIncapacitated || !xTarget.bTaggable;
        else if (xTarget.eKind == Target::Kind::Container)
            bAcceptable = false;   // containers are treated as taggable things
        else
            bAcceptable = !xTarget.bTaggable;
    }
    if (!bAcceptable)
        return false;
    if (pxOutPosition)
        *pxOutPosition = rxPosition + rxDirection * xResult.fDistance;
    if (pxOutNormal)
    {
        // Brings the normal to unit length; one of length zero is passed on unchanged, as dividing
        // by its length would not give a usable vector.
        float const fLength = std::sqrt(xResult.xNormal.Dot(xResult.xNormal));
        *pxOutNormal = fLength > 0.0f ? xResult.xNormal * (1.0f / fLength) : xResult.xNormal;
    }
    return true;
}

void ZT_Actor_Tagging_System::ProcessPlayerInput()
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    ZT_Tagging_Neighbours::Game const xGame = rxN.GetGame();
    ZT_Tagging_Neighbours::LocalPlayer const xLocal = rxN.GetLocalPlayer();
    if (!xLocal.bActor || !xLocal.bIsLocalPlayer || !xLocal.bInputHandler || !xLocal.bBinocularsMenuOpen)
        return;
    float const fTag = xLocal.fTagControl;
    unsigned int const uT = m_uPotentialTagGuid;
    Target xTarget;
    bool const bFound = uT != kuNoGuid && rxN.FindTarget(uT, xTarget);
    // One press gives one action: the control must return to zero before it is armed again. A
    // press with no target in view doesn't use it up, so holding the control and moving onto a
    // target tags it then.
    if (bFound && fTag > 0.0f && m_bTagInputArmed)
    {
        bool const bTagged = rxN.GetFlag(uT, ZT_Tag::kuIsTagged);
        bool const bAuto = rxN.GetFlag(uT, ZT_Tag::kuIsAutoTagged);
        // Shot tags and tags set by hand are removed by a press. A target with a plain auto tag
        // matches neither this branch nor the next, so the press does nothing but disarm the
        // control.
        if (rxN.GetFlag(uT, ZT_Tag::kuIsShotTagged) || (bTagged && !bAuto))
        {
            bool bAllowed = true;
            // Only the planter may untag a trap here, and nobody a player.
            if (xGame.bAdversarial)
            {
                if (xTarget.eKind == Target::Kind::Trap)
                    bAllowed = xTarget.uPlanter == xLocal.uActor;
                else if (IsPlayerActor(xTarget))
                    bAllowed = false;
            }
            if (bAllowed)
            {
                RemoveTag(uT);
                // With no flags set the message means removal; HandleTagMessage then removes the
                // tag on the machines that mirror it.
                CreateTagMessage(uT, 0, false, false, false);
            }
        }
        else if (!bTagged && !m_bEnvironmentHitFirst)
        {
            ZT_Tag::List const& rxList = ZT_Tag::GetList();
            // An empty list has no oldest tag to drop (the limit is at least 1).
            if (GetOwnerCurrentTags() >= GetOwnerMaxTags() && !rxList.IsEmpty())
                delete rxList.GetTail()->m_xData;
            AddTag(uT, s_uOwnerGuid, xGame.bTeamBased, true, false, false);
            PrepareFocusInfo(uT, false);
            // Marks a target the first time the player in slot 1 tags it; the check avoids setting
            // the flag again.
            if (xGame.bCooperative && xLocal.uPlayerSlot == 1 && !rxN.GetFlag(uT, kuTaggedBySecondPlayer))
                rxN.SetFlag(uT, kuTaggedBySecondPlayer, true);
            rxN.RemovePrompt(kuPromptTagEnemy);
            rxN.RemovePrompt(kuPromptTagDead);
            rxN.RemovePrompt(kuPromptTagObject);
            CreateTagMessage(uT, 0, true, false, false);
            rxN.ReportTag(uT, false, xTarget.xPosition);
        }
        // Reached after a refused press too, so holding the control doesn't retry every frame.
        m_bTagInputArmed = false;
    }
    else if (fTag <= 0.0f)
        m_bTagInputArmed = true;

    if (!xGame.bCooperative || !xGame.bTagInformation)
        return;
    // With a gamepad the environment control counts only while aiming through the binoculars, or
    // through a scope with its page open. Other input devices skip this condition.
    if (xLocal.bGamepad && !(xLocal.bAimingThroughScope && xLocal.bScopePageOpen) && !xLocal.bAimingThroughBins)
        return;
    if (xLocal.fEnvironmentControl == 0.0f)
        return;
    Tolva_Vector_3 xPosition;
    Tolva_Vector_3 xNormal;
    if (PerformLOSTestForEnvironmentTag(xLocal.xCameraPosition, xLocal.xCameraDirection, xLocal.uActor, &xPosition, &xNormal))
    {
        // Placed locally at once, because HandleTagMessage ignores an environment message that
        // carries this machine's own owner guid.
        AddLocalEnvironmentTag(xPosition, xNormal);
        CreateEnvironmentTagMessage(xPosition, xNormal);
        rxN.ReportTag(kuNoGuid, true, xPosition);
    }
}

void ZT_Actor_Tagging_System::UpdateCurrentTags()
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    ZT_Tag::Pass xPass;
    // Facts for all tags are fetched in one call before the loop, and each is then handed to its
    // tag by index.
    GatherTagFacts();
    m_auCollected.clear();
    bool bLooking = false;
    bool bLookingChecked = false;
    // Nothing makes or deletes a tag inside the loop but the confirmed kill,
    // which ends it: the mirror stays the list.
    ZT_Tag* const* const ppxTags = m_apxTags.data();
    unsigned int const* const puGuids = m_auTagGuids.data();
    ZT_Tagging_Neighbours::TagFacts const* const pxFacts = m_axTagFacts.data();
    unsigned int const uCount = static_cast<unsigned int>(m_apxTags.size());
    for (unsigned int uIndex = 0; uIndex < uCount; ++uIndex)
    {
        ZT_Tag* const pxTag = ppxTags[uIndex];
        xPass.uFactsGuid = puGuids[uIndex];
        // The facts are offered only for the length of this tag's own Update; the pointer is null
        // again before any code that removes the tag or sends a message.
        xPass.pxFacts = pxFacts + uIndex;
        pxTag->Update();
        xPass.pxFacts = nullptr;
        if (pxTag->IsRemoveNow())
        {
            // A confirmed kill ends the pass: the rest update next frame.
            RemoveTag(pxTag->GetTargetGuid());
            return;
        }
        unsigned int const uTarget = pxTag->GetTargetGuid();
        if (m_uPotentialTagGuid != 0 && uTarget == m_uPotentialTagGuid)
        {
            // The local player is read at most once in a pass, and only if some tag belongs to the
            // potential target.
            if (!bLookingChecked)
            {
                ZT_Tagging_Neighbours::LocalPlayer const xLocal = rxN.GetLocalPlayer();
                bLooking = xLocal.bActor && xLocal.bAimingThroughBins;
                bLookingChecked = true;
            }
            if (bLooking)
            {
                m_uLookedAtTagGuid = uTarget;
                s_bDisplayInfo = rxN.GetGame().bTagInformation;
            }
        }
        // Only the owner reports the end of a tag. The tag itself is deleted after the loop, since
        // the mirrored pointers are still being walked.
        if (pxTag->GetState() == ZT_Tag::ZT_TAG_STATE_FINISHED)
        {
            if (pxTag->GetOwnerGuid() == s_uOwnerGuid)
                CreateTagMessage(uTarget, 0, false, false, true);
            m_auCollected.push_back(uTarget);
            s_bDisplayInfo = false;
        }
    }
    DeleteFirstTags(m_auCollected);
    m_auCollected.clear();
}

void ZT_Actor_Tagging_System::MirrorTags()
{
    // Rebuilds the copy only when the list generation has changed. This relies on the generation
    // changing with every tag made or deleted; otherwise the stored pointers could refer to
    // deleted tags.
    if (m_bTagsMirrored && m_uTagsGeneration == ZT_Tag::GetListGeneration())
        return;
    m_apxTags.clear();
    m_auTagGuids.clear();
    for (ZT_Tag* pxTag : ZT_Tag::GetList())
    {
        m_apxTags.push_back(pxTag);
        m_auTagGuids.push_back(pxTag->GetTargetGuid());
    }
    m_uTagsGeneration = ZT_Tag::GetListGeneration();
    m_bTagsMirrored = true;
}

void ZT_Actor_Tagging_System::GatherTagFacts()
{
    MirrorTags();
    // The three arrays run in parallel: entry 3 of the facts belongs to tag 3 and guid 3 of the
    // mirror.
    m_axTagFacts.resize(m_auTagGuids.size());
    ZT_Tagging_Neighbours::Get().GatherTagFacts(m_auTagGuids.data(), static_cast<unsigned int>(m_auTagGuids.size()), m_axTagFacts.data());
}

// ---- adding and removing ---------------------------------------------------

void ZT_Actor_Tagging_System::AddTag(unsigned int uGuid, unsigned int uOwnerGuid, bool bTeam, bool bByPlayer, bool bSilent, bool bShot)
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    ZT_Tagging_Neighbours::Game const xGame = rxN.GetGame();
    if (!xGame.bBinoTagging)
        return;
    Target xTarget;
    if (!rxN.FindTarget(uGuid, xTarget))
        return;
    // A target that already has a tag keeps it, with its owner and its flags; only the team
    // setting changes. A shot renews the time only if the tag came from a shot, so it can't
    // shorten one set by hand.
    if (ZT_Tag* const pxExisting = ZT_Tag::FindFirst(uGuid))
    {
        bool const bShotTagged = rxN.GetFlag(uGuid, ZT_Tag::kuIsShotTagged);
        if (bShot && bShotTagged)
            pxExisting->SetRemainingTime(m_fShotTagLifeTime);
        pxExisting->SetTeam(bTeam);
        if (!bSilent && !bShotTagged && pxExisting->GetOwnerGuid() == s_uOwnerGuid)
            pxExisting->PlayNewTagSoundEvent();
    }
    else
    {
        ZT_Tag* pxTag = nullptr;
        switch (xTarget.eKind)
        {
        case Target::Kind::Vehicle:
            pxTag = new ZT_Tag_Vehicle(uGuid, uOwnerGuid, m_fTagLifeTime);
            break;
        case Target::Kind::Trap:
            pxTag = new ZT_Tag_Trap(uGuid, uOwnerGuid, m_fTagLifeTime, xTarget.xPosition, xTarget.fRadius);
            break;
        case Target::Kind::Container:
            // Containers are marked before the tag is made. The tutorials for kinds 4 and 7 are
            // left out when the tag comes from a shot.
            rxN.MarkContainerTagged(uGuid);
            pxTag = new ZT_Tag_Explosive(uGuid, uOwnerGuid, m_fTagLifeTime, xTarget.xPosition, 5.0f);
            if (!bShot && (xTarget.uContainerKind == 4 || xTarget.uContainerKind == 7))
                rxN.RequestTutorial(xTarget.uContainerKind == 4 ? 70 : 88, false, false);
            break;
        case Target::Kind::Actor:
        {
            float fLife = m_fTagLifeTime;
            bool bMake = true;
            // Players in adversarial games have their own lifetime and get no tag while not in
            // play. The shot lifetime is applied afterwards and so wins over both others.
            if (xGame.bAdversarial && xTarget.bPlayer)
            {
                fLife = m_fPlayerTagLifeTime;
                bMake = xTarget.bInPlay;
            }
            if (bShot)
                fLife = m_fShotTagLifeTime;
            if (bMake)
                pxTag = new ZT_Tag_Actor(uGuid, uOwnerGuid, fLife);
            break;
        }
        default:
            break;
        }
        // A tag counts as automatic if neither a team nor a player stands behind it: the survival
        // code passes false twice and gets true, a mirrored team message passes true and gets
        // false.
        rxN.SetFlag(uGuid, ZT_Tag::kuIsAutoTagged, !(bTeam || bByPlayer));
        rxN.SetFlag(uGuid, ZT_Tag::kuIsShotTagged, bShot);
        if (pxTag)
        {
            pxTag->SetTeam(bTeam);
            // Sound is for the local owner's tags, so automatic tags without an owner and tags of
            // team mates stay quiet.
            if (!bSilent && pxTag->GetOwnerGuid() == s_uOwnerGuid)
                pxTag->PlayNewTagSoundEvent();
        }
    }
    // Done for an existing tag as well, so tagging again makes a hidden tag show. RemoveTag is the
    // counterpart and leaves out players in the same way.
    if (IsPhysicalObject(xTarget) && !IsPlayerActor(xTarget))
        rxN.SetTagHidden(uGuid, false);
}

void ZT_Actor_Tagging_System::RemoveTag(unsigned int uGuid)
{
    // Does nothing if the target has no tag, but the target is still set to hidden below. No
    // message is sent; callers who want one send it themselves.
    delete ZT_Tag::FindFirst(uGuid);
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    Target xTarget;
    if (rxN.FindTarget(uGuid, xTarget) && IsPhysicalObject(xTarget) && !IsPlayerActor(xTarget))
        rxN.SetTagHidden(uGuid, true);
}

// Collects the guids first, as deleting changes the list. Unlike RemoveTag it leaves the hidden
// state of the targets as it is.
void ZT_Actor_Tagging_System::RemoveAllTags()
{
    m_auScratch.clear();
    for (ZT_Tag* pxTag : ZT_Tag::GetList())
        m_auScratch.push_back(pxTag->GetTargetGuid());
    DeleteFirstTags(m_auScratch);
    m_auScratch.clear();
}

void ZT_Actor_Tagging_System::RemoveTagsForOwner(unsigned int uOwnerGuid)
{
    m_auScratch.clear();
    for (ZT_Tag* pxTag : ZT_Tag::GetList())
    {
        if (pxTag->GetOwnerGuid() == uOwnerGuid)
            m_auScratch.push_back(pxTag->GetTargetGuid());
    }
    for (unsigned int const uGuid : m_auScratch)
    {
        ZT_Tag* const pxTag = ZT_Tag::FindFirst(uGuid);
        // The tag is looked up again by guid, so a second entry for the same target finds nothing
        // left and is skipped.
        if (!pxTag)
            continue;
        // Marked as expired, which makes HandleTagMessage leave the receiver's tag in place.
        if (pxTag->GetOwnerGuid() == s_uOwnerGuid)
            CreateTagMessage(uGuid, 0, false, false, true);
        delete pxTag;
    }
    m_auScratch.clear();
}

void ZT_Actor_Tagging_System::AddLocalEnvironmentTag(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal)
{
    if (!ZT_Tagging_Neighbours::Get().GetGame().bBinoTagging)
        return;
    // The pseudo guid stands in for a target, so deleting the old tag first keeps a single local
    // environment tag. The remote one has a guid of its own and is not affected.
    delete ZT_Tag::FindFirst(ZT_Tag::kuLocalEnvironmentGuid);
    AddEnvironmentTag(rxPosition, rxNormal, ZT_Tag::kuLocalEnvironmentGuid);
}

void ZT_Actor_Tagging_System::AddRemoteEnvironmentTag(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal)
{
    if (!ZT_Tagging_Neighbours::Get().GetGame().bBinoTagging)
        return;
    delete ZT_Tag::FindFirst(ZT_Tag::kuRemoteEnvironmentGuid);
    AddEnvironmentTag(rxPosition, rxNormal, ZT_Tag::kuRemoteEnvironmentGuid);
}

void ZT_Actor_Tagging_System::AddEnvironmentTag(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal, unsigned int uPseudoGuid)
{
    if (!ZT_Tagging_Neighbours::Get().GetGame().bBinoTagging)
        return;
    // The pointer is not kept: the new tag enters the shared list by itself and is found and
    // deleted there by its pseudo guid.
    new ZT_Tag_Environment(uPseudoGuid, 0.0f, rxPosition, rxNormal);
}

void ZT_Actor_Tagging_System::TagAllHostileEnemies()
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    std::vector<unsigned int> auGuids;
    // Actors come first, then vehicles. The tag limit is not applied, so the list may grow past
    // GetOwnerMaxTags and hand tagging then drops the oldest tag for each new one.
    for (unsigned int uPass = 0; uPass < 2; ++uPass)
    {
        if (uPass == 0)
            rxN.ListActors(auGuids);
        else
            rxN.ListVehicles(auGuids);
        for (unsigned int const uGuid : auGuids)
        {
            Target xTarget;
            if (!rxN.FindTarget(uGuid, xTarget) || !xTarget.bTaggable || !xTarget.bHostile || rxN.GetFlag(uGuid, ZT_Tag::kuIsTagged))
                continue;
            AddTag(uGuid, kuNoGuid, false, false, false, false);
            if (uPass == 1)
                rxN.UpdateMaterialResponseOverrides(uGuid);
            PrepareFocusInfo(uGuid, false);
        }
    }
    // Set even if nothing was found, so the survival code doesn't search again each frame.
    s_bTaggedAllHostileEnemies = true;
}

void ZT_Actor_Tagging_System::TagAllOppositionPlayers()
{
    ZT_Actor_Tagging_System* const pxSystem = s_pxTaggingSystem;
    if (!pxSystem)
        return;
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    std::vector<unsigned int> auGuids;
    rxN.ListActors(auGuids);
    for (unsigned int const uGuid : auGuids)
    {
        Target xTarget;
        // Tests for hostile, not for player, so hostile AI actors are tagged too.
        if (!rxN.FindTarget(uGuid, xTarget) || !xTarget.bTaggable || !xTarget.bHostile || rxN.GetFlag(uGuid, ZT_Tag::kuIsTagged))
            continue;
        pxSystem->AddTag(uGuid, kuNoGuid, false, false, false, false);
        // Each tag is also sent out, unlike in TagAllHostileEnemies. The message carries the owner
        // guid and the player bit, while the local tag has no owner.
        pxSystem->CreateTagMessage(uGuid, 0, true, false, false);
    }
}

void ZT_Actor_Tagging_System::AddGuidToShotTagData(unsigned int uGuid)
{
    // Only queues the guid; the tag is made when the next Update reaches ProcessShotTagData.
    if (ZT_Tagging_Neighbours::Get().GetGame().bShotTagging)
        m_xShotTagData.AddActorToTagList(uGuid);
}

void ZT_Actor_Tagging_System::ProcessShotTagData()
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    ZT_Tagging_Neighbours::Game const xGame = rxN.GetGame();
    // While this switch is off the queue is neither worked through nor emptied.
    if (!xGame.bShotTaggingSwitch)
        return;
    ZT_Tagging_Neighbours::LocalPlayer const xLocal = rxN.GetLocalPlayer();
    for (unsigned int const uGuid : m_xShotTagData.GetGuids())
    {
        Target xTarget;
        if (!rxN.FindTarget(uGuid, xTarget))
            continue;
        // A tag set by hand or automatically is not replaced by a shot. One that came from a shot
        // passes, and AddTag renews its time.
        if (rxN.GetFlag(uGuid, ZT_Tag::kuIsTagged) && !rxN.GetFlag(uGuid, ZT_Tag::kuIsShotTagged))
            continue;
        // Actors on the local side are skipped. Without a local actor there is nothing to compare,
        // and the target is tagged.
        if (xTarget.eKind == Target::Kind::Actor && xLocal.bActor && xTarget.uAllegiance == xLocal.uAllegiance)
            continue;
        AddTag(uGuid, s_uOwnerGuid, xGame.bTeamBased, true, false, true);
        CreateTagMessage(uGuid, 0, true, true, false);
    }
    m_xShotTagData.Reset();
}

// Counts the whole shared list, so tags of other owners, automatic tags and environment tags use
// up the limit as well.
unsigned int ZT_Actor_Tagging_System::GetOwnerCurrentTags() const { return ZT_Tag::GetList().GetCount(); }

unsigned int ZT_Actor_Tagging_System::GetOwnerMaxTags() const
{
    unsigned int const uUpgrade = std::min(ZT_Tagging_Neighbours::Get().GetLocalPlayer().uTaggingUpgrade, kuMaximumUpgrade);
    // Added in 64 bits, so a very large base can't overflow and a negative one stays negative: 7 +
    // 2 gives 9, while -5 + 0 is raised to 1. ProcessPlayerInput counts on at least 1.
    long long const llLimit = static_cast<long long>(m_iMaxTagsBase) + uUpgrade;
    return llLimit < 1 ? 1u : static_cast<unsigned int>(std::min<long long>(llLimit, uZT_MAXIMUM_TAGS_ALLOWED));
}

// ---- messages --------------------------------------------------------------

void ZT_Actor_Tagging_System::CreateTagMessage(unsigned int uTargetGuid, unsigned int /*uAddress*/, bool bAdd, bool bShot, bool bExpired)
{
    Msg xMsg;
    xMsg.uTarget = uTargetGuid;
    xMsg.uOwner = s_uOwnerGuid;
    // A fresh message: the relayed, auto and reserved bits stay clear.
    unsigned char ucFlags = 0;
    // Adding always carries the player bit, so receivers don't take the tag for an automatic one.
    if (bAdd)
        ucFlags |= Msg::kucAdd | Msg::kucByPlayer;
    if (bShot)
        ucFlags |= Msg::kucShot;
    if (bExpired)
        ucFlags |= Msg::kucExpired;
    xMsg.ucFlags = ucFlags;
    unsigned char aucPayload[Msg::kuSize];
    xMsg.Encode(aucPayload);
    ZT_Tagging_Neighbours::Get().SendTagMessage(aucPayload);
}

void ZT_Actor_Tagging_System::CreateEnvironmentTagMessage(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal)
{
    Msg xMsg;
    // There is no target to name, which is why HandleTagMessage has to look at the environment bit
    // before it looks up the target.
    xMsg.uTarget = kuNoGuid;
    xMsg.uOwner = s_uOwnerGuid;
    xMsg.xPosition = rxPosition;
    xMsg.xNormal = rxNormal;
    xMsg.ucFlags = Msg::kucAdd | Msg::kucByPlayer | Msg::kucEnvironment;
    unsigned char aucPayload[Msg::kuSize];
    xMsg.Encode(aucPayload);
    ZT_Tagging_Neighbours::Get().SendTagMessage(aucPayload);
}

bool ZT_Actor_Tagging_System::HandleTagMessage(void const* pData, unsigned int uSize, unsigned int uSender, bool bFromServer)
{
    Msg xMsg;
    // False is returned only for a message that can't be decoded; one that is merely ignored
    // further down still gives true.
    if (!xMsg.Decode(pData, uSize, uSender, bFromServer))
        return false;
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    ZT_Tagging_Neighbours::Game const xGame = rxN.GetGame();
    ZT_Tagging_Neighbours::LocalPlayer const xLocal = rxN.GetLocalPlayer();
    // The local player gets no tag on the own actor.
    if (xLocal.bActor && xMsg.uTarget == xLocal.uActor)
        return true;
    if (xMsg.Has(Msg::kucEnvironment))
    {
        // The owner has already placed this tag locally, so its own message coming back must not
        // create a second, remote one.
        if (xMsg.uOwner != s_uOwnerGuid)
            AddRemoteEnvironmentTag(xMsg.xPosition, xMsg.xNormal);
        return true;
    }
    Target xTarget;
    if (!rxN.FindTarget(xMsg.uTarget, xTarget))
        return true;   // unknown target: skipped
    // Outside team and adversarial games every tag is mirrored. In those, the sender must be found
    // and be on the local team: a sender of team 2 is ignored by a player of team 1.
    bool bMirror = !xGame.bTeamBased && !xGame.bAdversarial;
    if (!bMirror)
    {
        Target xSender;
        bMirror = rxN.FindTarget(xMsg.uOwner, xSender) && xSender.uTeam == xLocal.uTeam;
    }
    if (!bMirror)
        return true;
    // A removal marked as expired is ignored, so a mirrored tag runs out by its own lifetime; one
    // without that mark removes the tag at once.
    if (xMsg.Has(Msg::kucAdd))
        AddTag(xMsg.uTarget, xMsg.uOwner, true, xMsg.Has(Msg::kucByPlayer), false, xMsg.Has(Msg::kucShot));
    else if (!xMsg.Has(Msg::kucExpired))
        RemoveTag(xMsg.uTarget);
    return true;
}

// ---- focus -----------------------------------------------------------------

void ZT_Actor_Tagging_System::QueueFocusTargetMessage(unsigned int uOldTarget, unsigned int uNewTarget)
{
    // When the information for the new target is ready, nothing needs to wait and both targets are
    // told now.
    if (IsFocusInfoReady(uNewTarget))
    {
        CreateFocusTargetMessage(uOldTarget, uNewTarget);
        return;
    }
    if (uNewTarget != kuNoGuid)
    {
        std::pair<unsigned int, unsigned int> const xPair(uOldTarget, uNewTarget);
        // The same change is queued once, even if the focus flips back and forth while the
        // information is being prepared.
        if (std::find(m_xFocusTargetMessages.begin(), m_xFocusTargetMessages.end(), xPair) != m_xFocusTargetMessages.end())
            return;
        if (m_xFocusTargetMessages.size() < uZT_MAXIMUM_QUEUED_TARGET_FOCUS_MESSAGES)
            m_xFocusTargetMessages.push_back(xPair);
        else
            CreateFocusTargetMessage(uOldTarget, kuNoGuid);   // the new one waits in vain; the old one is left now
        return;
    }
    // The focus was lost with no new target. If the old target is still waiting in the queue, the
    // others never heard that it was watched, and it needs no stop.
    auto const it = std::find_if(m_xFocusTargetMessages.begin(), m_xFocusTargetMessages.end(),
                                 [uOldTarget](std::pair<unsigned int, unsigned int> const& rx) { return rx.second == uOldTarget; });
    if (it == m_xFocusTargetMessages.end())
    {
        CreateFocusTargetMessage(uOldTarget, kuNoGuid);
        return;
    }
    // The focus that was never announced is cancelled; the stop it carried
    // for the target before it is still owed.
    unsigned int const uCarried = it->first;
    m_xFocusTargetMessages.erase(it);
    CreateFocusTargetMessage(uCarried, kuNoGuid);
}

void ZT_Actor_Tagging_System::DispatchFocusTargetMessages()
{
    for (std::size_t u = 0; u < m_xFocusTargetMessages.size();)
    {
        // A copy, since the erase below would leave a reference pointing at another element. After
        // an erase the index stays, because the next pair has moved into this place.
        std::pair<unsigned int, unsigned int> const xPair = m_xFocusTargetMessages[u];
        if (IsFocusInfoReady(xPair.second))
        {
            m_xFocusTargetMessages.erase(m_xFocusTargetMessages.begin() + static_cast<std::ptrdiff_t>(u));
            CreateFocusTargetMessage(xPair.first, xPair.second);
        }
        else
            ++u;
    }
}

// Tells the new target that it is watched, then the old one that it no longer is. Either guid may
// be kuNoGuid, and that half is then left out.
void ZT_Actor_Tagging_System::CreateFocusTargetMessage(unsigned int uOldTarget, unsigned int uNewTarget)
{
    ZT_Tagging_Neighbours& rxN = ZT_Tagging_Neighbours::Get();
    unsigned char auc[12];
    if (uNewTarget != kuNoGuid)
    {
        ZT_Actor_FocusInfoHandler::FocusTarget xMsg;
        xMsg.uTarget = uNewTarget;
        xMsg.uWatcher = s_uOwnerPuppetGuid;
        xMsg.uLines = GetNumFocusTargetLines(uNewTarget);
        xMsg.Write(auc);
        rxN.SendFocusMessage(ZT_Actor_FocusInfoHandler::kusMsgFocusTarget, uNewTarget, s_uOwnerGuid, auc, 12);
    }
    if (uOldTarget != kuNoGuid)
    {
        ZT_Actor_FocusInfoHandler::FocusTarget xMsg;
        // The message is addressed to the old target, while an empty target in the payload says
        // that the watching has ended.
        xMsg.uTarget = kuNoGuid;
        xMsg.uWatcher = s_uOwnerPuppetGuid;
        xMsg.uLines = 0;
        xMsg.Write(auc);
        rxN.SendFocusMessage(ZT_Actor_FocusInfoHandler::kusMsgFocusTarget, uOldTarget, s_uOwnerGuid, auc, 12);
    }
}

bool ZT_Actor_Tagging_System::HandleFocusMessage(unsigned short usId, unsigned int uTarget, void const* pData, unsigned int uSize)
{
    typedef ZT_Actor_FocusInfoHandler H;
    switch (usId)
    {
    case H::kusMsgFocusWatchers:
    {
        H::FocusWatchers xMsg;
        if (!xMsg.Read(pData, uSize))
            return false;
        // An empty watcher or target means that one watcher has left, so the count goes down by
        // one; otherwise it goes up by one.
        int const iDelta = xMsg.uWatcher == kuNoGuid || xMsg.uTarget == kuNoGuid ? -1 : 1;
        m_xFocusInfoHandler.UpdateWatchers(uTarget, xMsg.uWatcher, xMsg.uLines, xMsg.fSeconds, iDelta);
        return true;
    }
    case H::kusMsgFocusComplete:
        if (!H::ReadEmpty(pData, uSize, usId))
            return false;
        m_xFocusInfoHandler.SetTargetFocusComplete(uTarget);
        return true;
    case H::kusMsgFocusRevealed:
    {
        H::FocusRevealed xMsg;
        if (!xMsg.Read(pData, uSize))
            return false;
        // This message names its target in the payload, so uTarget is not used. The revealed count
        // is stored before PrepareFocusInfo runs for that target, and the sound status is given
        // the same count.
        m_xFocusInfoHandler.SyncNumOfRevealedInfo(xMsg.uTarget, xMsg.uRevealed);
        PrepareFocusInfo(xMsg.uTarget, false);
        UpdateFocusInfoSFXStatus(xMsg.uTarget, xMsg.uRevealed);
        return true;
    }
    default:
        return false;
    }
}
