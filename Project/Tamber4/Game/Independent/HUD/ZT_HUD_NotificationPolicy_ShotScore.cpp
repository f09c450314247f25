// The shot-score notices: the callout list from blueprints, the callouts an
// attack-score message switches on, and the notification made of them.
//
// The message's fields by their place in its stream: tagged kills (1),
// detonations (2), the shot flags (3), the extra attack flags (4), distance,
// damaging and firing items, kills (8), the wound count (9, the record's
// second count), the flag byte (10, the record's third), the byte after the
// containers (12), the direct and explosive counts (13, 14), flag words A and
// B (15, 16), the victim (17), and the lists: attacks (19, the first kind
// list), kill points (20, hit locations), wound points (21, the second kind
// list) and destroyed items (22, item categories).
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"

#include <cmath>

namespace ZT_HUD_ShotScore_Local
{
namespace
{
using Policy = ZT_HUD_NotificationPolicy_ShotScore;
constexpr unsigned int kuSpecialExplosiveItem = Tolva_GetHashID("Satchel Charge");
constexpr unsigned int kuSpecialItem = Tolva_GetHashID("Artillery Strike");
constexpr unsigned int kuPanzerfaust = Tolva_GetHashID("Panzerfaust");
constexpr unsigned int kuRankTextPrefix = Tolva_GetHashID("HUD_LongShotRank_");
constexpr unsigned int kuRankNamePrefix = Tolva_GetHashID("Rank_");
constexpr unsigned int kuRankIcons = Tolva_GetHashID("RankIcons");
constexpr unsigned int kuRankSmallIconPrefix = Tolva_GetHashID("SmallIcon");
constexpr unsigned int kuStatsType = Tolva_GetHashID("Stats");
constexpr wchar_t kwszRankChanged[] = L"ZT.HUD.ShotScore.LongShot.RankChanged";

// g_pxNeighbours starts at the default object and Set swaps null back to it, so Get can
// dereference the pointer without a check.
ZT_HUD_ShotScoreNeighbours g_xDefaultNeighbours;
ZT_HUD_ShotScoreNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;

// uBit counts from 0 at the lowest bit and must stay below 32, since a wider shift is undefined.
// Narrower message fields widen on the way in. Bit(0x10, 4) is true, Bit(0x10, 3) is false.
bool Bit(unsigned int uWord, unsigned int uBit) { return ((uWord >> uBit) & 1u) != 0; }

// Looks at the first member of each entry alone; the second plays no part. An empty list gives
// false.
bool HoldsCategory(ZT_ScoreNodeVector<uint32_t> const& rxList, uint32_t uCategory)
{
    for (auto const& rxEntry : rxList)
        if (rxEntry.first == uCategory)
            return true;
    return false;
}

// Whether a listed game-mode blueprint is the current mode's.
struct GameModeMatch final : Tolva_Blueprint_ParameterEnumerator
{
    // Reports through bMatch, not through its result, which stays true even after a match. Values
    // that are not hashes are passed over, so they can't match by accident.
    bool Enumerate(unsigned int, char const*, Tolva_Value const& xValue) override
    {
        if (xValue.GetValueType() == Tolva_Value::VALUE_TYPE_HASH && xValue.GetHash() == uCurrent)
            bMatch = true;
        return true;
    }
    unsigned int uCurrent = 0;
    bool bMatch = false;
};

// Null means that the page and string pair has no text. Append treats that as nothing to add,
// while CreateAndQueueNotification gives up the whole notice when a format is missing.
wchar_t const* MenuText(unsigned int uPage, unsigned int uString)
{
    return Tolva_HashedLocalisedText::IsValidString(uPage, uString) ? Tolva_HashedLocalisedText::GetString(uPage, uString) : nullptr;
}
} // namespace
} // namespace ZT_HUD_ShotScore_Local

ZT_HUD_ShotScoreNeighbours& ZT_HUD_ShotScoreNeighbours::Get() { return *ZT_HUD_ShotScore_Local::g_pxNeighbours; }

