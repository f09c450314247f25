#pragma once
// ZT_ClientEntity_Objective: the client half of the game's objectives (class
// 0x803E, registered as "ZT_ENTITYCLASS_OBJETIVE"), made from the create
// message 169. It keeps what the HUD, the map and the menus read: the
// presentation flags, the challenge's statistic values, target and display
// type, the player-slot restriction and a third text (the sub-text) beside
// the engine objective's title and description.
//
// Messages: 168 (40 bytes, ZT_Message_Objective_ClientUpdate; none:
// consumed, short: a console line) applies the state, and once created a
// change of state, value, blueprint or hidden flag goes to the game core's
// objective handling; the objective stays on the updateable list while it is
// ready with its timer running. 0x8149 (the server's refresh notice) tells
// the game core of the objective unchanged. 169 reads the create stream
// (after the engine's part: hidden, challenge, no notification, notify when
// hidden as bytes, statistic hash, target, i32 display type, save-away
// statistic hash, i32 slot mode, i32 event value, marker display flag) and
// takes the texts from the blueprint. The rest is the engine objective's.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"

#include <cstdint>

class ZT_ClientEntity_PlayerInfo;

class ZT_ClientEntity_Objective : public Tolva_ClientEntity_Objective
{
public:
    static constexpr unsigned short kusClassID = 0x803E;
    static constexpr unsigned int kuParamSubText = 0x3E3B2EA9u;
    static constexpr unsigned int kuParamCompletionXP = 0x12B8BF3Bu;

    explicit ZT_ClientEntity_Objective(unsigned int uGuid);
    ~ZT_ClientEntity_Objective() override;

    // Only for 169: the half, which reads the message, invisible, then
    // OnCreate. Null for anything else.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;

    // The blueprint's completion experience; -1 without one.
    int GetCompletionXP() const;
    // Null asks for the local player's info (false without one).
    bool IsCompatibleWithPlayerSlot(ZT_ClientEntity_PlayerInfo const* pxInfo) const;
    // The save-away value when there is such a statistic, else the current.
    float GetSaveawayStatisticValue() const { return m_uSaveawayStatisticHash != 0 ? m_fSaveawayValue : m_fCurrentValue; }
    void SetObjectiveTextFromBlueprint();
    // From a client update: the flags and the statistic values.
    void ApplyPresentation(bool bHidden, bool bNoNotification, float fCurrentValue, float fSaveawayValue);
    // A new blueprint's hash: kept, and the texts taken from it when it exists.
    void ApplyBlueprintHash(unsigned int uBlueprintHash);

    bool IsHidden() const { return m_bHidden; }
    bool IsChallenge() const { return m_bIsChallenge; }
    bool HasNoNotification() const { return m_bNoNotification; }
    bool NotifiesWhenHidden() const { return m_bNotifyWhenHidden; }
    uint32_t GetStatisticHash() const { return m_uStatisticHash; }
    uint32_t GetSaveawayStatisticHash() const { return m_uSaveawayStatisticHash; }
    float GetCurrentValue() const { return m_fCurrentValue; }
    float GetSaveawayValue() const { return m_fSaveawayValue; }
    float GetTargetValue() const { return m_fTargetValue; }
    int GetDisplayType() const { return m_iDisplayType; }
    int GetPlayerSlotMode() const { return m_iPlayerSlotMode; }
    uint32_t GetSubTextHash() const { return m_uSubTextHash; }
    int GetStatisticEventValue() const { return m_iStatisticEventValue; }
    bool GetMarkerDisplayFlag() const { return m_bMarkerDisplayFlag; }

    static Tolva_EntityHashTable<ZT_ClientEntity_Objective>& GetList() { return s_xList; }

private:
    void HandleClientUpdate(Tolva_Message const& rxMessage);

    bool m_bHidden = false;
    bool m_bIsChallenge = false;
    bool m_bNoNotification = false;
    bool m_bNotifyWhenHidden = false;
    bool m_bMarkerDisplayFlag = false;
    uint32_t m_uStatisticHash = 0;
    uint32_t m_uSaveawayStatisticHash = 0;
    float m_fCurrentValue = 0.0f;
    float m_fSaveawayValue = 0.0f;
    float m_fTargetValue = 1.0f;
    int32_t m_iDisplayType = 4;
    int32_t m_iPlayerSlotMode = 0;
    uint32_t m_uSubTextHash = 0;
    int32_t m_iStatisticEventValue = 0;

private:
    static Tolva_EntityHashTable<ZT_ClientEntity_Objective> s_xList;
};
