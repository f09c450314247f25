// The dialogue manager's conversations: building them from the mission's
// blueprints, pairing two soldiers, the meeting point, playing the lines and
// ending or resetting the active one.
#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <algorithm>

namespace ZT_DialogueConversations_Local
{
// Sizes the candidate array in ChooseConversation. It equals the cap that
// CreateConversationFromVoice puts on a list, so even a list whose every entry qualifies fits.
constexpr unsigned int kuMaxCandidates = ZT_Dialogue_Manager::kuMaxConversations;

// Compares the conversation's role voices with the two soldiers' voices, where 0 means a soldier
// has none and makes no demand. Two soldiers without a voice fit any conversation; two with the
// same voice need it in both roles. For voices {0, 7} the voice looked for is 7, so role voices 5
// and 7 fit while 5 and 6 do not.
static bool VoicesFit(ZT_Conversation const& rxConversation, unsigned int const auVoices[2])
{
    unsigned int const uRoleA = rxConversation.axRoles[0].uVoice, uRoleB = rxConversation.axRoles[1].uVoice;
    if (auVoices[0] == 0 && auVoices[1] == 0)
        return true;
    if (auVoices[0] == auVoices[1])
        return uRoleA == auVoices[0] && uRoleB == auVoices[0];
    unsigned int const uVoice = auVoices[0] != 0 ? auVoices[0] : auVoices[1];
    return uRoleA == uVoice || uRoleB == uVoice;
}
} // namespace ZT_DialogueConversations_Local

// -- one conversation --------------------------------------------------------------------

bool ZT_Conversation::InsertLine(ZT_ConversationLine const& rxLine)
{
    if (axLines.size() >= kuMaxLines)
        return false;
    auto const xAt = std::lower_bound(axLines.begin(), axLines.end(), rxLine.uLineNumber,
                                      [](ZT_ConversationLine const& rxIn, unsigned int uNumber) { return rxIn.uLineNumber < uNumber; });
    axLines.insert(xAt, rxLine);
    return true;
}

// Gives the actor the first free role that has his role identifier and, unless his voice is 0, his
// voice. A taken role is passed over, so two soldiers with the same identifier end up in different
// roles. False means that nothing was changed.
bool ZT_Conversation::AssignActorToRole(unsigned int uActorGuid, unsigned int uRoleID, unsigned int uVoice)
{
    for (ZT_ConversationRole& rxRole : axRoles)
        if (!rxRole.IsAssigned() && rxRole.uRoleID == uRoleID && (uVoice == 0 || rxRole.uVoice == uVoice))
        {
            rxRole.uActorGuid = uActorGuid;
            return true;
        }
    return false;
}

int ZT_Conversation::FindRoleOfActor(unsigned int uActorGuid) const
{
    // Without this check the "no actor" guid would match a role that holds it, and a caller would
    // take an empty role for a speaker.
    if (uActorGuid == ZT_ConversationRole::kuNoGuid)
        return -1;
    for (int i = 0; i < 2; ++i)
        if (axRoles[i].uActorGuid == uActorGuid)
            return i;
    return -1;
}

void ZT_Conversation::ResetRoles()
{
    for (ZT_ConversationRole& rxRole : axRoles)
        rxRole.Clear();
}

// -- loading -----------------------------------------------------------------------------

void ZT_Dialogue_Manager::InitialiseConversations()
{
    // The mission's blueprint is the root of a tree: its children are the conversations, and the
    // first two children of a conversation are its roles. A mission without such a blueprint
    // leaves both lists as they were.
    unsigned int const uMission = FindLevelConversationBlueprintID();
    if (!Tolva_Blueprint_System::GetBlueprintByHashID(kuDialogueType, uMission))
        return;
    unsigned int const uCount = Tolva_Blueprint_System::GetNumChildBlueprints(kuDialogueType, uMission, true);
    for (unsigned int u = 0; u < uCount; ++u)
        if (Tolva_Blueprint const* const pxChild = Tolva_Blueprint_System::GetChildBlueprint(kuDialogueType, uMission, true, u))
            CreateConversationFromVoice(pxChild->GetHashID());
}

