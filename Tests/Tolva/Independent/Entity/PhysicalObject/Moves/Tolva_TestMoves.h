#pragma once
// Test moves and owners for the movement system tests: a move whose answers
// the test sets, an owner whose ability to use moves the test switches, and
// start / abort messages made on the test network.
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <functional>
#include <memory>
#include <vector>

namespace Tolva_TestMoves
{
class Owner final : public Tolva_ClientEntity_PhysicalObject
{
public:
    explicit Owner(unsigned int uGuid) : Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid) {}
    bool CanCurrentlyUseMoves() const override { return m_bCanUseMoves && GetMovementSystem(); }
    bool m_bCanUseMoves = true;
};

// A move without parts unless the test attaches some. Each hook, when set,
// runs inside the matching operation.
class Move final : public Tolva_Move
{
public:
    Move(Tolva_Movement_System& rxSystem, unsigned int uID) : Tolva_Move(rxSystem, uID) {}
    bool CanBeAborted(Tolva_Message const*) const override { return m_bCanBeAborted; }
    bool CanBeStarted(Tolva_Message const*) const override { return m_bCanBeStarted; }
    bool ShouldStart() const override { return m_bShouldStart; }
    bool Start(Tolva_Message const* pxMessage) override
    {
        ++m_uStarts;
        return m_bStartSucceeds && Tolva_Move::Start(pxMessage);
    }
    Tolva_Move* Update() override
    {
        ++m_uUpdates;
        if (m_fnOnUpdate)
            m_fnOnUpdate();
        return m_bStaysCurrent ? this : Tolva_Move::Update();
    }
    void Abort() override
    {
        ++m_uAborts;
        Tolva_Move::Abort();
    }
    bool m_bCanBeAborted = true;
    bool m_bCanBeStarted = true;
    bool m_bShouldStart = false;
    bool m_bStartSucceeds = true;
    bool m_bStaysCurrent = false;
    std::function<void()> m_fnOnUpdate;
    unsigned int m_uStarts = 0;
    unsigned int m_uUpdates = 0;
    unsigned int m_uAborts = 0;
};

// A start (199) or abort (200) message for the move, addressed to the owner;
// the caller destroys it.
inline Tolva_Message* MakeMoveMessage(unsigned short usID, unsigned int uMoveID, unsigned int uOwnerGuid, uint16_t uFlags = 0,
                                      unsigned int uBytes = Tolva_Msg_Move::kuHeaderBytes)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usID, uBytes, 0, nullptr);
    if (!pxMessage)
        return nullptr;
    Tolva_Msg_Move xMove;
    xMove.m_uMoveID = uMoveID;
    xMove.m_uFlags = uFlags;
    if (uBytes >= Tolva_Msg_Move::kuHeaderBytes)
        xMove.Write(pxMessage->pData);
    pxMessage->uTargetGuid = uOwnerGuid;
    pxMessage->uEntityGuid = uOwnerGuid;
    return pxMessage;
}

// Hands the message to the system and destroys it.
inline bool Deliver(Tolva_Movement_System& rxSystem, Tolva_Message* pxMessage)
{
    bool const bHandled = rxSystem.HandleMessage(pxMessage);
    Tolva_Network::DestroyMessage(pxMessage);
    return bHandled;
}

// A local server with one owner (guid 7100) and its movement system.
class Fixture : public Tolva_EntityTestFixture::LocalServer
{
protected:
    static constexpr unsigned int kuGuid = 7100;
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Tolva_Movement_System::Test_Reset();
        m_pxOwner = std::make_unique<Owner>(kuGuid);
        m_pxSystem = new Tolva_Movement_System(m_pxOwner.get());
        m_pxOwner->SetMovementSystem(m_pxSystem);
    }
    void TearDown() override
    {
        m_pxOwner.reset();
        Tolva_Movement_System::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    Move& AddMove(unsigned int uID) { return *new Move(*m_pxSystem, uID); }
    bool Start(unsigned int uMoveID, uint16_t uFlags = 0)
    {
        return Deliver(*m_pxSystem, MakeMoveMessage(Tolva_Msg_Move::kusMsgStart, uMoveID, kuGuid, uFlags));
    }
    std::unique_ptr<Owner> m_pxOwner;
    Tolva_Movement_System* m_pxSystem = nullptr;
};
} // namespace Tolva_TestMoves
