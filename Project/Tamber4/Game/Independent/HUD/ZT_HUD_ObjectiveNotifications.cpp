/*
 * Builds HUD notifications from objectives, queues them, and answers the console commands that
 * read them back. A notification carries numbered fields: 0 update line, 1 icon, 2 group heading,
 * 3 objective text, 4 state, 5 GUID, 6 category and 7 XP line; the readers further down depend on
 * these numbers and on the field types. Completed objectives go to the major queue and the others
 * to the update queue. Update and UpdateMajor compare the front notification's ID with the one
 * stored last time to notice a change and play its sound. Update also counts the entries of the
 * current list, and the commands that take a position find nothing until it has run.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ObjectiveNotifications.h"

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <cmath>

namespace ZT_HUD_ObjectiveNotifications_Local
{
using Update_P = ZT_HUD_NotificationPolicy_ObjectiveUpdate;
using Major_P = ZT_HUD_NotificationPolicy_MajorObjectiveComplete;

constexpr unsigned int kuParamGroupPage = 0x8E6C9181u;
constexpr unsigned int kuParamGroupString = 0x88E593F2u;
constexpr unsigned int kuParamMinimumReplayXP = 0x83289041u;
constexpr unsigned int kuParamMajorSound = 0x37ED7970u;
constexpr unsigned int kuXPString = 0x1203F9B8u;
// Size of the XP line buffer in wide characters, terminator included; the same value is handed to
// the formatter as its limit.
constexpr unsigned int kuXPLineChars = 32;
constexpr unsigned int kuDistanceString = 0x22CFAEA5u;

ZT_HUD_ObjectiveNotifications_Neighbours g_xDefault;
// Points at the default object until Set replaces it. The pointer does not own its target, so a
// replacement has to outlive its use here.
ZT_HUD_ObjectiveNotifications_Neighbours* g_pxNeighbours = &g_xDefault;

static Tolva_Blueprint const* HUDBlueprint(unsigned int uHash)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Notification::GetBlueprintTypeHash(), uHash);
}

// Looks at the update queue; the major queue's front is read separately in UpdateMajor. Null means
// no handler or nothing queued.
static ZT_HUD_Notification* Front()
{
    ZT_HUD_NotificationHandler* const pxHandler = Update_P::GetNotificationHandler();
    return pxHandler ? pxHandler->GetNotificationByIndex(0) : nullptr;
}

static bool IntField(ZT_HUD_Notification const& rxNotification, unsigned int uField, int& riValue)
{
    ZT_HUD_NotificationField const* const pxField = rxNotification.GetField(uField);
    // Fields of different types share one base class, so the type is checked before the unchecked
    // cast. On failure riValue keeps the caller's value.
    if (!pxField || pxField->GetFieldType() != ZT_HUD_NotificationField_Int::kiType)
        return false;
    riValue = static_cast<ZT_HUD_NotificationField_Int const*>(pxField)->GetValue();
    return true;
}

static void PlayUpdateSound(ZT_HUD_Notification const& rxNotification)
{
    // The sound is chosen by the notification's blueprint. A missing blueprint or a hash of 0
    // plays nothing.
    if (Tolva_Blueprint const* const pxBP = HUDBlueprint(rxNotification.GetBlueprintHash()))
        if (unsigned int const uEvent = pxBP->GetParameterAsHash(Tolva_GetHashID("ObjectiveNotificationSound"), 0))
            ZT_HUD_ObjectiveNotifications_Neighbours::Get().PlaySoundEvent(uEvent);
}

// Halves away from zero; values past the int range are clamped.
static int RoundClamped(float fValue)
{
    // NaN is the one value that differs from itself. It has to be caught here because it would
    // pass both range tests below and reach the cast, where its conversion is undefined.
    if (!(fValue == fValue))
        return 0;
    // Adds the half in double, where the int limits are also exact. 2.5 becomes 3.0 and gives 3,
    // -2.5 becomes -3.0 and gives -3, and 1.4 becomes 1.9 and is cut to 1.
    double const d = fValue < 0.0f ? static_cast<double>(fValue) - 0.5 : static_cast<double>(fValue) + 0.5;
    if (d >= 2147483647.0)
        return 2147483647;
    if (d <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(d);
}

// The challenge test comes first, so an objective that is both a challenge and secondary gets 2.
// The same number selects the profile records and the icon.
static unsigned int CategoryOf(ZT_ClientEntity_Objective const& rxObjective)
{
    return rxObjective.IsChallenge() ? 2u : rxObjective.IsSecondary() ? 1u : 0u;
}

// A missing field or one that is not localised text has height 0, which GetEntryTemplate treats as
// a single line.
static float TextHeight(ZT_HUD_NotificationField const* pxField)
{
    if (!pxField || pxField->GetFieldType() != ZT_HUD_NotificationField_LocalisedText::kiType)
        return 0.0f;
    auto const* const pxText = static_cast<ZT_HUD_NotificationField_LocalisedText const*>(pxField);
    return ZT_Actor_ObjectiveTracker_Neighbours::Get().GetTextHeight(pxText->GetPageHash(), pxText->GetStringHash());
}
}   // namespace ZT_HUD_ObjectiveNotifications_Local

void ZT_HUD_ObjectiveNotifications_Neighbours::PlaySoundEvent(unsigned int uEventHash)
{
    if (uEventHash == 0)
        return;
    // An event hash that is not found is silently ignored, just like 0.
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Lookup::FindEvent_CalledByMacro(uEventHash, false))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, nullptr, 1.0f, TOLVA_GUID_NONE, 1.0f);
}

ZT_HUD_ObjectiveNotifications_Neighbours& ZT_HUD_ObjectiveNotifications_Neighbours::Get()
{
    return *ZT_HUD_ObjectiveNotifications_Local::g_pxNeighbours;
}

// Passing null restores the default object, so Get has something to dereference after a reset.
void ZT_HUD_ObjectiveNotifications_Neighbours::Set(ZT_HUD_ObjectiveNotifications_Neighbours* pxNeighbours)
{
    ZT_HUD_ObjectiveNotifications_Local::g_pxNeighbours =
        pxNeighbours ? pxNeighbours : &ZT_HUD_ObjectiveNotifications_Local::g_xDefault;
}

int ZT_HUD_ObjectiveNotifications::CalculateCompletionXP(ZT_ClientEntity_Objective const& rxObjective, unsigned int uCategory)
{
    using namespace ZT_HUD_ObjectiveNotifications_Local;
    // -1 means not complete, which is different from a completed objective worth 0 XP.
    // CreateAndQueueNotification picks the queue by this value.
    if (rxObjective.GetState() != TOLVA_OBJECTIVE_STATE_COMPLETE)
        return -1;
    int iXP = rxObjective.GetCompletionXP();
    if (iXP < 1)
        return iXP;
    std::vector<ZT_GeneralGameSettings::ObjectiveRecord> const* const pxRecords =
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetProfileObjectiveData(ZT_Settings::s_xBaseMissionHashID, uCategory);
    bool bReplayed = false;
    // A replay is recognised by a record with the same objective number that is already complete
    // in this mission and category. A completion written to the profile before this call would
    // therefore count as a replay itself.
    if (pxRecords)
        for (ZT_GeneralGameSettings::ObjectiveRecord const& rxRecord : *pxRecords)
            bReplayed |= rxRecord.m_uObjectiveID == rxObjective.GetNumber() && rxRecord.m_uState == TOLVA_OBJECTIVE_STATE_COMPLETE;
    if (!bReplayed)
        return iXP;
    // Without the XP blueprint there is no multiplier or minimum to apply, so a replay earns the
    // full amount.
    Tolva_Blueprint const* const pxXP = Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_GetHashID("Stats"), Tolva_GetHashID("ObjectiveXP"));
    if (!pxXP)
        return iXP;
    // With the fallback values 0.5 and 1000, a replay of 5000 XP scales to 2500 and stays there,
    // while 1500 scales to 750 and is raised to 1000.
    float const fScaled = static_cast<float>(iXP) * pxXP->GetParameterAsFloat(Tolva_GetHashID("ObjectiveXPMultiplier"), 0.5f);
    // Clamped before the cast, because converting a float outside the int range is undefined.
    int const iScaled = fScaled >= 2147483647.0f ? 2147483647 : fScaled <= -2147483648.0f ? -2147483647 - 1 : static_cast<int>(fScaled);
    int const iMinimum = pxXP->GetParameterAsInt(kuParamMinimumReplayXP, 1000);
    return iScaled > iMinimum ? iScaled : iMinimum;
}

void ZT_HUD_ObjectiveNotifications::CreateAndQueueNotification(unsigned int uBlueprintHash, ZT_ClientEntity_Objective const* pxObjective)
{
    using namespace ZT_HUD_ObjectiveNotifications_Local;
    ZT_HUD_NotificationHandler* const pxHandler = Update_P::GetNotificationHandler();
    if (!pxObjective || !pxHandler)
        return;
    // Looked up before the notification is created, so an objective without a blueprint leaves
    // nothing half built.
    Tolva_Blueprint const* const pxObjectiveBP =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Actor_ObjectiveTracker::kuTypeObjectives, pxObjective->GetBlueprintHash());
    if (!pxObjectiveBP)
        return;
    ZT_HUD_Notification* const pxNotification = Update_P::CreateNotification_Internal(*pxHandler, uBlueprintHash);
    if (!pxNotification)
        return;
    unsigned int const uCategory = CategoryOf(*pxObjective);
    pxNotification->CreateTextFieldFromBPParams(0, Tolva_GetHashID("TextPage"), Tolva_GetHashID("ObjectiveUpdateText"));
    pxNotification->CreateTiledTextureFieldFromBPParams(1, ZT_Actor_ObjectiveTracker::kuTypeObjectives, ZT_Actor_ObjectiveTracker::kuBlueprintObjectiveIcons,
                                            FindObjectiveIconBlueprintParam(*pxObjective));
    unsigned int const uGroupPage = pxObjectiveBP->GetParameterAsHash(kuParamGroupPage, 0);
    unsigned int const uGroupString = pxObjectiveBP->GetParameterAsHash(kuParamGroupString, 0);
    // Fields 2 and 3 are left out when their text does not exist, so code that reads them has to
    // accept a null field.
    if (Tolva_HashedLocalisedText::IsValidString(uGroupPage, uGroupString))
        pxNotification->CreateTextField(2, uGroupPage, uGroupString);
    if (Tolva_HashedLocalisedText::IsValidString(pxObjective->GetPageHash(), pxObjective->GetStringHash()))
        pxNotification->CreateTextField(3, pxObjective->GetPageHash(), pxObjective->GetStringHash());
    // The state is stored as a float; StateIs expects that type and rounds it back to an integer.
    pxNotification->CreateFloatField(4, static_cast<float>(pxObjective->GetState()));
    // The GUID is kept as an int. ClearRelatedNotifications compares it in that form, and
    // PrintStatusWithDistance casts it back to unsigned for the tracker.
    pxNotification->CreateIntField(5, static_cast<int>(pxObjective->GetGuid()));
    pxNotification->CreateIntField(6, static_cast<int>(uCategory));

    int iXP = CalculateCompletionXP(*pxObjective, uCategory);
    // Incomplete objectives (-1) and completions worth 0 XP both skip the XP line, but the test
    // further down sends them to different queues.
    if (iXP >= 1)
    {
        unsigned int const uMenu = Tolva_GetHashID("Menu");
        if (Tolva_HashedLocalisedText::IsValidString(uMenu, kuXPString))
        {
            wchar_t awcLine[kuXPLineChars];
            ZT_HUD_CheckedFormat(awcLine, kuXPLineChars, Tolva_HashedLocalisedText::GetString(uMenu, kuXPString), "i", iXP);
            pxNotification->CreateTextStringField(7, awcLine);
            ZT_StatTracker::ModifyAndAddXP(iXP, static_cast<int>(kuRewardTypeObjective), 0);
        }
    }
    // Anything but -1 is a completion and goes to the major queue. The update queue is left
    // untouched on this path.
    if (iXP != -1)
    {
        Major_P::QueueNotification(pxNotification, -1);
        return;
    }
    // Has to run before the notification is queued. It removes entries with the same GUID and an
    // equal or lower priority, and the new notification would match itself.
    bool const bFrontRemoved = ClearRelatedNotifications(*pxNotification);
    Update_P::QueueNotification(pxNotification, 2);
    // Makes whatever is in front now the known front. Otherwise the next Update could take this
    // removal for a front that has run its course and clear the remaining non-permanent
    // notifications of its type.
    if (bFrontRemoved)
        UpdateFrontNotification();
}

void ZT_HUD_ObjectiveNotifications::RemoveNotification(unsigned int uBlueprintHash)
{
    using namespace ZT_HUD_ObjectiveNotifications_Local;
    if (ZT_HUD_NotificationHandler* const pxHandler = Update_P::GetNotificationHandler())
        pxHandler->RemoveAllNotificationsByType_Internal(uBlueprintHash);
}

bool ZT_HUD_ObjectiveNotifications::IsPermanentNotificationType(unsigned int uBlueprintHash)
{
    using namespace ZT_HUD_ObjectiveNotifications_Local;
    Tolva_Blueprint const* const pxBP = HUDBlueprint(uBlueprintHash);
    // A negative Timer means permanent, and so does a missing one because the fallback is -1. A
    // Timer of 0 is not permanent. An unknown blueprint counts as permanent, which keeps
    // RemoveNonPermanentNotification from removing it.
    return !pxBP || pxBP->GetParameterAsFloat(Tolva_GetHashID("Timer"), -1.0f) < 0.0f;
}

void ZT_HUD_ObjectiveNotifications::RemoveNonPermanentNotification(unsigned int uBlueprintHash)
{
    if (!IsPermanentNotificationType(uBlueprintHash))
        RemoveNotification(uBlueprintHash);
}

bool ZT_HUD_ObjectiveNotifications::IsFrontOfType(unsigned int uBlueprintHash)
{
    ZT_HUD_Notification const* const pxFront = ZT_HUD_ObjectiveNotifications_Local::Front();
    return pxFront && pxFront->GetBlueprintHash() == uBlueprintHash;
}

bool ZT_HUD_ObjectiveNotifications::IsCurrentObjectiveNotificationShowing() { return IsFrontOfType(kuCurrentObjective); }

bool ZT_HUD_ObjectiveNotifications::IsNearbyObjectiveNotificationInQueue() { return IsQueued(kuNearbyObjective); }

bool ZT_HUD_ObjectiveNotifications::IsQueued(unsigned int uBlueprintHash)
{
    using namespace ZT_HUD_ObjectiveNotifications_Local;
    ZT_HUD_NotificationHandler* const pxHandler = Update_P::GetNotificationHandler();
    return pxHandler && pxHandler->QueueContainsNotificationOfType(uBlueprintHash, 0);
}

// Removes queued notifications about the same objective unless they have a higher priority than
// the new one. The result is true when the entry at position 0 was among the matches, which tells
// the caller to refresh the stored front.
bool ZT_HUD_ObjectiveNotifications::ClearRelatedNotifications(ZT_HUD_Notification const& rxNotification)
{
    using namespace ZT_HUD_ObjectiveNotifications_Local;
    ZT_HUD_NotificationHandler* const pxHandler = Update_P::GetNotificationHandler();
    int iGuid = 0;
    // Without a GUID in field 5 there is nothing to match on, so the queue stays as it is.
    if (!pxHandler || !IntField(rxNotification, 5, iGuid))
        return false;
    bool bFrontRemoved = false;
    unsigned int uPosition = 0;
    // The position stays put after a removal, because the next entry moves down into it. With
    // GUIDs A, A, B and a new A, position 0 is removed twice before the loop steps past B.
    while (uPosition < pxHandler->GetCount())
    {
        ZT_HUD_Notification const* const pxQueued = pxHandler->GetNotificationByIndex(uPosition);
        int iQueuedGuid = 0;
        if (pxQueued && IntField(*pxQueued, 5, iQueuedGuid) && iQueuedGuid == iGuid &&
            pxQueued->GetPriority() <= rxNotification.GetPriority())
        {
            bFrontRemoved |= uPosition == 0;
            // Taken before the removal so the two counts can be compared. If the count has not
            // dropped, the same entry is still at this position, and without moving on the loop
            // would never end.
            unsigned int const uCount = pxHandler->GetCount();
            pxHandler->RemoveNotificationByID_Internal(pxQueued->GetID());
            if (pxHandler->GetCount() == uCount)
                ++uPosition;   // not removed (already leaving): move on
        }
        else
            ++uPosition;
    }
    return bFrontRemoved;
}

unsigned int ZT_HUD_ObjectiveNotifications::FindObjectiveIconBlueprintParam(ZT_ClientEntity_Objective const& rxObjective)
{
    using namespace ZT_HUD_ObjectiveNotifications_Local;
    bool bArea = false, bSpecial = false;
    // The first marker with either flag decides and ends the search; markers that cannot be found
    // are skipped. A mystery zone wins when both flags are set, so bArea and bSpecial are never
    // true together.
    for (unsigned int u = 0; u < rxObjective.GetNumMarkers(); ++u)
    {
        ZT_ClientEntity_ObjectiveMarker const* const pxMarker =
            ZT_ClientEntity_ObjectiveMarker::GetList().FindEntity(rxObjective.GetMarker(u), true);
        if (!pxMarker)
            continue;
        ZT_ObjectiveMarker_Presentation const& rxFlags = pxMarker->GetPresentation();
        if (rxFlags.bMysteryZone || rxFlags.bIconVariant)
        {
            bArea = rxFlags.bMysteryZone;
            bSpecial = !rxFlags.bMysteryZone;
            break;
        }
    }
    unsigned int const uCategory = CategoryOf(rxObjective);
    // Stays false when there is no live HUD or no tracker, which gives the icon without priority.
    bool bPrioritised = false;
    if (ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive())
        if (ZT_Actor_ObjectiveTracker const* const pxTracker = pxHandler->GetObjectiveTracker())
            bPrioritised = pxTracker->IsObjectivePriority(rxObjective.GetGuid(), uCategory, true);
    return ZT_Actor_ObjectiveTracker::GetObjectiveIconHash(bArea, uCategory, bPrioritised, bSpecial);
}

// An ID of 0 stands for an empty front, and Update uses it to tell a first notification from a
// changed one.
void ZT_HUD_ObjectiveNotifications::UpdateFrontNotification()
{
    ZT_HUD_Notification const* const pxFront = ZT_HUD_ObjectiveNotifications_Local::Front();
    s_uFrontNotificationID = pxFront ? pxFront->GetID() : 0;
    s_uFrontNotificationBP = pxFront ? pxFront->GetBlueprintHash() : 0;
}

// The steps depend on their order: the front is compared with the stored one, then the list is
// counted after any removal, and the stored front is replaced last because the comparison needs
// the old values.
void ZT_HUD_ObjectiveNotifications::Update()
{
    using namespace ZT_HUD_ObjectiveNotifications_Local;
    // Reset first so that an empty queue leaves a list of size 0.
    s_uCurrentListboxSize = 0;
    s_ObjectivesVisibility = ZT_Settings::s_xGame.GetDifficulty().GetHUDOption(ZT_DIFFICULTY_HUD_OBJECTIVE_NOTIFICATIONS);
    ZT_HUD_NotificationHandler* const pxHandler = Update_P::GetNotificationHandler();
    if (ZT_HUD_Notification const* pxFront = Front())
    {
        // Nothing was in front before, so this is a new arrival: it gets its sound and nothing is
        // removed.
        if (s_uFrontNotificationID == 0 && pxFront->GetID() != 0)
            PlayUpdateSound(*pxFront);
        if (s_uFrontNotificationID != 0 && s_uFrontNotificationID != pxFront->GetID())
        {
            // Notifications of one type are shown as a list and leave together. With X1, X2, Y
            // queued and X1 gone, X2 has the stored type, so type X is removed if it is not
            // permanent. A new front of another type removes nothing.
            if (pxFront->GetBlueprintHash() == s_uFrontNotificationBP)
                RemoveNonPermanentNotification(s_uFrontNotificationBP);
            // The front is fetched again because the removal may have taken the notification
            // pxFront pointed to. The sound then belongs to whatever is in front now.
            if ((pxFront = Front()) != nullptr)
                PlayUpdateSound(*pxFront);
        }
    }
    // Counts the unbroken run of the front's type: A, A, B, A gives 2. A non-null front implies
    // that the handler exists, so pxHandler needs no check of its own.
    if (ZT_HUD_Notification const* const pxFront = Front())
        for (unsigned int u = 0; u < pxHandler->GetCount(); ++u)
        {
            ZT_HUD_Notification const* const pxEntry = pxHandler->GetNotificationByIndex(u);
            if (!pxEntry || pxEntry->GetBlueprintHash() != pxFront->GetBlueprintHash())
                break;
            ++s_uCurrentListboxSize;
        }
    UpdateFrontNotification();
}

// Chooses a row layout from the number of text lines and from whether a heading is needed. With a
// line height of 20, a text 40 high has two lines and gives template 1 with a heading, or 1 + 3 =
// 4 under the same heading as the row above.
bool ZT_HUD_ObjectiveNotifications::GetEntryTemplate(unsigned int uPosition, int& riTemplate)
{
    using namespace ZT_HUD_ObjectiveNotifications_Local;
    ZT_HUD_NotificationHandler* const pxHandler = Update_P::GetNotificationHandler();
    ZT_HUD_Notification const* const pxEntry = pxHandler ? pxHandler->GetNotificationByIndex(uPosition) : nullptr;
    if (!pxEntry)
        return false;
    ZT_HUD_Notification const* const pxPrevious = uPosition > 0 ? pxHandler->GetNotificationByIndex(uPosition - 1) : nullptr;
    // A change of type from the previous entry marks the end of the list, so this position has no
    // template.
    if (pxPrevious && pxPrevious->GetBlueprintHash() != pxEntry->GetBlueprintHash())
        return false;
    bool const bFirst = !pxPrevious;
    int iLines = 1;
    float const fHeight = TextHeight(pxEntry->GetField(3));
    // Both heights must be positive, which also keeps the division away from zero. Otherwise the
    // text counts as one line.
    if (fHeight > 0.0f && s_fLineHeight > 0.0f)
        iLines = RoundClamped(fHeight / s_fLineHeight);
    // A short text can round to 0 lines, for example 5 / 20 = 0.25, and is then given template 0.
    int iTemplate = iLines > 0 ? iLines - 1 : 0;
    if (!bFirst)
    {
        ZT_HUD_NotificationField const* const pxHeading = pxEntry->GetField(2);
        ZT_HUD_NotificationField const* const pxPreviousHeading = pxPrevious->GetField(2);
        // A heading counts as new only when both entries have one and they differ. If either is
        // missing, the row uses the layout without a heading.
        bool const bNewHeading = pxHeading && pxPreviousHeading && !(*pxHeading == *pxPreviousHeading);
        if (!bNewHeading)
            iTemplate += 3;
    }
    riTemplate = iTemplate;
    return true;
}

// Plays a sound whenever a different notification reaches the front of the major queue; unlike
// Update, it removes nothing. An empty queue stores 0, so the next arrival is noticed again.
void ZT_HUD_ObjectiveNotifications::UpdateMajor()
{
    using namespace ZT_HUD_ObjectiveNotifications_Local;
    ZT_HUD_NotificationHandler* const pxHandler = Major_P::GetNotificationHandler();
    if (!pxHandler)
        return;
    ZT_HUD_Notification const* const pxFront = pxHandler->GetNotificationByIndex(0);
    if (pxFront && pxFront->GetID() != s_uMajorFrontNotificationID)
        if (Tolva_Blueprint const* const pxBP = HUDBlueprint(pxFront->GetBlueprintHash()))
            if (unsigned int const uEvent = pxBP->GetParameterAsHash(kuParamMajorSound, 0))
                ZT_HUD_ObjectiveNotifications_Neighbours::Get().PlaySoundEvent(uEvent);
    s_uMajorFrontNotificationID = pxFront ? pxFront->GetID() : 0;
}

// ---- console ---------------------------------------------------------------

namespace ZT_HUD_ObjectiveNotifications_Local
{
static ZT_HUD_Notification const* ListEntry(unsigned int uPosition)
{
    ZT_HUD_NotificationHandler* const pxHandler = Update_P::GetNotificationHandler();
    // Limited to the size counted by the last Update, so entries of other types further back in
    // the queue cannot be reached by position.
    if (!pxHandler || uPosition >= ZT_HUD_ObjectiveNotifications::GetCurrentListboxSize())
        return nullptr;
    return pxHandler->GetNotificationByIndex(uPosition);
}

// The answer goes to the console as 1 or 0. The return value says whether there was an answer, so
// false means no entry or no usable state field, not a different state.
static bool StateIs(unsigned int uPosition, int iState)
{
    ZT_HUD_Notification const* const pxEntry = ListEntry(uPosition);
    ZT_HUD_NotificationField const* const pxField = pxEntry ? pxEntry->GetField(4) : nullptr;
    if (!pxField || pxField->GetFieldType() != ZT_HUD_NotificationField_Float::kiType)
        return false;
    int const iRounded = RoundClamped(static_cast<ZT_HUD_NotificationField_Float const*>(pxField)->GetValue());
    Tolva_CommandConsole::Printf(iRounded == iState ? L"1" : L"0");
    return true;
}

// Returns the help flag itself, so a command can write Help(...) || work and skip its work when
// only help was asked for.
static bool Help(bool bHelp, wchar_t const* wszText)
{
    if (bHelp)
        Tolva_CommandConsole::Printf(L"%ls", wszText);
    return bHelp;
}

static bool Cmd_EntryTemplateLookup(unsigned int uPosition, bool bHelp1, bool bHelp2)
{
    if (Help(bHelp1 || bHelp2, L"The entry template lookup function for the objective update notifications"))
        return true;
    int iTemplate = 0;
    if (!ZT_HUD_ObjectiveNotifications::GetEntryTemplate(uPosition, iTemplate))
        return false;
    Tolva_CommandConsole::Printf(L"%d", iTemplate);
    return true;
}

static bool Populate(unsigned int uPosition, unsigned int uField)
{
    // The entry is checked first, so the policy is not asked to populate a position outside the
    // current list.
    return ListEntry(uPosition) && Update_P::PopulateNotificationField(uPosition, uField);
}

static bool Cmd_PopulateObjectiveIcon(unsigned int uPosition, bool bHelp1, bool bHelp2)
{
    return Help(bHelp1 || bHelp2, L"Populates the objective icon for the listbox") || Populate(uPosition, 1);
}

static bool Cmd_PopulateObjectiveText(unsigned int uPosition, bool bHelp1, bool bHelp2)
{
    return Help(bHelp1 || bHelp2, L"Populates the objective text for the listbox") || Populate(uPosition, 3);
}

static bool Cmd_PopulateObjectiveGroupText(unsigned int uPosition, bool bHelp1, bool bHelp2)
{
    return Help(bHelp1 || bHelp2, L"Populates the objective group text for the listbox") || Populate(uPosition, 2);
}

// The update line with the distance to the objective's nearest marker, when
// the front's blueprint asks for it and everything it needs exists.
static bool PrintStatusWithDistance(ZT_HUD_Notification const& rxFront)
{
    Tolva_Blueprint const* const pxBP = HUDBlueprint(rxFront.GetBlueprintHash());
    ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive();
    ZT_Actor_ObjectiveTracker const* const pxTracker = pxHandler ? pxHandler->GetObjectiveTracker() : nullptr;
    int iGuid = 0;
    Tolva_Vector_3 xPlayer, xMarker;
    // The order of these tests matters: the pointers are checked before they are used, and
    // GetPlayerPosition fills xPlayer before the marker search reads it. Any failure returns
    // before anything is printed, which lets the caller fall back to the plain line.
    if (!pxBP || !pxBP->GetParameterAsBool(Tolva_GetHashID("ObjectiveShowDistance"), false) || !pxTracker || !IntField(rxFront, 5, iGuid) ||
        !ZT_Actor_ObjectiveTracker_Neighbours::Get().GetPlayerPosition(xPlayer) ||
        !pxTracker->GetAppropriateObjectiveMarkerPos(static_cast<unsigned int>(iGuid), xPlayer, xMarker))
        return false;
    ZT_HUD_NotificationField const* const pxLine = rxFront.GetField(0);
    if (!pxLine || pxLine->GetFieldType() != ZT_HUD_NotificationField_LocalisedText::kiType)
        return false;
    auto const* const pxText = static_cast<ZT_HUD_NotificationField_LocalisedText const*>(pxLine);
    Tolva_Vector_3 const xD = xMarker - xPlayer;
    // Straight-line distance including height: an offset of (3, 0, 4) gives 5. The fraction is
    // dropped when the line is formatted, so 12.9 is shown as 12.
    float const fDistance = std::sqrt(xD.x * xD.x + xD.y * xD.y + xD.z * xD.z);
    wchar_t awcLine[256];
    ZT_HUD_CheckedFormat(awcLine, 256, Tolva_HashedLocalisedText::GetString(Tolva_GetHashID("Menu"), kuDistanceString), "si",
                         Tolva_HashedLocalisedText::GetString(pxText->GetPageHash(), pxText->GetStringHash()),
                         fDistance >= 2147483647.0f ? 2147483647 : static_cast<int>(fDistance));
    // The line is already formatted. Printing it raw keeps a percent sign in the localised text
    // from being read as a format.
    Tolva_CommandConsole::PrintRaw(awcLine);
    return true;
}

static bool Cmd_PopulateObjectiveStatusText(bool bHelp)
{
    if (Help(bHelp, L"Populates the objective status text for the current list of notifications"))
        return true;
    ZT_HUD_Notification const* const pxFront = Front();
    if (!Update_P::GetNotificationHandler())
        return false;
    if (pxFront && PrintStatusWithDistance(*pxFront))
        return true;
    // Falls back to field 0 of entry 0, the plain update line. An empty queue returns false.
    return pxFront && Update_P::PopulateNotificationField(0, 0);
}

static bool Cmd_IsObjectiveComplete(unsigned int uPosition, bool bHelp1, bool bHelp2)
{
    return Help(bHelp1 || bHelp2, L"Has the objective in this entry been completed") || StateIs(uPosition, 2);
}

static bool Cmd_IsObjectiveFailed(unsigned int uPosition, bool bHelp1, bool bHelp2)
{
    return Help(bHelp1 || bHelp2, L"Has the objective in this entry been failed") || StateIs(uPosition, 3);
}

static bool Cmd_IsObjectiveNew(unsigned int uPosition, bool bHelp1, bool bHelp2)
{
    if (Help(bHelp1 || bHelp2, L"Is the objective in this entry new"))
        return true;
    ZT_HUD_Notification const* const pxEntry = ListEntry(uPosition);
    if (!pxEntry)
        return false;
    // New is decided by the notification's blueprint, not by the state in field 4.
    unsigned int const uBP = pxEntry->GetBlueprintHash();
    Tolva_CommandConsole::Printf(uBP == ZT_HUD_ObjectiveNotifications::kuNewPrimary || uBP == ZT_HUD_ObjectiveNotifications::kuNewOptional ? L"1"
                                                                                                                               : L"0");
    return true;
}

static bool Cmd_IsFrontNotificationActive(unsigned int uString, bool bHelp1, bool bHelp2)
{
    if (bHelp1 || bHelp2)
    {
        // Help also prints a 0 after the description, so whoever reads the result as a value gets
        // "not active".
        Tolva_CommandConsole::Printf(L"Command to query if the front objective notification is active by text ID");
        Tolva_CommandConsole::Printf(L"0");
        return true;
    }
    bool bActive = false;
    // Compares the hash with the localised text fields of the front, so the update line, heading
    // or objective text can match. An empty queue still prints 0 and counts as answered.
    if (ZT_HUD_Notification const* const pxFront = Front())
        for (unsigned int u = 0; u < pxFront->GetNumFields(); ++u)
        {
            ZT_HUD_NotificationField const* const pxField = pxFront->GetField(u);
            if (pxField && pxField->GetFieldType() == ZT_HUD_NotificationField_LocalisedText::kiType &&
                static_cast<ZT_HUD_NotificationField_LocalisedText const*>(pxField)->GetStringHash() == uString)
                bActive = true;
        }
    Tolva_CommandConsole::Printf(bActive ? L"1" : L"0");
    return true;
}

// AddCmdsAndVars pairs these names with functions by index, so a name inserted in the middle
// shifts the ones after it. RemoveCmdsAndVars goes through the whole array.
constexpr wchar_t const* kawszCommands[] = {
    L"ZT.HUD.ObjectiveNotifications.EntryTemplateLookup",        L"ZT.HUD.ObjectiveNotifications.PopulateObjectiveIcon",
    L"ZT.HUD.ObjectiveNotifications.PopulateObjectiveText",      L"ZT.HUD.ObjectiveNotifications.PopulateObjectiveGroupText",
    L"ZT.HUD.ObjectiveNotifications.PopulateObjectiveStatusText", L"ZT.HUD.ObjectiveNotifications.IsObjectiveComplete",
    L"ZT.HUD.ObjectiveNotifications.IsObjectiveFailed",          L"ZT.HUD.ObjectiveNotifications.IsObjectiveNew",
    L"ZT.HUD.ObjectiveNotifications.IsFrontNotificationActive",
};
}   // namespace ZT_HUD_ObjectiveNotifications_Local

void ZT_HUD_ObjectiveNotifications::AddCmdsAndVars()
{
    using namespace ZT_HUD_ObjectiveNotifications_Local;
    using Cmd = bool (*)(unsigned int, bool, bool);
    // The console variable is bound to the static itself, and Update overwrites that from the
    // difficulty settings. A value set by hand lasts until the next Update.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ObjectiveNotifications.FieldVisibility", &s_ObjectivesVisibility);
    Tolva_CommandConsole::AddCmd(kawszCommands[0], static_cast<Cmd>(&Cmd_EntryTemplateLookup));
    Tolva_CommandConsole::AddCmd(kawszCommands[1], static_cast<Cmd>(&Cmd_PopulateObjectiveIcon));
    Tolva_CommandConsole::AddCmd(kawszCommands[2], static_cast<Cmd>(&Cmd_PopulateObjectiveText));
    Tolva_CommandConsole::AddCmd(kawszCommands[3], static_cast<Cmd>(&Cmd_PopulateObjectiveGroupText));
    // Registered without the cast because it takes just a help flag: it works on the front and
    // needs no position.
    Tolva_CommandConsole::AddCmd(kawszCommands[4], &Cmd_PopulateObjectiveStatusText);
    Tolva_CommandConsole::AddCmd(kawszCommands[5], static_cast<Cmd>(&Cmd_IsObjectiveComplete));
    Tolva_CommandConsole::AddCmd(kawszCommands[6], static_cast<Cmd>(&Cmd_IsObjectiveFailed));
    Tolva_CommandConsole::AddCmd(kawszCommands[7], static_cast<Cmd>(&Cmd_IsObjectiveNew));
    Tolva_CommandConsole::AddCmd(kawszCommands[8], static_cast<Cmd>(&Cmd_IsFrontNotificationActive));
}

void ZT_HUD_ObjectiveNotifications::RemoveCmdsAndVars()
{
    using namespace ZT_HUD_ObjectiveNotifications_Local;
    Tolva_CommandConsole::RemoveVar(L"ZT.HUD.ObjectiveNotifications.FieldVisibility");
    for (wchar_t const* wszName : kawszCommands)
        Tolva_CommandConsole::RemoveCmd(wszName);
}

// Clears the state kept between updates; an object installed through Neighbours::Set stays in
// place. The line height of -1 makes GetEntryTemplate treat texts as one line until a real height
// is set.
void ZT_HUD_ObjectiveNotifications::Test_Reset()
{
    s_uCurrentListboxSize = s_uFrontNotificationID = s_uFrontNotificationBP = s_uMajorFrontNotificationID = 0;
    s_ObjectivesVisibility = true;
    s_fLineHeight = -1.0f;
}