// Stores the bare pointer and never deletes it, so the caller keeps ownership and the object must
// outlive its use here. Passing null restores the default.
void ZT_HUD_ShotScoreNeighbours::Set(ZT_HUD_ShotScoreNeighbours* pxNeighbours)
{
    ZT_HUD_ShotScore_Local::g_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_HUD_ShotScore_Local::g_xDefaultNeighbours;
}

// Zero stands for no item, an unknown item and a type whose category is itself 0; callers can't
// tell these apart.
unsigned int ZT_HUD_ShotScoreNeighbours::GetItemCategory(unsigned int uItemHash)
{
    ZT_ItemType const* const pxType = uItemHash ? ZT_ItemTypeStore::GetItemType(uItemHash) : nullptr;
    return pxType ? static_cast<unsigned int>(pxType->GetCategory()) : 0u;
}

// Goes from the victim's guid to the actor, then to that actor's player info. ruPlayerInfoGuid is
// written only once both are found, so a caller may use it only after a non-null name.
wchar_t const* ZT_HUD_ShotScoreNeighbours::GetVictimPlayerName(unsigned int uVictimGuid, unsigned int& ruPlayerInfoGuid)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uVictimGuid);
    if (!pxActor)
        return nullptr;
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxActor->GetPlayerInfoGuid(), true);
    if (!pxInfo)
        return nullptr;
    ruPlayerInfoGuid = pxInfo->GetGuid();
    return pxInfo->GetName();
}

void ZT_HUD_NotificationPolicy_ShotScore::Initialise()
{
    ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_ShotScore>::Initialise();
    InitialiseShotScoreThresholdValues();
    InitialiseShotScoreCalloutList();
}

void ZT_HUD_NotificationPolicy_ShotScore::Shutdown()
{
    ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_ShotScore>::Shutdown();
    // Swapping with an empty temporary frees the storage, where clear() would keep the capacity.
    // The loops over the list then have nothing to visit until Initialise fills it again.
    std::vector<CalloutEntry>().swap(s_xCalloutList);
}

// Each threshold's current value doubles as the fallback for its parameter. A missing blueprint or
// parameter therefore leaves what was there, including a value loaded by an earlier call.
void ZT_HUD_NotificationPolicy_ShotScore::InitialiseShotScoreThresholdValues()
{
    Tolva_Blueprint const* const pxBP =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Notification::GetBlueprintTypeHash(), kuThresholdsBlueprint);
    if (!pxBP)
        return;
    struct Entry
    {
        char const* szName;
        float* pfValue;
    } const axEntries[] = {{"NearAMPObjectDistKillThreshold", &s_fNearAMPObjectDistKillThreshold},
                           {"LongDistKillThreshold", &s_fLongDistKillThreshold},
                           {"ExtremeDistKillThreshold", &s_fExtremeDistKillThreshold},
                           {"LowHealthThreshold", &s_fLowHealthThreshold},
                           {"SnapShotThreshold", &s_fSnapShotThreshold},
                           {"WhisperDistKillThreshold", &s_fWhisperDistKillThreshold}};
    for (Entry const& rxEntry : axEntries)
        *rxEntry.pfValue = pxBP->GetParameterAsFloat(Tolva_GetHashID(rxEntry.szName), *rxEntry.pfValue);
}

