/*
 * Builds server-side marker entities, serialises them to byte records and reads those back through
 * the client factory, the class registry or a second server entity. Checks cover the returned
 * object and also the shared static state it joins: the camera handler's target list, the view
 * point lookup and the client entity list. That state outlives a single object, so the lookups run
 * while the entity under test is still in scope. Several cases shorten a record or overwrite its
 * first byte, which the readers treat as the version.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_ViewPoint.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_ClientEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/ZT_EntityClasses.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zt_viewpoint_test
{
using Bytes = std::vector<unsigned char>;

// Copies only the bytes up to the stream's write position, so unused buffer space never reaches a
// record. The copy also lets the record outlive the local stream.
template <class T>
Bytes Written(T const& rxEntity)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxEntity.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

bool InTargetList(unsigned int uGuid)
{
    std::vector<unsigned int> const& rxList = ZT_Camera_Handler::GetTargetList();
    return std::find(rxList.begin(), rxList.end(), uGuid) != rxList.end();
}

// The server entity is gone once this returns, so callers work from the bytes alone. The position
// and the -1 in m[8] are what the tests look for after reading.
Bytes ViewPointRecord(unsigned int uGuid, bool bExcluded)
{
    ZT_ServerEntity_ViewPoint xServer(ZT_ServerEntity_ViewPoint::kusClassID, uGuid);
    Tolva_Matrix_3x3 xTurned;
    xTurned.m[0] = -1.0f;
    xTurned.m[8] = -1.0f;
    xServer.SetView(Tolva_Vector_3(1, -2, 3), xTurned);
    xServer.SetViewFlag(true);
    xServer.SetNotSpectatorTarget(bExcluded);
    return Written(xServer);
}

TEST(ZT_ViewPointTest, TheClientHalfIsASpectatorTargetUnlessExcluded)
{
    // Both passes reuse GUID 701. The first pass lists it and destroys the client at the end of
    // the loop body; the second expects it absent, so it would fail if destruction left the entry
    // behind.
    for (bool const bExcluded : {false, true})
    {
        // The record comes from GUID 700 while the client is created as 701, so the lookups below
        // show that the client takes the GUID passed to the factory.
        Bytes const axRecord = ViewPointRecord(700, bExcluded);
        Tolva_Chunk_Memory_Stream xIn(axRecord.data(), static_cast<unsigned int>(axRecord.size()));
        std::unique_ptr<ZT_ClientEntity_ViewPoint> const pxClient(ZT_ClientEntity_ViewPoint::CreateFromChunkStream(701, xIn));
        ASSERT_TRUE(pxClient);
        EXPECT_EQ(!bExcluded, InTargetList(701)) << bExcluded;
        EXPECT_EQ(pxClient.get(), ZT_ClientEntity_ViewPoint::Find(701));
        EXPECT_EQ(Tolva_Vector_3(1, -2, 3), pxClient->GetPosition());
        EXPECT_EQ(-1.0f, pxClient->GetOrientation().m[8]);
        EXPECT_TRUE(pxClient->GetViewFlag());
    }
    EXPECT_FALSE(InTargetList(701));
    // A damaged record makes no view point and leaves nothing listed.
    Bytes axCut = ViewPointRecord(702, false);
    // Dropping the tail and passing the reduced size makes the stream end before the record does.
    axCut.resize(axCut.size() - 10);
    Tolva_Chunk_Memory_Stream xCut(axCut.data(), static_cast<unsigned int>(axCut.size()));
    EXPECT_EQ(nullptr, ZT_ClientEntity_ViewPoint::CreateFromChunkStream(703, xCut));
    EXPECT_FALSE(InTargetList(703));
}

// The class table's level-data row makes the client half through the
// registry: a listed client entity, a spectator target unless excluded; a
// damaged record leaves neither.
TEST(ZT_ViewPointTest, TheLevelDataRowMakesTheClientHalf)
{
    ZT_EntityClasses::ClientRow const* const pxRows = ZT_EntityClasses::GetClientRows();
    ZT_EntityClasses::ClientRow const* const pxRow =
        std::find_if(pxRows, pxRows + ZT_EntityClasses::kuNumClientRows,
                     [](ZT_EntityClasses::ClientRow const& rxRow) { return rxRow.usClassID == ZT_ClientEntity_ViewPoint::kusClassID; });
    // find_if returns the end pointer when no row matches, so this must stop the test before pxRow
    // is dereferenced.
    ASSERT_NE(pxRows + ZT_EntityClasses::kuNumClientRows, pxRow);
    ASSERT_TRUE(ZT_EntityClasses::RegisterClientRow(*pxRow));
    struct Case
    {
        // bMade is the expected answer for the returned pointer and both lookups; bTarget is
        // separate because an excluded view point still exists. GUID 711 is made and findable but
        // not a target, while 712 loses 10 bytes and is neither.
        unsigned int uGuid;
        bool bExcluded;
        size_t uCut;
        bool bMade;
        bool bTarget;
    } const axCases[] = {{710, false, 0, true, true}, {711, true, 0, true, false}, {712, false, 10, false, false}};
    for (Case const& rxCase : axCases)
    {
        Bytes axRecord = ViewPointRecord(rxCase.uGuid, rxCase.bExcluded);
        axRecord.resize(axRecord.size() - rxCase.uCut);
        Tolva_Chunk_Memory_Stream xIn(axRecord.data(), static_cast<unsigned int>(axRecord.size()));
        std::unique_ptr<Tolva_Entity_Client> const pxMade(
            Tolva_EntityClass_Registry::CreateClientEntityFromChunkStream(ZT_ClientEntity_ViewPoint::kusClassID, rxCase.uGuid, xIn));
        EXPECT_EQ(rxCase.bMade, pxMade != nullptr) << rxCase.uGuid;
        EXPECT_EQ(rxCase.bMade, Tolva_Entity_Client::s_xList.FindEntity(rxCase.uGuid, true) != nullptr) << rxCase.uGuid;
        EXPECT_EQ(rxCase.bMade, ZT_ClientEntity_ViewPoint::Find(rxCase.uGuid) != nullptr) << rxCase.uGuid;
        EXPECT_EQ(rxCase.bTarget, InTargetList(rxCase.uGuid)) << rxCase.uGuid;
    }
    // Runs after the loop, when each client entity made through the registry has already been
    // destroyed.
    Tolva_EntityClass_Registry::Shutdown();
}

TEST(ZT_ViewPointTest, ServerRecordVersions)
{
    Bytes const axV2 = ViewPointRecord(710, true);
    Bytes axV0 = axV2;
    // Byte 0 selects the version. The version 0 form is also five bytes shorter and must still
    // read, giving x = 1 but both flags false, although the source record had them true.
    axV0[0] = 0;
    axV0.resize(axV0.size() - 5);
    Bytes axV3 = axV2;
    axV3[0] = 3;
    struct Case
    {
        // Points at the vectors above, which must stay alive and unresized while the cases run.
        Bytes const* paxBytes;
        bool bRead, bViewFlag, bExcluded;
        float fX;
    };
    for (Case const& rxCase : {Case{&axV2, true, true, true, 1.0f}, Case{&axV0, true, false, false, 1.0f},
                               Case{&axV3, false, false, false, 0.0f}})
    {
        ZT_ServerEntity_ViewPoint xIn(ZT_ServerEntity_ViewPoint::kusClassID, 711);
        Tolva_Chunk_Memory_Stream xBytes(rxCase.paxBytes->data(), static_cast<unsigned int>(rxCase.paxBytes->size()));
        // The cast prints the version byte as a number instead of a character.
        EXPECT_EQ(rxCase.bRead, xIn.ReadFromChunkStream(xBytes)) << int((*rxCase.paxBytes)[0]);
        EXPECT_EQ(rxCase.bViewFlag, xIn.GetViewFlag());
        EXPECT_EQ(rxCase.bExcluded, xIn.IsNotSpectatorTarget());
        EXPECT_EQ(rxCase.fX, xIn.GetViewPosition().x);
    }
}

TEST(ZT_ViewPointTest, ShootAtMarkersNameWhatIsAimedAt)
{
    struct Case
    {
        bool bIgnored, bRedirect;
        unsigned int uAim;
    };
    // Ignoring wins over redirecting: with both set the answer is 999, not 55. With neither set a
    // marker names itself.
    for (Case const& rxCase : {Case{false, false, 720u}, Case{false, true, 55u}, Case{true, false, 999u}, Case{true, true, 999u}})
    {
        ZT_ServerEntity_ShootAt xMarker(ZT_ServerEntity_ShootAt::kusClassID, 720);
        xMarker.Set(rxCase.bIgnored, rxCase.bRedirect, 55);
        // Through the record, as a level places it.
        Bytes const axRecord = Written(xMarker);
        ZT_ServerEntity_ShootAt xPlaced(ZT_ServerEntity_ShootAt::kusClassID, 721);
        Tolva_Chunk_Memory_Stream xIn(axRecord.data(), static_cast<unsigned int>(axRecord.size()));
        ASSERT_TRUE(xPlaced.ReadFromChunkStream(xIn));
        // The table's 720 stands for the marker itself. The record is read into an entity with
        // GUID 721, so that expectation becomes 721; 55 and 999 are compared unchanged.
        EXPECT_EQ(rxCase.uAim == 720u ? 721u : rxCase.uAim, ZT_ServerEntity_ShootAt::GetAimGuid(721)) << rxCase.bIgnored << rxCase.bRedirect;
    }
    // No marker in this test uses GUID 722, and the lookup gives the same 999 as an ignored
    // marker.
    EXPECT_EQ(999u, ZT_ServerEntity_ShootAt::GetAimGuid(722));
}

TEST(ZT_ViewPointTest, LookAtRecordsReadOnlyVersionZero)
{
    ZT_ServerEntity_LookAt xMarker(ZT_ServerEntity_LookAt::kusClassID, 730);
    xMarker.SetPosition(Tolva_Vector_3(0, -1, 4));
    Bytes axRecord = Written(xMarker);
    for (unsigned char const ucVersion : {0, 1})
    {
        // Only the version byte differs between passes, so a refusal can come from nothing else in
        // the record.
        axRecord[0] = ucVersion;
        ZT_ServerEntity_LookAt xIn(ZT_ServerEntity_LookAt::kusClassID, 731);
        Tolva_Chunk_Memory_Stream xBytes(axRecord.data(), static_cast<unsigned int>(axRecord.size()));
        EXPECT_EQ(ucVersion == 0, xIn.ReadFromChunkStream(xBytes));
        // A refused record must leave the position alone: z stays 0 for version 1, against the 4
        // read for version 0.
        EXPECT_EQ(ucVersion == 0 ? 4.0f : 0.0f, xIn.GetPosition().z);
    }
}
} // namespace zt_viewpoint_test
