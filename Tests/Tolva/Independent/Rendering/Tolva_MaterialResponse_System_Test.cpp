// Materials by hash through the selected override map with the "default"
// fallback, and the flags that hide materials and that faces merge in.
#include <gtest/gtest.h>

#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include <atomic>
#include <functional>
#include <thread>

namespace tolva_materialresponse_system_test
{
using System = Tolva_MaterialResponse_System;

class Tolva_MaterialResponseSystemTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_Resource_System::Initialise(); }
    void TearDown() override
    {
        // The materials, maps and animations are static and would carry over into the next test.
        // They are emptied while the resource system is still up.
        System::Test_Reset();
        Tolva_TextureAnimation_System::Reset();
        Tolva_Resource_System::Shutdown();
    }
    // Gives the table's own material, so a test can set its fields in place. A hash that is
    // already present fails the check. EXPECT is used because gtest's ASSERT macros cannot stand
    // in a function that returns a value.
    static Tolva_MaterialResponse& Add(unsigned int uHash)
    {
        bool bExisted = false;
        Tolva_MaterialResponse* const pxMaterial = System::CreateNewMaterial(uHash, bExisted);
        EXPECT_FALSE(bExisted);
        return *pxMaterial;
    }
    // An animation whose first frame raises uFlags.
    static void Animation(unsigned int uHash, unsigned int uFlags)
    {
        Tolva_TextureAnimation_System::Animation* const pxAnimation = Tolva_TextureAnimation_System::NewAnimation(uHash);
        // A failure here leaves this helper only; the calling test carries on.
        ASSERT_NE(pxAnimation, nullptr);
        pxAnimation->m_xSequences.resize(1);
        pxAnimation->m_xSequences[0].m_xFrames.push_back({0.0f, 0.0f, 0.0f, uFlags, 0u});
    }
};

TEST_F(Tolva_MaterialResponseSystemTest, LookupsFollowTheSelectedMapAndFallBackToDefault)
{
    unsigned int const uDefault = System::kuDefaultMaterialHash;
    Add(uDefault);
    Add(0x10);
    Add(0x20);
    // 0x99 is never added as a material, so under map 0xAA the hash 0x30 leads to something that
    // is not loaded. Map 0xBB turns 0x20 into 0x10, the reverse of 0xAA, which shows that the
    // selected map is the one consulted.
    Tolva_OverrideMaps::Entry const axEntries[] = {{0xAA, 0x10, 0x20}, {0xAA, 0x30, 0x99}, {0xBB, 0x20, 0x10}};
    for (Tolva_OverrideMaps::Entry const& t : axEntries)
        System::s_xOverrides.AddOverride(t.uMapHash, t.uHash, t.uReplacement);
    struct Case
    {
        unsigned int uMap;   // selected map, 0: none
        unsigned int uHash;
        bool bUseOverride;
        unsigned int uExpected;
    };
    Case const axCases[] = {
        {0, 0, false, uDefault},        // hash 0 is "default"
        {0, 0x10, false, 0x10},
        {0, 0x77, false, uDefault},     // unknown
        {0, 0x10, true, 0x10},          // nothing selected
        {0xAA, 0x10, true, 0x20},
        {0xAA, 0x10, false, 0x10},      // the map only when asked for
        {0xAA, 0x20, true, 0x20},       // a map lacking the hash leaves it
        {0xAA, 0x30, true, uDefault},   // a replacement that is not loaded
        {0xBB, 0x20, true, 0x10},
        {0xCC, 0x10, true, 0x10},       // a map that does not exist
    };
    for (Case const& t : axCases)
    {
        System::SetCurrentOverrideMap(t.uMap);
        Tolva_MaterialResponse const* const pxMaterial = System::GetMaterialByHashID(t.uHash, t.bUseOverride);
        // Stops the test before the next line reads through a null pointer.
        ASSERT_NE(pxMaterial, nullptr) << std::hex << t.uMap << " " << t.uHash;
        EXPECT_EQ(pxMaterial->m_uHash, t.uExpected) << std::hex << t.uMap << " " << t.uHash << " " << t.bUseOverride;
    }
    // A reset (not full) clears the selection.
    System::SetCurrentOverrideMap(0xAA);
    System::Reset(false);
    // The lookup asks for the override and still gets 0x10, not the 0x20 that map 0xAA would give.
    // It also shows that the materials themselves outlive this kind of reset.
    EXPECT_EQ(System::GetMaterialByHashID(0x10, true)->m_uHash, 0x10u);

    // Without "default" unknown hashes give none.
    System::Reset(true);
    // The full reset removed every material, "default" included, so 0x10 has to be added again and
    // is now the only one.
    Add(0x10);
    EXPECT_EQ(System::GetMaterialByHashID(0, false), nullptr);
    EXPECT_EQ(System::GetMaterialByHashID(0x77, false), nullptr);
    EXPECT_EQ(System::GetMaterialByHashID(0x10, false)->m_uHash, 0x10u);
}