// Builds a table indexed by callout number, so the slot numbers in the Interpret functions are
// positions in this list. Slots that no child blueprint claims stay as the resize made them.
void ZT_HUD_NotificationPolicy_ShotScore::InitialiseShotScoreCalloutList()
{
    using namespace ZT_HUD_ShotScore_Local;
    // Emptying first makes the resize rebuild every slot; resizing a list that is already full
    // would keep the old entries.
    s_xCalloutList.clear();
    s_xCalloutList.reserve(kuNumCallouts);
    s_xCalloutList.resize(kuNumCallouts);
    unsigned int const uType = ZT_HUD_Notification::GetBlueprintTypeHash();
    unsigned int const uCurrentMode = ZT_Settings::GetGameModeRules().GetBPHash();
    unsigned int const uChildren = Tolva_Blueprint_System::GetNumChildBlueprints(uType, kuCalloutListBlueprint, false);
    for (unsigned int u = 0; u < uChildren; ++u)
    {
        Tolva_Blueprint const* const pxChild = Tolva_Blueprint_System::GetChildBlueprint(uType, kuCalloutListBlueprint, false, u);
        if (!pxChild)
            continue;
        // A child without the index parameter reads as 0 and is dropped along with negative and
        // too large ones. Slot 0 is thus never filled from a blueprint, which
        // FindPrimaryAttributeTextHash relies on for its "nothing found" case. If two children
        // give the same index, the later one overwrites the earlier.
        int const iIndex = pxChild->GetParameterAsInt(kuParamCalloutIndex, 0);
        if (iIndex < 1 || iIndex >= static_cast<int>(kuNumCallouts))
            continue;
        GameModeMatch xModes;
        xModes.uCurrent = uCurrentMode;
        unsigned int const uListed = pxChild->EnumerateParameters(kszParamGameMode, 2, xModes);
        CalloutEntry& rxSlot = s_xCalloutList[static_cast<unsigned int>(iIndex)];
        rxSlot.bPrimary = pxChild->GetParameterAsBool(kuParamPrimary, false);
        rxSlot.iPriority = pxChild->GetParameterAsInt(kuParamPriority, 0);
        rxSlot.uTextHash = pxChild->GetParameterAsHash(kuParamText, 0);
        rxSlot.bActive = false;
        // Listing no modes means the callout is valid in all of them. A child that lists two
        // modes, neither of them current, has uListed nonzero and bMatch false, so it is switched
        // off for this mode.
        rxSlot.bValidForGameMode = uListed == 0 || xModes.bMatch;
    }
}

// Clears the per-message state only. Text, priority and mode validity come from the blueprints and
// must survive from one message to the next.
void ZT_HUD_NotificationPolicy_ShotScore::ResetDisplayData()
{
    for (CalloutEntry& rxEntry : s_xCalloutList)
        rxEntry.bActive = false;
}

// The kill's count, kind and weapon slots.
void ZT_HUD_NotificationPolicy_ShotScore::InterpretKillSlots(ZT_Message_ApplyAttackScore const& rxM, unsigned int uKillType, bool bAlt)
{
    using namespace ZT_HUD_ShotScore_Local;
    unsigned int const uCategory = ZT_HUD_ShotScoreNeighbours::Get().GetItemCategory(rxM.m_uDamagingItem);
    unsigned int const uA = rxM.m_uShotFlagsA;
    unsigned int const uB = rxM.m_uShotFlagsB;
    // Slot 1 goes on for every message, whatever its contents, subject only to the game-mode
    // filter at the end of InterpretAttackScoreMessage.
    Set(1, true);
    // At most one of these three is on: 2 kills give slot 27, 3 give 28, 4 or more give 29, and 0
    // or 1 give none.
    Set(27, rxM.m_ucKills == 2);
    Set(28, rxM.m_ucKills == 3);
    Set(29, rxM.m_ucKills > 3);
    // With bAlt, slot 100 takes the place of slot 9 whatever the kill type. InterpretTargetSlots
    // makes a like swap, 100 for 4, so both functions must get the same bAlt.
    if (bAlt)
        Set(100, true);
    else
        Set(9, uKillType == 1);
    // These categories count for kill type 0 alone; the block below has its own set for type 2. A
    // damaging item of category 3 gives slot 73 here and nothing under type 2.
    if (uKillType == 0)
    {
        Set(72, uCategory == 2);
        Set(73, uCategory == 3);
        Set(74, uCategory == 5);
        Set(75, uCategory == 4);
    }
    if (uKillType == 2)
    {
        Set(24, uCategory == 15);
        Set(20, uCategory == 10);
        Set(21, uCategory == 11);
        Set(22, uCategory == 13);
        Set(23, uCategory == 14);
        Set(25, rxM.m_uDamagingItem == kuSpecialExplosiveItem);
        Set(76, rxM.m_uDamagingItem == kuPanzerfaust);
        Set(26, Bit(uA, 11));
    }
    // Needs both an explosive kill and category 28 in the item list; either one alone leaves the
    // slot off.
    Set(19, rxM.m_ucExplosiveKills != 0 && HoldsCategory(rxM.m_axItemCategories, 28));
    Set(39, uKillType == 4);
    Set(71, uKillType == 3);
    Set(30, Bit(uB, 16));
}

