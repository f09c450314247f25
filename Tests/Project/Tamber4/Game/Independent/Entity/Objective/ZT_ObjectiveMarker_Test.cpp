// The game's objective markers: the record by version, the create stream,
// the range rules and the updateable list, the texture reset, the parent
// searches and what the objective tracker is told.
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"

#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "Tests/Tolva/Independent/Entity/Objective/Tolva_ObjectiveTestSupport.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zt_objectivemarker_test
{
using Server = ZT_ServerEntity_ObjectiveMarker;
using Client = ZT_ClientEntity_ObjectiveMarker;
using Tolva_ObjectiveTestSupport::Bytes;
typedef std::vector<std::string> Log;

class Recorder final : public ZT_ObjectiveMarker_Neighbours
{
public:
    void SetNewObjectiveMarker(unsigned int uObjective, unsigned int uMarker) override
    {
        xLog.push_back("new " + std::to_string(uMarker) + " of " + std::to_string(uObjective));
    }
    void HandleObjectiveMarkerDestruction(unsigned int uMarker) override { xLog.push_back("gone " + std::to_string(uMarker)); }
    void HandleMarkerTextureReset(unsigned int uMarker) override { xLog.push_back("texture " + std::to_string(uMarker)); }
    bool GetLocalPlayerActorPosition(Tolva_Vector_3& rxPosition) const override
    {
        rxPosition = xPlayer;
        return bPlayer;
    }
    Log xLog;
    Tolva_Vector_3 xPlayer;
    bool bPlayer = false;
};

// The game part of a marker record of that version, after an engine record
// with the range given; every field the version carries is set.
Bytes Record(unsigned int uVersion, float fRange)
{
    Server xEngine(900);
    xEngine.SetRange(fRange);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xEngine.Tolva_ServerEntity_ObjectiveMarker::WriteToChunkStream(xOut);
    xOut << uVersion;
    if (uVersion >= 1 && uVersion <= 8)
        xOut << -5;
    if (uVersion >= 2)
        xOut << true;
    if (uVersion >= 3)
        xOut << true;
    if (uVersion >= 8)
        xOut << true << true;
    if (uVersion >= 4)
        xOut << 0x5401u << 0x5402u;
    if (uVersion >= 5)
    {
        xOut << 0x7E77u;
        xOut.WriteString(Tolva_String("ignored"));
    }
    if (uVersion >= 6)
    {
        xOut << true;
        Tolva_VolumeGroup xGroup;
        xGroup.AddVolume(new Tolva_Volume_Sphere);
        xGroup.WriteToChunkStream(xOut);
    }
    if (uVersion >= 10)
        xOut << true << 2u << 31u << 32u;
    if (uVersion >= 11)
        xOut << true;
    return Tolva_ObjectiveTestSupport::Bytes_Of(xOut);
}

template <class T>
Bytes CreateStream(T const& rxServer)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxServer.WriteToClientCreateStream(xOut);
    return Tolva_ObjectiveTestSupport::Bytes_Of(xOut);
}

template <class T>
bool ReadCreate(T& rxClient, Bytes const& xBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    return rxClient.ReadFromClientCreateStream(xIn, 0.0f);
}

class Fixture : public Tolva_ObjectiveTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_ObjectiveTestSupport::Fixture::SetUp();
        ZT_ObjectiveMarker_Neighbours::Install(&m_xRecorder);
    }
    void TearDown() override
    {
        Tolva_ObjectiveTestSupport::Fixture::TearDown();
        ZT_ObjectiveMarker_Neighbours::Install(nullptr);
    }
    Recorder m_xRecorder;
};
} // namespace zt_objectivemarker_test

using ZT_ObjectiveMarkerTest = zt_objectivemarker_test::Fixture;

