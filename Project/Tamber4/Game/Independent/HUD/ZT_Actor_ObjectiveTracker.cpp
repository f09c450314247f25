#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ObjectiveNotifications.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstdio>
#include <cstring>

Tolva_Collection_Vector<unsigned int> ZT_Actor_ObjectiveTracker::s_uTrackedObjectiveIDs;
Tolva_Collection_Vector<ZT_Objective_ListBox_Entry> ZT_Actor_ObjectiveTracker::s_xObjectiveListboxEntries;
Tolva_Collection_Vector<ZT_ChallengeObjective_ListBox_Entry> ZT_Actor_ObjectiveTracker::s_xChallengeListboxEntries;

namespace ZT_Actor_ObjectiveTracker_Local
{
constexpr unsigned int kuNoGuid = 999;
constexpr unsigned int kuStateHeader = 5;
constexpr unsigned int kuParentBase = 0x002E06D1u;
constexpr unsigned int kuParamMissionHash = 0xEB6CAB98u;
constexpr unsigned int kuParamPrimaryGroups = 0x1A7DF931u;
constexpr unsigned int kuParamOptionalGroups = 0xBB245DB9u;
constexpr unsigned int kuParamGroupKey = 0x88E593F2u;
constexpr unsigned int kuParamSortOrder = 0x969A70CEu;
constexpr unsigned int kuParamIcon = Tolva_GetHashID("Icon");
constexpr unsigned int kuBlueprintRenderer = 0x94FD5E8Fu;
constexpr unsigned int kuParamNewMarkerLifetime = 0x395D6D54u;
constexpr unsigned int kuParamPriorityColour = 0x6C8B9BC3u;
constexpr unsigned int kuParamCoopPriorityColour = 0x5AF74C4Du;
constexpr unsigned int kuStatusPage = 0x0033155Fu;
constexpr unsigned int kuStatusString = 0x064BFFC9u;
constexpr unsigned short kusMsgPriorityMarker = 0x8148;
constexpr unsigned int kuPriorityPayloadBytes = 12;

enum Template : uint8_t
{
    TEMPLATE_CATEGORY_HEADER = 0,
    TEMPLATE_CHALLENGE_GROUP_HEADER = 1,
    TEMPLATE_GROUP_HEADER = 2,
    TEMPLATE_ONE_LINE = 3,
    TEMPLATE_TWO_LINES = 4,
    TEMPLATE_MORE_LINES = 5,
    TEMPLATE_GROUP_FOOTER = 6,
};

ZT_Actor_ObjectiveTracker_Neighbours g_xDefaultNeighbours;
ZT_Actor_ObjectiveTracker_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;

static unsigned int HUDTypeHash() { return Tolva_GetHashID("HUD"); }

static ZT_Actor_ObjectiveTracker::Colour ColourFromARGB(unsigned int uARGB)
{
    ZT_Actor_ObjectiveTracker::Colour xColour;
    xColour.fAlpha = static_cast<float>((uARGB >> 24) & 0xFF) / 255.0f;
    xColour.fRed = static_cast<float>((uARGB >> 16) & 0xFF) / 255.0f;
    xColour.fGreen = static_cast<float>((uARGB >> 8) & 0xFF) / 255.0f;
    xColour.fBlue = static_cast<float>(uARGB & 0xFF) / 255.0f;
    return xColour;
}

static ZT_ClientEntity_ObjectiveMarker* FindMarkerEntity(unsigned int uGuid)
{
    return ZT_ClientEntity_ObjectiveMarker::GetList().FindEntity(uGuid, true);
}

static ZT_ClientEntity_Objective* FindObjectiveEntity(unsigned int uGuid)
{
    return ZT_ClientEntity_Objective::GetList().FindEntity(uGuid, true);
}

// A group count from the mission blueprint: negatives refused, capped.
static int GroupCount(Tolva_Blueprint const& rxBlueprint, unsigned int uParameter)
{
    int const iCount = rxBlueprint.GetParameterAsInt(uParameter, 0);
    if (iCount < 0)
        return 0;
    return iCount > ZT_Actor_ObjectiveTracker::kiMaxGroups ? ZT_Actor_ObjectiveTracker::kiMaxGroups : iCount;
}

static bool PrintCountStatus(bool bHelp, wchar_t const* wszHelp, unsigned int uCompleted, unsigned int uTotal)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"%ls", wszHelp);
        return true;
    }
    wchar_t awcLine[128];
    ZT_HUD_CheckedFormat(awcLine, 128, Tolva_HashedLocalisedText::GetString(kuStatusPage, kuStatusString), "ii",
                         static_cast<int>(uCompleted), static_cast<int>(uTotal));
    Tolva_CommandConsole::Printf(L"%ls", awcLine);
    return true;
}
}   // namespace ZT_Actor_ObjectiveTracker_Local

// ---- neighbours ---------------------------------------------------------------

ZT_Actor_ObjectiveTracker_Neighbours& ZT_Actor_ObjectiveTracker_Neighbours::Get()
{
    return *ZT_Actor_ObjectiveTracker_Local::g_pxNeighbours;
}

bool ZT_Actor_ObjectiveTracker_Neighbours::IsAimingThroughBinoculars() { return ZT_Actor_HUDHandler::IsInBinoculars(); }

void ZT_Actor_ObjectiveTracker_Neighbours::Set(ZT_Actor_ObjectiveTracker_Neighbours* pxNeighbours)
{
    using namespace ZT_Actor_ObjectiveTracker_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

bool ZT_Actor_ObjectiveTracker_Neighbours::GetStoredPriority(unsigned int uObjectiveGuid)
{
    ZT_ServerEntity_Objective const* const pxObjective = ZT_ServerEntity_Objective::GetList().FindEntity(uObjectiveGuid, true);
    return pxObjective && pxObjective->GetPriority();
}

void ZT_Actor_ObjectiveTracker_Neighbours::StorePriority(unsigned int uObjectiveGuid, bool bMake)
{
    if (ZT_ServerEntity_Objective* const pxObjective = ZT_ServerEntity_Objective::GetList().FindEntity(uObjectiveGuid, true))
        pxObjective->SetPriority(bMake);
}

void ZT_Actor_ObjectiveTracker_Neighbours::RequestTutorialPrompt(unsigned int uPrompt, bool bForced, bool bDelayed)
{
    ZT_HUD_TutorialTriggerSystem::RequestTutorial(uPrompt, bForced, bDelayed);
}

void ZT_Actor_ObjectiveTracker_Neighbours::TellMainMapObjectiveChanged(ZT_ClientEntity_Objective const&) { ZT_Actor_MainMap::HandleObjectiveChanged(); }
void ZT_Actor_ObjectiveTracker_Neighbours::SaveObjectiveData() { ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().SaveObjectiveData(false); }

void ZT_Actor_ObjectiveTracker_Neighbours::QueueNotification(unsigned int uKind, ZT_ClientEntity_Objective const& rxObjective)
{
    ZT_HUD_ObjectiveNotifications::CreateAndQueueNotification(uKind, &rxObjective);
}

void ZT_Actor_ObjectiveTracker_Neighbours::RemoveNotifications(unsigned int uKind) { ZT_HUD_ObjectiveNotifications::RemoveNotification(uKind); }

bool ZT_Actor_ObjectiveTracker_Neighbours::IsNotificationFront(unsigned int uKind) { return ZT_HUD_ObjectiveNotifications::IsFrontOfType(uKind); }

void ZT_Actor_ObjectiveTracker_Neighbours::UpdateNotificationFront() { ZT_HUD_ObjectiveNotifications::UpdateFrontNotification(); }

bool ZT_Actor_ObjectiveTracker_Neighbours::IsNotificationQueued(unsigned int uKind) { return ZT_HUD_ObjectiveNotifications::IsQueued(uKind); }

void ZT_Actor_ObjectiveTracker_Neighbours::SendPriorityMessage(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, bool bMake)
{
    using namespace ZT_Actor_ObjectiveTracker_Local;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (!pxPlayer)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgPriorityMarker, kuPriorityPayloadBytes, 0, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    unsigned char* const pucData = static_cast<unsigned char*>(pxMessage->pData);
    std::memset(pucData, 0, kuPriorityPayloadBytes);
    std::memcpy(pucData, &uObjectiveGuid, 4);
    std::memcpy(pucData + 4, &uMarkerGuid, 4);
    pucData[8] = bMake ? 1 : 0;
    pxMessage->uTargetGuid = pxPlayer->GetPlayerGuid();
    pxMessage->uEntityGuid = pxPlayer->GetPlayerGuid();
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

Tolva_Blueprint const* ZT_Actor_ObjectiveTracker_Neighbours::FindBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uBlueprintHash);
}

