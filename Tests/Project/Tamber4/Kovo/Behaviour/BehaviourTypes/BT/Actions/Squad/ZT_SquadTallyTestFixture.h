/*
 * Builds squads at chosen positions and swaps three neighbour interfaces for fakes, so that a test
 * decides what the code under test sees and can read back what it did. SetUp installs the fakes
 * and starts the clock, MakeSquadOf then creates the actors and gives the squad its threat, and
 * the test adjusts the fakes' fields or the threat's record before running an action. Calls coming
 * out of the action are appended to vectors in call order, repeats included.
 */
#pragma once
// The squad fixture with recording fakes for what the tally actions reach:
// every member names threat 8290 (its vision record registered, its last
// known position at the origin), the camera, render times, flinches, barks
// and investigator preferences are set by the test, and reactions and
// de-escalations are recorded.
//
//   ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8281, {0, 0, 5}, kucGrunt}});
//   m_xTally.m_auFlinching = {8281};
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTally.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadActionTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

class ZT_SquadTallyTestFixture : public ZT_SquadActionTestFixture
{
protected:
    static constexpr unsigned int kuThreat = 8290;
    static constexpr unsigned char kucGrunt = 0, kucOfficer = 2, kucElite = 3;

    struct SquadFakes final : ZT_Squad_Neighbours
    {
        unsigned int GetBestThreat(ZT_ServerEntity_Actor const&) const override { return kuThreat; }
        void RemoveEscalated(unsigned int uGuid) override { m_auDeescalated.push_back(uGuid); }
        // The false result is fixed, so a test checks the request through m_auCooledDown and not
        // through its outcome.
        bool CoolDownTarget(unsigned int uTarget) override
        {
            m_auCooledDown.push_back(uTarget);
            return false;
        }
        std::vector<unsigned int> m_auDeescalated;
        std::vector<unsigned int> m_auCooledDown;
    };
    struct BrainFakes final : Kovo_Project_BrainNeighbours
    {
        bool TriggerAIReaction(unsigned int uObserver, unsigned int uEvent, bool) override
        {
            m_axReactions.emplace_back(uObserver, uEvent);
            return true;
        }
        std::vector<std::pair<unsigned int, unsigned int>> m_axReactions;
    };
    struct TallyFakes final : ZT_SquadTally_Neighbours
    {
        // Succeeds only for kuThreat and only once m_bCamera is set; on false both outputs keep
        // the caller's values.
        bool GetCamera(unsigned int uGuid, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const override
        {
            if (!m_bCamera || uGuid != kuThreat)
                return false;
            rxPosition = m_xCamera;
            rxOrientation = m_xCameraOrientation;
            return true;
        }
        // A guid without an entry fails and leaves rfTime unwritten, whereas an entry of 0.0f
        // still counts as a render time.
        bool GetLastRenderTime(unsigned int uGuid, float& rfTime) const override
        {
            auto const xAt = m_xRendered.find(uGuid);
            if (xAt == m_xRendered.end())
                return false;
            rfTime = xAt->second;
            return true;
        }
        bool IsFlinching(unsigned int uGuid) const override
        {
            return std::find(m_auFlinching.begin(), m_auFlinching.end(), uGuid) != m_auFlinching.end();
        }
        bool PrefersToInvestigate(ZT_ServerEntity_Actor const& rxActor) const override
        {
            return std::find(m_auPrefers.begin(), m_auPrefers.end(), rxActor.GetGuid()) != m_auPrefers.end();
        }
        // The pair is stored guid first, the reverse of the argument order: PlayDialogue(3, 8281)
        // records {8281, 3}.
        void PlayDialogue(unsigned int uCategory, unsigned int uGuid) override { m_axBarks.emplace_back(uGuid, uCategory); }

        bool m_bCamera = false;
        Tolva_Vector_3 m_xCamera;
        Tolva_Matrix_3x3 m_xCameraOrientation;
        std::map<unsigned int, float> m_xRendered;
        std::vector<unsigned int> m_auFlinching;
        std::vector<unsigned int> m_auPrefers;
        std::vector<std::pair<unsigned int, unsigned int>> m_axBarks;
    };

    void SetUp() override
    {
        ZT_SquadActionTestFixture::SetUp();
        ZT_Squad_Neighbours::Install(&m_xSquadFakes);
        Kovo_Project_BrainNeighbours::Install(&m_xBrainFakes);
        ZT_SquadTally_Neighbours::Install(&m_xTally);
        // Starting at 100 leaves room for times in the past: a render time of 97.0f is three
        // seconds old.
        Tolva_TimersTestAccess::SetLocalScaledTime(100.0f);
        ZT_Knowledge_Vision::RegisterTarget(kuThreat);
    }
    // Undoes SetUp in reverse. The installed pointers refer to members of this fixture, so they
    // must be withdrawn before it is destroyed.
    void TearDown() override
    {
        ZT_Knowledge_Vision::UnregisterTarget(kuThreat);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        ZT_SquadTally_Neighbours::Install(nullptr);
        Kovo_Project_BrainNeighbours::Install(nullptr);
        ZT_Squad_Neighbours::Install(nullptr);
        ZT_SquadActionTestFixture::TearDown();
    }
    struct Member
    {
        unsigned int uGuid;
        Tolva_Vector_3 xAt;
        unsigned char ucEnemyType = kucGrunt;
    };
    // The squad starts empty because MakeSquad would create its listed members at the origin.
    // Unlike MakeSquad, this doesn't look for an existing actor, so each guid must be new; a
    // second squad in one test also needs its own uSquad.
    ZT_ServerEntity_Squad& MakeSquadOf(std::vector<Member> const& raxMembers, unsigned int uSquad = 8280)
    {
        ZT_ServerEntity_Squad& rxSquad = MakeSquad(uSquad, {});
        for (Member const& rxMember : raxMembers)
        {
            ZT_ServerEntity_Actor& rxActor = MakeActor(rxMember.uGuid, rxMember.xAt);
            rxActor.SetAllegiance(ZT_ServerEntity_Squad::kuAxisAllegiance);
            rxActor.SetEnemyType(rxMember.ucEnemyType);
            rxActor.SetHealth(1.0f);
            rxSquad.AddMember(rxMember.uGuid);
        }
        // MakeSquad's own refresh ran before there were members, so positions and counts are
        // recorded again here, one frame later, ahead of the threat update.
        Refresh(rxSquad);
        rxSquad.UpdateSquadThreat();
        return rxSquad;
    }
    // Valid only between SetUp and TearDown, while the target is registered. The reference is to
    // the live record, so writes through it change what the code under test reads.
    static ZT_Knowledge_RelocationData& Threat() { return ZT_Knowledge_Vision::Find(kuThreat)->GetRelocationData(); }
    // Moves the clock only, so AddTime(2.5f) right after SetUp gives 102.5; the frame number
    // advances in Refresh.
    static void AddTime(float fSeconds) { Tolva_TimersTestAccess::SetLocalScaledTime(Tolva_Timers::GetLocalScaledTime() + fSeconds); }

    SquadFakes m_xSquadFakes;
    BrainFakes m_xBrainFakes;
    TallyFakes m_xTally;
};