// Each version reads what it carries and clears the rest; up to 6 a radius of
// 0 becomes 10; newer than 11 stops after the version word; the newest round
// trips, and cut short anywhere or with a child count past the bytes: refused.
TEST_F(ZT_ObjectiveMarkerTest, RecordByVersion)
{
    using namespace zt_objectivemarker_test;
    struct Case
    {
        unsigned int uVersion;
        float fRange, fExpectedRange;
        bool bSoundMasker, bCustomTexture, bShortText, bRangeVolume, bChildren, bIconVariant;
    };
    Case const axCases[] = {
        {0, 0.0f, 10.0f, false, false, false, false, false, false}, {2, 4.0f, 4.0f, true, false, false, false, false, false},
        {6, 0.0f, 10.0f, true, false, true, true, false, false},    {7, 0.0f, 0.0f, true, false, true, true, false, false},
        {8, 3.0f, 3.0f, true, true, true, true, false, false},      {10, 3.0f, 3.0f, true, true, true, true, true, false},
        {11, 3.0f, 3.0f, true, true, true, true, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uVersion);
        Bytes const xBytes = Record(rxCase.uVersion, rxCase.fRange);
        Server xMarker(901);
        unsigned int uUsed = 0;
        ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xMarker, xBytes, &uUsed));
        EXPECT_EQ(xBytes.size(), uUsed);
        ZT_ObjectiveMarker_Presentation const& p = xMarker.GetPresentation();
        EXPECT_FLOAT_EQ(rxCase.fExpectedRange, xMarker.GetRange());
        EXPECT_EQ(rxCase.bSoundMasker, p.bSoundMasker);
        EXPECT_EQ(rxCase.bCustomTexture, p.bUseCustomTexture && p.bMysteryZone);
        EXPECT_EQ(rxCase.bShortText ? 0x5402u : 0u, p.auShortText[1]);
        EXPECT_EQ(rxCase.bRangeVolume, xMarker.UsesRangeVolume());
        EXPECT_EQ(rxCase.bRangeVolume ? 1u : 0u, xMarker.GetRangeVolume().GetNumVolumes());
        EXPECT_EQ(rxCase.bChildren ? 2u : 0u, xMarker.GetChildMarkerGuids().size());
        EXPECT_EQ(rxCase.bIconVariant, p.bIconVariant);
    }
    Bytes xNewer = Record(11, 3.0f);
    Bytes const xEngine = Record(0, 3.0f);
    xNewer[xEngine.size() - 4] = 12;
    Server xSkipped(902);
    unsigned int uUsed = 0;
    ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xSkipped, xNewer, &uUsed));
    EXPECT_EQ(xEngine.size(), uUsed);
    EXPECT_FALSE(xSkipped.GetPresentation().bSoundMasker);

    Server xSource(903);
    ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xSource, Record(11, 3.0f)));
    Bytes const xNewest = Tolva_ObjectiveTestSupport::Written(xSource);
    Server xCopy(904);
    ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xCopy, xNewest));
    EXPECT_EQ(xNewest, Tolva_ObjectiveTestSupport::Written(xCopy));
    for (size_t uCut : {xEngine.size() - 2, xEngine.size() + 6, xNewest.size() - 1})
    {
        Server xCut(905);
        EXPECT_FALSE(Tolva_ObjectiveTestSupport::ReadInto(xCut, Bytes(xNewest.begin(), xNewest.begin() + uCut))) << uCut;
    }
    Bytes xHuge = Record(11, 3.0f);
    // The child count sits before the two guids and the icon flag.
    xHuge[xHuge.size() - 1 - 8 - 4] = 0xFF;
    Server xDamaged(906);
    EXPECT_FALSE(Tolva_ObjectiveTestSupport::ReadInto(xDamaged, xHuge));
}