unsigned int ZT_Actor_ObjectiveTracker_Neighbours::GetBaseMissionHash() { return ZT_Settings::s_xBaseMissionHashID; }

// ---- small pieces ----------------------------------------------------------

ZT_DisplayMarker* ZT_DisplayObjective::FindMarker(unsigned int uMarkerGuid)
{
    for (ZT_DisplayMarker& rxMarker : xMarkers)
        if (rxMarker.uMarkerGuid == uMarkerGuid)
            return &rxMarker;
    return nullptr;
}

bool ZT_PriorityInfo::HasMarker(ZT_DisplayMarker const* pxMarker) const
{
    for (unsigned int u = 0; u < uNumMarkers; ++u)
        if (apxMarkers[u] == pxMarker)
            return true;
    return false;
}

bool ZT_PriorityInfo::Append(ZT_DisplayMarker* pxMarker)
{
    if (uNumMarkers >= kuMaxMarkers)
        return false;
    apxMarkers[uNumMarkers++] = pxMarker;
    return true;
}

void ZT_PriorityInfo::Remove(ZT_DisplayMarker const* pxMarker)
{
    unsigned int uKept = 0;
    for (unsigned int u = 0; u < uNumMarkers; ++u)
        if (apxMarkers[u] != pxMarker)
            apxMarkers[uKept++] = apxMarkers[u];
    for (unsigned int u = uKept; u < uNumMarkers; ++u)
        apxMarkers[u] = nullptr;
    uNumMarkers = uKept;
}

// ---- life cycle ----------------------------------------------------------

ZT_Actor_ObjectiveTracker::ZT_Actor_ObjectiveTracker(unsigned int uActorGuid) : m_uActorGuid(uActorGuid)
{
    for (unsigned int u = 0; u < kuNumLists; ++u)
        m_axObjectiveLists[u].Reserve(kauListCapacity[u]);
    s_uTrackedObjectiveIDs.Reserve(kuMaxTracked);
    s_xObjectiveListboxEntries.Reserve(kuMaxRows);
    s_xChallengeListboxEntries.Reserve(kuMaxChallengeRows);
}

ZT_Actor_ObjectiveTracker::~ZT_Actor_ObjectiveTracker() { DestroyAllDisplayObjectives(); }

void ZT_Actor_ObjectiveTracker::DestroyDisplayObjective(ZT_DisplayObjective* pxObjective)
{
    if (!pxObjective)
        return;
    ResetPriorityInfo(pxObjective);
    if (m_pxNewMarker)
        for (ZT_DisplayMarker& rxMarker : pxObjective->xMarkers)
            if (&rxMarker == m_pxNewMarker)
            {
                m_pxNewMarker = nullptr;
                m_fNewMarkerTimer = 0.0f;
            }
    delete pxObjective;
}

void ZT_Actor_ObjectiveTracker::DestroyAllDisplayObjectives()
{
    for (Tolva_Collection_Vector<ZT_DisplayObjective*>& rxList : m_axObjectiveLists)
    {
        for (ZT_DisplayObjective* pxObjective : rxList)
            DestroyDisplayObjective(pxObjective);
        rxList.Clear();
    }
}

void ZT_Actor_ObjectiveTracker::Initialise()
{
    using namespace ZT_Actor_ObjectiveTracker_Local;
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    if (!ZT_Core::IsServer())
        ZT_Challenge_Activation_Handler::MakeActivationQuery();
    else if (!ZT_Challenge_Activation_Handler::IsDecisionMade())
        ZT_Challenge_Activation_Handler::Host_MakeActivationDecision();

    s_uTrackedObjectiveIDs.Clear();
    DestroyAllDisplayObjectives();

    ZT_ClientEntity_Objective const* apxReady[kuMaxPendingReady] = {};
    unsigned int uNumReady = 0;
    ZT_ClientEntity_Objective::GetList().ForEach(
        [&](ZT_ClientEntity_Objective* pxObjective)
        {
            if (pxObjective->IsDestroyed() || !pxObjective->IsCompatibleWithPlayerSlot(nullptr))
                return;
            unsigned int const uState = pxObjective->GetState();
            if (uState == TOLVA_OBJECTIVE_STATE_COMPLETE || uState == TOLVA_OBJECTIVE_STATE_FAILED)
                AddPreExistingObjective(*pxObjective, uState);
            else if (uState == TOLVA_OBJECTIVE_STATE_READY)
            {
                if (uNumReady < kuMaxPendingReady)
                {
                    for (unsigned int u = uNumReady; u > 0; --u)
                        apxReady[u] = apxReady[u - 1];
                    apxReady[0] = pxObjective;
                    ++uNumReady;
                }
            }
            else
                return;
            AddObjectiveToTrackedList(pxObjective->GetGuid());
        });

    s_uTotalPrimaryObjectives = s_uTotalSecondaryObjectives = s_uTotalChallenges = 0;
    s_uPrimaryObjectivesCompleted = s_uSecondaryObjectivesCompleted = s_uChallengesCompleted = 0;
    s_iTrackedChallengeIndex = -1;
    for (unsigned int u = 0; u < uNumReady; ++u)
        AddNewObjective(*apxReady[u], TOLVA_OBJECTIVE_STATE_READY);

    BuildListboxEntries();
    BuildChallengeListboxEntries();

    if (Tolva_Blueprint const* const pxBP = rxN.FindBlueprint(HUDTypeHash(), kuBlueprintRenderer))
    {
        fNEW_MARKER_DISPLAY_LIFETIME = pxBP->GetParameterAsFloat(kuParamNewMarkerLifetime, fNEW_MARKER_DISPLAY_LIFETIME);
        s_xPriorityMarkerColour = ColourFromARGB(pxBP->GetParameterAsUInt(kuParamPriorityColour, 0xFFFFFFFFu));
        s_xCoopPriorityColour = ColourFromARGB(pxBP->GetParameterAsUInt(kuParamCoopPriorityColour, 0xFFFFFFFFu));
    }
}

void ZT_Actor_ObjectiveTracker::HandleInput()
{
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    m_bObjectiveNotificationShowing = rxN.IsNotificationFront(kuNoteCurrent);
    if (rxN.IsObjectivesOverlayPressed() && !m_bObjectiveNotificationShowing)
        TriggerObjectivesOverlay();
}