// Adds one conversation to the list of the nationality found from its two role voices. Fewer than
// two roles, another nationality or a full list adds nothing. These checks come before
// emplace_back, so a refusal leaves no empty entry behind.
void ZT_Dialogue_Manager::CreateConversationFromVoice(unsigned int uConversationHash)
{
    Tolva_Blueprint const* const pxConversation = Tolva_Blueprint_System::GetBlueprintByHashID(kuDialogueType, uConversationHash);
    if (!pxConversation || Tolva_Blueprint_System::GetNumChildBlueprints(kuDialogueType, uConversationHash, true) < 2)
        return;
    Tolva_Blueprint const* apxRoles[2] = {Tolva_Blueprint_System::GetChildBlueprint(kuDialogueType, uConversationHash, true, 0),
                                          Tolva_Blueprint_System::GetChildBlueprint(kuDialogueType, uConversationHash, true, 1)};
    if (!apxRoles[0] || !apxRoles[1])
        return;
    unsigned int const uNationality = GetNationalityFromVoice(apxRoles[0]->GetParameterAsHash(kuParamVoice, 0),
                                                              apxRoles[1]->GetParameterAsHash(kuParamVoice, 0));
    std::vector<ZT_Conversation>* const pxList =
        uNationality == kuNationalityGerman ? &s_xGermanLevelConversations
                                            : (uNationality == kuNationalityItalian ? &s_xItalianLevelConversations : nullptr);
    if (!pxList || pxList->size() >= kuMaxConversations)
        return;
    // s_pxActiveConversation points at an element of one of these vectors. With the full capacity
    // reserved and the size checked above, emplace_back does not move the elements once the first
    // is in, so that pointer stays valid.
    pxList->reserve(kuMaxConversations);
    ZT_Conversation& rxConversation = pxList->emplace_back();
    for (int i = 0; i < 2; ++i)
        BuildConversationRole(rxConversation, apxRoles[i]->GetHashID(), i);
    rxConversation.bVolumeOnly = pxConversation->GetParameterAsBool(kuParamVolumeOnly, false);
    rxConversation.uBlueprintHash = uConversationHash;
}

void ZT_Dialogue_Manager::BuildConversationRole(ZT_Conversation& rxConversation, unsigned int uRoleHash, int iRoleIndex)
{
    Tolva_Blueprint const* const pxRole = Tolva_Blueprint_System::GetBlueprintByHashID(kuDialogueType, uRoleHash);
    if (!pxRole)
        return;
    ZT_ConversationRole& rxRole = rxConversation.axRoles[iRoleIndex];
    rxRole.uRoleID = pxRole->GetParameterAsHash(kuParamRoleID, 0);
    rxRole.uVoice = pxRole->GetParameterAsHash(kuParamVoice, 0);
    // Line numbers run through the whole conversation, not through one role. If role 0 fills 1 and
    // 3 and role 1 fills 2 and 4, InsertLine merges them into 1, 2, 3, 4 and the soldiers take
    // turns. A hash of 0 marks a number this role does not speak.
    for (unsigned int n = 1; n <= kuNumConversationLines; ++n)
    {
        unsigned int const uLine = pxRole->GetParameterAsHash(Tolva_ConcatenateHashID(kuParamLinePrefix, n, 2), 0);
        if (uLine != 0)
            rxConversation.InsertLine({n, uLine, false, iRoleIndex});
    }
}

// Partisans share the Italian list, since conversations are filed only as German or Italian when
// they are loaded. Null for any other nationality makes FindConversation refuse the pair.
std::vector<ZT_Conversation>* ZT_Dialogue_Manager::GetConversationListFromActorNationality(unsigned int uNationality)
{
    if (uNationality == kuNationalityGerman)
        return &s_xGermanLevelConversations;
    if (uNationality == kuNationalityItalian || uNationality == kuNationalityPartisan)
        return &s_xItalianLevelConversations;
    return nullptr;
}

// -- pairing -----------------------------------------------------------------------------

