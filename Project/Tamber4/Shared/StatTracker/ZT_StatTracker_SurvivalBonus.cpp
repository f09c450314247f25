// The survival wave bonuses: command posts held and unbreached, no
// incapacitation and no damage this wave, the round completion experience,
// and the wave summary event.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Survival.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <algorithm>
#include <cstring>

namespace ZT_StatTracker_SurvivalBonus_Local
{
namespace
{
typedef ZT_StatTracker_SurvivalNeighbours N;
typedef ZT_StatTracker_SurvivalNeighbours::CommandPost Post;
// The blocks are passed as array references, which carry their size in the type, so this must stay
// equal to the 336 in ApplySurvivalBonusToPlayer and in the neighbours' block calls.
constexpr unsigned int kuBlockBytes = 336;
constexpr unsigned int kuRoundCompletionBlueprint = 0x7C6187B8u;
constexpr unsigned int kuPostHeld = 0x8BF29A50u;
constexpr unsigned int kuPostUnbreached = 0x9A618E21u;
constexpr unsigned int kuAllHeld = 0xD0814815u;
constexpr unsigned int kuNotIncapacitatedWithoutPosts = 0xAF6D7075u;
constexpr unsigned int kuNotIncapacitatedWithPosts = 0x9A2D95D0u;
constexpr unsigned int kuNoDamage = 0x1C88CAA7u;
constexpr int kiPostLost = 2;

// A bonus the blueprint does not name counts as 0. The cast drops the fraction: 25 at a multiplier
// of 1.5 is 37.5 and pays 37.
int ScaledBonus(Tolva_Blueprint const& xBonus, unsigned int uName)
{
    return static_cast<int>(static_cast<float>(xBonus.GetParameterAsInt(uName, 0)) * ZT_StatTracker::GetDifficultyMultiplier());
}

// The index picks an entry in the block's wave rows, so it is held at the last wave; a higher HUD
// index would otherwise write into the row that follows.
unsigned int Wave()
{
    return std::min(ZT_StatTracker_ConsoleNeighbours::Get().GetHUDWaveIndex(), ZT_GameMode::s_uMaxWaves - 1);
}

// Values outside 16 bits are held at the ends instead of wrapping: 70000 is stored as 65535 and -5
// as 0. The offset is not checked here; callers keep uOffset + 2 within the block.
void PutU16(unsigned char (&aucBlock)[kuBlockBytes], unsigned int uOffset, int iValue)
{
    Tolva_ByteOrder::StoreLittleEndian(aucBlock + uOffset, static_cast<unsigned int>(std::clamp(iValue, 0, 0xFFFF)), 2);
}

bool ModeHasCommandPosts() { return ZT_Settings::GetGameModeRules().HasCommandPosts(); }

// Null and inactive posts are skipped. The callback answers true to go on and false to end the
// walk, and it gets the post itself, so marks it sets or clears last beyond the walk.
template <class TFunction>
void ForEachActivePost(TFunction&& fn)
{
    N& rxNeighbours = N::Get();
    for (unsigned int u = 0; u < rxNeighbours.GetNumCommandPosts(); ++u)
        if (Post* const pxPost = rxNeighbours.GetCommandPost(u); pxPost && pxPost->m_bActive)
            if (!fn(*pxPost))
                return;
}

struct PostTotals
{
    int m_iHeld = 0;
    int m_iUnbreached = 0;
    int m_iAllHeld = 0;
};

// Counting also clears the bonus breach marks, so it must run once per wave: a second call would
// find no breach and grant the unbreached bonus. With three posts, 100 per held post and 50 per
// unbreached one at multiplier 1, one breach and no loss give 300 held, 0 unbreached and the
// all-held bonus.
PostTotals CountPosts(Tolva_Blueprint const& xBonus)
{
    PostTotals xTotals;
    bool bBreached = false, bLost = false;
    unsigned int uPosts = 0;
    ForEachActivePost([&](Post& rxPost) {
        ++uPosts;
        if (rxPost.m_iState != kiPostLost)
        {
            xTotals.m_iHeld += ScaledBonus(xBonus, kuPostHeld);
            if (!rxPost.m_bBreachedForBonus)
                xTotals.m_iUnbreached += ScaledBonus(xBonus, kuPostUnbreached);
        }
        bBreached = bBreached || rxPost.m_bBreachedForBonus;
        bLost = bLost || rxPost.m_iState == kiPostLost;
        rxPost.m_bBreachedForBonus = false;
        return true;
    });
    // One breach on any active post, lost or not, takes the unbreached bonus from all of them. It
    // is settled after the walk because a later post may be the breached one.
    if (bBreached)
        xTotals.m_iUnbreached = 0;
    // Without the uPosts test, a wave with no active post would count as all held, since nothing
    // was lost.
    if (uPosts > 0 && ModeHasCommandPosts() && !bLost)
        xTotals.m_iAllHeld = ScaledBonus(xBonus, kuAllHeld);
    return xTotals;
}

void AddBool(Shared_StatTracker_EventAttributeData& rxBag, unsigned int uID, bool b)
{
    Tolva_Value xValue;
    xValue.SetValue(b);
    rxBag.AddAttribute(uID, xValue, false);
}

void AddInt(Shared_StatTracker_EventAttributeData& rxBag, unsigned int uID, int i)
{
    Tolva_Value xValue;
    xValue.SetValue(i);
    rxBag.AddAttribute(uID, xValue, false);
}

// The second walk of the posts: breaches and the first loss not yet told.
void AddPostAttributes(Shared_StatTracker_EventAttributeData& rxBag)
{
    bool bBreachSeen = false;
    ForEachActivePost([&](Post& rxPost) {
        // A lost post adds 95 the first time and 143 once its loss has been reported. The walk
        // ends there, so posts after it are neither reported nor have their attribute marks
        // cleared this time.
        if (rxPost.m_iState == kiPostLost)
        {
            AddBool(rxBag, rxPost.m_bLostReported ? 143u : 95u, true);
            rxPost.m_bLostReported = true;
            return false;
        }
        // Tested before the branch below sets m_bBreachReported, so a post's first breach adds 94
        // without also adding 142 for that post.
        if (!bBreachSeen && rxPost.m_bBreachReported)
            AddBool(rxBag, 142u, true);
        if (!bBreachSeen && rxPost.m_bBreachedForAttributes)
        {
            AddBool(rxBag, 94u, true);
            rxPost.m_bBreachReported = true;
            bBreachSeen = true;
        }
        // This mark is separate from m_bBreachedForBonus, which CountPosts has already cleared by
        // the time the summary is built.
        rxPost.m_bBreachedForAttributes = false;
        return true;
    });
}

void RaiseWaveSummary()
{
    N& rxNeighbours = N::Get();
    // Without a lobby there is nobody to lead, so all the leads stay false.
    N::Leads const xLeads = rxNeighbours.GetNumLobbyPlayers() ? rxNeighbours.GetWaveLeads() : N::Leads();
    Shared_StatTracker_EventAttributeData xBag;
    AddBool(xBag, 87u, xLeads.m_bMostKills);
    AddBool(xBag, 88u, xLeads.m_bLeastDeaths);
    AddBool(xBag, 90u, xLeads.m_bMostXP);
    // The call also clears the count, so it is made once per summary; a second call would lose the
    // wave's number.
    AddInt(xBag, 89u, static_cast<int>(rxNeighbours.TakeWaveIncapacitations()));
    AddPostAttributes(xBag);
    // A game without a lobby reports one player, not zero.
    AddInt(xBag, 129u, static_cast<int>(std::max(rxNeighbours.GetNumLobbyPlayers(), 1u)));
    xBag.UpdateKeys();
    Shared_StatTracker::HandleEvent(47u, 1, xBag);
    // Comes last because the leads above are measured since the wave began and are read before the
    // wave's data is stored.
    rxNeighbours.StoreWaveData();
}

// Each lobby player's block (the local block without a lobby), stored back
// on the server.
template <class TFunction>
void ForEachBlock(TFunction&& fn)
{
    N& rxNeighbours = N::Get();
    unsigned int const uPlayers = rxNeighbours.GetNumLobbyPlayers();
    if (uPlayers == 0)
    {
        unsigned char* const pucLocal = ZT_StatTracker_Neighbours::Get().GetLocalSurvivalScores();
        if (!pucLocal)
            return;
        // The callback needs an array of fixed size, which the raw pointer cannot give, so it
        // works on a copy that is then written back.
        unsigned char aucBlock[kuBlockBytes];
        std::memcpy(aucBlock, pucLocal, kuBlockBytes);
        fn(true, aucBlock);
        std::memcpy(pucLocal, aucBlock, kuBlockBytes);
        return;
    }
    for (unsigned int u = 0; u < uPlayers; ++u)
    {
        unsigned char aucBlock[kuBlockBytes] = {};
        // A player whose block cannot be read is passed over entirely, including any XP the
        // callback would have given.
        if (!rxNeighbours.GetLobbyPlayerBlock(u, aucBlock))
            continue;
        fn(rxNeighbours.IsLobbyPlayerLocal(u), aucBlock);
        // On a client the changed copy is dropped, while the callback's other effects, such as XP
        // for the local player, stand.
        if (ZT_Settings::s_bIsServer)
            rxNeighbours.SetLobbyPlayerBlock(u, aucBlock);
    }
}
} // namespace
} // namespace ZT_StatTracker_SurvivalBonus_Local