void ZT_Actor_ObjectiveTracker::TriggerObjectivesOverlay()
{
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    ZT_ClientEntity_Objective const* const pxCurrent = FindObjectiveToDisplayAsCurrent();
    if (!rxN.IsNotificationFront(kuNoteCurrent))
    {
        AddNotification(kuNoteCurrent, pxCurrent);
        return;
    }
    rxN.RemoveNotifications(kuNoteCurrent);
    AddNotification(kuNoteCurrent, pxCurrent);
    rxN.UpdateNotificationFront();
}

// ---- objectives ----------------------------------------------------------

unsigned int ZT_Actor_ObjectiveTracker::GetCategory(ZT_ClientEntity_Objective const& rxObjective)
{
    if (rxObjective.IsChallenge())
        return ZT_OBJECTIVE_CATEGORY_CHALLENGE;
    return rxObjective.IsSecondary() ? ZT_OBJECTIVE_CATEGORY_OPTIONAL : ZT_OBJECTIVE_CATEGORY_PRIMARY;
}

Tolva_Collection_Vector<ZT_DisplayObjective*> const* ZT_Actor_ObjectiveTracker::GetObjectiveList(unsigned int uCategory) const
{
    return uCategory < kuNumLists ? &m_axObjectiveLists[uCategory] : nullptr;
}

ZT_DisplayObjective* ZT_Actor_ObjectiveTracker::GetObjectiveFromIndex(unsigned int uIndex, unsigned int uCategory) const
{
    if (uCategory >= kuNumLists || uIndex > 4 || uIndex >= m_axObjectiveLists[uCategory].GetCount())
        return nullptr;
    return m_axObjectiveLists[uCategory][uIndex];
}

ZT_DisplayObjective* ZT_Actor_ObjectiveTracker::FindDisplayObjective(unsigned int uGuid, unsigned int uCategory) const
{
    if (uCategory >= kuNumLists)
        return nullptr;
    for (ZT_DisplayObjective* pxObjective : m_axObjectiveLists[uCategory])
        if (pxObjective->uObjectiveGuid == uGuid)
            return pxObjective;
    return nullptr;
}

ZT_DisplayObjective* ZT_Actor_ObjectiveTracker::MakeDisplayObjective(ZT_ClientEntity_Objective const& rxObjective,
                                                                     unsigned int uState, unsigned int uCategory) const
{
    ZT_DisplayObjective* const pxDisplay = new ZT_DisplayObjective;
    pxDisplay->uObjectiveGuid = rxObjective.GetGuid();
    pxDisplay->uState = uState;
    pxDisplay->bTracked = uCategory != ZT_OBJECTIVE_CATEGORY_CHALLENGE && uState == TOLVA_OBJECTIVE_STATE_READY;
    pxDisplay->bHidden = false;   // SetDisplayObjectiveHidden brings it in line
    pxDisplay->fDisplayTimer = kfDisplayTime;
    pxDisplay->uBlueprintHash = rxObjective.GetBlueprintHash();
    pxDisplay->uTitleHash = rxObjective.GetStringHash();
    pxDisplay->uDescriptionHash = rxObjective.GetSubTextHash();
    pxDisplay->uPageHash = rxObjective.GetPageHash();
    pxDisplay->fAddedTime = Tolva_Timers::GetServerAbsoluteTime();
    pxDisplay->ucCategory = static_cast<uint8_t>(uCategory);
    pxDisplay->ucScoreKind = static_cast<uint8_t>(rxObjective.GetDisplayType());
    return pxDisplay;
}

void ZT_Actor_ObjectiveTracker::ApplyHiddenFlag(ZT_DisplayObjective& rxDisplay, bool bHidden)
{
    if (rxDisplay.bHidden == bHidden)
        return;
    if (bHidden)
        RemoveObjectiveFromTrackedList(rxDisplay.uObjectiveGuid);
    else
        AddObjectiveToTrackedList(rxDisplay.uObjectiveGuid);
    rxDisplay.bHidden = bHidden;
}

void ZT_Actor_ObjectiveTracker::AddNewObjective(ZT_ClientEntity_Objective const& rxObjective, unsigned int uState)
{
    using namespace ZT_Actor_ObjectiveTracker_Local;
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    unsigned int const uCategory = GetCategory(rxObjective);
    if (uCategory == ZT_OBJECTIVE_CATEGORY_CHALLENGE && ZT_Challenge_Activation_Handler::IsDecisionNegative())
        return;
    Tolva_Collection_Vector<ZT_DisplayObjective*>& rxList = m_axObjectiveLists[uCategory];
    if (FindDisplayObjective(rxObjective.GetGuid(), uCategory))
        return;
    if (!rxN.FindBlueprint(kuTypeObjectives, rxObjective.GetBlueprintHash()))
        return;
    if (rxList.GetCount() >= kauListCapacity[uCategory])
    {
        DestroyDisplayObjective(rxList[rxList.GetCount() - 1]);
        rxList.RemoveIndex(rxList.GetCount() - 1);
    }

    ZT_DisplayObjective* const pxDisplay = MakeDisplayObjective(rxObjective, uState, uCategory);
    bool const bStoredPriority = rxN.GetStoredPriority(rxObjective.GetGuid());
    for (unsigned int u = 0; u < rxObjective.GetNumMarkers(); ++u)
    {
        ZT_DisplayMarker xMarker;
        xMarker.uMarkerGuid = rxObjective.GetMarker(u);
        xMarker.bPriority = bStoredPriority;
        xMarker.ucCategory = static_cast<uint8_t>(uCategory);
        if (ZT_ClientEntity_ObjectiveMarker const* const pxEntity = FindMarkerEntity(xMarker.uMarkerGuid))
        {
            ZT_ObjectiveMarker_Presentation const& rxFlags = pxEntity->GetPresentation();
            xMarker.bHUDHidden = rxFlags.bUseCustomTexture;
            pxDisplay->bHasAreaMarker |= rxFlags.bMysteryZone;
            pxDisplay->bHasSpecialMarker |= rxFlags.bIconVariant;
        }
        pxDisplay->xMarkers.PushFront(std::move(xMarker));
    }
    bool const bReady = rxObjective.GetState() == TOLVA_OBJECTIVE_STATE_READY;
    pxDisplay->bTracked = uCategory != ZT_OBJECTIVE_CATEGORY_CHALLENGE && bReady;
    if (bReady)
        ++m_uPendingNewObjectives;
    rxList.PushBack(pxDisplay);
    ApplyHiddenFlag(*pxDisplay, rxObjective.IsHidden());

    if (bReady)
        TakeRememberedPriorities(*pxDisplay);

    if (uCategory == ZT_OBJECTIVE_CATEGORY_CHALLENGE)
        return;
    switch (uState)
    {
    case TOLVA_OBJECTIVE_STATE_PENDING:
    case TOLVA_OBJECTIVE_STATE_READY:
        AddNotification(rxObjective.NotifiesWhenHidden() ? kuNoteSpecial
                        : uCategory == ZT_OBJECTIVE_CATEGORY_OPTIONAL ? kuNoteNewOptional
                                                                      : kuNoteNewPrimary,
                        &rxObjective);
        break;
    case TOLVA_OBJECTIVE_STATE_COMPLETE:
        AddNotification(uCategory == ZT_OBJECTIVE_CATEGORY_OPTIONAL ? kuNoteCompleteOptional : kuNoteCompletePrimary, &rxObjective);
        break;
    case TOLVA_OBJECTIVE_STATE_FAILED: AddNotification(kuNoteFailed, &rxObjective); break;
    default: break;
    }
    AddObjectiveToTrackedList(rxObjective.GetGuid());
}