// The hit locations', enemy types' and destroyed vehicles' slots; true for a grenade kill.
bool ZT_HUD_NotificationPolicy_ShotScore::InterpretTargetSlots(ZT_Message_ApplyAttackScore const& rxM, bool bAlt)
{
    // This count only gates the m_axVehicleTypes loop below. When it is zero that list is ignored,
    // even if it holds entries.
    unsigned int const uWounds = rxM.m_ucVehiclesDestroyed;
    bool bGrenadeKill = false;
    for (auto const& rxEntry : rxM.m_axHitLocations)
    {
        // Indexed by the entry's first value, with 0 for "no slot". Value 4 gives slot 12 and
        // value 9 gives slot 91, while 0 and 1 give nothing. Value 12 lies past the table and only
        // raises bGrenadeKill; larger values are ignored.
        constexpr int kaiKillPoint[12] = {0, 0, 14, 11, 12, 15, 13, 10, 18, 91, 16, 17};
        if (rxEntry.first < 12 && kaiKillPoint[rxEntry.first] != 0)
            Set(static_cast<unsigned int>(kaiKillPoint[rxEntry.first]), true);
        else if (rxEntry.first == 12)
            bGrenadeKill = true;
    }
    for (auto const& rxEntry : rxM.m_axEnemyTypes)
    {
        unsigned int const uCode = rxEntry.first;
        // Several entries may each switch on a slot, so one message can light more than one of
        // these. Unlisted codes fall through to the default without effect.
        switch (uCode)
        {
        case 0: Set(2, true); break;
        case 1: Set(5, true); break;
        case 2: Set(bAlt ? 100 : 4, true); break;
        case 3: Set(3, true); break;
        case 4: Set(85, true); break;
        case 5: Set(86, true); break;
        case 13: Set(7, true); break;
        case 14: Set(6, true); break;
        default:
            // Six consecutive codes map onto six consecutive slots: 19 gives 94, 21 gives 96 and
            // 24 gives 99.
            if (uCode >= 19 && uCode <= 24)
                Set(94 + (uCode - 19), true);
            break;
        }
    }
    if (uWounds != 0)
        for (auto const& rxEntry : rxM.m_axVehicleTypes)
        {
            // Kinds 0, 10 and 13 share slot 31; the other listed kinds have a slot each.
            switch (rxEntry.first)
            {
            case 0:
            case 10:
            case 13: Set(31, true); break;
            case 2: Set(36, true); break;
            case 3: Set(32, true); break;
            case 4: Set(38, true); break;
            case 7: Set(33, true); break;
            case 9: Set(35, true); break;
            case 11: Set(37, true); break;
            case 12: Set(34, true); break;
            default: break;
            }
        }
    // Handed back instead of set here because its slot, 61, depends on the game mode, which
    // InterpretShotFlagSlots checks.
    return bGrenadeKill;
}