// The create stream carries the game's fields; the range volume only when
// the marker uses one. A marker with a range joins the updateable list; 149
// adds one only when it has a range: an empty range volume is none, a radius
// without a range volume is.
TEST_F(ZT_ObjectiveMarkerTest, CreateStreamAndRange)
{
    using namespace zt_objectivemarker_test;
    Server xServer(910);
    ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xServer, Record(11, 3.0f)));
    Client xClient(910);
    ASSERT_TRUE(ReadCreate(xClient, CreateStream(xServer)));
    EXPECT_TRUE(xClient.UseRangeVolume());
    EXPECT_TRUE(xClient.IsOnUpdateableList());
    EXPECT_EQ(0x7E77u, xClient.GetPresentation().uCustomTextureHash);
    EXPECT_EQ((std::vector<uint32_t>{31u, 32u}), xClient.GetChildMarkerGuids());
    Bytes const xFull = CreateStream(xServer);
    for (size_t uCut : {size_t(10), xFull.size() - 1})
    {
        Client xCut(911);
        EXPECT_FALSE(ReadCreate(xCut, Bytes(xFull.begin(), xFull.begin() + uCut))) << uCut;
    }

    struct Case
    {
        bool bUseVolume;
        float fRange;
        bool bListed;
    };
    Case const axCases[] = {{true, 5.0f, false}, {false, 5.0f, true}, {false, 0.0f, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.bUseVolume * 10 + rxCase.fRange);
        Server xEmpty(912);
        xEmpty.SetRange(rxCase.fRange);
        xEmpty.SetUseRangeVolume(rxCase.bUseVolume);
        Client xMarker(912);
        ASSERT_TRUE(ReadCreate(xMarker, CreateStream(xEmpty)));
        if (xMarker.IsOnUpdateableList())
            xMarker.SetAttachToGuid(TOLVA_GUID_NONE);
        Tolva_Message_Objective_AttachMarkerToEntity const xPayload{4242u};
        Tolva_ObjectiveTestSupport::DeliverPayload(xMarker, Server::kusMsgAttachMarkerToEntity, xPayload);
        EXPECT_EQ(rxCase.bListed, xMarker.IsOnUpdateableList());
    }
}

// In range: the range volume's test, else within the radius, the distance
// itself included; the update tracks the local player's actor.
TEST_F(ZT_ObjectiveMarkerTest, PlayerInRange)
{
    using namespace zt_objectivemarker_test;
    Server xServer(920);
    xServer.SetRange(5.0f);
    xServer.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    xServer.GetPresentation().bMysteryZone = true;
    Client xClient(920);
    ASSERT_TRUE(ReadCreate(xClient, CreateStream(xServer)));
    struct Case
    {
        Tolva_Vector_3 xPlayer;
        bool bPlayer;
        bool bInRange;
    };
    Case const axCases[] = {{Tolva_Vector_3(6.0f, 0.0f, 0.0f), true, true},
                            {Tolva_Vector_3(6.01f, 0.0f, 0.0f), true, false},
                            {Tolva_Vector_3(1.0f, 0.0f, 0.0f), false, false}};
    for (Case const& rxCase : axCases)
    {
        m_xRecorder.xPlayer = rxCase.xPlayer;
        m_xRecorder.bPlayer = rxCase.bPlayer;
        xClient.Update();
        EXPECT_EQ(rxCase.bInRange, xClient.IsPlayerInRange());
        EXPECT_EQ(rxCase.bInRange, xClient.IsInMysteryZone());
    }
    // With a range volume (a unit sphere at the origin) the radius is not used.
    Server xVolume(921);
    xVolume.SetUseRangeVolume(true);
    xVolume.GetRangeVolume().AddVolume(new Tolva_Volume_Sphere);
    Client xVolumeClient(921);
    ASSERT_TRUE(ReadCreate(xVolumeClient, CreateStream(xVolume)));
    EXPECT_TRUE(xVolumeClient.IsPointInRange(Tolva_Vector_3(0.5f, 0.0f, 0.0f)));
    EXPECT_FALSE(xVolumeClient.IsPointInRange(Tolva_Vector_3(5.0f, 0.0f, 0.0f)));
}