void ZT_Actor_ObjectiveTracker::TakeRememberedPriorities(ZT_DisplayObjective& rxDisplay)
{
    using namespace ZT_Actor_ObjectiveTracker_Local;
    ZT_ClientEntity_PlayerInfo::s_xList.ForEach(
        [&](ZT_ClientEntity_PlayerInfo* pxInfo)
        {
            unsigned int const uMarker = pxInfo->GetPriorityObjective();
            if (uMarker == kuNoGuid || !rxDisplay.FindMarker(uMarker))
                return;
            ZT_PriorityInfo& rxInfo = ZT_Game_Core::IsLocalPlayer(pxInfo->GetGuid()) ? m_xLocalPriority : m_xCoopPriority;
            rxInfo.pxObjective = &rxDisplay;
            MakeMarkerPriority(rxInfo, uMarker);
            pxInfo->SetPriorityObjective(kuNoGuid);
        });
}

void ZT_Actor_ObjectiveTracker::AddPreExistingObjective(ZT_ClientEntity_Objective const& rxObjective, unsigned int uState)
{
    unsigned int const uCategory = GetCategory(rxObjective);
    if (uCategory == ZT_OBJECTIVE_CATEGORY_CHALLENGE && ZT_Challenge_Activation_Handler::IsDecisionNegative())
        return;
    Tolva_Collection_Vector<ZT_DisplayObjective*>& rxList = m_axObjectiveLists[uCategory];
    if (rxList.GetCount() >= kauListCapacity[uCategory])
    {
        DestroyDisplayObjective(rxList[rxList.GetCount() - 1]);
        rxList.RemoveIndex(rxList.GetCount() - 1);
    }
    ZT_DisplayObjective* const pxDisplay = MakeDisplayObjective(rxObjective, uState, uCategory);
    rxList.InsertIndexReturningData(0, pxDisplay);
    ApplyHiddenFlag(*pxDisplay, rxObjective.IsHidden());
}

void ZT_Actor_ObjectiveTracker::HandleObjectiveChanged(ZT_ClientEntity_Objective const* pxObjective, bool bSuppress,
                                                       unsigned int uNewState, unsigned int uChangeKind, unsigned int,
                                                       unsigned int)
{
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    if (!pxObjective || !pxObjective->IsCompatibleWithPlayerSlot(nullptr))
        return;
    SetDisplayObjectiveHidden(*pxObjective, pxObjective->IsHidden());
    unsigned int const uCategory = GetCategory(*pxObjective);
    if (uChangeKind == 0)
    {
        if (uNewState >= TOLVA_OBJECTIVE_STATE_READY && uNewState <= TOLVA_OBJECTIVE_STATE_FAILED)
            AddNewObjective(*pxObjective, uNewState);
    }
    else if (uChangeKind == 1)
    {
        switch (uNewState)
        {
        case TOLVA_OBJECTIVE_STATE_READY:
            if (!bSuppress)
            {
                rxN.RemoveNotifications(kuNoteCurrent);
                rxN.RemoveNotifications(kuNoteNearby);
                UpdateObjectiveText(*pxObjective);
                UpdatePriorityObjective(*pxObjective);
                AddNotification(pxObjective->NotifiesWhenHidden() ? kuNoteSpecial : kuNoteUpdated, pxObjective);
            }
            break;
        case TOLVA_OBJECTIVE_STATE_COMPLETE:
            if (uCategory == ZT_OBJECTIVE_CATEGORY_CHALLENGE && ZT_Challenge_Activation_Handler::IsDecisionNegative())
                return;
            if (!pxObjective->IsHidden())
                rxN.RequestTutorialPrompt(kuTutorialPromptObjective, false, false);
            UpdateObjective(*pxObjective, TOLVA_OBJECTIVE_STATE_COMPLETE, false);
            if (uCategory != ZT_OBJECTIVE_CATEGORY_PRIMARY)
                rxN.SaveObjectiveData();
            break;
        case TOLVA_OBJECTIVE_STATE_FAILED: UpdateObjective(*pxObjective, TOLVA_OBJECTIVE_STATE_FAILED, false); break;
        case TOLVA_OBJECTIVE_STATE_SKIPPED: UpdateObjective(*pxObjective, TOLVA_OBJECTIVE_STATE_FAILED, true); break;
        default: break;
        }
    }
    if (uCategory == ZT_OBJECTIVE_CATEGORY_CHALLENGE)
        BuildChallengeListboxEntries();
    else
        BuildListboxEntries();
    rxN.TellMainMapObjectiveChanged(*pxObjective);
}

void ZT_Actor_ObjectiveTracker::UpdateObjective(ZT_ClientEntity_Objective const& rxObjective, unsigned int uState, bool bQuiet)
{
    unsigned int const uCategory = GetCategory(rxObjective);
    for (ZT_DisplayObjective* pxDisplay : m_axObjectiveLists[uCategory])
    {
        if (pxDisplay->uObjectiveGuid != rxObjective.GetGuid())
            continue;
        ResetPriorityInfo(pxDisplay);
        pxDisplay->uState = uState;
        pxDisplay->bTracked = false;
        pxDisplay->uTitleHash = rxObjective.GetStringHash();
        pxDisplay->uDescriptionHash = rxObjective.GetSubTextHash();
        pxDisplay->uPageHash = rxObjective.GetPageHash();
        if (bQuiet)
            continue;
        if (uState == TOLVA_OBJECTIVE_STATE_FAILED && uCategory != ZT_OBJECTIVE_CATEGORY_CHALLENGE)
            AddNotification(kuNoteFailed, &rxObjective);
        else if (uState == TOLVA_OBJECTIVE_STATE_COMPLETE)
            AddNotification(uCategory == ZT_OBJECTIVE_CATEGORY_OPTIONAL ? kuNoteCompleteOptional : kuNoteCompletePrimary,
                            &rxObjective);
    }
}

void ZT_Actor_ObjectiveTracker::UpdateObjectiveText(ZT_ClientEntity_Objective const& rxObjective)
{
    if (ZT_DisplayObjective* const pxDisplay = FindDisplayObjective(rxObjective.GetGuid(), GetCategory(rxObjective)))
    {
        pxDisplay->uTitleHash = rxObjective.GetStringHash();
        pxDisplay->uDescriptionHash = rxObjective.GetSubTextHash();
        pxDisplay->uPageHash = rxObjective.GetPageHash();
    }
}

void ZT_Actor_ObjectiveTracker::UpdatePriorityObjective(ZT_ClientEntity_Objective const& rxObjective)
{
    using namespace ZT_Actor_ObjectiveTracker_Local;
    ZT_DisplayObjective* const pxDisplay = FindDisplayObjective(rxObjective.GetGuid(), GetCategory(rxObjective));
    if (!pxDisplay)
        return;
    bool bAnyLeft = false;
    for (ZT_DisplayMarker& rxMarker : pxDisplay->xMarkers)
    {
        if (!rxMarker.bPriority)
            continue;
        if (!FindMarkerEntity(rxMarker.uMarkerGuid))
        {
            rxMarker.bPriority = false;
            m_xLocalPriority.Remove(&rxMarker);
            m_xCoopPriority.Remove(&rxMarker);
        }
        else
            bAnyLeft = true;
    }
    if (!bAnyLeft)
        ResetPriorityInfo(pxDisplay);
}

void ZT_Actor_ObjectiveTracker::SetDisplayObjectiveHidden(ZT_ClientEntity_Objective const& rxObjective, bool bHidden)
{
    unsigned int const uCategory = GetCategory(rxObjective);
    for (ZT_DisplayObjective* pxDisplay : m_axObjectiveLists[uCategory])
        if (pxDisplay->uObjectiveGuid == rxObjective.GetGuid())
            ApplyHiddenFlag(*pxDisplay, bHidden);
}

