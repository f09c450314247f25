/*
 * Mirrors a server objective on the client and tells the game when what the player sees of it
 * changes. A create message builds the object and fills it through HandleMessage; later update
 * messages are copied over it by the payload's FillOutObjective, and the old and new values are
 * compared to decide on a notice. Titles and other texts are not taken from the update itself: it
 * carries a blueprint hash, and the texts are looked up from that blueprint. The object joins the
 * per-frame update list only while its timer needs it.
 */
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <new>

Tolva_EntityHashTable<ZT_ClientEntity_Objective> ZT_ClientEntity_Objective::s_xList(16);

void ZT_Message_Objective_ClientUpdate::FillOutObjective(ZT_ClientEntity_Objective& rxObjective) const
{
    rxObjective.ApplyPresentation(m_ucHidden != 0, m_ucNoNotification != 0, m_fCurrentValue, m_fSaveawayValue);
    m_xObjective.FillOutObjective(rxObjective);
    // Compared first so that an ordinary update skips the blueprint lookup. It comes last, so the
    // new blueprint's texts are set after the base fields have been filled.
    if (m_uBlueprintHash != rxObjective.GetBlueprintHash())
        rxObjective.ApplyBlueprintHash(m_uBlueprintHash);
}

ZT_ClientEntity_Objective::ZT_ClientEntity_Objective(unsigned int uGuid) : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_Objective(kusClassID, uGuid)
{
    Tolva_Entity_ListMembership<ZT_ClientEntity_Objective>::JoinTable(s_xList, this, "game client objective");
}

ZT_ClientEntity_Objective::~ZT_ClientEntity_Objective() { Tolva_Entity_ListMembership<ZT_ClientEntity_Objective>::LeaveTable(s_xList, this); }

Tolva_Entity* ZT_ClientEntity_Objective::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    // Objects are built only from the create message that carries a payload; any other message, or
    // none, gives null.
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    ZT_ClientEntity_Objective* const pxObjective = new (std::nothrow) ZT_ClientEntity_Objective(TOLVA_GUID_NONE);
    if (!pxObjective)
        return nullptr;
    // The object starts with no guid and is filled from the message before OnCreate, so its values
    // and texts are in place when OnCreate runs.
    pxObjective->HandleMessage(pxMessage);
    pxObjective->SetInvisibleFlag(true);
    pxObjective->OnCreate();
    return pxObjective;
}

void ZT_ClientEntity_Objective::ApplyPresentation(bool bHidden, bool bNoNotification, float fCurrentValue, float fSaveawayValue)
{
    // Only stores the values. Comparing them with the old ones and notifying the game is left to
    // HandleClientUpdate.
    m_bHidden = bHidden;
    m_bNoNotification = bNoNotification;
    m_fCurrentValue = fCurrentValue;
    m_fSaveawayValue = fSaveawayValue;
}

void ZT_ClientEntity_Objective::ApplyBlueprintHash(unsigned int uBlueprintHash)
{
    // The hash has to be set first, because the text lookup below finds its blueprint through
    // GetBlueprintHash.
    SetBlueprint(ZT_ServerEntity_Objective::kuObjectiveBlueprintType, uBlueprintHash);
    SetObjectiveTextFromBlueprint();
}

void ZT_ClientEntity_Objective::SetObjectiveTextFromBlueprint()
{
    Tolva_Blueprint const* const pxBlueprint = ZT_ServerEntity_Objective::FindObjectiveBlueprint(GetBlueprintHash());
    // With an unknown blueprint the present texts stay; with a known one, a missing parameter sets
    // its text hash to 0.
    if (!pxBlueprint)
        return;
    SetText(pxBlueprint->GetParameterAsHash(ZT_ServerEntity_Objective::kuParamTitle, 0),
            pxBlueprint->GetParameterAsHash(ZT_ServerEntity_Objective::kuParamDescription, 0));
    m_uSubTextHash = pxBlueprint->GetParameterAsHash(kuParamSubText, 0);
}

int ZT_ClientEntity_Objective::GetCompletionXP() const
{
    Tolva_Blueprint const* const pxBlueprint = ZT_ServerEntity_Objective::FindObjectiveBlueprint(GetBlueprintHash());
    // A missing blueprint and a missing parameter both give -1, which keeps them apart from an
    // objective worth 0.
    return pxBlueprint ? pxBlueprint->GetParameterAsInt(kuParamCompletionXP, -1) : -1;
}

bool ZT_ClientEntity_Objective::IsCompatibleWithPlayerSlot(ZT_ClientEntity_PlayerInfo const* pxInfo) const
{
    // Tested before any lookup, so an objective open to both slots is compatible even when no
    // player info exists yet.
    if (m_iPlayerSlotMode == 0)
        return true;
    if (!pxInfo)
        pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true);
    if (!pxInfo)
        return false;
    // Mode 1 needs slot 0 and mode 2 needs slot 1, so mode 2 with slot 0 is false. A mode outside
    // 0 to 2 matches no player.
    return (m_iPlayerSlotMode == 1 && pxInfo->GetPlayerSlot() == 0) || (m_iPlayerSlotMode == 2 && pxInfo->GetPlayerSlot() == 1);
}