// Parents: none without the flag; a child listed by two parents takes the
// first met in the table walk; not found: 999 and searched again later.
// The parent objective is the first client objective listing the marker.
TEST_F(ZT_ObjectiveMarkerTest, ParentMarkersAndObjectives)
{
    using namespace zt_objectivemarker_test;
    Server xChild(930);
    xChild.GetPresentation().bHasParentMarker = true;
    Client xChildClient(930);
    ASSERT_TRUE(ReadCreate(xChildClient, CreateStream(xChild)));
    Server xLoner(931);
    Client xLonerClient(931);
    ASSERT_TRUE(ReadCreate(xLonerClient, CreateStream(xLoner)));
    EXPECT_EQ(TOLVA_GUID_NONE, xLonerClient.CalculateOrGetParentMarker());
    EXPECT_EQ(TOLVA_GUID_NONE, xChildClient.CalculateOrGetParentMarker());

    std::vector<std::unique_ptr<Client>> xParents;
    for (unsigned int const uGuid : {940u, 941u})
    {
        Server xParent(uGuid);
        xParent.GetChildMarkerGuids() = {930u};
        xParents.push_back(std::make_unique<Client>(uGuid));
        ASSERT_TRUE(ReadCreate(*xParents.back(), CreateStream(xParent)));
    }
    unsigned int uFirst = TOLVA_GUID_NONE;
    {
        Tolva_EntityHashTable_ConstIt<Client> xIt(Client::GetList(), true);
        for (; xIt.GetCurrent() && uFirst == TOLVA_GUID_NONE; xIt.Next())
        {
            if (xIt.GetCurrent()->GetGuid() == 940u || xIt.GetCurrent()->GetGuid() == 941u)
                uFirst = xIt.GetCurrent()->GetGuid();
        }
    }
    EXPECT_EQ(uFirst, xChildClient.CalculateOrGetParentMarker());
    xParents.clear();
    EXPECT_EQ(uFirst, xChildClient.CalculateOrGetParentMarker());

    EXPECT_EQ(TOLVA_GUID_NONE, xChildClient.FindParentObjective());
    ZT_ServerEntity_Objective xObjective(950);
    xObjective.AddMarker(931u);
    xObjective.AddMarker(930u);
    ZT_ClientEntity_Objective xClientObjective(950);
    Bytes const xCreate = CreateStream(xObjective);
    ASSERT_TRUE(ReadCreate(xClientObjective, xCreate));
    EXPECT_EQ(950u, xChildClient.FindParentObjective());
}

// 0x8071 drops the custom texture: the server forwards it, the client tells
// the main map. The tracker hears of a created marker with its objective
// and of its destruction.
TEST_F(ZT_ObjectiveMarkerTest, TextureResetAndTracker)
{
    using namespace zt_objectivemarker_test;
    Server* const pxServer = static_cast<Server*>(Server::Create(960));
    pxServer->GetPresentation().uCustomTextureHash = 0x7E77u;
    Tolva_ObjectiveTestSupport::Activate(*pxServer);
    Client* const pxClient = Client::GetList().FindEntity(960, true);
    ASSERT_NE(nullptr, pxClient);
    EXPECT_EQ(0x7E77u, pxClient->GetPresentation().uCustomTextureHash);
    EXPECT_EQ((Log{"new 960 of 999"}), m_xRecorder.xLog);
    m_xRecorder.xLog.clear();
    EXPECT_TRUE(Tolva_ObjectiveTestSupport::DeliverEmpty(*pxServer, Server::kusMsgTextureReset));
    EXPECT_EQ(0u, pxServer->GetPresentation().uCustomTextureHash);
    EXPECT_EQ(0u, pxClient->GetPresentation().uCustomTextureHash);
    EXPECT_EQ((Log{"texture 960"}), m_xRecorder.xLog);
    m_xRecorder.xLog.clear();
    pxServer->SetEntityActive(false);
    Tolva_Entity_System::EndUpdate();
    EXPECT_EQ(nullptr, Client::GetList().FindEntity(960, true));
    EXPECT_EQ((Log{"gone 960"}), m_xRecorder.xLog);
    delete pxServer;
}