bool ZT_StatTracker::HasLocalPlayerJIP() { return ZT_StatTracker_SurvivalNeighbours::Get().HasLocalPlayerJIP(); }

void ZT_StatTracker::ApplySurvivalBonusToPlayer(bool bLocal, int a, int b, int c, int iHeld, int iUnbreached, int iAllHeld,
                                                unsigned char (&aucBlock)[336])
{
    using namespace ZT_StatTracker_SurvivalBonus_Local;
    // Checked per player, so a local player who joined in progress gets neither XP nor block
    // entries while the other players are still handled.
    if (bLocal && HasLocalPlayerJIP())
        return;
    int ia = 0, ib = 0, ic = 0;
    // The incapacitation and damage bonuses need at least two lobby players; otherwise ia, ib and
    // ic stay 0.
    if (N::Get().GetNumLobbyPlayers() >= 2)
    {
        // A set bit withholds a bonus: 1 for b, 2 for a, 4 for c. The mode then drops one of the
        // first two, so they never pay together. With posts in the mode, a = 200, b = 100 and c =
        // 50, flags 0 give 200 + 50 and flags 2 give only 50.
        unsigned char const ucFlags = aucBlock[328];
        ib = ucFlags & 1u ? 0 : b;
        ia = ucFlags & 2u ? 0 : a;
        ic = ucFlags & 4u ? 0 : c;
        (ModeHasCommandPosts() ? ib : ia) = 0;
    }
    int iValue = iHeld + iUnbreached + iAllHeld + ia + ib + ic;
    if (bLocal)
        ModifyAndAddXP(iValue, ZT_XP_REWARD_TYPE_SURVIVAL, 0);
    // The XP is added before this return, so a client still rewards its own player; only the
    // server fills in the block.
    if (!ZT_Settings::s_bIsServer)
        return;
    unsigned int const w = Wave();
    // Five rows of 2-byte entries start 30 bytes apart, which leaves room for 15 waves each, and
    // the round entries follow at 294. Wave index 3 writes its held points at 150 and its
    // unbreached points at 180. Held and all-held share one entry.
    PutU16(aucBlock, 144 + 2 * w, iAllHeld + iHeld);
    PutU16(aucBlock, 174 + 2 * w, iUnbreached);
    PutU16(aucBlock, 204 + 2 * w, ib);
    PutU16(aucBlock, 234 + 2 * w, ia);
    PutU16(aucBlock, 264 + 2 * w, ic);
}

