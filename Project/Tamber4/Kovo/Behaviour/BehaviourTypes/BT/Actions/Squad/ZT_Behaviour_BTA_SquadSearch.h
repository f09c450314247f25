#pragma once
// ZT_Behaviour_BTA_SquadSearch (type 1008): the board through which a
// squad's members search together. On activation it names a commander (an
// officer anywhere in the member list, the last of several; else the member
// nearest the search centre) and gives every other member that is not an
// elite a search position entry; members in a reaction take no part. Each
// member's own search registers its chosen position; the commander's
// IssueCommand then releases the members on one side of it at a time with
// a pointing gesture and a bark, and itself once the list is empty. The
// search ends (de-escalating the squad) when every member has finished,
// the threat is not being detected and nobody reacts.
//
//   pxSearch->RegisterSearchPosition(uMember, xPoint);   // member side
//   if (pxSearch->AllSearchPositionsFound()) pxSearch->IssueCommand();
//   pxSearch->RegisterNPCState(uMember, ZT_Behaviour_BTA_SquadSearch::STATE_FINISHED);
//
// Member states: 0 released (may go to its position), 1 finished; a member
// joining mid-search is put in both. Deactivation removes every lock of
// type 1 (the searchers' position locks).
//
// Record, version 7: u32 version, the squad-base block, u32 state count,
// per state u32 state, u32 count, that many u32 guids (ascending); u32
// position count, per position u32 guid, three f32, bool found; u32
// commander; bool investigation; search centre, initial centre, root
// direction (three f32 each). Older versions: 1 skips 6 bytes after the
// block, 2-6 skip 4; 1-2 then hold an obsolete list (u32, u32 count, that
// many u32); 0 stops after the block; 1-3 stop after the states; 4-5 hold
// positions without the found flag (read as found) and the commander, 4 then
// 5 obsolete bytes. A state the table does not know has its guids skipped;
// counts past the bytes left are refused (a console line, false).
//
// What the search asks of the investigations goes through
// ZT_SquadSearch_Neighbours (installable; by default no squad has an
// investigation position).
//
// Threads: main thread (the squad brain's update); the member side is
// called from the members' actions on the main thread.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadBase.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class ZT_SquadSearch_Neighbours
{
public:
    virtual ~ZT_SquadSearch_Neighbours() = default;
    // The investigation position of the squad (the investigation manager's
    // search positions), replacing rxCentre; false when it has none.
    virtual bool GetInvestigationPositionForSquad(unsigned int uSquadGuid, Tolva_Vector_3& rxCentre) const;

    static void Install(ZT_SquadSearch_Neighbours* pxNeighbours) { s_pxCurrent = pxNeighbours; }
    static ZT_SquadSearch_Neighbours& Get();

private:
    static inline ZT_SquadSearch_Neighbours* s_pxCurrent = nullptr;
};

class ZT_Behaviour_BTA_SquadSearch : public ZT_Behaviour_BTA_SquadBase
{
public:
    static constexpr unsigned int kuTypeID = 1008;
    static constexpr unsigned int kuRecordVersion = 7;
    static constexpr unsigned int kuLockTypeSearch = 1;
    static constexpr int kiGestureAnimation = 3;
    static constexpr unsigned int kuBarkSeen = 22;
    static constexpr unsigned int kuBarkUnseen = 59;
    // Searches (this kind and the survival one) every squad started so far:
    // activations that found their squad.
    static unsigned int GetNumSearchesStarted();

    enum ZT_SQUAD_SEARCH_NPC_STATE : unsigned int
    {
        STATE_RELEASED = 0,
        STATE_FINISHED = 1,
        NUM_STATES
    };
    struct SearchPosition
    {
        unsigned int uGuid = kuNoGuid;
        Tolva_Vector_3 xPosition;
        bool bFound = false;
    };

    explicit ZT_Behaviour_BTA_SquadSearch(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_SquadSearch(rxBrain, kuTypeID) {}
    ZT_Behaviour_BTA_SquadSearch(Kovo_Brain& rxBrain, unsigned int uTypeID) : ZT_Behaviour_BTA_SquadBase(uTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_SquadBase::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Update(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void OnMemberAdded(unsigned int uGuid) override;
    void OnMemberDeath(unsigned int uGuid) override;
    void ReserveCollections(unsigned int uCount) override;
    void ClearCollections() override;
    // The squad's best threat (999 without a squad) and its position (zero
    // without a squad).
    virtual unsigned int GetBestThreatGuid() const;
    virtual Tolva_Vector_3 GetBestThreatPosition() const;

    // Member side.
    void RegisterSearchPosition(unsigned int uGuid, Tolva_Vector_3 const& rxPosition);
    void FailedToFindSearchPosition(unsigned int uGuid);
    void RegisterNPCState(unsigned int uGuid, unsigned int uState);
    void RegisterAllNPCState(unsigned int uState);
    bool IsNPCInState(unsigned int uGuid, unsigned int uState) const;
    bool AreAllNPCsInState(unsigned int uState) const;
    bool AllSearchPositionsFound() const;
    void IssueCommand();
    // The longest path any member's movement has still to walk; 0 without a squad.
    float DetermineMaxMemberPathLengthRemaining() const;
    void SetDefaultSearchRootDirection();

    unsigned int GetCommanderGuid() const { return m_uCommanderGuid; }
    Tolva_Vector_3 const& GetSearchRootDirection() const { return m_xSearchRootDirection; }
    void SetSearchRootDirection(Tolva_Vector_3 const& rxDirection) { m_xSearchRootDirection = rxDirection; }
    Tolva_Vector_3 const& GetSearchCentre() const { return m_xSearchCentre; }
    // The commander's member search publishes its chosen position here.
    void SetSearchCentre(Tolva_Vector_3 const& rxCentre) { m_xSearchCentre = rxCentre; }
    Tolva_Vector_3 const& GetInitialSearchCentre() const { return m_xInitialSearchCentre; }
    bool IsInvestigation() const { return m_bInvestigation; }
    std::vector<SearchPosition> const& GetSearchPositions() const { return m_axPositions; }
    std::vector<unsigned int> const& GetNPCsInState(unsigned int uState) const { return m_aauStates[uState < NUM_STATES ? uState : 0]; }

private:
    // The commander and the position entries from the eligible members.
    void ChooseCommanderAndPositions(ZT_ServerEntity_Squad const& rxSquad);
    bool ReadStates(Tolva_RecordReader& rxIn);
    bool ReadPositions(Tolva_RecordReader& rxIn, bool bWithFlag);
    bool ReadFields(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool IsThreatDetected() const;

    std::vector<unsigned int> m_aauStates[NUM_STATES];
    std::vector<SearchPosition> m_axPositions;
    unsigned int m_uCommanderGuid = kuNoGuid;
    bool m_bInvestigation = false;
    Tolva_Vector_3 m_xSearchCentre;
    Tolva_Vector_3 m_xInitialSearchCentre;
    Tolva_Vector_3 m_xSearchRootDirection;
};
