// The AMP, rivalry, collectible and reward notices.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include <cmath>

namespace ZT_HUD_Notices_Local
{
namespace
{
// Blueprint type names and parameter names are compared as hashes, so these keys have to match the
// names used in the blueprint data exactly. A mismatch gives no error here: the lookup yields its
// default, and the helpers below then leave the field out.
constexpr unsigned int kuItemTypesType = Tolva_GetHashID("ItemTypes");
constexpr unsigned int kuItemNamePageParam = 0x5966E98Eu;
constexpr unsigned int kuItemNameParam = 0x90BC6B2Bu;
constexpr unsigned int kuItemParam = Tolva_GetHashID("Item");
constexpr unsigned int kuUpgradeParam = Tolva_GetHashID("Upgrade");
constexpr unsigned int kuRewardParam = Tolva_GetHashID("reward");
constexpr unsigned int kuIconParam = Tolva_GetHashID("Icon");
constexpr unsigned int kuNameParam = Tolva_GetHashID("Name");
constexpr unsigned int kuTextPageParam = Tolva_GetHashID("TextPage");
constexpr unsigned int kuSmallIconParam = Tolva_GetHashID("SmallIcon");
constexpr unsigned int kuRankStat = Tolva_GetHashID("Rank");
// The three prefixes are not looked up by themselves. Tolva_ConcatenateHashID joins each with a
// rank or skill level to make the real key, as the reward cases 11 and 12 do.
constexpr unsigned int kuRankNamePrefix = Tolva_GetHashID("Rank_");
constexpr unsigned int kuLargeRankIconPrefix = Tolva_GetHashID("LargeIcon");
constexpr unsigned int kuPerkLevelPrefix = Tolva_GetHashID("PerkLevelRank");
constexpr unsigned int kuPerkIconParam = Tolva_GetHashID("Icon");

ZT_HUD_NoticeNeighbours g_xDefaultNeighbours;
// Holds a valid address from the start and after every Set, which is why Get can dereference it
// without a check.
ZT_HUD_NoticeNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;

// Tests that the string exists before fetching it, so a caller can tell missing text from real
// text by the null result.
wchar_t const* LocalisedOrNull(unsigned int uPage, unsigned int uString)
{
    return Tolva_HashedLocalisedText::IsValidString(uPage, uString) ? Tolva_HashedLocalisedText::GetString(uPage, uString)
                                                                     : nullptr;
}

// Hash 0 stands for "no blueprint" and skips the lookup. Because absent parameters are read with a
// default of 0, callers can pass a parameter straight in and handle "not set" and "not found" with
// one null check.
Tolva_Blueprint const* Find(unsigned int uType, unsigned int uHash)
{
    return uHash ? Tolva_Blueprint_System::GetBlueprintByHashID(uType, uHash) : nullptr;
}

// The name of the item type a blueprint's parameter names, when its string exists.
void ItemTypeNameField(ZT_HUD_Notification& rxNotification, unsigned int uField, Tolva_Blueprint const& rxFrom, unsigned int uParam)
{
    // A reward without this parameter gives 0, Find returns null, and the field stays uncreated
    // while the rest of the notice goes on being built.
    Tolva_Blueprint const* const pxItem = Find(kuItemTypesType, rxFrom.GetParameterAsHash(uParam, 0));
    if (!pxItem)
        return;
    unsigned int const uPage = pxItem->GetParameterAsHash(kuItemNamePageParam, 0);
    unsigned int const uName = pxItem->GetParameterAsHash(kuItemNameParam, 0);
    if (Tolva_HashedLocalisedText::IsValidString(uPage, uName))
        rxNotification.CreateTextField(uField, uPage, uName);
}

// The upgrade named by the reward's "Upgrade": its name (when the string
// exists) and its icon.
void UpgradeFields(ZT_HUD_Notification& rxNotification, unsigned int uNameField, unsigned int uIconField,
                   Tolva_Blueprint const& rxReward)
{
    // The hash is kept as well as the blueprint, since the icon field is built from type and hash
    // while the name is read from the blueprint.
    unsigned int const uUpgrade = rxReward.GetParameterAsHash(kuUpgradeParam, 0);
    Tolva_Blueprint const* const pxUpgrade = Find(kuItemTypesType, uUpgrade);
    if (!pxUpgrade)
        return;
    unsigned int const uPage = pxUpgrade->GetParameterAsHash(kuItemNamePageParam, 0);
    unsigned int const uName = pxUpgrade->GetParameterAsHash(kuItemNameParam, 0);
    // The name depends on two conditions: the notification must have room for that field index,
    // and the string must exist. Failing either one skips only the name; the icon below is still
    // created.
    if (uNameField < rxNotification.GetNumFields() && Tolva_HashedLocalisedText::IsValidString(uPage, uName))
        rxNotification.CreateTextField(uNameField, uPage, uName);
    rxNotification.CreateTiledTextureFieldFromBPParams(uIconField, kuItemTypesType, uUpgrade, kuIconParam);
}
} // namespace
} // namespace ZT_HUD_Notices_Local