void ZT_Actor_ObjectiveTracker::RemoveObjective(ZT_ClientEntity_Objective const& rxObjective)
{
    Tolva_Collection_Vector<ZT_DisplayObjective*>& rxList = m_axObjectiveLists[GetCategory(rxObjective)];
    for (unsigned int u = rxList.GetCount(); u > 0; --u)
    {
        if (rxList[u - 1]->uObjectiveGuid != rxObjective.GetGuid())
            continue;
        DestroyDisplayObjective(rxList[u - 1]);
        rxList.RemoveIndex(u - 1);
    }
}

ZT_ClientEntity_Objective const* ZT_Actor_ObjectiveTracker::FindObjectiveToDisplayAsCurrent() const
{
    using namespace ZT_Actor_ObjectiveTracker_Local;
    unsigned int uGuid = kuNoGuid;
    if (m_xLocalPriority.pxObjective && m_xLocalPriority.uNumMarkers > 0)
        uGuid = m_xLocalPriority.pxObjective->uObjectiveGuid;
    else
        for (ZT_DisplayObjective const* pxDisplay : m_axObjectiveLists[ZT_OBJECTIVE_CATEGORY_PRIMARY])
            if (pxDisplay->uState == TOLVA_OBJECTIVE_STATE_READY)
                uGuid = pxDisplay->uObjectiveGuid;
    return FindObjectiveEntity(uGuid);
}

void ZT_Actor_ObjectiveTracker::AddNotification(unsigned int uKind, ZT_ClientEntity_Objective const* pxObjective)
{
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    if (uKind == kuNoteSpecial)
        rxN.RemoveNotifications(kuNoteSpecial);
    if (!pxObjective || pxObjective->HasNoNotification() || (pxObjective->IsHidden() && !pxObjective->NotifiesWhenHidden()))
        return;
    rxN.RequestTutorialPrompt(kuTutorialPromptObjective, true, false);
    rxN.QueueNotification(uKind, *pxObjective);
}

// ---- priorities ----------------------------------------------------------

void ZT_Actor_ObjectiveTracker::MakeObjectiveMarkerPriority(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, bool bMake,
                                                            bool bLocal)
{
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    if (bLocal)
    {
        rxN.SendPriorityMessage(uObjectiveGuid, uMarkerGuid, bMake);
        rxN.StorePriority(uObjectiveGuid, bMake);
    }
    ResetPriorityInfo(bLocal);
    if (!bMake)
        return;
    ZT_PriorityInfo& rxInfo = bLocal ? m_xLocalPriority : m_xCoopPriority;
    for (Tolva_Collection_Vector<ZT_DisplayObjective*>& rxList : m_axObjectiveLists)
        for (ZT_DisplayObjective* pxDisplay : rxList)
            if (pxDisplay->uObjectiveGuid == uObjectiveGuid)
            {
                rxInfo.pxObjective = pxDisplay;
                MakeMarkerPriority(rxInfo, uMarkerGuid);
            }
}

void ZT_Actor_ObjectiveTracker::MakeMarkerPriority(ZT_PriorityInfo& rxInfo, unsigned int uMarkerGuid)
{
    using namespace ZT_Actor_ObjectiveTracker_Local;
    rxInfo.uNumMarkers = 0;
    if (!rxInfo.pxObjective)
        return;
    ZT_ClientEntity_ObjectiveMarker* pxEntity = FindMarkerEntity(uMarkerGuid);
    if (pxEntity && pxEntity->GetPresentation().bHasParentMarker)
    {
        unsigned int const uParent = pxEntity->CalculateOrGetParentMarker();
        if (uParent != kuNoGuid)
        {
            uMarkerGuid = uParent;
            pxEntity = FindMarkerEntity(uParent);
        }
    }
    ZT_DisplayObjective& rxDisplay = *rxInfo.pxObjective;
    if (ZT_DisplayMarker* const pxMarker = rxDisplay.FindMarker(uMarkerGuid))
        if (rxInfo.Append(pxMarker))
            pxMarker->bPriority = true;
    if (!pxEntity)
        return;
    for (unsigned int const uChild : pxEntity->GetChildMarkerGuids())
        if (ZT_DisplayMarker* const pxChild = rxDisplay.FindMarker(uChild))
            if (!rxInfo.HasMarker(pxChild) && rxInfo.Append(pxChild))
                pxChild->bPriority = true;
}

void ZT_Actor_ObjectiveTracker::ResetPriorityInfo(bool bLocal)
{
    ZT_PriorityInfo& rxInfo = bLocal ? m_xLocalPriority : m_xCoopPriority;
    ZT_PriorityInfo const& rxOther = bLocal ? m_xCoopPriority : m_xLocalPriority;
    if (rxInfo.pxObjective && rxInfo.uNumMarkers > 0)
        for (unsigned int u = 0; u < rxInfo.uNumMarkers; ++u)
            if (!(rxOther.uNumMarkers > 0 && rxOther.apxMarkers[0] == rxInfo.apxMarkers[u]))
                rxInfo.apxMarkers[u]->bPriority = false;
    rxInfo = ZT_PriorityInfo();
}

void ZT_Actor_ObjectiveTracker::ResetPriorityInfo(ZT_DisplayObjective const* pxObjective)
{
    for (ZT_PriorityInfo* pxInfo : {&m_xLocalPriority, &m_xCoopPriority})
    {
        if (!pxObjective || pxInfo->pxObjective != pxObjective)
            continue;
        for (unsigned int u = 0; u < pxInfo->uNumMarkers; ++u)
            pxInfo->apxMarkers[u]->bPriority = false;
        *pxInfo = ZT_PriorityInfo();
    }
}

bool ZT_Actor_ObjectiveTracker::IsObjectivePriority(unsigned int uGuid, unsigned int uCategory, bool bLocal) const
{
    if (uCategory >= kuNumLists)
        return false;
    ZT_DisplayObjective const* const pxDisplay = FindDisplayObjective(uGuid, uCategory);
    return pxDisplay && GetPriorityInfo(bLocal).pxObjective == pxDisplay;
}

bool ZT_Actor_ObjectiveTracker::IsMarkerPriority(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, unsigned int uCategory,
                                                 bool bLocal) const
{
    if (uCategory >= kuNumLists)
        return false;
    ZT_DisplayObjective* const pxDisplay = FindDisplayObjective(uObjectiveGuid, uCategory);
    ZT_DisplayMarker const* const pxMarker = pxDisplay ? pxDisplay->FindMarker(uMarkerGuid) : nullptr;
    return pxMarker && pxMarker->bPriority && GetPriorityInfo(bLocal).HasMarker(pxMarker);
}

// ---- tracked list --------------------------------------------------------

bool ZT_Actor_ObjectiveTracker::IsObjectiveInTrackedList(unsigned int uGuid)
{
    for (unsigned int const uTracked : s_uTrackedObjectiveIDs)
        if (uTracked == uGuid)
            return true;
    return false;
}

void ZT_Actor_ObjectiveTracker::AddObjectiveToTrackedList(unsigned int uGuid)
{
    if (IsObjectiveInTrackedList(uGuid) || s_uTrackedObjectiveIDs.GetCount() >= kuMaxTracked)
        return;
    s_uTrackedObjectiveIDs.InsertIndexReturningData(0, uGuid);
}

