// The dialogue manager's tables, loading, bark rules and voices.
#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadBarkHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <iterator>

namespace ZT_Dialogue_Manager_Local
{
// Holds the static tables behind enemy speech and decides whether a bark may be spoken. Initialise
// fills the cooldowns, bark lines, call/response records and conversations from blueprints, and
// Reset and Shutdown undo parts of that. An ordinary bark passes speaker checks, CanPlayDialogue
// and its category's cooldown before the squad is asked to say it, while a priority bark needs
// just a valid category and a speaker with a brain and a squad. Voices are handled as indices 0 to
// 13, with 14 for none, and actors are reached by guid through ZT_Dialogue_Neighbours.
constexpr unsigned int kuOfficer = Tolva_GetHashID("Officer");
constexpr unsigned int kuGrunt = Tolva_GetHashID("Grunt");
constexpr unsigned int kuHeavy = Tolva_GetHashID("Heavy");
constexpr unsigned int kuRocketman = Tolva_GetHashID("Rocketman");
constexpr unsigned int kuSniper = Tolva_GetHashID("sniper");
constexpr unsigned int kuElite = Tolva_GetHashID("Elite");
constexpr unsigned int kuPartisan = Tolva_GetHashID("Partisan");
constexpr unsigned int kuSpecialA = 0xA7F4119Fu;
constexpr unsigned int kuSpecialB = 0x89F5297Du;
// One past the highest pair in the table, 6. Pair 7 would give voice 14, which is kuNoVoice, so a
// new pair cannot be added without moving both limits.
constexpr unsigned int kuNoPair = 7;

// Categories the last soldier in combat may still say.
constexpr unsigned int kauLastInCombatCategories[] = {27, 28, 44, 54, 55, 56};

// Maps a nationality and actor type to a pair of neighbouring voices: pair p stands for voices 2p
// and 2p + 1.
struct VoicePairRow
{
    unsigned int uNationality, uType, uPair;
};
// Both keys must match, so a type listed under one nationality has no voice under another: Heavy
// has a row for 16 but none for 32. Several types may share a pair, as the rows with pair 0 do.
constexpr VoicePairRow kaxVoicePairs[] = {
    {32, kuOfficer, 5},  {32, kuGrunt, 4},     {16, kuGrunt, 0},      {16, kuHeavy, 0},   {16, kuRocketman, 0},
    {16, kuSniper, 0},   {16, kuSpecialA, 0},  {16, kuSpecialB, 0},   {16, kuOfficer, 1}, {16, kuElite, 2},
    {8, kuPartisan, 6},
};

// Limits the lookup to blueprints of the dialogue type. The result can be null, and callers test
// it before reading parameters.
static Tolva_Blueprint const* DialogueBlueprint(unsigned int uHash)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Dialogue_Manager::kuDialogueType, uHash);
}

// The voice index of a voice blueprint hash; 14 when it is not one.
static int VoiceIndexOf(unsigned int uVoiceHash)
{
    for (unsigned int u = 0; u < ZT_Dialogue_Manager::kuNumVoices; ++u)
        if (ZT_Dialogue_Manager::s_auBarkVoiceoverIDs[u] == uVoiceHash)
            return static_cast<int>(u);
    // The index is returned as int because the call/response records and the nationality test work
    // with signed voice numbers.
    return static_cast<int>(ZT_Dialogue_Manager::kuNoVoice);
}
} // namespace ZT_Dialogue_Manager_Local