// -- neighbours ----------------------------------------------------------------

ZT_HUD_NoticeNeighbours& ZT_HUD_NoticeNeighbours::Get() { return *ZT_HUD_Notices_Local::g_pxNeighbours; }

// Swaps the object that the notice code reaches through Get. Passing null restores the built-in
// default. Only the pointer is stored and nothing here deletes it, so the caller must keep the
// object alive until it has been replaced.
void ZT_HUD_NoticeNeighbours::Set(ZT_HUD_NoticeNeighbours* pxNeighbours)
{
    ZT_HUD_Notices_Local::g_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_HUD_Notices_Local::g_xDefaultNeighbours;
}

// The front end supplies a hash and Find turns it into a blueprint, so a hash of 0 comes back as
// null. The collectible notice drops itself in that case.
Tolva_Blueprint const* ZT_HUD_NoticeNeighbours::FindSpecificCollectibleBP(unsigned int uType, int iIndex)
{
    return ZT_HUD_Notices_Local::Find(ZT_HUD_NotificationPolicy_Collectible::kuCollectiblesType,
                                      ZT_FrontEnd_CollectableDetails::FindSpecificCollectibleBP(uType, iIndex));
}

// The arguments arrive as hash, type, index, and the type becomes a signed int to fit
// ZT_CollectibleData.
void ZT_HUD_NoticeNeighbours::SetPopUpCollectible(unsigned int uBlueprintHash, unsigned int uType, int iIndex)
{
    ZT_FrontEnd_CollectableDetails::SetPopupCollectible(ZT_CollectibleData{uBlueprintHash, static_cast<int>(uType), iIndex, 0});
}

int ZT_HUD_NoticeNeighbours::GetCurrentRank() { return Shared_StatTracker::GetTotalStatisticAsInt(ZT_HUD_Notices_Local::kuRankStat, 0); }

unsigned int ZT_HUD_NoticeNeighbours::GetCharacterSkillLevel()
{
    signed char const cLevel = ZT_Player::s_xPlayerProfile.GetPlayerProgress().GetCharacterSkillLevel();
    // The level is a signed char and can be negative. Cast directly, -1 would become 4294967295
    // and be used as a skill level; the clamp turns it into 0.
    return cLevel < 0 ? 0u : static_cast<unsigned int>(cLevel);
}

Tolva_Blueprint const* ZT_HUD_NoticeNeighbours::GetCharacterPerkBP(unsigned int uSkillLevel, unsigned int uPerk)
{
    return ZT_PlayerProfile_PlayerProgress::GetCharacterPerkBP(uSkillLevel, uPerk);
}

// -- AMP -------------------------------------------------------------------------

bool ZT_HUD_NotificationPolicy_AMP::CTFNotification(unsigned int uHash)
{
    // Membership is decided by the same kauCTF table that RemoveAllCTFNotifications walks, so a
    // type added there is both recognised and cleared.
    for (unsigned int const uMember : kauCTF)
        if (uMember == uHash)
            return true;
    return false;
}