// New materials take the default surface type; a material without one (and
// no material) answers the default, one with its own answers that.
TEST_F(Tolva_MaterialResponseSystemTest, SurfaceTypesFallBackToTheDefault)
{
    constexpr unsigned int kuConcrete = 0x0C0C0001u, kuMetal = 0x0C0C0002u;
    Tolva_MaterialResponse& rxPlain = Add(0x10);
    EXPECT_EQ(rxPlain.m_uSurfaceType, 0u);
    EXPECT_EQ(System::GetSurfaceTypeHash(&rxPlain), 0u);

    System::SetDefaultSurfaceTypeHash(kuConcrete);
    // rxPlain was created while the default was 0 and still stores 0. The default is filled in
    // when the type is asked for, so a later change of default reaches such materials too.
    EXPECT_EQ(System::GetSurfaceTypeHash(&rxPlain), kuConcrete) << "0 stands for the default";
    EXPECT_EQ(System::GetSurfaceTypeHash(nullptr), kuConcrete);
    EXPECT_EQ(Add(0x20).m_uSurfaceType, kuConcrete) << "a new material takes the default";
    Tolva_MaterialResponse& rxMetal = Add(0x30);
    rxMetal.m_uSurfaceType = kuMetal;
    EXPECT_EQ(System::GetSurfaceTypeHash(&rxMetal), kuMetal);
    bool bExisted = false;
    // A third value, different from both earlier ones, so that overwriting the existing material's
    // type would be noticed.
    System::SetDefaultSurfaceTypeHash(0x0C0C0003u);
    EXPECT_EQ(System::CreateNewMaterial(0x30, bExisted)->m_uSurfaceType, kuMetal) << "an existing material keeps its own";
    EXPECT_TRUE(bExisted);

    System::Reset(true);
    EXPECT_EQ(System::GetDefaultSurfaceTypeHash(), 0x0C0C0003u) << "the default outlives a reset";
}

TEST_F(Tolva_MaterialResponseSystemTest, RenderModesAndAnimationBitsGiveTheHidingAndPolygonFlags)
{
    constexpr unsigned int kuBit19 = 1u << 19, kuBit21 = 1u << 21, kuBit22 = 1u << 22;
    struct Case
    {
        unsigned int uRenderMode;
        bool bAnimated;
        unsigned int uAnimationFlags;
        bool bDontRender, bDontCastShadow, bIgnoreLOS, bNoCollisions;
        unsigned short uFlags;        // GetPolygonFlags
        unsigned short uStoredFlags;  // what faces merge in after Update
    };
    // Bit 19 hides and stops shadows (flag 2), bit 21 turns collisions off (4) and bit 22 ignores
    // the line of sight (0x28). The last case joins all three: 2 + 4 + 0x28 = 0x2E. The stored
    // flags differ in the third case because that material has no animation.
    Case const axCases[] = {
        {0, false, 0, false, false, false, false, 0, 0},
        {1, false, 0, false, true, false, false, 0, 0},
        {2, false, 0, true, false, false, false, 2, 0},   // hidden, yet no flags for faces
        {0, true, 0, false, false, false, false, 0, 0},
        {0, true, kuBit22, false, false, true, false, 0x28, 0x28},
        {2, true, kuBit22, true, false, true, false, 0x2A, 0x2A},
        {0, true, kuBit21, false, false, false, true, 4, 4},
        {0, true, kuBit19, true, true, false, false, 2, 2},
        {1, true, kuBit19 | kuBit21 | kuBit22, true, true, true, true, 0x2E, 0x2E},
    };
    for (unsigned int u = 0; u < std::size(axCases); ++u)
    {
        Tolva_MaterialResponse& rxMaterial = Add(0x100 + u);
        rxMaterial.m_uRenderMode = axCases[u].uRenderMode;
        if (axCases[u].bAnimated)
        {
            // Each case has its own material and its own animation, so the flags of one cannot
            // leak into another.
            rxMaterial.m_uTextureAnimationHash = 0x900 + u;
            Animation(0x900 + u, axCases[u].uAnimationFlags);
        }
    }
    // Nothing stored before the frame step after the load.
    System::s_bMaterialChanged = true;
    // 0x104 is the fifth case, whose flags are 0x28. It still answers 0 because the stored table
    // is filled by Update, not by the lookup.
    EXPECT_EQ(System::GetPolygonFlagsForHash(0x104), 0);
    System::Update();
    for (unsigned int u = 0; u < std::size(axCases); ++u)
    {
        Case const& t = axCases[u];
        Tolva_MaterialResponse const& rxMaterial = *System::GetMaterial(0x100 + u);
        SCOPED_TRACE(u);
        EXPECT_EQ(rxMaterial.GetDontRender(), t.bDontRender);
        EXPECT_EQ(rxMaterial.GetDontCastShadow(), t.bDontCastShadow);
        EXPECT_EQ(rxMaterial.GetIgnoreLOS(), t.bIgnoreLOS);
        EXPECT_EQ(rxMaterial.GetNoCollisions(), t.bNoCollisions);
        EXPECT_EQ(System::GetPolygonFlags(rxMaterial), t.uFlags);
        EXPECT_EQ(System::GetPolygonFlagsForHash(0x100 + u), t.uStoredFlags);
        // Starts at 1 so that the zero expected for materials without an animation proves that the
        // call wrote the value.
        unsigned int uAnimated = 1;
        EXPECT_EQ(rxMaterial.GetAnimatedFlags(uAnimated), t.bAnimated);
        EXPECT_EQ(uAnimated, t.uAnimationFlags);
    }
    // Deleted materials answer no flags.
    System::Reset(true);
    // The same hash answered 0x28 in the loop above, so the reset must have emptied the stored
    // flags as well as the materials.
    EXPECT_EQ(System::GetPolygonFlagsForHash(0x104), 0);
}