unsigned int ZT_Dialogue_Manager::s_auBarkVoices[kuNumVoices][kuNumCategories] = {};
float ZT_Dialogue_Manager::s_axBarkCategoryCooldowns[kuNumCategories][2] = {};
ZT_CallResponseScript ZT_Dialogue_Manager::s_axCallResponseTable[kuNumCombinations][kuNumCallResponseCategories];
bool ZT_Dialogue_Manager::s_abCallResponseLoaded[kuNumCombinations] = {};
std::vector<ZT_Conversation> ZT_Dialogue_Manager::s_xGermanLevelConversations;
std::vector<ZT_Conversation> ZT_Dialogue_Manager::s_xItalianLevelConversations;
// Null means no conversation is active. While it is set, CanPlayDialogue refuses ordinary barks,
// but priority barks still go through.
ZT_Conversation* ZT_Dialogue_Manager::s_pxActiveConversation = nullptr;
// Starts at the full 30 seconds, so IsConversationOnCooldown is true from the start of the
// program.
float ZT_Dialogue_Manager::s_fConversationCooldownTimer = ZT_Dialogue_Manager::kfConversationCooldown;
unsigned int ZT_Dialogue_Manager::s_uBarksPlayed = 0;
unsigned int ZT_Dialogue_Manager::s_uBarksAsked = 0;
unsigned int ZT_Dialogue_Manager::s_uConversationsStarted = 0;
unsigned int ZT_Dialogue_Manager::s_uConversationLinesSpoken = 0;

// -- life cycle --------------------------------------------------------------------------

void ZT_Dialogue_Manager::Initialise()
{
    InitialiseDialogueCooldowns();
    InitialiseBarks();
    InitialiseCallResponses();
    // Conversations are built only when both lists are empty, so a second Initialise without a
    // Reset or Shutdown neither duplicates them nor replaces the elements an active conversation
    // may point to.
    if (s_xGermanLevelConversations.empty() && s_xItalianLevelConversations.empty())
        InitialiseConversations();
}

void ZT_Dialogue_Manager::Reset()
{
    // Must come before the lists are cleared, while the active conversation still exists to be
    // reset. The bark, cooldown and call/response tables are left alone.
    ResetCurrentConversation();
    s_xGermanLevelConversations.clear();
    s_xItalianLevelConversations.clear();
}

void ZT_Dialogue_Manager::Shutdown()
{
    // Drops the pointer without resetting the conversation, as the lists go next. Bark lines,
    // cooldowns and the run's counters survive a shutdown; Test_Reset clears those as well.
    s_pxActiveConversation = nullptr;
    s_xGermanLevelConversations.clear();
    s_xItalianLevelConversations.clear();
    DeinitialiseCallResponses();
}

void ZT_Dialogue_Manager::Test_Reset()
{
    Shutdown();
    for (auto& rauVoice : s_auBarkVoices)
        std::fill(std::begin(rauVoice), std::end(rauVoice), 0u);
    for (auto& rafCooldown : s_axBarkCategoryCooldowns)
        rafCooldown[0] = rafCooldown[1] = 0.0f;
    s_fConversationCooldownTimer = kfConversationCooldown;
    s_uBarksPlayed = s_uBarksAsked = 0;
    s_uConversationsStarted = s_uConversationLinesSpoken = 0;
}

void ZT_Dialogue_Manager::InitialiseDialogueCooldowns()
{
    Tolva_Blueprint const* const pxBlueprint = ZT_Dialogue_Manager_Local::DialogueBlueprint(kuCooldownBlueprint);
    for (unsigned int u = 0; u < kuNumCategories; ++u)
    {
        float const fCooldown = pxBlueprint ? pxBlueprint->GetParameterAsFloat(s_auCategoryIDs[u], 0.0f) : 0.0f;
        // Slot 0 is the configured time and slot 1 what remains of it. Both get the same value, so
        // a category set to 8.0 begins with 8.0 still to run and cannot be barked through
        // PlayDialogue at once. A missing blueprint or parameter gives 0, which means no cooldown.
        s_axBarkCategoryCooldowns[u][0] = s_axBarkCategoryCooldowns[u][1] = fCooldown;
    }
}

void ZT_Dialogue_Manager::InitialiseBarks()
{
    for (unsigned int v = 0; v < kuNumVoices; ++v)
    {
        Tolva_Blueprint const* const pxVoice = ZT_Dialogue_Manager_Local::DialogueBlueprint(s_auBarkVoiceoverIDs[v]);
        // A voice without a blueprint is skipped whole, so its row keeps what it held before.
        if (!pxVoice)
            continue;
        for (unsigned int c = 0; c < kuNumCategories; ++c)
            s_auBarkVoices[v][c] = pxVoice->GetParameterAsHash(s_auCategoryIDs[c], 0);
    }
}