void ZT_Actor_ObjectiveTracker::RemoveObjectiveFromTrackedList(unsigned int uGuid)
{
    for (unsigned int u = s_uTrackedObjectiveIDs.GetCount(); u > 0; --u)
        if (s_uTrackedObjectiveIDs[u - 1] == uGuid)
            s_uTrackedObjectiveIDs.RemoveIndex(u - 1);
}

bool ZT_Actor_ObjectiveTracker::ToggleObjectiveTracked(unsigned int uIndex)
{
    ZT_DisplayObjective* const pxDisplay = GetObjectiveFromIndex(uIndex, ZT_OBJECTIVE_CATEGORY_PRIMARY);
    if (!pxDisplay || pxDisplay->uState != TOLVA_OBJECTIVE_STATE_READY)
        return false;
    pxDisplay->bTracked = !pxDisplay->bTracked;
    if (pxDisplay->bTracked)
        AddObjectiveToTrackedList(pxDisplay->uObjectiveGuid);
    else
        RemoveObjectiveFromTrackedList(pxDisplay->uObjectiveGuid);
    return true;
}

// ---- list box ------------------------------------------------------------

Tolva_Blueprint const* ZT_Actor_ObjectiveTracker::FindMissionObjectiveList() const
{
    using namespace ZT_Actor_ObjectiveTracker_Local;
    unsigned int const uMission = ZT_Actor_ObjectiveTracker_Neighbours::Get().GetBaseMissionHash();
    Tolva_Blueprint const* pxMission = nullptr;
    unsigned int const uNumChildren = Tolva_Blueprint_System::GetNumChildBlueprints(kuTypeObjectives, kuParentBase, false);
    for (unsigned int u = 0; u < uNumChildren; ++u)
    {
        Tolva_Blueprint const* const pxChild = Tolva_Blueprint_System::GetChildBlueprint(kuTypeObjectives, kuParentBase, false, u);
        if (pxChild && pxChild->GetParameterAsHash(kuParamMissionHash, 0) == uMission)
            pxMission = pxChild;
    }
    return pxMission;
}

unsigned int ZT_Actor_ObjectiveTracker::CalculateNumberOfLines(unsigned int uPage, unsigned int uString, float fLineHeight)
{
    if (!Tolva_HashedLocalisedText::IsValidString(uPage, uString) || !(fLineHeight > 0.0f))
        return 1;
    float const fHeight = ZT_Actor_ObjectiveTracker_Neighbours::Get().GetTextHeight(uPage, uString);
    if (!(fHeight > 0.0f))
        return 1;
    float const fLines = fHeight / fLineHeight + 0.5f;
    // A height far past the line height (a broken measurement) is no reason
    // to convert out of range; anything from 3 lines on is one template.
    return fLines >= 1000.0f ? 1000u : static_cast<unsigned int>(fLines);
}

void ZT_Actor_ObjectiveTracker::BuildListboxEntries()
{
    using namespace ZT_Actor_ObjectiveTracker_Local;
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    s_xObjectiveListboxEntries.Clear();
    unsigned int uVisible = 0;
    for (Tolva_Collection_Vector<ZT_DisplayObjective*> const& rxList : m_axObjectiveLists)
        for (ZT_DisplayObjective const* pxDisplay : rxList)
            uVisible += pxDisplay->bHidden ? 0 : 1;
    if (uVisible == 0)
        return;

    Tolva_Blueprint const* const pxMission = FindMissionObjectiveList();
    if (!pxMission)
        return;
    unsigned int const uMissionHash = pxMission->GetHashID();
    int const aiGroups[2] = {GroupCount(*pxMission, kuParamPrimaryGroups), GroupCount(*pxMission, kuParamOptionalGroups)};
    float const fLineHeight = rxN.GetLineHeight();

    struct Row
    {
        ZT_Objective_ListBox_Entry xEntry;
        unsigned int uGroupKey = 0;
        unsigned int uLines = 1;
        int iSortOrder = 0;
    };
    Row axRows[kauListCapacity[0] + kauListCapacity[1] + kauListCapacity[2]];
    unsigned int uNumRows = 0;
    unsigned int uGroupsFilled = 0;
    for (unsigned int uCategory = 0; uCategory < 2; ++uCategory)
    {
        for (int k = 0; k < aiGroups[uCategory]; ++k)
        {
            char acName[32];
            std::snprintf(acName, sizeof(acName), "_%s%d", uCategory == 0 ? "Primary" : "Optional", k);
            Tolva_Blueprint const* const pxGroup = rxN.FindBlueprint(kuTypeObjectives, Tolva_ConcatenateHashID(uMissionHash, acName));
            unsigned int const uKey = pxGroup ? pxGroup->GetParameterAsHash(kuParamGroupKey, 0) : 0;
            bool bFilled = false;
            for (ZT_DisplayObjective const* pxDisplay : m_axObjectiveLists[uCategory])
            {
                if (pxDisplay->bHidden || uNumRows >= uVisible)
                    continue;
                Tolva_Blueprint const* const pxOwn = rxN.FindBlueprint(kuTypeObjectives, pxDisplay->uBlueprintHash);
                if (!pxOwn || pxOwn->GetParameterAsHash(kuParamGroupKey, 0) != uKey)
                    continue;
                bool bPresent = false;
                for (unsigned int r = 0; r < uNumRows; ++r)
                    bPresent |= axRows[r].xEntry.uObjectiveGuid == pxDisplay->uObjectiveGuid;
                if (bPresent)
                    continue;
                Row xRow;
                xRow.xEntry.uObjectiveGuid = pxDisplay->uObjectiveGuid;
                xRow.xEntry.uPageHash = pxDisplay->uPageHash;
                xRow.xEntry.uTitleHash = pxDisplay->uTitleHash;
                xRow.xEntry.uSecondHash = pxDisplay->uDescriptionHash;
                xRow.xEntry.ucCategory = pxDisplay->ucCategory;
                xRow.xEntry.uState = pxDisplay->uState;
                xRow.xEntry.ucAreaFlag = pxDisplay->bHasAreaMarker ? 1 : 0;
                xRow.xEntry.ucSpecialFlag = pxDisplay->bHasSpecialMarker ? 1 : 0;
                xRow.uGroupKey = uKey;
                xRow.uLines = CalculateNumberOfLines(pxDisplay->uPageHash, pxDisplay->uTitleHash, fLineHeight);
                xRow.iSortOrder = pxOwn->GetParameterAsInt(kuParamSortOrder, 0);
                unsigned int uAt = uNumRows;
                for (unsigned int r = 0; r < uNumRows; ++r)
                    if (axRows[r].uGroupKey == uKey && axRows[r].iSortOrder < xRow.iSortOrder)
                    {
                        uAt = r;
                        break;
                    }
                for (unsigned int r = uNumRows; r > uAt; --r)
                    axRows[r] = axRows[r - 1];
                axRows[uAt] = xRow;
                ++uNumRows;
                bFilled = true;
            }
            uGroupsFilled += bFilled ? 1 : 0;
        }
    }
    if (uVisible + uGroupsFilled == 0 || uNumRows == 0)
        return;

    auto const Add = [](ZT_Objective_ListBox_Entry const& rxEntry)
    {
        if (s_xObjectiveListboxEntries.GetCount() < kuMaxRows)
            s_xObjectiveListboxEntries.PushBack(rxEntry);
    };
    auto const Header = [](Row const& rxRow, uint8_t ucTemplate, unsigned int uTitle)
    {
        ZT_Objective_ListBox_Entry xHeader;
        xHeader.uObjectiveGuid = kuNoGuid;
        xHeader.uPageHash = rxRow.xEntry.uPageHash;
        xHeader.uTitleHash = uTitle;
        xHeader.ucTemplate = ucTemplate;
        xHeader.ucCategory = rxRow.xEntry.ucCategory;
        xHeader.uState = kuStateHeader;
        xHeader.ucAreaFlag = rxRow.xEntry.ucAreaFlag;
        xHeader.ucSpecialFlag = rxRow.xEntry.ucSpecialFlag;
        return xHeader;
    };
    unsigned int uPreviousCategory = ZT_OBJECTIVE_CATEGORY_NONE;
    for (unsigned int r = 0; r < uNumRows; ++r)
    {
        Row const& rxRow = axRows[r];
        if (r == 0 || axRows[r - 1].uGroupKey != rxRow.uGroupKey)
        {
            if (rxRow.xEntry.ucCategory != uPreviousCategory)
                Add(Header(rxRow, TEMPLATE_CATEGORY_HEADER, 0));
            uPreviousCategory = rxRow.xEntry.ucCategory;
            Add(Header(rxRow,
                       rxRow.xEntry.ucCategory == ZT_OBJECTIVE_CATEGORY_CHALLENGE ? TEMPLATE_CHALLENGE_GROUP_HEADER
                                                                                  : TEMPLATE_GROUP_HEADER,
                       rxRow.uGroupKey));
        }
        ZT_Objective_ListBox_Entry xEntry = rxRow.xEntry;
        xEntry.ucTemplate = rxRow.uLines <= 1 ? TEMPLATE_ONE_LINE : rxRow.uLines == 2 ? TEMPLATE_TWO_LINES : TEMPLATE_MORE_LINES;
        Add(xEntry);
        if (r + 1 == uNumRows || axRows[r + 1].uGroupKey != rxRow.uGroupKey)
            Add(Header(rxRow, TEMPLATE_GROUP_FOOTER, 0));
    }
    CalculateObjectiveCompletionData();
}