void ZT_HUD_NotificationPolicy_AMP::RemoveAllCTFNotifications()
{
    // Does nothing when there is no handler, so it can be called whether or not one exists.
    if (ZT_HUD_NotificationHandler* const pxHandler = GetNotificationHandler())
        for (unsigned int const uMember : kauCTF)
            pxHandler->RemoveAllNotificationsByType_Internal(uMember);
}

void ZT_HUD_NotificationPolicy_AMP::RemoveAllNotifications()
{
    if (ZT_HUD_NotificationHandler* const pxHandler = GetNotificationHandler())
        pxHandler->RemoveAllNotifications_Internal();
}

// Builds a notice in fields: 0 the message, 1 the player's name, 2 the value, 3 the team. Flag
// return types take a separate path that fills field 0 only. Whatever cannot be resolved on the
// normal path is left unset and the notice is still queued.
void ZT_HUD_NotificationPolicy_AMP::CreateAndQueueNotification(unsigned int uBlueprintHash, unsigned int uPlayerGuid, float fValue)
{
    using namespace ZT_HUD_Notices_Local;
    ZT_HUD_NotificationHandler* const pxHandler = GetNotificationHandler();
    if (!pxHandler)
        return;
    // A new CTF notice replaces the earlier ones of any CTF type. The clearing has to come before
    // the queueing, because the new notice's own type is in the table and would be removed with
    // the rest.
    if (CTFNotification(uBlueprintHash))
        RemoveAllCTFNotifications();
    ZT_HUD_Notification* const pxNotification = CreateNotification_Internal(*pxHandler, uBlueprintHash);
    if (!pxNotification)
        return;
    if (FlagReturnNotification(uBlueprintHash))
    {
        // Here the message is a format string, so it is fetched as text to be filled in, not
        // attached to the field by its page and string hashes.
        Tolva_Blueprint const* const pxBP = Find(ZT_HUD_Notification::GetBlueprintTypeHash(), uBlueprintHash);
        wchar_t const* const wszFormat = pxBP ? LocalisedOrNull(pxBP->GetParameterAsHash(kuTextPageParam, 0),
                                                                pxBP->GetParameterAsHash(kuMessageTextParam, 0))
                                              : nullptr;
        if (!wszFormat)
        {
            // Not yet handed to the handler, so this function still owns the notification and must
            // delete it before leaving.
            delete pxNotification;
            return;
        }
        wchar_t awcText[kuFlagReturnChars];
        // For flag return types uPlayerGuid is not looked up as a player; it is the integer
        // printed into the message.
        ZT_HUD_CheckedFormat(awcText, kuFlagReturnChars, wszFormat, "i", uPlayerGuid);
        pxNotification->CreateTextStringField(0, awcText);
        pxHandler->QueueNotification_Internal(pxNotification, -1);
        return;
    }
    pxNotification->CreateTextFieldFromBPParams(0, kuTextPageParam, kuMessageTextParam);
    // An unknown player leaves fields 1 and 3 uncreated and does not stop the notice.
    if (ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uPlayerGuid, true))
    {
        pxNotification->CreateTextStringField(1, pxInfo->GetName());
        // -1 marks a mode without teams, keeping it distinct from a real team number.
        pxNotification->CreateIntField(3, ZT_Settings::GetGameModeRules().IsTeamBased()
                                              ? static_cast<int>(pxInfo->GetMultiplayerTeam())
                                              : -1);
    }
    // Exactly zero means "no value", so field 2 is then not created.
    if (fValue != 0.0f)
    {
        wchar_t awcValue[kuValueChars];
        // Kill streak values are shown as whole numbers, rounded to nearest: 4.6 prints as "5",
        // where a plain cast would give 4. Other values go through the localised format as a
        // double, matching the "f" argument code.
        if (KillStreakNotification(uBlueprintHash))
            ZT_HUD_CheckedFormat(awcValue, kuValueChars, L"%d", "i", static_cast<int>(std::lround(fValue)));
        else
            ZT_HUD_CheckedFormat(awcValue, kuValueChars, LocalisedOrNull(kuMenuPage, kuValueFormat), "f",
                                 static_cast<double>(fValue));
        pxNotification->CreateTextStringField(2, awcValue);
    }
    pxHandler->QueueNotification_Internal(pxNotification, -1);
}