// The shot flags' slots.
void ZT_HUD_NotificationPolicy_ShotScore::InterpretShotFlagSlots(ZT_Message_ApplyAttackScore const& rxM, unsigned int uKillType, bool bGrenadeKill)
{
    using namespace ZT_HUD_ShotScore_Local;
    unsigned int const uA = rxM.m_uShotFlagsA;
    unsigned int const uB = rxM.m_uShotFlagsB;
    // Slot first, bit second: Pair{40, 19} makes slot 40 follow bit 19 of flag word B. Both tables
    // in this function read word B, so a flag from word A needs its own line.
    struct Pair
    {
        unsigned int uSlot;
        unsigned int uBit;
    };
    for (Pair const& rxPair : {Pair{40, 19}, Pair{41, 20}, Pair{43, 25}, Pair{45, 22}, Pair{46, 23}, Pair{47, 24}, Pair{42, 26},
                               Pair{44, 21}})
        Set(rxPair.uSlot, Bit(uB, rxPair.uBit));
    // Needs bit 16 of word A set, whereas slot 87 below needs it clear, so the two are never on
    // together. Kill type 2 also keeps this one off.
    Set(48, Bit(uA, 16) && uKillType != 2);
    Set(62, rxM.m_ucDetonations > 1);
    Set(55, rxM.m_ucTaggedKills != 0);
    Set(57, Bit(uB, 8));
    Set(59, Bit(uB, 18));
    Set(64, Bit(uB, 27));
    Set(65, Bit(uA, 25));
    Set(87, rxM.m_ucDirectKills != 0 && Bit(rxM.m_usFlags, 3) && !Bit(uA, 16));
    Set(88, Bit(uA, 19));
    Set(89, Bit(uA, 20));
    Set(90, Bit(uA, 21));
    // Bit 1 is required; after that either a second direct kill or bit 2 is enough. With bit 1 set
    // and one direct kill, the slot depends on bit 2 alone.
    Set(63, Bit(rxM.m_usFlags, 1) && (rxM.m_ucDirectKills > 1 || Bit(rxM.m_usFlags, 2)));
    for (Pair const& rxPair : {Pair{50, 28}, Pair{51, 29}, Pair{60, 30}, Pair{58, 31}, Pair{67, 12}, Pair{68, 14}, Pair{69, 15},
                               Pair{70, 13}, Pair{77, 3}, Pair{80, 11}, Pair{81, 10}})
        Set(rxPair.uSlot, Bit(uB, rxPair.uBit));
    Set(56, Bit(uA, 12));
    Set(78, Bit(uA, 13));
    Set(79, Bit(uA, 14));
    Set(82, Bit(uA, 15));
    Set(83, Bit(rxM.m_usFlags, 8));
    // The top three bits of word A are read as a number from 0 to 7, and 2 rules the slot out. A
    // word with only bit 30 set among those three gives 2.
    Set(92, Bit(uA, 6) && rxM.m_ucMeleeType != 0 && ((uA >> 29) & 7u) != 2);
    // In adversarial modes these six slots are not touched, so they keep the cleared state that
    // ResetDisplayData gave them.
    if (!ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()))
    {
        Set(54, Bit(uB, 7));
        Set(66, Bit(uB, 4));
        Set(84, Bit(uA, 17));
        Set(61, bGrenadeKill);
        // Tests bits, not size: values 2 to 7 have bit 1 or bit 2 set, while 1 and 8 have neither.
        Set(52, Bit(rxM.m_ucMultiplier, 1) || Bit(rxM.m_ucMultiplier, 2));
        Set(53, Bit(uB, 1));
    }
    Set(93, rxM.m_uDamagingItem == kuSpecialItem);
}