void ZT_Dialogue_Manager::InitialiseCallResponses()
{
    using namespace ZT_Dialogue_Manager_Local;
    for (unsigned int k = 0; k < kuNumCombinations; ++k)
    {
        Tolva_Blueprint const* const pxCombination = DialogueBlueprint(s_auCallResponseComboBPIDs[k]);
        if (!pxCombination)
            continue;
        // Marks the combination as usable even if some of its categories have no script; those
        // entries keep the defaults set below.
        s_abCallResponseLoaded[k] = true;
        for (unsigned int c = 0; c < kuNumCallResponseCategories; ++c)
        {
            ZT_CallResponseScript& rxEntry = s_axCallResponseTable[k][c];
            // Cleared first, so an entry whose script is missing does not keep lines from an
            // earlier load.
            rxEntry = ZT_CallResponseScript();
            rxEntry.iCallerVoice = rxEntry.iResponderVoice = static_cast<int>(kuNoVoice);
            Tolva_Blueprint const* const pxScript = DialogueBlueprint(pxCombination->GetParameterAsHash(s_auCategoryIDs[c], 0));
            if (!pxScript)
                continue;
            rxEntry.uCallLine = pxScript->GetParameterAsHash(kuParamCallLine, 0);
            rxEntry.uResponseLine = pxScript->GetParameterAsHash(kuParamResponseLine, 0);
            // The two timings fall back to 8.0 and 15.0 when the script does not give them.
            rxEntry.fFirstTiming = pxScript->GetParameterAsFloat(kuParamCallResponseA, 8.0f);
            rxEntry.fSecondTiming = pxScript->GetParameterAsFloat(kuParamCallResponseB, 15.0f);
            rxEntry.iCallerVoice = VoiceIndexOf(pxScript->GetParameterAsHash(kuParamCallVoice, 0));
            rxEntry.iResponderVoice = VoiceIndexOf(pxScript->GetParameterAsHash(kuParamResponseVoice, 0));
        }
    }
}

void ZT_Dialogue_Manager::DeinitialiseCallResponses()
{
    for (unsigned int k = 0; k < kuNumCombinations; ++k)
    {
        s_abCallResponseLoaded[k] = false;
        // Entries are overwritten in place, so a pointer handed out by FindCallResponseScript
        // still points at a valid, emptied record.
        for (ZT_CallResponseScript& rxEntry : s_axCallResponseTable[k])
            rxEntry = ZT_CallResponseScript();
    }
}

// Returns a pointer into the static table, which the caller must not free. Null covers a category
// of 24 or more, an unknown combination and one that is not loaded.
ZT_CallResponseScript* ZT_Dialogue_Manager::FindCallResponseScript(unsigned int uComboHash, unsigned int uCategory)
{
    if (uCategory >= kuNumCallResponseCategories)
        return nullptr;
    for (unsigned int k = 0; k < kuNumCombinations; ++k)
        if (s_auCallResponseComboBPIDs[k] == uComboHash)
            return s_abCallResponseLoaded[k] ? &s_axCallResponseTable[k][uCategory] : nullptr;
    return nullptr;
}

unsigned int ZT_Dialogue_Manager::GetBarkLine(unsigned int uVoice, unsigned int uCategory)
{
    return uVoice < kuNumVoices && uCategory < kuNumCategories ? s_auBarkVoices[uVoice][uCategory] : 0u;
}

float ZT_Dialogue_Manager::GetConfiguredCooldown(unsigned int uCategory)
{
    return uCategory < kuNumCategories ? s_axBarkCategoryCooldowns[uCategory][0] : 0.0f;
}

float ZT_Dialogue_Manager::GetRemainingCooldown(unsigned int uCategory)
{
    return uCategory < kuNumCategories ? s_axBarkCategoryCooldowns[uCategory][1] : 0.0f;
}

// -- barks -------------------------------------------------------------------------------

bool ZT_Dialogue_Manager::PlayDialogue(unsigned int uCategory, ZT_ServerEntity_Actor const* pxActor)
{
    // A null actor returns here, before the guid overload counts the request as asked.
    return pxActor && PlayDialogue(uCategory, pxActor->GetGuid());
}