bool ZT_Dialogue_Manager::SetupConversation(unsigned int uGuidA, unsigned int uGuidB)
{
    ZT_Dialogue_Neighbours::Speaker xA, xB;
    ZT_Dialogue_Neighbours const& rxNeighbours = ZT_Dialogue_Neighbours::Get();
    // Both actors are looked up before anything changes, so an unknown guid leaves the active
    // conversation and its cooldown alone.
    if (!rxNeighbours.FindActor(uGuidA, xA) || !rxNeighbours.FindActor(uGuidB, xB))
        return false;
    // A pairing refused here (no conversation, or the two too close to
    // talk) leaves no conversation active: one left active would hold every
    // bark back for the rest of the level.
    if (!FindConversation(uGuidA, uGuidB) || !ResolveConversationPosition(uGuidA, uGuidB))
    {
        // The reset also frees roles that FindConversation has already given out, for instance
        // when the first soldier was cast and the second was not.
        if (HasActiveConversation())
            ResetCurrentConversation();
        return false;
    }
    ++s_uConversationsStarted;
    return true;
}

// A finished conversation does not qualify, which keeps it from being picked twice. Role
// identifiers match in either order: roles {3, 9} fit soldiers {9, 3}, but not two soldiers who
// both have role 3.
bool ZT_Dialogue_Manager::Qualifies(ZT_Conversation const& rxConversation, unsigned int const auRoles[2], unsigned int const auVoices[2])
{
    unsigned int const uRoleA = rxConversation.axRoles[0].uRoleID, uRoleB = rxConversation.axRoles[1].uRoleID;
    bool const bRoles = (uRoleA == auRoles[0] && uRoleB == auRoles[1]) || (uRoleA == auRoles[1] && uRoleB == auRoles[0]);
    return !rxConversation.bFinished && bRoles && ZT_DialogueConversations_Local::VoicesFit(rxConversation, auVoices);
}

ZT_Conversation* ZT_Dialogue_Manager::ChooseConversation(std::vector<ZT_Conversation>& raxList, unsigned int const auRoles[2],
                                                         unsigned int const auVoices[2], bool bInVolume, unsigned int uVolumeConversation)
{
    using namespace ZT_DialogueConversations_Local;
    if (bInVolume)
    {
        // A volume plays only the conversation it names, with no fallback to the general ones. If
        // that one is finished or does not suit the soldiers, the pair gets none.
        for (ZT_Conversation& rxConversation : raxList)
            if (Qualifies(rxConversation, auRoles, auVoices) && rxConversation.bVolumeOnly &&
                rxConversation.uBlueprintHash == uVolumeConversation)
                return &rxConversation;
        return nullptr;
    }
    ZT_Conversation* apxCandidates[kuMaxCandidates] = {};
    unsigned int uCandidates = 0;
    // Volume-only conversations are left out, so a pair outside their volume cannot use them up.
    for (ZT_Conversation& rxConversation : raxList)
        if (uCandidates < kuMaxCandidates && !rxConversation.bVolumeOnly && Qualifies(rxConversation, auRoles, auVoices))
            apxCandidates[uCandidates++] = &rxConversation;
    if (uCandidates == 0)
        return nullptr;
    // Drops the lowest bit of the random number and reduces the rest to an index: 11 with three
    // candidates gives 5 % 3 = 2, the third one. The check above keeps the divisor from being
    // zero.
    return apxCandidates[(ZT_Dialogue_Neighbours::Get().NextRandom() >> 1) % uCandidates];
}

