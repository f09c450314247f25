#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"

#include "Tests/Tolva/Independent/Entity/Objective/Tolva_ObjectiveTestSupport.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <gtest/gtest.h>

namespace tolva_objectivemarker_test
{
using Server = Tolva_ServerEntity_ObjectiveMarker;
using Client = Tolva_ClientEntity_ObjectiveMarker;
using Tolva_ObjectiveTestSupport::Bytes;

// A stored marker of the version with n unit spheres at the origin (version
// 2 with the breadcrumb flag given).
Bytes Record(unsigned int uVersion, unsigned int uSpheres, bool bBreadcrumb)
{
    Tolva_Chunk_Memory_Stream xOut(128u);
    xOut << uVersion;
    Tolva_ObjectiveTestSupport::OldServerRecord(xOut);
    xOut << Tolva_Vector_3(1.0f, 2.0f, 3.0f) << 999u << 7.5f;
    if (uVersion >= 1)
    {
        if (uVersion == 2)
            xOut << bBreadcrumb;
        Tolva_VolumeGroup xGroup;
        for (unsigned int u = 0; u < uSpheres; ++u)
            xGroup.AddVolume(new Tolva_Volume_Sphere);
        xGroup.WriteToChunkStream(xOut);
    }
    return Tolva_ObjectiveTestSupport::Bytes_Of(xOut);
}

bool Attach(Tolva_Entity& rxMarker, unsigned int uGuid)
{
    Tolva_Message_Objective_AttachMarkerToEntity const xPayload{uGuid};
    return Tolva_ObjectiveTestSupport::DeliverPayload(rxMarker, Server::kusMsgAttachMarkerToEntity, xPayload);
}
} // namespace tolva_objectivemarker_test

using Tolva_ObjectiveMarkerTest = Tolva_ObjectiveTestSupport::Fixture;

// Version 1 derives the breadcrumb flag from the volumes, version 2 stores
// it; version 0 ends after the range; a newer version after its version word.
TEST_F(Tolva_ObjectiveMarkerTest, RecordsByVersion)
{
    using namespace tolva_objectivemarker_test;
    struct Case
    {
        unsigned int uVersion;
        unsigned int uSpheres;
        bool bStoredFlag;
        bool bBreadcrumb;
        float fRange;
    };
    Case const axCases[] = {{1, 0, false, false, 7.5f}, {1, 1, false, true, 7.5f}, {2, 1, false, false, 7.5f},
                            {2, 0, true, true, 7.5f},   {0, 0, false, false, 7.5f}, {3, 1, true, false, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uVersion * 10 + rxCase.uSpheres);
        Bytes const xBytes = Record(rxCase.uVersion, rxCase.uSpheres, rxCase.bStoredFlag);
        Server xMarker(Server::kusClassID, 900);
        unsigned int uUsed = 0;
        ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xMarker, xBytes, &uUsed));
        EXPECT_EQ(rxCase.uVersion > 2 ? 4u : xBytes.size(), uUsed);
        EXPECT_EQ(rxCase.bBreadcrumb, xMarker.IsBreadcrumb());
        EXPECT_FLOAT_EQ(rxCase.fRange, xMarker.GetRange());
    }
    // The newest round trip, and cut short anywhere: refused.
    Server xSource(Server::kusClassID, 901);
    ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xSource, Record(1, 2, false)));
    Bytes const xNewest = Tolva_ObjectiveTestSupport::Written(xSource);
    Server xCopy(Server::kusClassID, 902);
    ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xCopy, xNewest));
    EXPECT_EQ(xNewest, Tolva_ObjectiveTestSupport::Written(xCopy));
    EXPECT_EQ(2u, xCopy.GetVolumes().GetNumVolumes());
    for (size_t uCut : {size_t(6), size_t(20), xNewest.size() - 1})
    {
        Server xCut(Server::kusClassID, 903);
        EXPECT_FALSE(Tolva_ObjectiveTestSupport::ReadInto(xCut, Bytes(xNewest.begin(), xNewest.begin() + static_cast<long>(uCut))));
    }
}