// Takes finished texts for fields 0 to 2 in place of a player and value. The CTF clearing is the
// same as in the other overload, so either one replaces earlier CTF notices.
void ZT_HUD_NotificationPolicy_AMP::CreateAndQueueNotification(unsigned int uBlueprintHash, wchar_t const* wszText0,
                                                               wchar_t const* wszText1, wchar_t const* wszText2)
{
    ZT_HUD_NotificationHandler* const pxHandler = GetNotificationHandler();
    if (!pxHandler)
        return;
    if (CTFNotification(uBlueprintHash))
        RemoveAllCTFNotifications();
    ZT_HUD_Notification* const pxNotification = CreateNotification_Internal(*pxHandler, uBlueprintHash);
    if (!pxNotification)
        return;
    wchar_t const* const awszTexts[3] = {wszText0, wszText1, wszText2};
    // A null text becomes an empty string, so all three fields exist whichever arguments the
    // caller leaves out.
    for (unsigned int u = 0; u < 3; ++u)
        pxNotification->CreateTextStringField(u, awszTexts[u] ? awszTexts[u] : L"");
    pxHandler->QueueNotification_Internal(pxNotification, -1);
}

// -- rivalry ---------------------------------------------------------------------

void ZT_HUD_NotificationPolicy_Rivalry::CreateAndQueueNotification(unsigned int uBlueprintHash)
{
    // Handler and notification are tested together: without a handler the pointer stays null, so
    // the single check below covers both and pxHandler can be used after it.
    ZT_HUD_NotificationHandler* const pxHandler = GetNotificationHandler();
    ZT_HUD_Notification* const pxNotification = pxHandler ? CreateNotification_Internal(*pxHandler, uBlueprintHash) : nullptr;
    if (!pxNotification)
        return;
    pxNotification->CreateTextFieldFromBPParams(0, kuTextPageParam, kuRivalryTextParam);
    pxHandler->QueueNotification_Internal(pxNotification, -1);
}

// -- collectibles ------------------------------------------------------------------

unsigned int ZT_HUD_NotificationPolicy_Collectible::FindBPHashFromCollectibleType(int iType)
{
    constexpr unsigned int kauBlueprints[9] = {0x1BA6D4E6u, 0x6606B796u, 0xDC03ABA6u, 0xE8863537u, 0x0B2167B3u,
                                               0x863F729Au, 0x615C7109u, 0x7113D164u, 0xFA438072u};
    // Valid types are 0 to 8, one for each table entry. Type 9 or -1 gives 0, which the caller
    // takes as "no notice for this type".
    return iType >= 0 && iType <= 8 ? kauBlueprints[iType] : 0u;
}