bool ZT_Dialogue_Manager::PlayDialogue(unsigned int uCategory, unsigned int uActorGuid)
{
    ++s_uBarksAsked;
    ZT_Dialogue_Neighbours& rxNeighbours = ZT_Dialogue_Neighbours::Get();
    ZT_Dialogue_Neighbours::Speaker xSpeaker;
    if (!rxNeighbours.FindActor(uActorGuid, xSpeaker) || !xSpeaker.bHasBrain || !xSpeaker.bHasSquad)
        return false;
    // The order matters: CanPlayDialogue rejects categories of 60 and above, so the cooldown table
    // is not indexed out of range. A remaining time of exactly 0 lets the bark through.
    if (!CanPlayDialogue(uCategory, uActorGuid) || s_axBarkCategoryCooldowns[uCategory][1] > 0.0f)
        return false;
    if (!rxNeighbours.PlaySquadDialogue(uCategory, uActorGuid))
        return false;
    // The cooldown restarts only after the squad has accepted the bark, so a refused request does
    // not silence the category for other speakers.
    s_axBarkCategoryCooldowns[uCategory][1] = s_axBarkCategoryCooldowns[uCategory][0];
    ++s_uBarksPlayed;
    return true;
}

// Answers whether the situation permits the bark and leaves the cooldown and the squad to
// PlayDialogue. It refuses during a cutscene camera, an active conversation or a running dialogue
// graph.
bool ZT_Dialogue_Manager::CanPlayDialogue(unsigned int uCategory, unsigned int uActorGuid)
{
    ZT_Dialogue_Neighbours& rxNeighbours = ZT_Dialogue_Neighbours::Get();
    ZT_Dialogue_Neighbours::Speaker xSpeaker;
    if (!rxNeighbours.FindActor(uActorGuid, xSpeaker) || uCategory >= kuNumCategories || rxNeighbours.IsCutsceneControllingCamera() ||
        HasActiveConversation())
        return false;
    if (!ValidateCategory(uCategory, uActorGuid) || rxNeighbours.AreAnyDialogueGraphsExecuting())
        return false;
    // Bars one category for officers in one particular mission; other enemy types may still say it
    // there.
    return !(uCategory == kuCategoryOfficerBarred && rxNeighbours.GetMissionHash() == kuMissionOfficerBarred &&
             xSpeaker.iEnemyType == kiEnemyTypeOfficer);
}

bool ZT_Dialogue_Manager::ValidateCategory(unsigned int uCategory, unsigned int uActorGuid)
{
    ZT_Dialogue_Neighbours::Speaker xSpeaker;
    if (!ZT_Dialogue_Neighbours::Get().FindActor(uActorGuid, xSpeaker) || !xSpeaker.bHasBrain)
        return false;
    // The restriction applies only to a speaker who is in combat and the last one there. For such
    // a speaker category 35 passes here and 27 passes through the list, while 10 is refused.
    if (uCategory == kuCategoryAlwaysAllowed || !xSpeaker.bInCombat || !xSpeaker.bLastAIInCombat)
        return true;
    for (unsigned int const uAllowed : ZT_Dialogue_Manager_Local::kauLastInCombatCategories)
        if (uCategory == uAllowed)
            return true;
    return false;
}

bool ZT_Dialogue_Manager::PlayPriorityBark(unsigned int uCategory, ZT_ServerEntity_Actor const* pxActor)
{
    return pxActor && PlayPriorityBark(uCategory, pxActor->GetGuid());
}

// Skips CanPlayDialogue and the cooldown, and does not restart the cooldown either, so an ordinary
// bark of the same category may follow at once. It still counts in the asked and played totals.
bool ZT_Dialogue_Manager::PlayPriorityBark(unsigned int uCategory, unsigned int uActorGuid)
{
    ++s_uBarksAsked;
    ZT_Dialogue_Neighbours& rxNeighbours = ZT_Dialogue_Neighbours::Get();
    ZT_Dialogue_Neighbours::Speaker xSpeaker;
    // A category past the tables has no line in any of them.
    if (uCategory >= kuNumCategories || !rxNeighbours.FindActor(uActorGuid, xSpeaker) || !xSpeaker.bHasBrain || !xSpeaker.bHasSquad)
        return false;
    if (!rxNeighbours.PlaySquadBark(uCategory, uActorGuid))
        return false;
    ++s_uBarksPlayed;
    return true;
}

