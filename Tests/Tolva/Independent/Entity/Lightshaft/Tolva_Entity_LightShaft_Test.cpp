// Light shafts: the record's versions, the create data and its packed block,
// attachment to a dynamic light.
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_Entity_DynamicLight.h"
#include "Tolva/Independent/Entity/Lightshaft/Tolva_Entity_LightShaft.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Tolva_Entity_LightShaft_Test
{
using Params = Tolva_LightShaft_Parameters;
using Server = Tolva_ServerEntity_LightShaft;
using Client = Tolva_ClientEntity_LightShaft;

// Feeds light shaft parameters through save records, client create data and a link to a dynamic
// light, and checks what the entities hold afterwards. The older records are cut from a freshly
// written one, so they follow the writer's current layout. The create data is written by a server
// shaft and handed to a client shaft as a message, then damaged and read again. The fixture starts
// the photon system before the light shaft system and stops them in reverse, after the entity
// system has been reset.
class LightShaftTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Tolva_Photon_System::Initialise();
        Tolva_LightShaft_System::Initialise();
    }
    void TearDown() override
    {
        Tolva_Entity_System::ResetBeforeLoad();
        Tolva_LightShaft_System::Shutdown();
        Tolva_Photon_System::Shutdown();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // The version-4 record cut to what version v holds (the groups are in
    // version order after the textures).
    static std::vector<unsigned char> OlderRecord(Params const& rxParams, uint32_t v)
    {
        // The newest record is the raw material: its groups sit in the order far fade, near fade,
        // corona, so an older layout is made by leaving byte ranges out. Version 3 gets the same
        // bytes as version 2. Passing 4 would also leave out the near fade, so the helper suits
        // versions 0 to 3.
        Tolva_Chunk_Memory_Stream xOut(1024u);
        rxParams.WriteToChunkStream(xOut);
        auto const* const puc = reinterpret_cast<unsigned char const*>(xOut.GetBuffer());
        // The sum is 132, the offset of the far fade. Its distance and length fill bytes 132 to
        // 139, the near fade fills 140 to 147, and the corona starts at 148. A new field ahead of
        // the far fade moves all of these and must be added here.
        std::vector<unsigned char> xBytes(puc, puc + xOut.GetPosition());
        // Texture block ends before the far fade: 12 + 36 + 4 + 4 * 4 + 32 + 2 * (4 + 4 + 8) bytes.
        size_t const uFar = 12 + 36 + 4 + 16 + 32 + 2 * 16;
        std::vector<unsigned char> xOld(xBytes.begin(), xBytes.begin() + uFar);
        if (v >= 1)
            xOld.insert(xOld.end(), xBytes.begin() + uFar, xBytes.begin() + uFar + 8);
        if (v >= 2)
            xOld.insert(xOld.end(), xBytes.begin() + uFar + 16, xBytes.end());  // the corona, without the near fade
        return xOld;
    }
};