// Announces one collectible. Besides the visible texts, icon and count, it stores the layout,
// type, index and hash in int fields, which IsCollectibleNotificationShowing and
// SetPopupCollectibleData later read back by number. Changing a field index here means changing it
// there too.
void ZT_HUD_NotificationPolicy_Collectible::CreateAndQueueNotification(int iType, int iIndex)
{
    ZT_HUD_NotificationHandler* const pxHandler = GetNotificationHandler();
    unsigned int const uBlueprint = FindBPHashFromCollectibleType(iType);
    ZT_HUD_Notification* const pxNotification =
        pxHandler && uBlueprint ? CreateNotification_Internal(*pxHandler, uBlueprint) : nullptr;
    if (!pxNotification)
        return;
    pxNotification->CreateTextFieldFromBPParams(0, kuTextPageParam, kuHeadingParam);
    Tolva_Blueprint const* const pxCollectible = ZT_HUD_NoticeNeighbours::Get().FindSpecificCollectibleBP(static_cast<unsigned int>(iType), iIndex);
    // Without the collectible's blueprint there is no name, icon or hash to show, so the
    // half-built notice is deleted and nothing is recorded as a reward.
    if (!pxCollectible)
    {
        delete pxNotification;
        return;
    }
    unsigned int const uCollectible = pxCollectible->GetHashID();
    pxNotification->CreateTextField(1, pxCollectible->GetParameterAsHash(kuNamePageParam, 0),
                                    pxCollectible->GetParameterAsHash(kuNameParam, 0));
    pxNotification->CreateTiledTextureFieldFromBPParams(2, kuCollectiblesType, uCollectible, kuSmallIconParam);

    ZT_GeneralGameSettings const& rxSettings = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    unsigned int const uMission = ZT_Settings::s_xBaseMissionHashID;
    // Found and maximum are both taken for the same type and base mission, so the text and the
    // fraction describe one set. With 3 found of 12, field 3 reads "3/12" and field 4 holds 0.25.
    unsigned int const uFound = rxSettings.GetNumCollectiblesFound(static_cast<unsigned int>(iType), uMission);
    unsigned int const uMaximum = ZT_GeneralGameSettings::GetMaxCollectibles(static_cast<unsigned int>(iType), uMission);
    wchar_t awcCount[kuTextChars];
    ZT_HUD_CheckedFormat(awcCount, kuTextChars, L"%d/%d", "ii", static_cast<int>(uFound), static_cast<int>(uMaximum));
    pxNotification->CreateTextStringField(3, awcCount);
    // No fraction of an empty collection.
    if (uMaximum > 0)
        pxNotification->CreateFloatField(4, static_cast<float>(uFound) / static_cast<float>(uMaximum));
    // Field 5 tells the two layouts of this policy apart: 0 for a collectible, 1 for the progress
    // notice built by the other overload.
    pxNotification->CreateIntField(5, 0);
    pxNotification->CreateIntField(6, iType == -1 ? 0 : 1);
    pxNotification->CreateIntField(7, rxSettings.GetCollectibleFound(uCollectible) ? 1 : 0);
    pxNotification->CreateIntField(8, iType);
    pxNotification->CreateIntField(9, iIndex);
    // The hash is kept in an int field and cast back to unsigned when read. A hash above
    // 0x7FFFFFFF is negative while stored but returns to the same value.
    pxNotification->CreateIntField(10, static_cast<int>(uCollectible));
    // Reached only once the collectible has been resolved, so a dropped notice leaves no recent
    // reward entry.
    ZT_StatTracker::AddNewToRecentReward(uCollectible, kuRewardTypeCollectible);
    pxHandler->QueueNotification_Internal(pxNotification, -1);
}