// -- voices ------------------------------------------------------------------------------

unsigned int ZT_Dialogue_Manager::ChooseRandomVoice(unsigned int uActorTypeHash, unsigned int uNationality)
{
    using namespace ZT_Dialogue_Manager_Local;
    unsigned int uPair = kuNoPair;
    for (VoicePairRow const& rxRow : kaxVoicePairs)
        if (rxRow.uNationality == uNationality && rxRow.uType == uActorTypeHash)
        {
            uPair = rxRow.uPair;
            break;
        }
    // Returns before drawing a number, so an actor without a voice does not advance the shared
    // generator.
    if (uPair == kuNoPair)
        return kuNoVoice;
    // Bit 1 of the random number picks the voice within the pair. An officer of nationality 32 has
    // pair 5: a draw of 5 gives voice 10, a draw of 6 gives voice 11.
    return uPair * 2u + ((ZT_Dialogue_Neighbours::Get().NextRandom() >> 1) & 1u);
}

bool ZT_Dialogue_Manager::SwapVoice(unsigned int uActorGuid, unsigned int uVoice, bool bForce)
{
    ZT_Dialogue_Neighbours& rxNeighbours = ZT_Dialogue_Neighbours::Get();
    ZT_Dialogue_Neighbours::Speaker xSpeaker;
    if (!rxNeighbours.FindActor(uActorGuid, xSpeaker) || !xSpeaker.bHasBrain)
        return false;
    // Unless forced, more than 30 seconds must have passed since the brain's voice time: with a
    // voice time of 100, a swap is refused at 130 and allowed just after.
    if (!bForce && !(rxNeighbours.GetLocalScaledTime() > xSpeaker.fVoiceTime + kfSwapVoiceInterval))
        return false;
    rxNeighbours.SetBrainVoice(uActorGuid, uVoice);
    return true;
}

// Takes voice blueprint hashes, not indices. Both must fall in the same range, 0 to 7 or 8 to 13;
// a mixed pair gives kuNationalityNone, as does an unknown hash, whose index 14 lies outside both.
unsigned int ZT_Dialogue_Manager::GetNationalityFromVoice(unsigned int uVoiceA, unsigned int uVoiceB)
{
    int const iA = ZT_Dialogue_Manager_Local::VoiceIndexOf(uVoiceA);
    int const iB = ZT_Dialogue_Manager_Local::VoiceIndexOf(uVoiceB);
    constexpr int kiFirstItalian = 8;
    constexpr int kiNone = static_cast<int>(kuNoVoice);
    if (iA < kiFirstItalian && iB < kiFirstItalian)
        return kuNationalityGerman;
    if (iA >= kiFirstItalian && iA < kiNone && iB >= kiFirstItalian && iB < kiNone)
        return kuNationalityItalian;
    return kuNationalityNone;
}

// The mission's hash doubles as the identifier of its conversation blueprint.
unsigned int ZT_Dialogue_Manager::FindLevelConversationBlueprintID() { return ZT_Dialogue_Neighbours::Get().GetMissionHash(); }

bool ZT_Dialogue_Manager::AreAnyDialogueGraphsExecuting() { return ZT_Dialogue_Neighbours::Get().AreAnyDialogueGraphsExecuting(); }

void ZT_Dialogue_Manager::PrintRunLine()
{
    // Counts the lists as they are now, so after Reset or Shutdown this number is 0 while the
    // other totals remain. The cast matches the %u in the format.
    unsigned int const uConversations =
        static_cast<unsigned int>(s_xGermanLevelConversations.size() + s_xItalianLevelConversations.size());
    Tolva_CommandConsole::Printf("Dialogue: %u conversations, %u barks asked, %u played, %u conversations started, %u lines spoken",
                                 uConversations, s_uBarksAsked, s_uBarksPlayed, s_uConversationsStarted, s_uConversationLinesSpoken);
}