void ZT_StatTracker::ApplySurvivalBonus()
{
    using namespace ZT_StatTracker_SurvivalBonus_Local;
    Tolva_Blueprint const* const pxBonus = Tolva_Blueprint_System::GetBlueprintByHashID(kuStatsType, kuSurvivalBonusBlueprint);
    // Leaving here skips CountPosts and the summary too, so the posts' breach marks stay set.
    if (!pxBonus || HasLocalPlayerJIP())
        return;
    // Counted once, ahead of the player loop, because counting clears the breach marks; inside the
    // loop the second player would be paid as if nothing was breached.
    PostTotals const xTotals = CountPosts(*pxBonus);
    int const a = ScaledBonus(*pxBonus, kuNotIncapacitatedWithPosts);
    int const b = ScaledBonus(*pxBonus, kuNotIncapacitatedWithoutPosts);
    int const c = ScaledBonus(*pxBonus, kuNoDamage);
    ForEachBlock([&](bool bLocal, unsigned char (&aucBlock)[kuBlockBytes]) {
        ApplySurvivalBonusToPlayer(bLocal, a, b, c, xTotals.m_iHeld, xTotals.m_iUnbreached, xTotals.m_iAllHeld, aucBlock);
    });
    RaiseWaveSummary();
}

void ZT_StatTracker::ApplySurvivalBonusEndOfStage()
{
    using namespace ZT_StatTracker_SurvivalBonus_Local;
    ZT_StatTracker_SurvivalState& rxState = ZT_StatTracker_GetSurvivalState();
    // Adds to the running totals, so each call counts the posts again. Each active post that still
    // stands raises event 149.
    ForEachActivePost([&](Post& rxPost) {
        ++rxState.m_uTotalCommandPost;
        if (rxPost.m_iState == kiPostLost)
            ++rxState.m_uNumberOfCommandPostBreached;
        else
            Shared_StatTracker::HandleEvent(149u, 1);
        return true;
    });
}

