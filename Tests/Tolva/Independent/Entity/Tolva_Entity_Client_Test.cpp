/*
 * Drives the client half of an entity through activation, the updateable list and destroy
 * messages, on a local or external test network. A client entity joins the static s_xList on
 * construction and leaves it on destruction, so the fixture has the list pools up before a view is
 * made, and each view dies with its test body before TearDown takes them down. View logs the
 * activation callbacks; the tests compare that log, the flags and the list counts.
 */
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"

#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_Classified_List.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_entity_client_test
{
class View : public Tolva_Entity_Client
{
public:
    // A most-derived class constructs the virtual base itself, so class and guid have to be passed
    // to Tolva_Entity here as well.
    explicit View(unsigned int uGuid) : Tolva_Entity(21, uGuid), Tolva_Entity_Client(21, uGuid) {}
    void OnEntityActivateMessage() override { m_xLog.push_back("onMsg"); }
    void OnEntityDeactivateMessage() override { m_xLog.push_back("offMsg"); }
    std::vector<std::string> m_xLog;
};

// A client half whose most-derived class leaves the virtual base to its default.
class PlainView : public Tolva_Entity_Client
{
public:
    // Tolva_Entity gets its default constructor here, so Tolva_Entity_Client must itself set class
    // 22 and the guid.
    explicit PlainView(unsigned int uGuid) : Tolva_Entity_Client(22, uGuid) {}
};

class ClientFixture : public Tolva_TestNetwork::NetworkFixture
{
protected:
    void SetUp() override
    {
        Tolva_TestNetwork::NetworkFixture::SetUp();
        Tolva_ClassifiedList_System::Initialise();
    }
    void TearDown() override
    {
        Tolva_ClassifiedList_System::Shutdown();
        Tolva_TestNetwork::NetworkFixture::TearDown();
    }
};

using Tolva_EntityClientTest = ClientFixture;

TEST_F(Tolva_EntityClientTest, StartsActiveWithoutAReportAndJoinsItsList)
{
    StartLocal(true);
    {
        View xView(800);
        PlainView xPlain(801);
        for (Tolva_Entity_Client const* pxClient : {static_cast<Tolva_Entity_Client const*>(&xView), static_cast<Tolva_Entity_Client const*>(&xPlain)})
        {
            EXPECT_TRUE(pxClient->IsEntityActive());
            EXPECT_TRUE(pxClient->IsStatusInitialised());
            EXPECT_EQ(Tolva_Entity_Client::s_xList.FindEntity(pxClient->GetGuid(), false), pxClient);
        }
        EXPECT_EQ(xPlain.GetClassID(), 22u);
        EXPECT_EQ(xPlain.GetGuid(), 801u);
        EXPECT_EQ(xView.GetClassID(), 21u);
        // Already active, so no change and no callback.
        xView.SetEntityActive(true);
        EXPECT_TRUE(xView.m_xLog.empty());
        xView.SetEntityActive(false);
        EXPECT_EQ(xView.m_xLog, (std::vector<std::string>{"offMsg"}));
    }
    EXPECT_EQ(Tolva_Entity_Client::s_xList.GetCount(), 0u);
}

TEST_F(Tolva_EntityClientTest, DeactivationLeavesTheUpdateableListAndActivationRejoins)
{
    StartLocal(true);
    View xView(800);
    xView.SetEntityActive(false);   // not on the list: nothing to remember
    xView.SetEntityActive(true);
    EXPECT_FALSE(xView.IsOnUpdateableList());

    xView.AddToUpdateableList();
    EXPECT_EQ(Tolva_Entity_Client::s_xUpdateableList.GetCount(), 1u);
    // Leaves the list but keeps kClientFlagWasUpdateable, by which the next activation knows to
    // rejoin.
    xView.SetEntityActive(false);
    EXPECT_FALSE(xView.IsOnUpdateableList());
    EXPECT_EQ(xView.GetClientFlags() & Tolva_Entity_Client::kClientFlagWasUpdateable, Tolva_Entity_Client::kClientFlagWasUpdateable);
    EXPECT_EQ(Tolva_Entity_Client::s_xUpdateableList.GetCount(), 0u);
    xView.SetEntityActive(true);
    EXPECT_TRUE(xView.IsOnUpdateableList());
}

// Destroy marks the half and, while an external network is active, records
// its destruction once; 170 without stored level data is accepted and does
// nothing.
TEST_F(Tolva_EntityClientTest, DestroyAndCreateFromChunkDataMessages)
{
    for (bool bExternal : {false, true})
    {
        SCOPED_TRACE(bExternal);
        if (bExternal)
            StartExternal(true);
        else
            StartLocal(true);
        // A new view for each network, since the destroyed state must start out clear.
        View xView(800);
        Tolva_Message xMessage;
        xMessage.usMsgID = 170;
        xMessage.uEntityGuid = 800;
        EXPECT_TRUE(xView.HandleMessage(&xMessage));
        EXPECT_FALSE(xView.IsDestroyed());
        xMessage.usMsgID = 2;
        xMessage.fTime = 3.0f;
        EXPECT_TRUE(xView.HandleMessage(&xMessage));
        EXPECT_TRUE(xView.IsDestroyed());
        EXPECT_EQ((xView.GetClientFlags() & Tolva_Entity_Client::kClientFlagDestructionRegistered) != 0, bExternal);
        xView.SetAsDestroyed();
        EXPECT_TRUE(xView.IsDestroyed());
        // An unknown identifier and a null message are both refused, even on a destroyed half.
        xMessage.usMsgID = 99;
        EXPECT_FALSE(xView.HandleMessage(&xMessage));
        EXPECT_FALSE(xView.HandleMessage(nullptr));
        // Ends this network so that the next pass can start the other kind; xView is destroyed
        // only after this, at the end of the scope.
        Tolva_Network::Test_Reset();
    }
}
} // namespace tolva_entity_client_test
