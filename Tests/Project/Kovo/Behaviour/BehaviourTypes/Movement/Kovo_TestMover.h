#pragma once
// Test pieces for the movement behaviour and its traversers: an owner whose
// position, orientation and animation velocity the test sets and whose
// velocity requests it records, a brain that logs the navigation functor
// kinds it is asked for (and can refuse kinds), and a traverser whose
// answers the test sets.
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraverser.h"
#include "Project/Kovo/Core/Kovo_Brain.h"

#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>
#include <new>
#include <vector>

namespace kovo_test_mover
{

class Kovo_TestMoverOwner final : public Kovo_Brain_OwnerInterface
{
public:
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = m_xPosition; }
    void SetVelocity(Tolva_Vector_3 const& rxLinear, Tolva_Vector_3 const&) override
    {
        m_xVelocity = rxLinear;
        ++m_uVelocitySets;
    }
    void GetOrientation(Tolva_Matrix_3x3& rxOrientation) const override { rxOrientation = Tolva_Matrix_3x3(); }
    void SetOrientation(Tolva_Matrix_3x3 const&) override { ++m_uOrientationSets; }
    bool GetAnimLinearVelocity(Tolva_Vector_3& rxVelocity) const override
    {
        rxVelocity = m_xAnimVelocity;
        return m_bHasAnimVelocity;
    }

    Tolva_Vector_3 m_xPosition{};
    Tolva_Vector_3 m_xVelocity{};
    Tolva_Vector_3 m_xAnimVelocity{};
    bool m_bHasAnimVelocity = false;
    unsigned int m_uVelocitySets = 0;
    unsigned int m_uOrientationSets = 0;
};

// A stand-in for the gamescene actor behaviour (type 6): records the node
// guid of the use-node messages it is given.
class Kovo_TestActor final : public Kovo_Behaviour
{
public:
    explicit Kovo_TestActor(Kovo_Brain& rxBrain) : Kovo_Behaviour(6, rxBrain) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        m_ausMessages.push_back(pxMessage->usMsgID);
        if (pxMessage->uDataSize >= 4 && pxMessage->pData)
            std::memcpy(&m_uNodeGuid, pxMessage->pData, 4);
        return true;
    }
    void End(bool bFailed)
    {
        SetFailed(bFailed);
        SetFinished(true);
    }
    std::vector<unsigned short> m_ausMessages;
    unsigned int m_uNodeGuid = 0;
};

// With m_bPlainMovement type 5 is the bare movement behaviour (no
// traversers of its own), so a test can register its own.
class Kovo_TestMoverBrain final : public Kovo_Brain
{
public:
    explicit Kovo_TestMoverBrain(Kovo_Brain_OwnerInterface* pxOwner) : Kovo_Brain(pxOwner) {}
    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        if (uType == Kovo_Behaviour_Movement::kuTypeID && m_bPlainMovement)
            return sizeof(Kovo_Behaviour_Movement);
        if (uType == 6)
            return m_bMakesActors ? static_cast<unsigned int>(sizeof(Kovo_TestActor)) : 0u; // a brain that cannot make one
        return Kovo_Brain::GetBehaviourSize(uType);
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        if (uType == Kovo_Behaviour_Movement::kuTypeID && m_bPlainMovement)
            return new (pMemory) Kovo_Behaviour_Movement(*this);
        if (uType == 6 && m_bMakesActors)
            return new (pMemory) Kovo_TestActor(*this);
        return Kovo_Brain::CreateBehaviourHere(uType, pMemory);
    }
    Tolva_Navigation::NavigationFunctor* CreateNavigationFunctor(int iType) override
    {
        m_aiAsked.push_back(iType);
        for (int iRefused : m_aiRefused)
            if (iRefused == iType)
                return nullptr;
        Tolva_Navigation::NavigationFunctor* pxFunctor = Kovo_Brain::CreateNavigationFunctor(iType);
        if (pxFunctor)
            ++m_iLive;
        return pxFunctor;
    }
    void DestroyNavigationFunctor(Tolva_Navigation::NavigationFunctor* pxFunctor) override
    {
        if (pxFunctor)
            --m_iLive;
        Kovo_Brain::DestroyNavigationFunctor(pxFunctor);
    }
    bool m_bPlainMovement = true;
    bool m_bMakesActors = true;
    std::vector<int> m_aiAsked;
    std::vector<int> m_aiRefused;
    int m_iLive = 0;
};

class Kovo_TestTraverser final : public Kovo_LinkTraverser
{
public:
    bool ShouldStart() override { return m_bShouldStart; }
    bool CanBeInterrupted() const override { return m_bInterruptible; }
    void Start() override
    {
        Kovo_LinkTraverser::Start();
        ++m_uStarts;
        SetTraverserFlag(kucFlagFailed, m_bFailOnStart);
    }
    void PerFrameUpdate(float) override
    {
        ++m_uUpdates;
        SetTraverserFlag(kucFlagStuck, m_bStuck);
        SetTraverserFlag(kucFlagDone, m_bDone);
    }
    void Stop() override { ++m_uStops; }
    void Reset()
    {
        m_bShouldStart = m_bInterruptible = true;
        m_bFailOnStart = m_bStuck = m_bDone = false;
        m_uStarts = m_uUpdates = m_uStops = 0;
    }

    bool m_bShouldStart = true;
    bool m_bInterruptible = true;
    bool m_bFailOnStart = false;
    bool m_bStuck = false;
    bool m_bDone = false;
    unsigned int m_uStarts = 0;
    unsigned int m_uUpdates = 0;
    unsigned int m_uStops = 0;
};

} // namespace kovo_test_mover