// Shows progress towards a reward, for types 8 and 6 only. Fields 0 to 2 come from the reward's
// blueprint, 3 and 4 from the two values, and 5 marks the layout. Any other type deletes the
// notice.
void ZT_HUD_NotificationPolicy_Collectible::CreateAndQueueNotification(Tolva_Blueprint const* pxRewardBlueprint,
                                                                       Tolva_Value const& rxValue, Tolva_Value const& rxMaxValue,
                                                                       unsigned int uRewardType)
{
    using namespace ZT_HUD_Notices_Local;
    ZT_HUD_NotificationHandler* const pxHandler = GetNotificationHandler();
    ZT_HUD_Notification* const pxNotification = pxHandler ? CreateNotification_Internal(*pxHandler, kuProgressBlueprint) : nullptr;
    if (!pxNotification)
        return;
    if (!pxRewardBlueprint)
    {
        delete pxNotification;
        return;
    }
    Tolva_Blueprint const& rxReward = *pxRewardBlueprint;
    if (uRewardType == 8)
    {
        ItemTypeNameField(*pxNotification, 0, rxReward, kuItemParam);
        // In this layout the upgrade's name goes in field 1 and its icon in field 2. The reward
        // policy's case 8 passes them the other way round, so the two calls are not
        // interchangeable.
        UpgradeFields(*pxNotification, 1, 2, rxReward);
    }
    else if (uRewardType == 6)
    {
        // A blueprint that names no text page of its own falls back to the rank page.
        unsigned int const uPage = rxReward.GetParameterAsHash(kuTextPageParam, ZT_HUD_NotificationPolicy_Reward::kuRankPage);
        unsigned int const uName = rxReward.GetParameterAsHash(kuNameParam, 0);
        if (Tolva_HashedLocalisedText::IsValidString(uPage, uName))
            pxNotification->CreateTextField(0, uPage, uName);
        if (Tolva_HashedLocalisedText::IsValidString(ZT_HUD_NotificationPolicy_AMP::kuMenuPage, kuProgressHeading))
            pxNotification->CreateTextField(1, ZT_HUD_NotificationPolicy_AMP::kuMenuPage, kuProgressHeading);
        pxNotification->CreateTiledTextureFieldFromBPParams(2, ZT_HUD_NotificationPolicy_Reward::kuStatsType, rxReward.GetHashID(),
                                                            kuSmallIconParam);
    }
    else
    {
        delete pxNotification;
        return;
    }
    wchar_t awcProgress[kuTextChars];
    // Both values must have the same type, float or int. A mixed pair, or any other type, matches
    // neither branch, and the notice is queued without text or fraction. For floats, 2.5 of 10
    // gives "2.5/10.0" and 0.25.
    if (rxValue.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT && rxMaxValue.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT)
    {
        float const fValue = rxValue.GetFloat();
        float const fMaximum = rxMaxValue.GetFloat();
        ZT_HUD_CheckedFormat(awcProgress, kuTextChars, L"%.1f/%.1f", "ff", static_cast<double>(fValue), static_cast<double>(fMaximum));
        pxNotification->CreateTextStringField(3, awcProgress);
        // A zero maximum would make the division meaningless, so the text is kept and field 4 is
        // left unset.
        if (fMaximum != 0.0f)
            pxNotification->CreateFloatField(4, fValue / fMaximum);
    }
    else if (rxValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT && rxMaxValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT)
    {
        int const iValue = rxValue.GetInt();
        int const iMaximum = rxMaxValue.GetInt();
        ZT_HUD_CheckedFormat(awcProgress, kuTextChars, L"%d/%d", "ii", iValue, iMaximum);
        pxNotification->CreateTextStringField(3, awcProgress);
        if (iMaximum != 0)
            pxNotification->CreateFloatField(4, static_cast<float>(iValue) / static_cast<float>(iMaximum));
    }
    // The 1 here keeps IsCollectibleNotificationShowing from taking a progress notice for a
    // collectible one.
    pxNotification->CreateIntField(5, 1);
    pxHandler->QueueNotification_Internal(pxNotification, -1);
}

// Looks only at the front notice, index 0, and recognises it by content: field 5 must be 0 and
// field 6 must be 1. A collectible waiting further back does not count.
bool ZT_HUD_NotificationPolicy_Collectible::IsCollectibleNotificationShowing()
{
    ZT_HUD_NotificationHandler const* const pxHandler = GetNotificationHandler();
    ZT_HUD_Notification const* const pxFront = pxHandler ? pxHandler->GetNotificationByIndex(0) : nullptr;
    if (!pxFront)
        return false;
    ZT_HUD_NotificationField const* const pxLayout = pxFront->GetField(5);
    ZT_HUD_NotificationField const* const pxKind = pxFront->GetField(6);
    // Other notices may lack these fields or hold another kind in them, so presence and type are
    // tested before the casts. The && chain stops at the first failure, which keeps the casts from
    // being reached with a wrong type.
    return pxLayout && pxKind && pxLayout->GetFieldType() == ZT_HUD_NotificationField_Int::kiType &&
           pxKind->GetFieldType() == ZT_HUD_NotificationField_Int::kiType &&
           static_cast<ZT_HUD_NotificationField_Int const*>(pxLayout)->GetValue() == 0 &&
           static_cast<ZT_HUD_NotificationField_Int const*>(pxKind)->GetValue() == 1;
}