void ZT_Actor_ObjectiveTracker::CalculateObjectiveCompletionData()
{
    s_uTotalPrimaryObjectives = s_uTotalSecondaryObjectives = 0;
    s_uPrimaryObjectivesCompleted = s_uSecondaryObjectivesCompleted = 0;
    for (ZT_Objective_ListBox_Entry const& rxEntry : s_xObjectiveListboxEntries)
    {
        if (!rxEntry.IsObjectiveTextEntry())
            continue;
        bool const bComplete = rxEntry.uState == TOLVA_OBJECTIVE_STATE_COMPLETE;
        if (rxEntry.ucCategory == ZT_OBJECTIVE_CATEGORY_PRIMARY)
        {
            ++s_uTotalPrimaryObjectives;
            s_uPrimaryObjectivesCompleted += bComplete ? 1 : 0;
        }
        else if (rxEntry.ucCategory == ZT_OBJECTIVE_CATEGORY_OPTIONAL)
        {
            ++s_uTotalSecondaryObjectives;
            s_uSecondaryObjectivesCompleted += bComplete ? 1 : 0;
        }
    }
}

bool ZT_Actor_ObjectiveTracker::PopulateEntryTemplate(unsigned int uIndex)
{
    if (uIndex >= s_xObjectiveListboxEntries.GetCount())
        return false;
    Tolva_CommandConsole::Printf(L"%d", static_cast<int>(s_xObjectiveListboxEntries[uIndex].ucTemplate));
    return true;
}

bool ZT_Actor_ObjectiveTracker::PopulateObjectiveType(unsigned int uIndex)
{
    if (uIndex >= s_xObjectiveListboxEntries.GetCount())
        return false;
    Tolva_CommandConsole::Printf(L"%d", static_cast<int>(s_xObjectiveListboxEntries[uIndex].ucCategory));
    return true;
}

bool ZT_Actor_ObjectiveTracker::PopulateIsObjectiveInState(unsigned int uState, unsigned int uIndex)
{
    if (uIndex >= s_xObjectiveListboxEntries.GetCount())
        return false;
    Tolva_CommandConsole::Printf(L"%d", s_xObjectiveListboxEntries[uIndex].uState == uState ? 1 : 0);
    return true;
}

bool ZT_Actor_ObjectiveTracker::PopulateIsObjectiveVisible(unsigned int uIndex)
{
    bool const bInside = uIndex < s_xObjectiveListboxEntries.GetCount();
    Tolva_CommandConsole::Printf(bInside ? L"1" : L"0");
    return bInside;
}

bool ZT_Actor_ObjectiveTracker::PopulateIsObjectivePrioritised(unsigned int uIndex) const
{
    if (uIndex >= s_xObjectiveListboxEntries.GetCount())
        return false;
    bool const bPrioritised = m_xLocalPriority.pxObjective && m_xLocalPriority.uNumMarkers > 0 &&
                              m_xLocalPriority.pxObjective->uObjectiveGuid == s_xObjectiveListboxEntries[uIndex].uObjectiveGuid;
    Tolva_CommandConsole::Printf(L"%d", bPrioritised ? 1 : 0);
    return true;
}

bool ZT_Actor_ObjectiveTracker::PopulateObjectiveState(unsigned int uIndex) const
{
    if (uIndex >= s_xObjectiveListboxEntries.GetCount())
        return false;
    ZT_Objective_ListBox_Entry const& rxEntry = s_xObjectiveListboxEntries[uIndex];
    bool const bPrioritised = m_xLocalPriority.pxObjective && m_xLocalPriority.uNumMarkers > 0 &&
                              m_xLocalPriority.pxObjective->uObjectiveGuid == rxEntry.uObjectiveGuid;
    int iState = -1;
    if (rxEntry.uState != TOLVA_OBJECTIVE_STATE_COMPLETE && rxEntry.uState != TOLVA_OBJECTIVE_STATE_FAILED)
    {
        if (rxEntry.ucCategory == ZT_OBJECTIVE_CATEGORY_PRIMARY)
            iState = bPrioritised ? 1 : 0;
        else if (rxEntry.ucCategory == ZT_OBJECTIVE_CATEGORY_OPTIONAL)
            iState = bPrioritised ? 3 : 2;
    }
    if (rxEntry.ucAreaFlag)
        iState += 4;
    Tolva_CommandConsole::Printf(L"%d", iState);
    return true;
}

bool ZT_Actor_ObjectiveTracker::PopulateIsObjectiveGroupComplete(unsigned int uIndex)
{
    using namespace ZT_Actor_ObjectiveTracker_Local;
    unsigned int const uCount = s_xObjectiveListboxEntries.GetCount();
    if (uIndex >= uCount)
        return false;
    unsigned int const uStart = s_xObjectiveListboxEntries[uIndex].ucTemplate == TEMPLATE_GROUP_HEADER ? uIndex + 1 : uIndex;
    if (uStart >= uCount)
        return false;
    bool bComplete = true;
    for (unsigned int u = uStart + 1; u > 0; --u)
    {
        ZT_Objective_ListBox_Entry const& rxEntry = s_xObjectiveListboxEntries[u - 1];
        if (!rxEntry.IsObjectiveTextEntry())
            break;
        bComplete &= rxEntry.uState == TOLVA_OBJECTIVE_STATE_COMPLETE;
    }
    for (unsigned int u = uStart; u < uCount; ++u)
    {
        ZT_Objective_ListBox_Entry const& rxEntry = s_xObjectiveListboxEntries[u];
        if (!rxEntry.IsObjectiveTextEntry())
            break;
        bComplete &= rxEntry.uState == TOLVA_OBJECTIVE_STATE_COMPLETE;
    }
    Tolva_CommandConsole::Printf(bComplete ? L"1" : L"0");
    return true;
}

