#pragma once
// ZT_InvestigationData: one suspicious place the axis soldiers go to look
// at (a sound, a dead body or missing ally, a container's reaction) with the
// soldiers taking part (its investigators). It chooses which of them go
// (the assigned investigators: one, or four once escalated to a search),
// escalates on quick repeats of the same event (the repeat threshold is the
// difficulty's AI responsiveness), turns into a search for an ally when an
// assigned investigator is killed, and answers the searching behaviours.
// The investigation manager (ZT_Investigation_Manager) owns, creates,
// updates and ends investigations; everything it asks of the world goes
// through the manager's world (ZT_Investigation_World).
//
//   ZT_InvestigationData xData(rxManager, xAt, uPlayer, uSoldier, ZT_InvestigationData::INVESTIGATION_ESCALATION_INDIVIDUAL,
//                              LKP_CAUSE_NOISE, false, 0x10000u, fNow, Tolva_Vector_3{});
//   xData.AddNPCToInvestigation(uOther, false);
//
// Save record (version 18, 32-bit words and floats, bools as bytes):
// version, identifier, target, position, ages of the last event and of the
// creation; investigators (count; guid, join time, last event time,
// reacting, started, left, assigned); dead allies (count, guids); event
// count, repeat count, escalation, cause, traversal state and attractor,
// sound type, preferred direction, initial point investigated, ally search
// time less now, refocused, searching for ally, search end time less now.
// Versions 0 to 17 read what they hold (see ReadFromChunkStream); a newer
// one is left unread. Counts past the bytes left refuse the record.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <map>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class ZT_Investigation_Manager;

class ZT_InvestigationData
{
public:
    enum EscalationType : int
    {
        INVESTIGATION_ESCALATION_NONE = 0,
        INVESTIGATION_ESCALATION_INDIVIDUAL = 1,
        INVESTIGATION_ESCALATION_ALERTED = 2,
        INVESTIGATION_ESCALATION_SEARCH = 3
    };

    struct ZT_ActorInvestigation
    {
        float fJoinTime = 0.0f;
        float fLastEventTime = 0.0f;
        bool bReactingToLastEvent = false;
        bool bStarted = false;
        bool bLeft = false;
        bool bAssigned = false;
    };

    static constexpr unsigned int kuRecordVersion = 18;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMaxSearchers = 4;
    static constexpr unsigned int kuDeadAllyReserve = 32;
    static constexpr float kfSearchJoinRangeSq = 2500.0f;
    static constexpr float kfSearchRange = 50.0f;
    static constexpr float kfNewEventGap = 0.5f;
    static constexpr float kfRepeatGap = 5.0f;
    static constexpr float kfPropagateAfter = 1.5f;
    static constexpr float kfAllySearchDelay = 20.0f;
    static constexpr float kfSearchTime = 20.0f;
    static constexpr float kfEscalatedSearchTime = 60.0f;
    // The investigation reactions a join triggers.
    static constexpr unsigned int kuReactionTNT = 0x98D0E33Cu;
    static constexpr unsigned int kuReaction1001E = 0x87A61338u;
    static constexpr unsigned int kuReactionInvestigate = 0xEC1481DFu;
    // The investigator-choice tuning (the "Investigate" blueprint's parameters).
    static constexpr unsigned int kuOfficerPenaltyParam = 0xE6A1967Cu;
    static constexpr unsigned int kuSniperPenaltyParam = 0x24CB07B1u;
    static constexpr unsigned int kuVIPPenaltyParam = 0x06068235u;
    static constexpr unsigned int kuFacingFactorParam = 0xAB6DE17Eu;
    static constexpr unsigned int kuFacingConeParam = 0x351F4C47u;

    // Empty, for a reader (identifier 0: the record's own comes in).
    explicit ZT_InvestigationData(ZT_Investigation_Manager& rxManager);
    // A new investigation: takes the manager's next identifier and adds the
    // first soldier (forced), assigned and told of the event.
    ZT_InvestigationData(ZT_Investigation_Manager& rxManager, Tolva_Vector_3 const& rxPosition, unsigned int uTarget,
                         unsigned int uSoldier, EscalationType eEscalation, unsigned int uCause, bool bRefocus,
                         unsigned int uSoundType, float fTime, Tolva_Vector_3 const& rxDirection);