// The client half gets the volumes only from a breadcrumb's create stream.
TEST_F(Tolva_ObjectiveMarkerTest, OnlyBreadcrumbsSendTheirVolumes)
{
    using namespace tolva_objectivemarker_test;
    for (bool bBreadcrumb : {false, true})
    {
        SCOPED_TRACE(bBreadcrumb);
        Bytes const xBytes = Record(2, 1, bBreadcrumb);
        Server* const pxMarker = static_cast<Server*>(Server::Create(900));
        ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(*pxMarker, xBytes));
        Tolva_ObjectiveTestSupport::Activate(*pxMarker);
        Client* const pxClient = Client::s_xList.FindEntity(900, true);
        ASSERT_NE(nullptr, pxClient);
        EXPECT_TRUE(pxClient->IsCreated());
        EXPECT_TRUE(pxClient->IsInvisible());
        EXPECT_FLOAT_EQ(7.5f, pxClient->GetRange());
        EXPECT_EQ(bBreadcrumb, pxClient->GetVolumes() != nullptr);
        EXPECT_EQ(bBreadcrumb, pxClient->IsBreadcrumb());
        EXPECT_EQ(bBreadcrumb, pxClient->CanActivateFromVolume(Tolva_Vector_3(0.0f, 0.0f, 0.5f)));
        EXPECT_FALSE(pxClient->CanActivateFromVolume(Tolva_Vector_3(5.0f, 0.0f, 0.0f)));
        EXPECT_FLOAT_EQ(2.0f, pxClient->GetCurrentPosition().y);
        pxMarker->SetEntityActive(false);
        Tolva_Entity_System::EndUpdate();
        EXPECT_EQ(nullptr, Client::s_xList.FindEntity(900, true));
        delete pxMarker;
    }
}

// 149 attaches both halves to an existing physical object; the client half
// follows the centre of its line-of-sight box and the server half copies
// it; attaching to 999 stops both where the object last was. A guid with
// no object changes nothing but still reaches the client.
TEST_F(Tolva_ObjectiveMarkerTest, AttachingFollowsThePhysicalObject)
{
    using namespace tolva_objectivemarker_test;
    Server* const pxMarker = static_cast<Server*>(Server::Create(900));
    Tolva_ObjectiveTestSupport::Activate(*pxMarker);
    Client* const pxClient = Client::s_xList.FindEntity(900, true);
    ASSERT_NE(nullptr, pxClient);
    EXPECT_FALSE(pxMarker->IsOnUpdateableList());
    EXPECT_FALSE(pxClient->IsOnUpdateableList());

    EXPECT_TRUE(Attach(*pxMarker, 4242));
    EXPECT_EQ(999u, pxMarker->GetAttachToGuid());
    EXPECT_EQ(999u, pxClient->GetAttachToGuid());

    Tolva_ObjectiveTestSupport::g_xPhysicalObjects[4242] = Tolva_Bounding_Box(2.0f, 4.0f, 0.0f, 2.0f, -1.0f, 1.0f);
    EXPECT_TRUE(Attach(*pxMarker, 4242));
    EXPECT_EQ(4242u, pxMarker->GetAttachToGuid());
    EXPECT_EQ(4242u, pxClient->GetAttachToGuid());
    EXPECT_TRUE(pxMarker->IsOnUpdateableList());
    EXPECT_TRUE(pxClient->IsOnUpdateableList());
    pxClient->Update();
    pxMarker->Update();
    EXPECT_FLOAT_EQ(3.0f, pxMarker->GetPosition().x);
    EXPECT_FLOAT_EQ(1.0f, pxMarker->GetPosition().y);
    // The object goes away: the marker stays where it was.
    Tolva_ObjectiveTestSupport::g_xPhysicalObjects.clear();
    pxClient->Update();
    EXPECT_FLOAT_EQ(3.0f, pxClient->GetCurrentPosition().x);

    pxMarker->SetAttachToGuid(999);
    pxClient->SetAttachToGuid(999);
    EXPECT_FALSE(pxMarker->IsOnUpdateableList());
    EXPECT_FALSE(pxClient->IsOnUpdateableList());
    EXPECT_FLOAT_EQ(3.0f, pxMarker->GetPosition().x);

    // A payload shorter than the guid is refused.
    Tolva_ObjectiveTestSupport::g_xPhysicalObjects[4243] = Tolva_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Tolva_Message_Objective_AttachMarkerToEntity const xPayload{4243};
    EXPECT_TRUE(Tolva_ObjectiveTestSupport::DeliverPayload(*pxMarker, Server::kusMsgAttachMarkerToEntity, xPayload, 2u));
    EXPECT_EQ(999u, pxMarker->GetAttachToGuid());
    // The HUD's follow replaces the marker's own.
    Client::s_pfnPositionUpdateCallback = [](Client& rxMarker) { rxMarker.SetPosition(Tolva_Vector_3(9.0f, 9.0f, 9.0f)); };
    pxClient->Update();
    EXPECT_FLOAT_EQ(9.0f, pxClient->GetCurrentPosition().z);
    delete pxMarker;
}