bool ZT_Dialogue_Manager::FindConversation(unsigned int uGuidA, unsigned int uGuidB)
{
    ZT_Dialogue_Neighbours& rxNeighbours = ZT_Dialogue_Neighbours::Get();
    ZT_Dialogue_Neighbours::Speaker xA, xB;
    if (!rxNeighbours.FindActor(uGuidA, xA) || !rxNeighbours.FindActor(uGuidB, xB))
        return false;
    unsigned int uVolumeConversation = 0;
    bool const bInVolume = GetConversationVolume(uGuidA, uGuidB, uVolumeConversation);
    // A volume that holds both soldiers but gives a hash of 0 names no conversation, and the pair
    // is refused instead of getting a general one.
    if (bInVolume && uVolumeConversation == 0)
        return false;
    // A soldier without a brain counts as role 0, so he can only be cast in a role whose
    // identifier is 0.
    unsigned int const auRoles[2] = {xA.bHasBrain ? xA.uConversationRole : 0u, xB.bHasBrain ? xB.uConversationRole : 0u};
    unsigned int const auVoices[2] = {xA.uConversationVoice, xB.uConversationVoice};
    // The nationalities must be equal, not merely share a list: an Italian and a partisan both map
    // to the Italian list, yet as a pair they get null here.
    std::vector<ZT_Conversation>* const pxList =
        xA.uNationality == xB.uNationality ? GetConversationListFromActorNationality(xA.uNationality) : nullptr;
    if (!pxList)
        return false;
    // A conversation that is already active is kept, and the soldiers are cast in whatever roles
    // it has free.
    if (!s_pxActiveConversation)
        s_pxActiveConversation = ChooseConversation(*pxList, auRoles, auVoices, bInVolume, uVolumeConversation);
    if (!s_pxActiveConversation)
        return false;
    // The calls depend on their order: the second soldier can only take a role that the first has
    // left free.
    return s_pxActiveConversation->AssignActorToRole(uGuidA, auRoles[0], auVoices[0]) &&
           s_pxActiveConversation->AssignActorToRole(uGuidB, auRoles[1], auVoices[1]);
}

bool ZT_Dialogue_Manager::GetConversationVolume(unsigned int uGuidA, unsigned int uGuidB, unsigned int& ruConversation)
{
    ZT_Dialogue_Neighbours const& rxNeighbours = ZT_Dialogue_Neighbours::Get();
    ZT_Dialogue_Neighbours::Speaker xA, xB;
    // Zeroed first because the volume lookup writes it only on success.
    ruConversation = 0;
    return rxNeighbours.FindActor(uGuidA, xA) && rxNeighbours.FindActor(uGuidB, xB) &&
           rxNeighbours.FindConversationVolume(xA.xPosition, xB.xPosition, ruConversation);
}

// Decides whether the pair may talk and where; FindConversation must have set the active
// conversation before. At the movement distance or beyond, the soldiers get a meeting point.
// Nearer than that they talk where they stand, and at the too-close distance or below they are
// refused.
bool ZT_Dialogue_Manager::ResolveConversationPosition(unsigned int uGuidA, unsigned int uGuidB)
{
    ZT_Dialogue_Neighbours const& rxNeighbours = ZT_Dialogue_Neighbours::Get();
    ZT_Dialogue_Neighbours::Speaker xA, xB;
    if (!s_pxActiveConversation || !rxNeighbours.FindActor(uGuidA, xA) || !rxNeighbours.FindActor(uGuidB, xB))
        return false;
    // Squared distances are compared with squared limits, which gives the same order without a
    // square root. Soldiers 3 apart along x and 4 along z give 25, for a distance of 5.
    float const fDistanceSq = (xA.xPosition - xB.xPosition).MagnitudeSqd();
    float constexpr fMoveSq = fZT_MIN_DISTANCE_FOR_CONVERSATION_MOVEMENT * fZT_MIN_DISTANCE_FOR_CONVERSATION_MOVEMENT;
    float constexpr fTooCloseSq = fZT_DISTANCE_TOO_CLOSE_FOR_CONVERSATION * fZT_DISTANCE_TOO_CLOSE_FOR_CONVERSATION;
    if (fDistanceSq < fMoveSq)
    {
        if (!(fDistanceSq > fTooCloseSq))
            return false;
        // xMeetingPosition is not written in this case, so GetConversationPosition has no new
        // point to offer while this flag is set.
        s_pxActiveConversation->bCloseToPartner = true;
        return true;
    }
    // For soldiers at (0, 0, 0) and (10, 0, 4) this is (5, 0, 2). Nothing says a soldier can stand
    // there, so the point is adjusted before it is stored.
    Tolva_Vector_3 const xMidpoint = (xA.xPosition + xB.xPosition) * 0.5f;
    s_pxActiveConversation->xMeetingPosition = rxNeighbours.ResolveMeetingPosition(xMidpoint);
    return true;
}

// -- playing the lines -------------------------------------------------------------------

