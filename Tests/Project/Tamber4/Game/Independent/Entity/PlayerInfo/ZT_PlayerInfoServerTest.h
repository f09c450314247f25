// Test support: this machine as the server of an external network game,
// with the consoles, blueprints and entity lists the player infos use.
// StartPlayers starts the game and makes two server player infos: 1000 (A)
// on this machine and 1001 (B) on remote machine 1.
#pragma once

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

class ZT_PlayerInfoServerTest : public Tolva_TestNetwork::NetworkFixture
{
protected:
    static constexpr unsigned int kuPlayerA = 1000;
    static constexpr unsigned int kuPlayerB = 1001;

    void SetUp() override
    {
        Tolva_ClassifiedList_System::Initialise();
        NetworkFixture::SetUp();
        Tolva_Timers::Test_Reset();
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_Blueprint_System::Initialise();
        m_bWasServer = ZT_Settings::s_bIsServer;
        ZT_Settings::s_bIsServer = true;
    }
    void TearDown() override
    {
        Tolva_Entity_System::ResetBeforeLoad();
        Tolva_NetMsg::UnregisterAll();
        Tolva_Blueprint_System::Shutdown();
        ZT_Settings::s_bIsServer = m_bWasServer;
        Tolva_CommandConsole::Shutdown();
        NetworkFixture::TearDown();
        Tolva_ClassifiedList_System::Shutdown();
        Tolva_Timers::Test_Reset();
    }
    void StartPlayers(bool bServer = true)
    {
        StartExternal(bServer);
        m_pxA = ZT_ServerEntity_PlayerInfo::Create(kuPlayerA, 0, 0, false);
        m_pxB = ZT_ServerEntity_PlayerInfo::Create(kuPlayerB, 1, 1, false);
    }

    ZT_ServerEntity_PlayerInfo* m_pxA = nullptr;
    ZT_ServerEntity_PlayerInfo* m_pxB = nullptr;
    bool m_bWasServer = true;
};