    bool AddNPCToInvestigation(unsigned int uGuid, bool bForce);
    void RemoveInvestigatingActor(unsigned int uGuid);
    void UpdateInvestigation(Tolva_Vector_3 const& rxPosition, unsigned int uGuid, unsigned int uTarget, EscalationType eEscalation,
                             unsigned int uCause, bool bRefocus, Tolva_Vector_3 const& rxDirection, float fTime);
    void AssignMostAppropriateInvestigator();
    void ResetInvestigatingActorTimestamp(unsigned int uGuid);
    void SetHasStarted(unsigned int uGuid);
    bool HasStarted(unsigned int uGuid) const;
    void SetIsReactingToLastEvent(unsigned int uGuid);
    bool IsAssignedInvestigator(unsigned int uGuid) const;
    bool CanPropagate(unsigned int uGuid) const;
    unsigned int FindNearestInvestigatorWithLOF(unsigned int uGuid) const;
    bool CalculateReturnLookPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition) const;
    bool CanSearchForAlly() const;
    bool CanFinishWaitingForAlly() const;
    void SetupSearchForAlly() { m_eEscalation = INVESTIGATION_ESCALATION_SEARCH; }
    void SetHasInvestigatedInitialPoint();
    float GetInvestigationSearchRange() const { return kfSearchRange; }

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False (console line) when cut short or a count cannot be right.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);

    // The owner, after a manager took a read copy.
    void SetManager(ZT_Investigation_Manager& rxManager) { m_pxManager = &rxManager; }
    unsigned int GetIdentifier() const { return m_uIdentifier; }
    unsigned int GetTargetGuid() const { return m_uTargetGuid; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    float GetLastEventTime() const { return m_fLastEventTime; }
    float GetCreationTime() const { return m_fCreationTime; }
    float GetSearchEndTime() const { return m_fSearchEndTime; }
    unsigned int GetEventCount() const { return m_uEventCount; }
    unsigned int GetRepeatCount() const { return m_uRepeatCount; }
    EscalationType GetEscalation() const { return m_eEscalation; }
    unsigned int GetCause() const { return m_uCause; }
    int GetTargetTraversalState() const { return m_iTargetTraversalState; }
    unsigned int GetTargetTraversalAttractor() const { return m_uTargetTraversalAttractor; }
    unsigned int GetSoundType() const { return m_uSoundType; }
    Tolva_Vector_3 const& GetPreferredDirection() const { return m_xPreferredDirection; }
    float GetAllySearchTime() const { return m_fAllySearchTime; }
    bool HasInvestigatedInitialPoint() const { return m_bInitialPointInvestigated; }
    bool IsRefocused() const { return m_bRefocused; }
    bool IsSearchingForAlly() const { return m_bSearchingForAlly; }
    std::map<unsigned int, ZT_ActorInvestigation> const& GetInvestigators() const { return m_xInvestigators; }
    ZT_ActorInvestigation const* FindInvestigator(unsigned int uGuid) const;
    std::vector<unsigned int> const& GetDeadAllies() const { return m_auDeadAllies; }
    unsigned int GetNumAssigned() const;

private:
    struct ScoredSoldier
    {
        float fScore;
        unsigned int uGuid;
    };
    ZT_ActorInvestigation* Find(unsigned int uGuid);
    void CopyTargetTraversal();
    void ApplyRepeat(float fTime, float fPreviousLastEvent);
    void ReportDeadAlly(unsigned int uDead, bool bHadActor, Tolva_Vector_3 const& rxDeadAt);
    bool ScoreSoldier(unsigned int uGuid, float const* afTuning, float& rfScore) const;
    bool ReadInvestigators(Tolva_RecordReader& rxIn, unsigned int uVersion, float fNow);
    bool ReadRetired(Tolva_RecordReader& rxIn, unsigned int uVersion);
    void ReadTail(Tolva_RecordReader& rxIn, unsigned int uVersion, float fNow);

    ZT_Investigation_Manager* m_pxManager;
    unsigned int m_uIdentifier = 0;
    unsigned int m_uTargetGuid = kuNoGuid;
    Tolva_Vector_3 m_xPosition{};
    float m_fLastEventTime = 0.0f;
    float m_fCreationTime = 0.0f;
    float m_fSearchEndTime = 0.0f;
    std::map<unsigned int, ZT_ActorInvestigation> m_xInvestigators;
    std::vector<unsigned int> m_auDeadAllies;
    unsigned int m_uEventCount = 1;
    unsigned int m_uRepeatCount = 0;
    EscalationType m_eEscalation = INVESTIGATION_ESCALATION_NONE;
    unsigned int m_uCause = 0;
    int m_iTargetTraversalState = 0;
    unsigned int m_uTargetTraversalAttractor = 0;
    unsigned int m_uSoundType = 0;
    Tolva_Vector_3 m_xPreferredDirection{};
    float m_fAllySearchTime = 0.0f;
    bool m_bInitialPointInvestigated = false;
    bool m_bRefocused = false;
    bool m_bSearchingForAlly = false;
};