void ZT_Dialogue_Manager::Update(float fTimeStep)
{
    ZT_Dialogue_Neighbours& rxNeighbours = ZT_Dialogue_Neighbours::Get();
    // No cooldown runs down during this time, neither the barks' nor the conversations'.
    if (rxNeighbours.IsPlayerInInitialLevelArea())
        return;
    // Element 0 is a category's full cooldown and element 1 the time left. This comes before the
    // checks below so that bark cooldowns go on running while conversations are held back. The
    // time left can end a little below zero: 0.01 less a step of 0.03 gives -0.02.
    for (float(&rafCooldown)[2] : s_axBarkCategoryCooldowns)
        if (rafCooldown[1] > 0.0f)
            rafCooldown[1] -= fTimeStep;
    if (rxNeighbours.DoesAnyPlayerHaveLKP())
    {
        // Refilled on each such update, so the whole cooldown has to run once the condition ends.
        // The active conversation is not reset; it waits at its current line.
        s_fConversationCooldownTimer = kfConversationCooldown;
        return;
    }
    s_fConversationCooldownTimer = std::max(0.0f, s_fConversationCooldownTimer - fTimeStep);
    // The cooldown holds back an active conversation too: its lines do not advance until the timer
    // reaches zero.
    if (!s_pxActiveConversation || s_fConversationCooldownTimer > 0.0f)
        return;
    if (rxNeighbours.AreAnyDialogueGraphsExecuting() || rxNeighbours.IsCutsceneControllingCamera())
    {
        ResetCurrentConversation();
        return;
    }
    UpdateConversationLines();
}

bool ZT_Dialogue_Manager::SpeakersCanConverse(ZT_Dialogue_Neighbours::Speaker const& rxA, ZT_Dialogue_Neighbours::Speaker const& rxB)
{
    // One unfit speaker is enough to refuse the pair. The negated comparison makes zero, negative
    // and NaN health all count as unfit.
    for (ZT_Dialogue_Neighbours::Speaker const* pxSpeaker : {&rxA, &rxB})
        if (!pxSpeaker->bHasBrain || !(pxSpeaker->fHealth > 0.0f) || pxSpeaker->iStance == kiStanceIncapacitated || pxSpeaker->bInCombat)
            return false;
    return true;
}

// Takes the current line one step further per update: a line not yet started is played, and a
// started one is waited for until its speaker is silent. If that happens in update 40,
// uCurrentLine goes up there and the next line starts in update 41. Needs an active conversation,
// which Update has checked.
void ZT_Dialogue_Manager::UpdateConversationLines()
{
    ZT_Dialogue_Neighbours& rxNeighbours = ZT_Dialogue_Neighbours::Get();
    ZT_Conversation& rxConversation = *s_pxActiveConversation;
    ZT_Dialogue_Neighbours::Speaker axSpeakers[2];
    for (int i = 0; i < 2; ++i)
        if (!rxNeighbours.FindActor(rxConversation.axRoles[i].uActorGuid, axSpeakers[i]))
            return;
    if (!SpeakersCanConverse(axSpeakers[0], axSpeakers[1]))
    {
        ResetCurrentConversation();
        return;
    }
    // After the last line nothing more is done here. HasConversationFinished then returns true,
    // and the conversation stays active until it is ended or reset.
    if (!AreBothActorsReady() || rxConversation.uCurrentLine >= rxConversation.axLines.size())
        return;
    ZT_ConversationLine& rxLine = rxConversation.axLines[rxConversation.uCurrentLine];
    // The role indexes a two-element array and may come from a save record, so any other value
    // plays nothing.
    if (rxLine.iRole != 0 && rxLine.iRole != 1)
        return;
    unsigned int const uSpeaker = rxConversation.axRoles[rxLine.iRole].uActorGuid;
    if (rxLine.bStarted)
    {
        // Any dialogue of this speaker counts, not just this line, so the conversation also waits
        // for something else he is saying.
        if (rxNeighbours.IsPlayingDialogue(uSpeaker))
            return;
        rxLine.bStarted = false;
        ++rxConversation.uCurrentLine;
        return;
    }
    rxNeighbours.PlayLine(uSpeaker, rxLine.uLineHash, false);
    rxLine.bStarted = true;
    ++s_uConversationLinesSpoken;
}

