#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Intake.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObjectTestSupport.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_entitydamage_intake_test
{
typedef ZT_ClientEntity_PhysicalObject Client;

// A server object that keeps the results it would send to its clients.
class Server final : public ZT_ServerEntity_PhysicalObject
{
public:
    explicit Server(unsigned int uGuid) : ZT_ServerEntity_PhysicalObject(kusClassID, uGuid) {}
    void SendDamageMessageToClient(ZT_EntityDamage_ApplyToEntity const& rxResult, bool bKilled) override
    {
        m_axResults.push_back(rxResult);
        m_abKilled.push_back(bKilled);
    }
    std::vector<ZT_EntityDamage_ApplyToEntity> m_axResults;
    std::vector<bool> m_abKilled;
};

class ZT_EntityDamage_IntakeTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    static constexpr unsigned int kuGuid = 7301;
    static constexpr float kfHealth = 50.0f;

    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, Client::kusClassID);
        m_pxServer = std::make_unique<Server>(kuGuid);
        m_pxServer->SetMaxHealth(kfHealth);
        m_pxServer->SetDestructible(true);
        m_pxServer->SetHealth(kfHealth);
        m_pxClient = std::make_unique<Client>(Client::kusClassID, kuGuid);
        ZT_ClientPhysicalObjectTestSupport::CreateFields xFields;
        xFields.xRecord.fHealth = kfHealth;
        xFields.bDamageEnabled = true;
        std::vector<unsigned char> const xPayload = ZT_ClientPhysicalObjectTestSupport::WriteCreateStream(xFields);
        Tolva_Message xMessage;
        xMessage.usMsgID = Client::kusMsgCreate;
        xMessage.uEntityGuid = kuGuid;
        xMessage.usEntityClassification = Client::kusClassID;
        xMessage.pData = const_cast<unsigned char*>(xPayload.data());
        xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
        xMessage.fTime = 1.0f;
        ASSERT_TRUE(m_pxClient->HandleMessage(&xMessage));
        ZT_EntityDamage_Intake::Test_Reset();
    }
    void TearDown() override
    {
        m_pxClient.reset();
        m_pxServer.reset();
        ZT_EntityDamage_Intake::Test_Reset();
        Tolva_NetMsg::UnregisterAll();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    static ZT_EntityDamage_RequestVictim Request(float fDamage)
    {
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_uVictimGuid = kuGuid;
        xRequest.m_uSourceGuid = 42;
        xRequest.m_fDamage = fDamage;
        xRequest.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        xRequest.m_xNormal = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
        return xRequest;
    }
    std::unique_ptr<Server> m_pxServer;
    std::unique_ptr<Client> m_pxClient;
};