bool ZT_Actor_ObjectiveTracker::PopulateListboxObjectiveText(unsigned int uIndex, bool bChallenge)
{
    unsigned int uPage = 0, uTitle = 0;
    if (bChallenge)
    {
        if (uIndex >= s_xChallengeListboxEntries.GetCount())
            return false;
        uPage = s_xChallengeListboxEntries[uIndex].uPageHash;
        uTitle = s_xChallengeListboxEntries[uIndex].uTitleHash;
    }
    else
    {
        if (uIndex >= s_xObjectiveListboxEntries.GetCount())
            return false;
        uPage = s_xObjectiveListboxEntries[uIndex].uPageHash;
        uTitle = s_xObjectiveListboxEntries[uIndex].uTitleHash;
    }
    if (Tolva_HashedLocalisedText::IsValidString(uPage, uTitle))
        Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(uPage, uTitle));
    return true;
}

bool ZT_Actor_ObjectiveTracker::PopulateObjectiveIcon(unsigned int uIndex) const
{
    if (uIndex >= s_xObjectiveListboxEntries.GetCount())
        return false;
    ZT_Objective_ListBox_Entry const& rxEntry = s_xObjectiveListboxEntries[uIndex];
    bool const bPrioritised = m_xLocalPriority.pxObjective && m_xLocalPriority.uNumMarkers > 0 &&
                              m_xLocalPriority.pxObjective->uObjectiveGuid == rxEntry.uObjectiveGuid;
    Shared_GUIMenu_Utils::PopulateIconFromBlueprint(
        kuTypeObjectives, kuBlueprintObjectiveIcons,
        GetObjectiveIconHash(rxEntry.ucAreaFlag != 0, rxEntry.ucCategory, bPrioritised, rxEntry.ucSpecialFlag != 0));
    return true;
}

unsigned int ZT_Actor_ObjectiveTracker::GetObjectiveIconHash(bool bArea, unsigned int uCategory, bool bPrioritised, bool bSpecial)
{
    if (bSpecial)
        return bPrioritised ? 0x8AB9A5F5u : 0x05C75E76u;
    if (uCategory == ZT_OBJECTIVE_CATEGORY_CHALLENGE)
        return Tolva_GetHashID("Challenge");
    if (uCategory == ZT_OBJECTIVE_CATEGORY_OPTIONAL)
    {
        if (bPrioritised)
            return bArea ? Tolva_GetHashID("Optional_Area_Prioritised") : Tolva_GetHashID("Optional_Prioritised");
        return bArea ? Tolva_GetHashID("Optional_Area") : Tolva_GetHashID("Optional");
    }
    if (bPrioritised)
        return bArea ? Tolva_GetHashID("Primary_Area_Prioritised") : Tolva_GetHashID("Primary_Prioritised");
    return bArea ? Tolva_GetHashID("Primary_Area") : Tolva_GetHashID("Primary");
}

unsigned int ZT_Actor_ObjectiveTracker::GetIndexFromGuid(unsigned int uGuid)
{
    if (uGuid == ZT_Actor_ObjectiveTracker_Local::kuNoGuid)
        return ~0u;
    for (unsigned int u = 0; u < s_xObjectiveListboxEntries.GetCount(); ++u)
        if (s_xObjectiveListboxEntries[u].uObjectiveGuid == uGuid)
            return u;
    return ~0u;
}

// ---- console ---------------------------------------------------------------

namespace ZT_Actor_ObjectiveTracker_Local
{
static bool ConsoleCmd_PrimaryStatus(bool bHelp)
{
    return PrintCountStatus(bHelp, L"Populates number of primary Objectives completed / total primary objectives",
                            ZT_Actor_ObjectiveTracker::GetPrimaryObjectivesCompleted(),
                            ZT_Actor_ObjectiveTracker::GetTotalPrimaryObjectives());
}
static bool ConsoleCmd_SecondaryStatus(bool bHelp)
{
    return PrintCountStatus(bHelp, L"Populates number of Secondary Objectives completed / total Secondary objectives",
                            ZT_Actor_ObjectiveTracker::GetSecondaryObjectivesCompleted(),
                            ZT_Actor_ObjectiveTracker::GetTotalSecondaryObjectives());
}
static bool ConsoleCmd_ChallengesStatus(bool bHelp)
{
    return PrintCountStatus(bHelp, L"Populates number of challenges completed / total challenges objectives",
                            ZT_Actor_ObjectiveTracker::GetChallengesCompleted(), ZT_Actor_ObjectiveTracker::GetTotalChallenges());
}
}   // namespace ZT_Actor_ObjectiveTracker_Local

void ZT_Actor_ObjectiveTracker::AddCmdsAndVars()
{
    using namespace ZT_Actor_ObjectiveTracker_Local;
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ObjectiveTracker.ScreenEdgeTimeline", &s_fScreenEdgeTimeline, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ObjectiveTracker.MarkerIconPopulationTimeline", &s_fIconPopulationTimeline, 0.0f, 0.1f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ObjectiveTracker.MarkerFadeIn", &s_fIconFadeInTime, 0.0f, 0.1f);
    // The counts are the rows' own: read-only.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ObjectiveTracker.TotalPrimaryObjectives", &s_uTotalPrimaryObjectives, 0u, 2147483647u)
        ->m_bReadOnly = true;
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ObjectiveTracker.TotalSecondaryObjectives", &s_uTotalSecondaryObjectives)->m_bReadOnly = true;
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ObjectiveTracker.TotalChallenges", &s_uTotalChallenges)->m_bReadOnly = true;
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ObjectiveTracker.TrackedChallengeIndex", &s_iTrackedChallengeIndex, -1, 5)->m_bReadOnly = true;
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.ObjectiveTracker.PopulatePrimaryObjectiveStatus", &ConsoleCmd_PrimaryStatus);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.ObjectiveTracker.SecondaryObjectiveStatus", &ConsoleCmd_SecondaryStatus);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.ObjectiveTracker.PopulateChallengesStatus", &ConsoleCmd_ChallengesStatus);
}

void ZT_Actor_ObjectiveTracker::RemoveCmdsAndVars()
{
    Tolva_CommandConsole::RemoveVar(L"ZT.HUD.ObjectiveTracker.", true);
    Tolva_CommandConsole::RemoveCmd(L"ZT.HUD.ObjectiveTracker.PopulatePrimaryObjectiveStatus");
    Tolva_CommandConsole::RemoveCmd(L"ZT.HUD.ObjectiveTracker.SecondaryObjectiveStatus");
    Tolva_CommandConsole::RemoveCmd(L"ZT.HUD.ObjectiveTracker.PopulateChallengesStatus");
}

void ZT_Actor_ObjectiveTracker::Test_Reset()
{
    s_uTrackedObjectiveIDs.Clear();
    s_xObjectiveListboxEntries.Clear();
    s_xChallengeListboxEntries.Clear();
    s_uTotalPrimaryObjectives = s_uTotalSecondaryObjectives = s_uTotalChallenges = 0;
    s_uPrimaryObjectivesCompleted = s_uSecondaryObjectivesCompleted = s_uChallengesCompleted = 0;
    s_iTrackedChallengeIndex = -1;
    s_xPriorityMarkerColour = s_xCoopPriorityColour = s_xDefaultMarkerColour = Colour();
    s_fScreenEdgeTimeline = s_fIconPopulationTimeline = s_fIconFadeInTime = 0.0f;
    fNEW_MARKER_DISPLAY_LIFETIME = 1.0f;
}