// Turns one message into active flags in s_xCalloutList, which the text functions read afterwards.
// The list is shared static state, so each message overwrites the result of the last one.
void ZT_HUD_NotificationPolicy_ShotScore::InterpretAttackScoreMessage(ZT_Message_ApplyAttackScore const& rxM)
{
    using namespace ZT_HUD_ShotScore_Local;
    // Must come first: slots lit by the previous message would otherwise carry over wherever this
    // message doesn't write them.
    ResetDisplayData();
    // Bits 11 to 13 hold the kill type, 0 to 7. Flags of 0x1000 shift down to 2.
    unsigned int const uKillType = (rxM.m_usFlags >> 11) & 7u;
    bool const bAlt = Bit(rxM.m_ucExtraFlags, 1);
    InterpretKillSlots(rxM, uKillType, bAlt);
    bool const bGrenadeKill = InterpretTargetSlots(rxM, bAlt);
    InterpretShotFlagSlots(rxM, uKillType, bGrenadeKill);
    // The mode filter runs last, once all slots are written, so the three functions above need not
    // know which callouts the mode allows.
    for (CalloutEntry& rxEntry : s_xCalloutList)
        rxEntry.bActive = rxEntry.bActive && rxEntry.bValidForGameMode;
}

// Picks the active primary callout with the highest priority. The strict comparison lets the lower
// slot win a tie: slots 5 and 9, both at priority 10, give 5. A priority of 0 can never win.
unsigned int ZT_HUD_NotificationPolicy_ShotScore::FindPrimaryAttributeTextHash(ZT_Message_ApplyAttackScore const&)
{
    unsigned int uBest = 0;
    unsigned int uBestPriority = 0;
    for (unsigned int u = 1; u < s_xCalloutList.size(); ++u)
    {
        CalloutEntry const& rxEntry = s_xCalloutList[u];
        if (rxEntry.bPrimary && rxEntry.bActive && static_cast<unsigned int>(rxEntry.iPriority) > uBestPriority)
        {
            uBest = u;
            uBestPriority = static_cast<unsigned int>(rxEntry.iPriority);
        }
    }
    // With no winner uBest is still 0, the slot that no blueprint fills, and the caller's text
    // check decides whether a notice can be made.
    return s_xCalloutList.empty() ? 0u : s_xCalloutList[uBest].uTextHash;
}

// Chooses up to s_uMaxNumSecondaryAttributes active callouts that aren't primary, then joins their
// texts into field 2. InterpretAttackScoreMessage must have run for the same message, as the
// active flags are the only input.
void ZT_HUD_NotificationPolicy_ShotScore::CreateSecondaryAttributeString(ZT_Message_ApplyAttackScore const&,
                                                                        ZT_HUD_Notification& rxNotification)
{
    using namespace ZT_HUD_ShotScore_Local;
    unsigned int auChosen[s_uMaxNumSecondaryAttributes] = {};
    unsigned int uCount = 0;
    for (unsigned int u = 1; u < s_xCalloutList.size(); ++u)
    {
        CalloutEntry const& rxEntry = s_xCalloutList[u];
        if (rxEntry.bPrimary || !rxEntry.bActive)
            continue;
        // Until the array is full, callouts are taken without looking at priority.
        if (uCount < s_uMaxNumSecondaryAttributes)
        {
            auChosen[uCount++] = u; // visited in slot order: the list stays sorted
            continue;
        }
        // Once full, a newcomer is weighed against auChosen[0], the lowest slot number held, and
        // needs a strictly higher priority to get in.
        if (static_cast<unsigned int>(rxEntry.iPriority) <= static_cast<unsigned int>(s_xCalloutList[auChosen[0]].iPriority))
            continue;
        // Drops the first entry and closes the gap. As u is larger than every slot held, adding it
        // at the end keeps the order: 12, 30, 41 with 50 coming in becomes 30, 41, 50.
        for (unsigned int v = 1; v < uCount; ++v)
            auChosen[v - 1] = auChosen[v];
        auChosen[uCount - 1] = u;
    }
    wchar_t awcLine[kuLineChars] = {};
    unsigned int uLength = 0;
    // Accepts null as empty text and cuts whatever doesn't fit. uLength stops at kuLineChars - 1,
    // which leaves room for the terminator written after the loop.
    auto const Append = [&](wchar_t const* wszText) {
        for (unsigned int c = 0; wszText && wszText[c] && uLength + 1 < kuLineChars; ++c)
            awcLine[uLength++] = wszText[c];
        awcLine[uLength] = 0;
    };
    wchar_t const* const wszSeparator = MenuText(kuMenuPage, kuSeparator);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Append(MenuText(kuMenuPage, s_xCalloutList[auChosen[u]].uTextHash));
        if (u + 1 < uCount)
            Append(wszSeparator);
    }
    // Field 2 is made even when nothing was chosen, with an empty line.
    rxNotification.CreateTextStringField(2, awcLine);
}