TEST_F(ZT_EntityDamage_IntakeTest, HitsTakeHealthAndReportTheResult)
{
    struct Case
    {
        char const* szName;
        float fDamage;
        unsigned char ucAttackType;
        int iAttachment;
        float fHealthAfter;
        bool bResult;
        bool bKilled;
    };
    Case const axCases[] = {
        {"a light hit", 20.0f, ZT_ATTACK_TYPE_STANDARD, -1, 30.0f, true, false},
        {"damage equal to health kills", kfHealth, ZT_ATTACK_TYPE_STANDARD, -1, 0.0f, true, true},
        {"instant death kills whatever the damage", 1.0f, ZT_ATTACK_TYPE_INSTANT_DEATH, -1, 0.0f, true, true},
        {"an attachment hit, not player owned: nothing", 30.0f, ZT_ATTACK_TYPE_STANDARD, 3, kfHealth, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_pxServer->SetHealth(kfHealth);
        m_pxServer->m_axResults.clear();
        m_pxServer->m_abKilled.clear();
        ZT_EntityDamage_RequestVictim xRequest = Request(rxCase.fDamage);
        xRequest.m_ucAttackType = rxCase.ucAttackType;
        xRequest.m_iAttachment = rxCase.iAttachment;
        xRequest.m_cShotLocation = ZT_SHOT_LOCATION_HEAD;
        xRequest.m_bScoped = true;
        EXPECT_TRUE(m_pxServer->TakeDamageExtended(xRequest, false, true));
        EXPECT_FLOAT_EQ(rxCase.fHealthAfter, m_pxServer->GetHealth());
        ASSERT_EQ(rxCase.bResult ? 1u : 0u, m_pxServer->m_axResults.size());
        if (!rxCase.bResult)
            continue;
        ZT_EntityDamage_ApplyToEntity const& rxResult = m_pxServer->m_axResults[0];
        EXPECT_EQ(rxCase.bKilled, m_pxServer->m_abKilled[0]);
        EXPECT_EQ(kuGuid, rxResult.m_uVictimGuid);
        EXPECT_FLOAT_EQ(rxCase.fHealthAfter, rxResult.m_fHealthAfter);
        EXPECT_FLOAT_EQ(kfHealth - rxCase.fHealthAfter, rxResult.m_fDamageDealt);
        EXPECT_EQ(static_cast<int>(rxCase.ucAttackType), rxResult.GetAttackType());
        EXPECT_EQ(static_cast<int>(ZT_SHOT_LOCATION_HEAD), rxResult.GetShotLocation());
        EXPECT_TRUE(rxResult.GetFlag(ZT_EntityDamage_ApplyToEntity::kusFlagScoped));
        EXPECT_EQ(42u, m_pxServer->GetKiller());
    }
}

TEST_F(ZT_EntityDamage_IntakeTest, WithoutAClientHalfNothingHappens)
{
    m_pxClient.reset();
    EXPECT_FALSE(m_pxServer->TakeDamageExtended(Request(kfHealth), false, true));
    EXPECT_FLOAT_EQ(kfHealth, m_pxServer->GetHealth());
    EXPECT_TRUE(m_pxServer->m_axResults.empty());
}

TEST_F(ZT_EntityDamage_IntakeTest, TheServerApplyReachesTheVictim)
{
    ASSERT_TRUE(Request(20.0f).Apply());
    EXPECT_FLOAT_EQ(30.0f, m_pxServer->GetHealth());
    ZT_EntityDamage_RequestVictim xElsewhere = Request(20.0f);
    xElsewhere.m_uVictimGuid = kuGuid + 1;
    EXPECT_FALSE(xElsewhere.Apply());
    EXPECT_EQ(2u, ZT_EntityDamage_Intake::GetDelivered());
    EXPECT_FLOAT_EQ(30.0f, m_pxServer->GetHealth());
}

TEST_F(ZT_EntityDamage_IntakeTest, AnAreaVictimIsAppliedThroughTheIntake)
{
    ZT_EntityDamage_AreaVictim xVictim;
    xVictim.m_uVictim = kuGuid;
    xVictim.m_uSource = 42;
    xVictim.m_fDamage = 15.0f;
    xVictim.m_iAttackType = ZT_ATTACK_TYPE_EXPLOSIVE;
    xVictim.m_iShotLocation = ZT_SHOT_LOCATION_GRENADE;
    xVictim.m_bScoped = true;
    xVictim.m_xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xVictim.m_xNormal = Tolva_Vector_3(-1.0f, 0.0f, 0.0f);
    ZT_EntityDamage_AreaNeighbours xNeighbours;
    xNeighbours.ApplyVictim(xVictim);
    EXPECT_FLOAT_EQ(35.0f, m_pxServer->GetHealth());
    ASSERT_EQ(1u, m_pxServer->m_axResults.size());
    ZT_EntityDamage_ApplyToEntity const& rxResult = m_pxServer->m_axResults[0];
    EXPECT_EQ(static_cast<int>(ZT_ATTACK_TYPE_EXPLOSIVE), rxResult.GetAttackType());
    EXPECT_EQ(static_cast<int>(ZT_SHOT_LOCATION_GRENADE), rxResult.GetShotLocation());
    EXPECT_TRUE(rxResult.GetFlag(ZT_EntityDamage_ApplyToEntity::kusFlagScoped));
    EXPECT_EQ(Tolva_Vector_3(1.0f, 0.0f, 0.0f), rxResult.m_xDirection);
}

TEST_F(ZT_EntityDamage_IntakeTest, AnEngineBodyWithoutIntakeIsOnlyPushed)
{
    Tolva_ServerEntity_PhysicalObject xBody(7, kuGuid + 5);
    xBody.SetMaxHealth(kfHealth);
    xBody.SetHealth(kfHealth);
    xBody.SetDestructible(true);
    ZT_EntityDamage_AreaVictim xVictim;
    xVictim.m_uVictim = kuGuid + 5;
    xVictim.m_fDamage = 15.0f;
    ZT_EntityDamage_AreaNeighbours xNeighbours;
    xNeighbours.ApplyVictim(xVictim);
    xNeighbours.SendVictim(xVictim, 42, kuGuid + 5, 0.0f);
    EXPECT_EQ(0u, ZT_EntityDamage_Intake::GetDelivered());
    EXPECT_FLOAT_EQ(kfHealth, xBody.GetHealth());
}

TEST_F(ZT_EntityDamage_IntakeTest, AReceivedVictimMessageIsAppliedAndACutOneRefused)
{
    ZT_Message_EntityDamage_RequestVictim xWritten;
    xWritten.SetDamage(Request(10.0f));
    unsigned char const* const pucData = static_cast<unsigned char const*>(xWritten.GetData());
    std::vector<unsigned char> const xWhole(pucData, pucData + xWritten.GetDataSize());
    ZT_PhysicalObject_Neighbours::Install(nullptr);
    for (size_t uBytes : {xWhole.size() / 2, xWhole.size()})
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = xWritten.GetMessageID();
        xMessage.uEntityGuid = kuGuid;
        xMessage.pData = const_cast<unsigned char*>(xWhole.data());
        xMessage.uDataSize = static_cast<unsigned int>(uBytes);
        ZT_PhysicalObject_Neighbours::Get().ReceiveAndApplyVictimRequest(xMessage);
    }
    EXPECT_EQ(1u, ZT_EntityDamage_Intake::GetDelivered());
    EXPECT_FLOAT_EQ(40.0f, m_pxServer->GetHealth());
}
} // namespace zt_entitydamage_intake_test