// -- ending ------------------------------------------------------------------------------

void ZT_Dialogue_Manager::EndCurrentConversation()
{
    if (s_pxActiveConversation)
    {
        // From here on Qualifies turns this conversation down.
        s_pxActiveConversation->bFinished = true;
        if (s_pxActiveConversation->bVolumeOnly)
            ZT_Dialogue_Neighbours::Get().TriggerConversationEnd(s_pxActiveConversation->uBlueprintHash);
    }
    // Both cooldowns start afresh even when no conversation was active.
    s_fConversationCooldownTimer = kfConversationCooldown;
    s_axBarkCategoryCooldowns[kuCategoryConversationEnd][1] = s_axBarkCategoryCooldowns[kuCategoryConversationEnd][0];
    s_pxActiveConversation = nullptr;
}

// Drops the active conversation without marking it finished, so it can be chosen again.
// uCurrentLine is not touched: a pair cast in it later carries on from that line.
void ZT_Dialogue_Manager::ResetCurrentConversation()
{
    if (s_pxActiveConversation)
    {
        s_pxActiveConversation->ResetRoles();
        s_pxActiveConversation->bCloseToPartner = false;
    }
    s_pxActiveConversation = nullptr;
    s_fConversationCooldownTimer = kfConversationResetCooldown;
}

// -- questions about the active conversation ---------------------------------------------

bool ZT_Dialogue_Manager::HasConversationFinished()
{
    // Also true with no active conversation, and at once for one without lines. It looks at the
    // line index, not at bFinished, which is set only on ending.
    return !s_pxActiveConversation || s_pxActiveConversation->uCurrentLine >= s_pxActiveConversation->axLines.size();
}

Tolva_Vector_3 ZT_Dialogue_Manager::GetConversationPosition()
{
    return s_pxActiveConversation ? s_pxActiveConversation->xMeetingPosition : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

unsigned int ZT_Dialogue_Manager::GetPartnerGuid(unsigned int uGuid)
{
    int const iRole = s_pxActiveConversation ? s_pxActiveConversation->FindRoleOfActor(uGuid) : -1;
    // With two roles, 1 - iRole is the other one: 0 gives 1 and 1 gives 0. An actor outside the
    // conversation gets kuNoGuid.
    return iRole < 0 ? kuNoGuid : s_pxActiveConversation->axRoles[1 - iRole].uActorGuid;
}

// Each soldier reports in separately, and UpdateConversationLines plays nothing until both have. A
// guid outside the active conversation is ignored.
void ZT_Dialogue_Manager::SetActorReady(unsigned int uGuid)
{
    int const iRole = s_pxActiveConversation ? s_pxActiveConversation->FindRoleOfActor(uGuid) : -1;
    if (iRole >= 0)
        s_pxActiveConversation->axRoles[iRole].bReady = true;
}

bool ZT_Dialogue_Manager::AreBothActorsReady()
{
    return s_pxActiveConversation && s_pxActiveConversation->axRoles[0].bReady && s_pxActiveConversation->axRoles[1].bReady;
}

bool ZT_Dialogue_Manager::SetHasReacted(unsigned int uGuid)
{
    int const iRole = s_pxActiveConversation ? s_pxActiveConversation->FindRoleOfActor(uGuid) : -1;
    if (iRole < 0)
        return false;
    s_pxActiveConversation->axRoles[iRole].bHasReacted = true;
    return true;
}

// Asked by one soldier about the other: it reads the flag that the partner's own SetHasReacted
// call has set. False as well for an actor who is not in the conversation.
bool ZT_Dialogue_Manager::HasPartnerReacted(unsigned int uGuid)
{
    int const iRole = s_pxActiveConversation ? s_pxActiveConversation->FindRoleOfActor(uGuid) : -1;
    return iRole >= 0 && s_pxActiveConversation->axRoles[1 - iRole].bHasReacted;
}

bool ZT_Dialogue_Manager::IsCloseToPartner() { return s_pxActiveConversation && s_pxActiveConversation->bCloseToPartner; }