void ZT_HUD_NotificationPolicy_ShotScore::CreateAndQueueNotification(ZT_Message_ApplyAttackScore const& rxMessage, int iXP)
{
    using namespace ZT_HUD_ShotScore_Local;
    ZT_HUD_NotificationHandler* const pxHandler = GetNotificationHandler();
    // Tested before anything is created, so this exit has nothing to release.
    if (!ZT_Actor_HUDHandler::AreShotCalloutsEnabled() || !pxHandler)
        return;
    ZT_HUD_Notification* const pxNotification = CreateNotification_Internal(*pxHandler, kuNotificationBlueprint);
    if (!pxNotification)
        return;
    Tolva_Blueprint const* const pxBP =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Notification::GetBlueprintTypeHash(), kuNotificationBlueprint);
    // Has to precede both text functions below; they take the message but work from the flags this
    // call leaves in the list.
    InterpretAttackScoreMessage(rxMessage);
    unsigned int const uPage = pxBP->GetParameterAsHash(kuParamTextPage, 0);
    wchar_t const* const wszDistance = MenuText(uPage, pxBP->GetParameterAsHash(kuParamDistanceFormat, 0));
    wchar_t const* const wszXP = MenuText(uPage, pxBP->GetParameterAsHash(kuParamXPFormat, 0));
    unsigned int const uPrimary = FindPrimaryAttributeTextHash(rxMessage);
    if (!wszDistance || !wszXP || !Tolva_HashedLocalisedText::IsValidString(uPage, uPrimary))
    {
        // The notification has not been queued yet, so it is still this function's to delete.
        delete pxNotification;
        return;
    }
    ZT_HUD_ShotScoreNeighbours& rxN = ZT_HUD_ShotScoreNeighbours::Get();
    wchar_t awcText[kuLineChars] = L" ";
    float const fDistance = rxMessage.m_fDistance;
    // Outside this range field 0 keeps the single space: 250 is formatted, while 0 and 1000 are
    // not. A NaN fails the first comparison and also leaves the space.
    if (fDistance < 1000.0f && std::fabs(fDistance) >= 1e-6f)
        ZT_HUD_CheckedFormat(awcText, kuLineChars, wszDistance, "f", static_cast<double>(fDistance));
    pxNotification->CreateTextStringField(0, awcText);
    pxNotification->CreateTextField(1, uPage, uPrimary);
    CreateSecondaryAttributeString(rxMessage, *pxNotification);
    ZT_HUD_CheckedFormat(awcText, kuLineChars, wszXP, "i", iXP);
    pxNotification->CreateTextStringField(3, awcText);

    unsigned int const uMode = ZT_Settings::GetGameMode();
    unsigned int const uWeaponCategory = rxN.GetItemCategory(rxMessage.m_uFiringItem);
    // Goes by the firing item's category, unlike InterpretKillSlots, which uses the damaging
    // item's.
    if ((uMode == 3 || uMode == 16) && uWeaponCategory >= 2 && uWeaponCategory <= 5 && rxMessage.m_ucKills != 0)
    {
        unsigned int const uRank = rxN.GetLongShotRank(fDistance);
        // Only a rank above the stored one is announced, and it then becomes the new mark, so
        // repeating a rank stays silent. The limit of 4 also keeps the rank to the one digit that
        // acDigit can hold.
        if (uRank > s_eLongShotRank && uRank <= 4)
        {
            s_eLongShotRank = static_cast<unsigned char>(uRank);
            char const acDigit[2] = {static_cast<char>('0' + uRank), 0};
            // Extends the prefix hash by the digit and the suffix; rank 3 asks for
            // HUD_LongShotRank_3_CAPS. Field 4 is created nowhere else here, which lets
            // Cmd_LongShotRankChanged take its presence as the sign of a new rank.
            pxNotification->CreateTextField(4, uPage, Tolva_ConcatenateHashID(Tolva_ConcatenateHashID(kuRankTextPrefix, acDigit), "_CAPS"));
        }
    }
    if (ZT_GameMode::IsAdversarialMP(uMode))
    {
        unsigned int uInfoGuid = 0;
        // Fields 5 to 8 build on each other: without a name none is made, and without a lobby rank
        // only the name is.
        if (wchar_t const* const wszVictim = rxN.GetVictimPlayerName(rxMessage.m_uNotableVictim, uInfoGuid))
        {
            pxNotification->CreateTextStringField(5, wszVictim);
            int iRank = 0;
            if (rxN.GetLobbyRank(uInfoGuid, iRank))
            {
                // Ranks below 1 count as 1, so the name, the number and the icon below all use the
                // same positive rank. The number is padded to two digits, 7 showing as 07.
                unsigned int const uRank = iRank < 1 ? 1u : static_cast<unsigned int>(iRank);
                pxNotification->CreateTextField(6, kuRankPage, Tolva_ConcatenateHashID(kuRankNamePrefix, uRank, 2));
                wchar_t awcRank[8];
                ZT_HUD_CheckedFormat(awcRank, 8, L"%02d", "i", static_cast<int>(uRank));
                pxNotification->CreateTextStringField(7, awcRank);
                pxNotification->CreateTiledTextureFieldFromBPParams(8, kuStatsType, kuRankIcons,
                                                                    Tolva_ConcatenateHashID(kuRankSmallIconPrefix, uRank, 2));
            }
        }
    }
    // Created for every notice, as 1 or 0, unlike the optional fields 4 to 8.
    pxNotification->CreateIntField(9, Bit(rxMessage.m_usFlags, 4) ? 1 : 0);
    pxHandler->QueueNotification_Internal(pxNotification, -1);
}

