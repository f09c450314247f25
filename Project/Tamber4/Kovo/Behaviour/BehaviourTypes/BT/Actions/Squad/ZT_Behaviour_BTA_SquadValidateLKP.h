#pragma once
// ZT_Behaviour_BTA_SquadValidateLKP (type 1046): who of a squad goes to
// check the threat's last known position. The members are ranked (officers
// first, a flagged officer before another; then elites; then by distance to
// the threat); the first validates, or, when some member is not an elite
// and the first stands farther than 4 m off, the first commands and the
// second validates. Members report ready; once all have, the position is
// marked validated and, when it had been triangulated and may cool down,
// every other squad with nobody awake within 60 m of it is de-escalated.
// The node fails as soon as the threat is detected again (within 1 s).
//
//   if (pxValidate->GetValidatorGuid() == uMe) ...   // the member's action
//   pxValidate->RegisterNPCReady(uMe);
//
// Activation removes every lock of type 1; deactivation clears the
// threat's validating actor.
//
// Record, version 4: u32 version, the squad-base block, u32 validator, u32
// commander, bool command pending, the ready list (u32 1, u32 count, that
// many u32 guids). Version 0 stops after the block; 1-3 hold the validator
// and an obsolete byte, 3 then the commander and the flag, 1 four obsolete
// bytes; 1-4 end with the list; a newer version is not read. A count past
// the bytes left is refused (a console line, false).
//
// Threads: main thread (the squad brain's update; the members' actions).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadBase.h"

#include <vector>

class ZT_Behaviour_BTA_SquadValidateLKP : public ZT_Behaviour_BTA_SquadBase
{
public:
    static constexpr unsigned int kuTypeID = 1046;
    static constexpr unsigned int kuRecordVersion = 4;
    static constexpr unsigned int kuLockTypeValidate = 1;
    static constexpr float kfCommandDistanceSq = 16.0f;
    static constexpr float kfAwakeRangeSq = 3600.0f;
    static constexpr float kfRedetectedWithin = 1.0f;
    // Validations started by every squad so far.
    static unsigned int GetNumValidationsStarted();

    struct ActorDist
    {
        unsigned int uGuid;
        float fDistanceSq;
        unsigned char ucEnemyType;
        bool bPrefersToInvestigate;
        // Officers first (of two, the left when flagged), then elites, then
        // by distance.
        bool operator<(ActorDist const& rxOther) const;
    };

    explicit ZT_Behaviour_BTA_SquadValidateLKP(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_SquadBase(kuTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_SquadBase::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Update(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void OnMemberDeath(unsigned int uGuid) override;
    void ReserveCollections(unsigned int uCount) override { m_auReady.reserve(uCount); }
    void ClearCollections() override { m_auReady.clear(); }

    void Reset();
    void SelectRoles();
    void RegisterNPCReady(unsigned int uGuid);
    bool AreAllNPCsReady() const;
    void SetCommandSent() { m_bCommandPending = false; }

    unsigned int GetValidatorGuid() const { return m_uValidatorGuid; }
    unsigned int GetCommanderGuid() const { return m_uCommanderGuid; }
    bool IsCommandPending() const { return m_bCommandPending; }
    std::vector<unsigned int> const& GetReady() const { return m_auReady; }

private:
    void DeescalateDistantSquads(Tolva_Vector_3 const& rxLKP) const;

    unsigned int m_uValidatorGuid = kuNoGuid;
    unsigned int m_uCommanderGuid = kuNoGuid;
    bool m_bCommandPending = false;
    std::vector<unsigned int> m_auReady;
};