TEST_F(LightShaftTest, OlderRecordsKeepTheDefaultsOfTheGroupsTheyLack)
{
    // The three values differ from the defaults 100, 0 and 0, so a group that was read can be told
    // from one that kept its default. The two fade lengths stay at their defaults and come out as
    // 50 and 10 in each case.
    Params xSource;
    xSource.m_fFarFadeDistance = 70.0f;
    xSource.m_fNearFadeDistance = 4.0f;
    xSource.m_uCoronaTextureHash = 0x55u;
    struct Case
    {
        uint32_t uVersion;
        float fFar;
        float fNear;
        uint32_t uCorona;
    };
    // Version 0 ends before the far fade and keeps 100; version 1 brings 70; versions 2 and 3 add
    // the corona hash 0x55. The near distance stays 0 throughout, because the source's 4 is never
    // in the cut bytes.
    for (Case c : {Case{0, 100.0f, 0.0f, 0u}, Case{1, 70.0f, 0.0f, 0u}, Case{2, 70.0f, 0.0f, 0x55u}, Case{3, 70.0f, 0.0f, 0x55u}})
    {
        std::vector<unsigned char> const xRecord = OlderRecord(xSource, c.uVersion);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xRecord.data()), static_cast<unsigned int>(xRecord.size()));
        Tolva_RecordReader xReader(xIn);
        Params xParams;
        ASSERT_TRUE(xParams.ReadFromRecord(xReader, c.uVersion)) << c.uVersion;
        // The reader must stop exactly at the end. A group read by the wrong version could still
        // give plausible values, but the position would be off.
        EXPECT_EQ(xIn.GetPosition(), xRecord.size()) << c.uVersion;
        EXPECT_EQ(xParams.m_fFarFadeDistance, c.fFar) << c.uVersion;
        EXPECT_EQ(xParams.m_fFarFadeLength, 50.0f);
        EXPECT_EQ(xParams.m_fNearFadeDistance, c.fNear) << c.uVersion;
        EXPECT_EQ(xParams.m_fNearFadeLength, 10.0f);
        EXPECT_EQ(xParams.m_uCoronaTextureHash, c.uCorona) << c.uVersion;
    }

    // Version 2 has no server record before its parameters; version 4 has.
    std::vector<unsigned char> xV2 = OlderRecord(xSource, 2);
    uint32_t const uTwo = 2;
    // The four-byte version word goes in front, since OlderRecord returns the parameters alone.
    xV2.insert(xV2.begin(), reinterpret_cast<unsigned char const*>(&uTwo), reinterpret_cast<unsigned char const*>(&uTwo) + 4);
    Server& rxShaft = *static_cast<Server*>(Server::Create(950));
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xV2.data()), static_cast<unsigned int>(xV2.size()));
    ASSERT_TRUE(rxShaft.ReadFromChunkStream(xIn));
    EXPECT_EQ(rxShaft.GetParameters().m_uCoronaTextureHash, 0x55u);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxShaft.WriteToChunkStream(xOut);
    Server& rxCopy = *static_cast<Server*>(Server::Create(951));
    Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(rxCopy.ReadFromChunkStream(xBack));
    EXPECT_EQ(rxCopy.GetParameters().m_fFarFadeDistance, 70.0f);
    // Two bytes less cuts into the last field. The entity already holds a good record here, so the
    // refusal has to come from the short stream itself.
    Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), xOut.GetPosition() - 2);
    EXPECT_FALSE(rxCopy.ReadFromChunkStream(xShort));
}

TEST_F(LightShaftTest, CreateDataBuildsTheShaftAndAnOversizedBlockIsRefused)
{
    Server& rxServer = *static_cast<Server*>(Server::Create(952));
    Params xParams;
    xParams.m_fEndRadius = 4.0f;
    xParams.m_xPosition = Tolva_Vector_3(2.0f, 0.0f, 0.0f);
    rxServer.SetParameters(xParams);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxServer.WriteToClientCreateStream(xOut);
    auto* const puc = reinterpret_cast<unsigned char*>(xOut.GetBuffer());
    std::vector<unsigned char> xData(puc, puc + xOut.GetPosition());
    Tolva_Message xCreate;
    // 169 is the create message's identifier. The guid 953 differs from the server shaft's 952, so
    // the client entity found below comes from this message.
    xCreate.usMsgID = 169;
    xCreate.uEntityGuid = 953;
    xCreate.pData = xData.data();
    xCreate.uDataSize = static_cast<unsigned int>(xData.size());
    ASSERT_NE(Client::CreateFromCreateMessage(&xCreate), nullptr);
    Client* const pxClient = Client::s_xList.FindEntity(953, true);
    ASSERT_NE(pxClient, nullptr);
    ASSERT_NE(pxClient->GetLightShaft(), nullptr);
    // The end radius 4 reaches the second cone shape value. The tolerance of 0.01 allows for what
    // the packed block loses.
    EXPECT_NEAR(pxClient->GetLightShaft()->m_afConeShape[1], 4.0f, 1e-2f);
    EXPECT_TRUE(pxClient->IsVisible());

    // 168 changes nothing.
    Tolva_Message xUpdate;
    xUpdate.usMsgID = 168;
    EXPECT_TRUE(pxClient->HandleMessage(&xUpdate));
    EXPECT_TRUE(pxClient->IsVisible());

    // The packed block's length word lies at byte 64, after fields of 4, 16, 16, 12 and 16 bytes.
    // This offset must move with any field added before it.
    size_t const uLengthAt = 4 + 16 + 16 + 12 + 16;
    // The lengths tried are a large one, one byte more than a block may hold, and the size of the
    // whole data, which is more than remains after byte 68. Each try damages a fresh copy, so the
    // length word is the one difference from data that was accepted above.
    for (uint32_t uLength : {500u, Params::kuPackedBlockSize + 1, static_cast<uint32_t>(xData.size())})
    {
        std::vector<unsigned char> xBad = xData;
        std::memcpy(xBad.data() + uLengthAt, &uLength, 4);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBad.data()), static_cast<unsigned int>(xBad.size()));
        Tolva_RecordReader xReader(xIn);
        Params xRead;
        EXPECT_FALSE(xRead.ReadFromNetworkRecord(xReader)) << uLength;
    }
}