// Prints 1 when the notification at index 0 has field 4, else 0. One waiting behind it is not
// considered, and having no handler or no notification also prints 0.
bool ZT_HUD_NotificationPolicy_ShotScore::Cmd_LongShotRankChanged(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Command to Indicate if our Long Shot rank Changed ");
        return true;
    }
    ZT_HUD_NotificationHandler const* const pxHandler = GetNotificationHandler();
    ZT_HUD_Notification const* const pxFront = pxHandler ? pxHandler->GetNotificationByIndex(0) : nullptr;
    Tolva_CommandConsole::Printf(pxFront && pxFront->GetField(4) ? L"1" : L"0");
    return true;
}

void ZT_HUD_NotificationPolicy_ShotScore::AddCmdsAndVars()
{
    // Removing first makes a repeated call harmless, as the command is never added on top of
    // itself.
    RemoveCmdsAndVars();
    ZT_HUD_NotificationHandlerTemplate<ZT_HUD_NotificationPolicy_ShotScore>::AddCmdsAndVars();
    Tolva_CommandConsole::AddCmd(ZT_HUD_ShotScore_Local::kwszRankChanged, &Cmd_LongShotRankChanged);
}

void ZT_HUD_NotificationPolicy_ShotScore::RemoveCmdsAndVars()
{
    ZT_HUD_NotificationHandlerTemplate<ZT_HUD_NotificationPolicy_ShotScore>::RemoveCmdsAndVars();
    // The check allows a call when the command was never added, which happens on the first
    // AddCmdsAndVars.
    if (Tolva_CommandConsole::CmdExists(ZT_HUD_ShotScore_Local::kwszRankChanged))
        Tolva_CommandConsole::RemoveCmd(ZT_HUD_ShotScore_Local::kwszRankChanged);
}
