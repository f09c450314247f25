/*
 * Drives a damage volume and a waypoint blocker inside a faked world and checks what reaches that
 * world. The damage tests run the update calls by hand, move a parent object and see whether the
 * box went with it. The blocker tests send messages and read back the marks that the world
 * recorded. Both also write records, some field by field in older layouts, and compare the
 * reader's final position with the writer's, so a reader that takes too few or too many bytes
 * fails.
 */
#include "Tests/Tolva/Independent/Entity/Volumes/Tolva_VolumeEntityTestSupport.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_MultiDamageVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_WaypointBlockerVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

#include <gtest/gtest.h>

namespace tolva_damageandblockervolume_test
{
using namespace Tolva_TriggerTestSupport;
using Tolva_VolumeEntityTestSupport::World;
typedef Tolva_Vector_3 V;
typedef Tolva_ServerEntity_WaypointBlockerVolume WB;

// Counts damage calls, so a test can tell whether an update would have dealt damage without any
// victim being present.
class Damage final : public Tolva_ServerEntity_MultiDamageVolume
{
public:
    using Tolva_ServerEntity_MultiDamageVolume::Tolva_ServerEntity_MultiDamageVolume;
    void ApplyDamage() override { ++m_iDamage; }
    int m_iDamage = 0;
};

class Tolva_DamageAndBlockerVolumeTest : public Fixture
{
protected:
    World m_xWorld;
};

TEST_F(Tolva_DamageAndBlockerVolumeTest, MultiDamageVolume)
{
    Damage xRunTime(0x8200, Tolva_Bounding_Box(0.0f, 2.0f, 0.0f, 2.0f, 0.0f, 2.0f), true);
    ASSERT_EQ(xRunTime.GetVolumeGroup().GetNumVolumes(), 1u);
    // The cast is unchecked. It relies on the box constructor having made a cuboid, and on the
    // assertion above for index 0 to exist.
    auto const* pxBox = static_cast<Tolva_Volume_Cuboid const*>(xRunTime.GetVolumeGroup().GetVolume(0));
    EXPECT_EQ(pxBox->GetVolumeOrient(), Tolva_Quat());
    EXPECT_TRUE(xRunTime.Contains(V(1.0f, 1.0f, 1.0f)));
    xRunTime.PostLoadInitialise();
    xRunTime.Update();
    EXPECT_EQ(xRunTime.m_iDamage, 1);
    // An inactive volume must skip its damage step, so the count stays at 1 after the second
    // update.
    xRunTime.SetEntityActive(false);
    xRunTime.Update();
    EXPECT_EQ(xRunTime.m_iDamage, 1);

    // Riding on a physical object, position only.
    xRunTime.SetParentGuid(5000);
    m_xWorld.m_xObjects[5000] = {V(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3()};
    // Stores (0, 0, 0) as the last seen parent position. The next threaded update moves the box by
    // the difference from it, so this has to come before the object is moved.
    xRunTime.UpdatePreviousParentObjectPosition();
    // The parent moves 10 along z, so the box's z range 0..2 becomes 10..12 and z = 11 lies
    // inside.
    m_xWorld.m_xObjects[5000].xPosition = V(0.0f, 0.0f, 10.0f);
    xRunTime.ThreadedUpdate();
    EXPECT_TRUE(xRunTime.Contains(V(1.0f, 1.0f, 11.0f)));

    // Version 0: the box count before the amount, the boxes as the legacy
    // array, flag bits 0 and 1 cleared.
    Tolva_Chunk_Memory_Stream xOld(512u);
    // The qualified call writes just the base class's part. The derived fields are then added by
    // hand in the old order.
    xRunTime.Tolva_ServerEntity_Activatable::WriteToChunkStream(xOld);
    // In order: version 0, options 7, flags 0x13, box count 2, amount 25. Clearing bits 0 and 1 of
    // 0x13 (binary 10011) leaves the 0x10 expected below.
    xOld << 0 << 7 << 0x13u << 2 << 25.0f;
    for (float f : {0.0f, 10.0f})
        xOld << f << f + 1.0f << 0.0f << 1.0f << 0.0f << 1.0f << 0.0f << 0.0f << 0.0f << 1.0f;
    Damage xRead(0x8200, 950u);
    // The read stream ends at the bytes written, not at the buffer's 512, so reading past the
    // record cannot pass unnoticed.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOld.GetBuffer()), xOld.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), xOld.GetPosition());
    EXPECT_EQ(xRead.GetDamageOptions(), 7);
    EXPECT_EQ(xRead.GetFlags(), 0x10u);
    EXPECT_EQ(xRead.GetDamageAmount(), 25.0f);
    EXPECT_EQ(xRead.GetVolumeGroup().GetNumVolumes(), 2u);

    // The newest record goes out and back.
    Tolva_Chunk_Memory_Stream xNew(512u);
    // Written after the move, so the record has to carry both the shifted box and the parent
    // position (0, 0, 10).
    xRunTime.WriteToChunkStream(xNew);
    Damage xBack(0x8200, 951u);
    Tolva_Chunk_Memory_Stream xNewIn(static_cast<void const*>(xNew.GetBuffer()), xNew.GetPosition());
    ASSERT_TRUE(xBack.ReadFromChunkStream(xNewIn));
    EXPECT_EQ(xNewIn.GetPosition(), xNew.GetPosition());
    EXPECT_EQ(xBack.GetParentGuid(), 5000u);
    EXPECT_EQ(xBack.GetParentPositionLastSeen(), V(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(xBack.Contains(V(1.0f, 1.0f, 11.0f)));

    // A negative legacy count is refused.
    Tolva_Chunk_Memory_Stream xBad(256u);
    xRunTime.Tolva_ServerEntity_Activatable::WriteToChunkStream(xBad);
    // The -1 sits in the box count's place, with an amount after it as in the valid record above.
    xBad << 0 << 0 << 0u << -1 << 0.0f;
    Tolva_Chunk_Memory_Stream xBadIn(static_cast<void const*>(xBad.GetBuffer()), xBad.GetPosition());
    EXPECT_FALSE(xRead.ReadFromChunkStream(xBadIn));
}

// Without an installed stand-in the parent's pose comes from the entity
// system's physical-object placeholders.
TEST_F(Tolva_DamageAndBlockerVolumeTest, ParentFromTheEntitySystemPlaceholders)
{
    // Takes the fake world away so that the parent lookup falls through to the placeholder
    // function.
    Tolva_VolumeEntity_Neighbours::Set(nullptr);
    // The lambda captures nothing, which is what lets it convert to a plain function pointer.
    Tolva_Entity_System::s_pfnPhysicalObjectPlaceholder = [](unsigned int uGuid, Tolva_Vector_3& rxPosition, float&, bool&) {
        rxPosition = V(0.0f, 0.0f, 7.0f);
        return uGuid == 5000u;
    };
    Damage xDamage(0x8200, Tolva_Bounding_Box(0.0f, 2.0f, 0.0f, 2.0f, 0.0f, 2.0f), true);
    xDamage.SetParentGuid(5000);
    // No previous position was stored, so the whole (0, 0, 7) counts as movement: z range 0..2
    // becomes 7..9, which holds z = 8.
    xDamage.ThreadedUpdate();
    EXPECT_TRUE(xDamage.Contains(V(1.0f, 1.0f, 8.0f)));
    xDamage.SetParentGuid(5001);
    xDamage.ThreadedUpdate();
    EXPECT_EQ(xDamage.GetParentPositionLastSeen(), V(0.0f, 0.0f, 7.0f));
    // Both settings are static and would leak into later tests. The checks above are EXPECTs,
    // which do not leave the test early, so these lines are reached even after a failed check.
    Tolva_Entity_System::s_pfnPhysicalObjectPlaceholder = nullptr;
    Tolva_VolumeEntity_Neighbours::Set(&m_xWorld);
}

// Links are marked once per change: loaded inactive nothing, activation
// closes each once, a second activation nothing, destruction opens them.
TEST_F(Tolva_DamageAndBlockerVolumeTest, WaypointBlockerMarksOncePerChange)
{
    // Created with new and not deleted here, because message 2 and the flush below end its life.
    // The pointer must not be used after the flush.
    auto* pxBlocker = new WB(960u);
    pxBlocker->SetLinks({{1, 2}, {3, 4}});
    pxBlocker->SetEntityActive(false); // as an inactive record leaves it
    pxBlocker->PostLoadInitialise();
    EXPECT_TRUE(m_xWorld.m_xMarks.empty());
    EXPECT_FALSE(pxBlocker->IsOnUpdateableList());
    SendTo(960u, 3);
    EXPECT_EQ(m_xWorld.m_xMarks, (std::vector<std::string>{"1-2 blocked", "3-4 blocked"}));
    EXPECT_FALSE(pxBlocker->IsOnUpdateableList());
    SendTo(960u, 3);
    EXPECT_EQ(m_xWorld.m_xMarks.size(), 2u);
    // Message 2 destroys the blocker. The links open at once, while the entity can still be read,
    // and not at the later flush.
    SendTo(960u, 2);
    EXPECT_EQ(m_xWorld.m_xMarks, (std::vector<std::string>{"1-2 blocked", "3-4 blocked", "1-2 open", "3-4 open"}));
    EXPECT_TRUE(pxBlocker->IsDestroyed());
    Tolva_Entity_System::FlushDestroyList();
    // Two blocked and two open marks make 4. A fifth would mean that the flush opened a link
    // again.
    EXPECT_EQ(m_xWorld.m_xMarks.size(), 4u);
}

TEST_F(Tolva_DamageAndBlockerVolumeTest, WaypointBlockerRecords)
{
    WB xOut(961u);
    xOut.SetLinks({{1, 2}, {3, 4}, {5, 6}});
    Tolva_Chunk_Memory_Stream xNew(512u);
    xOut.WriteToChunkStream(xNew);
    WB xIn(962u);
    Tolva_Chunk_Memory_Stream xNewIn(static_cast<void const*>(xNew.GetBuffer()), xNew.GetPosition());
    ASSERT_TRUE(xIn.ReadFromChunkStream(xNewIn));
    EXPECT_EQ(xNewIn.GetPosition(), xNew.GetPosition());
    EXPECT_EQ(xIn.GetLinks(), xOut.GetLinks());
    EXPECT_EQ(xIn.GetBlockerSize(), 5.0f);

    // Older versions, three links. In version 1 the one-byte count is
    // followed by 12 bytes of links, the old word and 3 bytes of padding
    // when the count starts aligned: bytes put before the record align it.
    Tolva_Chunk_Memory_Stream xProbe(512u);
    xOut.Tolva_ServerEntity_ActivatableWithPosition::WriteToChunkStream(xProbe);
    // The 52 bytes are version 4, float 4, box count 4 and one box of ten floats, 40. If the base
    // part took 10 bytes, 62 % 4 is 2 and two lead bytes are needed. The outer % 4 turns a result
    // of 4 into 0.
    unsigned int const uLead = (4u - (xProbe.GetPosition() + 52u) % 4u) % 4u;
    for (unsigned int uVersion : {0u, 1u, 2u})
    {
        Tolva_Chunk_Memory_Stream xOld(512u);
        for (unsigned int u = 0; u < uLead; ++u)
            xOld << static_cast<unsigned char>(0);
        xOut.Tolva_ServerEntity_ActivatableWithPosition::WriteToChunkStream(xOld);
        xOld << uVersion << 2.0f << 1 << 0.0f << 1.0f << 0.0f << 1.0f << 0.0f << 1.0f << 0.0f << 0.0f << 0.0f << 1.0f;
        unsigned int const uCountAt = xOld.GetPosition();
        ASSERT_EQ(uCountAt % 4, 0u);
        // Version 2 stores the link count in four bytes, the earlier versions in one.
        if (uVersion == 2)
            xOld << 3u;
        else
            xOld << static_cast<unsigned char>(3);
        // The shorts 1 to 6 form the pairs 1-2, 3-4 and 5-6, the same links that xOut holds.
        for (unsigned short us = 1; us <= 6; ++us)
            xOld << us;
        if (uVersion <= 1)
            xOld << 0xDEADBEEFu;
        // Version 2 needs no padding here, as 4 + 12 bytes end aligned. Version 0 ends after 17
        // bytes and stays unaligned, so a reader that skips padding there would overrun uEnd.
        if (uVersion >= 1)
            while (xOld.GetPosition() % 4)
                xOld << static_cast<unsigned char>(0);
        unsigned int const uEnd = xOld.GetPosition();
        if (uVersion == 1)
        {
            EXPECT_EQ(uEnd - uCountAt, 1u + 12u + 4u + 3u);
        }
        xOld << 0xABCDu; // what follows the record
        WB xVersion(963u + uVersion);
        Tolva_Chunk_Memory_Stream xOldIn(static_cast<void const*>(xOld.GetBuffer()), xOld.GetPosition());
        // The lead bytes are consumed first, so the record starts at the same stream offset as
        // when it was written and the padding comes out equal.
        for (unsigned int u = 0; u < uLead; ++u)
        {
            unsigned char uc = 0;
            xOldIn >> uc;
        }
        ASSERT_TRUE(xVersion.ReadFromChunkStream(xOldIn)) << uVersion;
        EXPECT_EQ(xOldIn.GetPosition(), uEnd) << uVersion;
        EXPECT_EQ(xVersion.GetLinks(), xOut.GetLinks()) << uVersion;
        EXPECT_EQ(xVersion.GetBoxes().size(), 1u);
    }

    // Counts that the record cannot hold are refused.
    Tolva_Chunk_Memory_Stream xHuge(512u);
    xOut.Tolva_ServerEntity_ActivatableWithPosition::WriteToChunkStream(xHuge);
    // A box count with no boxes behind it. At 40 bytes a box it would need 0x280000000 bytes, more
    // than 32 bits can express.
    xHuge << 3u << 2.0f << 0x10000000;
    Tolva_Chunk_Memory_Stream xHugeIn(static_cast<void const*>(xHuge.GetBuffer()), xHuge.GetPosition());
    EXPECT_FALSE(xIn.ReadFromChunkStream(xHugeIn));
    Tolva_Chunk_Memory_Stream xLinks(512u);
    xOut.Tolva_ServerEntity_ActivatableWithPosition::WriteToChunkStream(xLinks);
    // Zero boxes let the reader get past the box list, so here it is the link count that has to be
    // refused.
    xLinks << 3u << 2.0f << 0 << 0x10000000u;
    Tolva_Chunk_Memory_Stream xLinksIn(static_cast<void const*>(xLinks.GetBuffer()), xLinks.GetPosition());
    EXPECT_FALSE(xIn.ReadFromChunkStream(xLinksIn));
}
} // namespace tolva_damageandblockervolume_test