// Passes the collectible in the front notice to the pop-up and then removes that notice. Does
// nothing if the front is something else.
void ZT_HUD_NotificationPolicy_Collectible::SetPopupCollectibleData()
{
    if (!IsCollectibleNotificationShowing())
        return;
    ZT_HUD_NotificationHandler* const pxHandler = GetNotificationHandler();
    // Neither pointer needs a null check, since IsCollectibleNotificationShowing has just returned
    // true, which requires a handler and a front notice.
    ZT_HUD_Notification const* const pxFront = pxHandler->GetNotificationByIndex(0);
    // Held in the order type, index, hash. SetPopUpCollectible wants the hash first, hence the
    // indices 2, 0, 1 in the call below.
    ZT_HUD_NotificationField const* const apxFields[3] = {pxFront->GetField(8), pxFront->GetField(9), pxFront->GetField(10)};
    for (ZT_HUD_NotificationField const* pxField : apxFields)
        if (!pxField || pxField->GetFieldType() != ZT_HUD_NotificationField_Int::kiType)
            return;
    auto const Value = [](ZT_HUD_NotificationField const* pxField) {
        return static_cast<ZT_HUD_NotificationField_Int const*>(pxField)->GetValue();
    };
    ZT_HUD_NoticeNeighbours::Get().SetPopUpCollectible(static_cast<unsigned int>(Value(apxFields[2])),
                                                       static_cast<unsigned int>(Value(apxFields[0])), Value(apxFields[1]));
    // Comes last because the field pointers above belong to the front notice; all reading from it
    // must be over before it is popped.
    pxHandler->PopFrontNotification();
}

// -- rewards -----------------------------------------------------------------------