TEST_F(LightShaftTest, AnAttachedShaftFollowsItsLightAndDetachingGivesItsOwnStateBack)
{
    // The shaft has to exist before the light gets its parameters, because SetParams on the light
    // looks up guid 960 and attaches it.
    Client& rxShaft = *new Client(960);
    rxShaft.SetParams(Params());
    Tolva_DynamicLight_Parameters xLight;
    xLight.m_uLightShaftGuid = 960;
    xLight.m_xPosition = Tolva_Vector_3(0.0f, -4.0f, 1.0f);
    xLight.m_afColour[2] = 0.25f;
    auto& rxLight = *new Tolva_ClientEntity_DynamicLight(961);
    rxLight.SetParams(xLight);
    ASSERT_EQ(rxLight.GetLinkedLightShaftGuid(), 960u);
    EXPECT_TRUE(rxShaft.IsAttachedToLight());
    EXPECT_EQ(rxShaft.GetLightShaft()->m_xPosition, xLight.m_xPosition);
    EXPECT_EQ(rxShaft.GetLightShaft()->m_afTint[2], 0.25f);

    // Deactivating the shaft entity leaves its visibility to the light.
    rxShaft.SetEntityActive(false);
    // The shaft is now inactive but still lit through the light. That is why it turns invisible
    // below as soon as it is detached.
    rxShaft.OnEntityDeactivate();
    EXPECT_TRUE(rxShaft.IsVisible());

    rxShaft.DetachFromLight();
    EXPECT_FALSE(rxShaft.IsVisible());
    // The tint 1 and the position at the origin come from the default parameters given at the
    // start; the light's 0.25 and its position were merely laid over them.
    EXPECT_EQ(rxShaft.GetLightShaft()->m_afTint[2], 1.0f);
    EXPECT_EQ(rxShaft.GetLightShaft()->m_xPosition, Tolva_Vector_3(0.0f, 0.0f, 0.0f));

    // The server light names its server shaft after loading.
    Server& rxServerShaft = *static_cast<Server*>(Server::Create(962));
    auto& rxServerLight = *static_cast<Tolva_ServerEntity_DynamicLight*>(Tolva_ServerEntity_DynamicLight::Create(963));
    xLight.m_uLightShaftGuid = 962;
    rxServerLight.SetParameters(xLight);
    // Both server entities exist by now, so the light can find shaft 962 and write its own guid
    // 963 into the shaft's parameters.
    rxServerLight.PostLoadInitialise();
    EXPECT_EQ(rxServerShaft.GetParameters().m_uLightGuid, 963u);
}
} // namespace Tolva_Entity_LightShaft_Test