void ZT_ClientEntity_Objective::HandleClientUpdate(Tolva_Message const& rxMessage)
{
    ZT_Message_Objective_ClientUpdate xPayload;
    if (!rxMessage.pData || rxMessage.uDataSize == 0 || !Tolva_TriggerMessagePayload::Read(rxMessage, xPayload, "Objective (client)"))
        return;
    // The payload overwrites the object in place, so the old values must be saved before
    // FillOutObjective runs.
    unsigned int const uOldState = GetState(), uOldValue = GetValue(), uOldBlueprint = GetBlueprintHash();
    bool const bOldHidden = m_bHidden;
    xPayload.FillOutObjective(*this);
    // A change in the current or saveaway value alone raises no notice. When only the hidden flag
    // or the blueprint changed, the old and new state and value passed on are equal, so the
    // receiver cannot rely on them to differ.
    if (IsCreated() && (uOldState != GetState() || uOldValue != GetValue() || uOldBlueprint != GetBlueprintHash() || bOldHidden != m_bHidden))
        ZT_Game_Core::HandleObjectiveChanged(this, false, GetState(), uOldState, GetValue(), uOldValue);
    // Only a running timer needs the frame's update.
    bool const bWanted = GetState() == TOLVA_OBJECTIVE_STATE_READY && IsTimerRunning();
    // Membership is checked both ways, so repeated updates neither add the objective twice nor
    // remove it when it is absent. This runs even when nothing changed above.
    if (bWanted && !IsOnUpdateableList())
        AddToUpdateableList();
    else if (!bWanted && IsOnUpdateableList())
        RemoveFromUpdateableList();
}

bool ZT_ClientEntity_Objective::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return Tolva_ClientEntity_Objective::HandleMessage(pxMessage);
    switch (pxMessage->usMsgID)
    {
    case Tolva_Entity_Server::kusMsgClientUpdate:
        HandleClientUpdate(*pxMessage);
        // Reported as handled even if the payload was empty or unreadable, so the base class never
        // sees an update message.
        return true;
    case ZT_ServerEntity_Objective::kusMsgRefreshNotice:
        // Passing the same state and value as old and new makes the game refresh its display
        // without a real change.
        if (IsCreated())
            ZT_Game_Core::HandleObjectiveChanged(this, false, GetState(), GetState(), GetValue(), GetValue());
        return true;
    case Tolva_Entity_Server::kusMsgCreateWithPayload:
    {
        bool const bHandled = Tolva_ClientEntity_Objective::HandleMessage(pxMessage);
        // Follows the base class, because the lookup needs the blueprint hash that reading the
        // message provides.
        SetObjectiveTextFromBlueprint();
        return bHandled;
    }
    default:
        break;
    }
    return Tolva_ClientEntity_Objective::HandleMessage(pxMessage);
}

bool ZT_ClientEntity_Objective::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    if (!Tolva_ClientEntity_Objective::ReadFromClientCreateStream(rxStream, fTime))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Everything is read into locals and stored only after the last field, so a stream that ends
    // early leaves this class's members unchanged, though the base class has already read its
    // part.
    bool bHidden = false, bChallenge = false, bNoNotification = false, bNotifyWhenHidden = false, bMarkerFlag = false;
    uint32_t uStatistic = 0, uSaveaway = 0;
    float fTarget = 0.0f;
    int32_t iDisplayType = 4, iSlotMode = 0, iEventValue = 0;
    // The chain stops at the first failed read. Its order is the stream's layout and must match
    // the sender's field for field, since no version word guards it here.
    if (!xIn.ReadBool(bHidden) || !xIn.ReadBool(bChallenge) || !xIn.ReadBool(bNoNotification) || !xIn.ReadBool(bNotifyWhenHidden) ||
        !xIn.Read(uStatistic) || !xIn.Read(fTarget) || !xIn.Read(iDisplayType) || !xIn.Read(uSaveaway) || !xIn.Read(iSlotMode) ||
        !xIn.Read(iEventValue) || !xIn.ReadBool(bMarkerFlag))
        return false;
    m_bHidden = bHidden;
    m_bIsChallenge = bChallenge;
    m_bNoNotification = bNoNotification;
    m_bNotifyWhenHidden = bNotifyWhenHidden;
    m_uStatisticHash = uStatistic;
    m_fTargetValue = fTarget;
    m_iDisplayType = iDisplayType;
    m_uSaveawayStatisticHash = uSaveaway;
    m_iPlayerSlotMode = iSlotMode;
    m_iStatisticEventValue = iEventValue;
    m_bMarkerDisplayFlag = bMarkerFlag;
    return true;
}