void ZT_HUD_NotificationPolicy_Reward::CreateAndQueueNotification(unsigned int uRewardHash, unsigned int uRewardType, int iValue,
                                                                  int iLevel)
{
    using namespace ZT_HUD_Notices_Local;
    ZT_HUD_NotificationHandler* const pxHandler = GetNotificationHandler();
    ZT_HUD_Notification* const pxNotification = pxHandler ? CreateNotification_Internal(*pxHandler, kuRewardBlueprint) : nullptr;
    if (!pxNotification)
        return;
    Tolva_Blueprint const* const pxReward = Find(kuStatsType, uRewardHash);
    if (!pxReward)
    {
        delete pxNotification;
        return;
    }
    ZT_HUD_NoticeNeighbours& rxN = ZT_HUD_NoticeNeighbours::Get();
    unsigned int const uPage = pxReward->GetParameterAsHash(kuTextPageParam, 0);
    // Each case fills the first fields in its own way. Those that break share the tail after the
    // switch, which adds the type in field 3 and the description in field 4; case 12 queues its
    // notice itself and returns.
    switch (uRewardType)
    {
    case 3:
    case 4:
    case 9:
    {
        pxNotification->CreateTextField(0, uPage, pxReward->GetParameterAsHash(kuNameParam, 0));
        // Levels from 1 up select an icon parameter by offset, so level 2 reads kuLevelIconBase +
        // 2. Level 0 or below uses the plain small icon.
        unsigned int const uIcon = iLevel < 1 ? kuSmallIconParam : kuLevelIconBase + static_cast<unsigned int>(iLevel);
        pxNotification->CreateTiledTextureFieldFromBPParams(1, kuStatsType, uRewardHash, uIcon);
        // -1 means "no count" and leaves field 2 uncreated.
        if (iValue != -1)
        {
            wchar_t awcCount[kuCountChars];
            ZT_HUD_CheckedFormat(awcCount, kuCountChars, LocalisedOrNull(kuMenuPage, kuCountFormat), "i", iValue);
            pxNotification->CreateTextStringField(2, awcCount);
        }
        break;
    }
    case 8:
        ItemTypeNameField(*pxNotification, 0, *pxReward, kuItemParam);
        UpgradeFields(*pxNotification, 2, 1, *pxReward);
        break;
    case 11:
    {
        int const iRank = rxN.GetCurrentRank();
        // A negative rank is treated as rank 0 before it becomes part of the name and icon keys.
        unsigned int const uRank = iRank < 0 ? 0u : static_cast<unsigned int>(iRank);
        pxNotification->CreateTextField(0, kuRankPage, Tolva_ConcatenateHashID(kuRankNamePrefix, uRank, 2));
        // All rank icons are parameters of one blueprint, kuLargeRankIcons, with the rank joined
        // to the prefix to choose among them.
        pxNotification->CreateTiledTextureFieldFromBPParams(1, kuStatsType, kuLargeRankIcons,
                                                            Tolva_ConcatenateHashID(kuLargeRankIconPrefix, uRank, 2));
        // Starts as a single space so that field 2 is created even when there is no value or no
        // format string.
        wchar_t awcRank[kuRankChars] = L" ";
        if (wchar_t const* const wszFormat = LocalisedOrNull(kuMenuPage, kuRankRewardFormat); iValue != -1 && wszFormat)
            ZT_HUD_CheckedFormat(awcRank, kuRankChars, wszFormat, "i", iValue);
        pxNotification->CreateTextStringField(2, awcRank);
        break;
    }
    case 12:
    {
        Tolva_Blueprint const* const pxTable = Find(kuPerksType, kuPerkTable);
        if (!pxTable)
        {
            // With no perk table there is nothing to describe, but the notice is still queued,
            // carrying only its type.
            pxNotification->CreateIntField(3, 12);
            pxHandler->QueueNotification_Internal(pxNotification, -1);
            return;
        }
        unsigned int const uSkill = rxN.GetCharacterSkillLevel();
        Tolva_Blueprint const* const pxPerk =
            iValue < 0 ? nullptr : rxN.GetCharacterPerkBP(uSkill, static_cast<unsigned int>(iValue));
        if (pxPerk)
        {
            wchar_t const* const wszName = LocalisedOrNull(pxPerk->GetParameterAsHash(kuTextPageParam, 0),
                                                           pxPerk->GetParameterAsHash(kuNameParam, 0));
            if (wszName)
            {
                // The rank at which this skill level unlocks is read from the table under a key
                // made from the level; 255 is used if the table has no such entry.
                int const iUnlockRank = pxTable->GetParameterAsInt(Tolva_ConcatenateHashID(kuPerkLevelPrefix, uSkill, 2), 255);
                // A fixed room: the rank's digits count too.
                wchar_t awcPerk[kuPerkChars];
                ZT_HUD_CheckedFormat(awcPerk, kuPerkChars, LocalisedOrNull(kuMenuPage, kuPerkFormat), "is", iUnlockRank, wszName);
                pxNotification->CreateTextStringField(0, awcPerk);
            }
            // Depends on the perk but not on its name, so a perk whose name string is missing
            // still shows its icon.
            pxNotification->CreateTiledTextureFieldFromBPParams(1, kuPerksType, pxPerk->GetHashID(), kuPerkIconParam);
        }
        // The description comes from the perk table and not from the reward blueprint. That is why
        // this case cannot fall into the shared tail, which would write field 4 from the reward.
        pxNotification->CreateTextField(4, pxTable->GetParameterAsHash(kuTextPageParam, 0),
                                        pxTable->GetParameterAsHash(kuDescriptionParam, 0));
        pxNotification->CreateIntField(3, 12);
        pxHandler->QueueNotification_Internal(pxNotification, -1);
        return;
    }
    case 13:
    {
        // The item type is named by the reward's "reward" parameter here, where case 8 reads
        // "Item". Name and icon both come from that one hash.
        ItemTypeNameField(*pxNotification, 0, *pxReward, kuRewardParam);
        pxNotification->CreateTiledTextureFieldFromBPParams(1, kuItemTypesType, pxReward->GetParameterAsHash(kuRewardParam, 0),
                                                            kuIconParam);
        break;
    }
    default:
        // An unhandled reward type shows nothing, and the notification created at the top has to
        // be released here.
        delete pxNotification;
        return;
    }
    // Recorded as an int field so the notice carries the reward type that decided what fields 0 to
    // 2 mean.
    pxNotification->CreateIntField(3, static_cast<int>(uRewardType));
    pxNotification->CreateTextField(4, uPage, pxReward->GetParameterAsHash(kuDescriptionParam, 0));
    pxHandler->QueueNotification_Internal(pxNotification, -1);
}