void ZT_StatTracker::ApplySurvivalBonusOnDeath()
{
    using namespace ZT_StatTracker_SurvivalBonus_Local;
    ZT_StatTracker_SurvivalState& rxState = ZT_StatTracker_GetSurvivalState();
    // On death every active post counts as breached, whatever its state, and no event 149 is
    // raised.
    ForEachActivePost([&](Post&) {
        ++rxState.m_uTotalCommandPost;
        ++rxState.m_uNumberOfCommandPostBreached;
        return true;
    });
}

void ZT_StatTracker::ApplyRoundCompletionBonus()
{
    using namespace ZT_StatTracker_SurvivalBonus_Local;
    Tolva_Blueprint const* const pxRound = Tolva_Blueprint_System::GetBlueprintByHashID(kuStatsType, kuRoundCompletionBlueprint);
    if (!pxRound)
        return;
    int iXP = pxRound->GetParameterAsInt(Tolva_GetHashID("XP"), 0);
    ModifyAndAddXP(iXP, ZT_XP_REWARD_TYPE_SCALED_SCOREBOARD, 0);
    // Rounds 1 to 5 become entries 0 to 4: round 3 is entry 2, at offset 298. Later rounds
    // overwrite the fifth entry.
    unsigned int const uRound = std::clamp(N::Get().GetRoundNumber(), 1u, 5u) - 1;
    ForEachBlock([&](bool, unsigned char (&aucBlock)[kuBlockBytes]) { PutU16(aucBlock, 294 + 2 * uRound, iXP); });
    Shared_StatTracker::HandleEvent(46u, 1);
}

void ZT_StatTracker::ResetWaveBonusScore() { ZT_StatTracker_GetSurvivalState().m_bChallengeBonus = false; }

void ZT_StatTracker::SetupWaveBonusForScoreboard()
{
    using namespace ZT_StatTracker_SurvivalBonus_Local;
    ZT_StatTracker_SurvivalState& rxState = ZT_StatTracker_GetSurvivalState();
    // Keeps the challenge's state as it is at this moment; the copy then stays until the next
    // setup or ResetWaveBonusScore.
    rxState.m_bChallengeBonus = rxState.m_xChallenge.m_bInProgress;
}

unsigned int ZT_StatTracker::GetTotalCommandPosts() { return ZT_StatTracker_GetSurvivalState().m_uTotalCommandPost; }

unsigned int ZT_StatTracker::GetNumberOfCommandPostsBreached()
{
    using namespace ZT_StatTracker_SurvivalBonus_Local;
    return ZT_StatTracker_GetSurvivalState().m_uNumberOfCommandPostBreached;
}