// Every change to the tables waits for a render or query task reading them.
TEST_F(Tolva_MaterialResponseSystemTest, TablesChangeOnlyOnceTheReadersInsideHaveLeft)
{
    // fnSetUp runs before the reader enters, fnWrite on a second thread while it is inside.
    // fnChanged tells whether the write has taken effect and is asked both before and after the
    // reader leaves.
    struct Case
    {
        char const* szWhat;
        std::function<void()> fnSetUp, fnWrite;
        std::function<bool()> fnChanged;
    };
    Case const axCases[] = {
        {"a new material", [] {}, [] { bool b = false; System::CreateNewMaterial(0x50, b); },
         [] { return System::GetMaterial(0x50) != nullptr; }},
        {"a full reset", [] { Add(0x60); }, [] { System::Reset(true); }, [] { return System::GetMaterial(0x60) == nullptr; }},
        {"a bank destroyed",
         [] {
             // The bank is created before the material is added, so that destroying the bank takes
             // the material with it.
             Tolva_Resource_System::CreateResourceBank(0xBA, "Level", 2);
             Add(0x70);
         },
         [] { Tolva_Resource_System::DestroyResourceBank(0xBA); }, [] { return System::GetMaterial(0x70) == nullptr; }},
        {"the override map selected", [] {}, [] { System::SetCurrentOverrideMap(0xAA); },
         [] { return System::s_uCurrentOverrideMapHash == 0xAAu; }},
        {"the animated table rebuilt",
         [] {
             Add(0x80).m_uTextureAnimationHash = 0x980;
             Animation(0x980, 1u << 22);
             // Update rebuilds the table when this is set. The material and its animation must
             // both exist by then for bit 22 to come out as 0x28.
             System::s_bMaterialChanged = true;
         },
         [] { System::Update(); }, [] { return System::GetPolygonFlagsForHash(0x80) == 0x28; }},
    };
    for (Case const& t : axCases)
    {
        SCOPED_TRACE(t.szWhat);
        t.fnSetUp();
        Tolva_ReaderGate& rxGate = System::GetTableGate();
        // The test thread plays the reader. It must be inside before the writer starts, or the
        // write could go straight through.
        ASSERT_TRUE(rxGate.TryEnterRead());
        std::atomic<bool> bDone{false};
        std::thread xWriter([&] {
            t.fnWrite();
            bDone = true;
        });
        // Waits until the writer has closed the gate and so is held up by the reader. Testing
        // bDone as well ends the loop if a write goes through without closing the gate; the checks
        // below then fail instead of the test hanging.
        while (!rxGate.IsClosed() && !bDone)
            Tolva_Thread_System::Platform_YieldCurrentThread();
        EXPECT_FALSE(bDone.load());
        EXPECT_FALSE(t.fnChanged());
        // The reader has to leave before the join, since the writer is waiting for it and the join
        // would otherwise not return.
        rxGate.LeaveRead();
        xWriter.join();
        EXPECT_TRUE(t.fnChanged());
        // Clears the materials and the selected map before the next case sets up its own.
        System::Reset(true);
    }
}
}  // namespace tolva_materialresponse_system_test
