/*
 * Follows RemoveDecalDataFromAnimation through five decal instances that differ in animation,
 * state and readiness to be deleted out of order. Instances enter a shared list when constructed,
 * so creation order is their age. Those that can go are deleted at once, which the fake's
 * destructor counts; the animation's others are cancelled and detached, and the test deletes them
 * itself.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Tolva/Independent/Decals/Tolva_ObjectDecal_Instance.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"

namespace tolva_objectdecal_removefromanimation_test
{
int g_iDeleted = 0;

class FakeInstance : public Tolva_ObjectDecal_Instance
{
public:
    // Params is static because it runs before the base class is constructed. Without bFinal the
    // instance keeps its initial state and counts as still in work.
    FakeInstance(uintptr_t uAnimation, bool bFinal, bool bSafe)
        : Tolva_ObjectDecal_Instance(Params(uAnimation)), m_bSafe(bSafe)
    {
        if (bFinal)
            SetState(keStateFinal);
    }
    ~FakeInstance() override { ++g_iDeleted; }
    void Process() override {}
    bool IsSafeToDeleteOutOfOrder() const override { return m_bSafe; }
    uint32_t Render() override { return 0; }

private:
    static Tolva_ObjectDecal_CreationParams Params(uintptr_t uAnimation)
    {
        Tolva_ObjectDecal_CreationParams x;
        // The number serves only as an address to compare; no animation object stands behind it,
        // so nothing may read through the pointer.
        x.m_pxAnimation = reinterpret_cast<Tolva_Animation const*>(uAnimation);
        return x;
    }
    bool m_bSafe;
};

TEST(Tolva_ObjectDecal_System, AGoingAnimationReleasesWhatItCanAndCancelsTheRest)
{
    g_iDeleted = 0;
    auto const* pxA = reinterpret_cast<Tolva_Animation const*>(uintptr_t(0x100));
    auto* pxOldest = new FakeInstance(0x100, true, false);   // oldest and final: released
    auto* pxOther = new FakeInstance(0x200, true, false);    // another animation's: kept
    // pxOther is older and stays, so this one does not become the oldest in the list when pxOldest
    // goes.
    auto* pxNotSafe = new FakeInstance(0x100, true, false);  // final, not the oldest, not safe: waits
    auto* pxSafe = new FakeInstance(0x100, true, true);      // final and safe out of order: released
    auto* pxInFlight = new FakeInstance(0x100, false, true); // the worker may hold it: waits
    // From here on pxOldest and pxSafe point to deleted objects and must not be read.
    Tolva_ObjectDecal_System::RemoveDecalDataFromAnimation(*pxA);
    EXPECT_EQ(Tolva_ObjectDecal_Instance::GetFirstOfAnimation(pxA), nullptr);
    EXPECT_EQ(g_iDeleted, 2);
    EXPECT_EQ(Tolva_ObjectDecal_System::CountInstances(), 3u);
    EXPECT_EQ(Tolva_ObjectDecal_Instance::GetFirstOfAnimation(reinterpret_cast<Tolva_Animation const*>(uintptr_t(0x200))),
              pxOther);
    EXPECT_TRUE(pxNotSafe->IsCancelled() && pxNotSafe->IsDetached());
    EXPECT_TRUE(pxInFlight->IsCancelled());
    EXPECT_FALSE(pxOther->IsCancelled());
    (void)pxOldest;
    (void)pxSafe;
    // The three survivors belong to the test now. The empty list afterwards shows that destruction
    // unlinks detached instances too.
    delete pxNotSafe;
    delete pxInFlight;
    delete pxOther;
    EXPECT_EQ(Tolva_ObjectDecal_Instance::s_pxFirst, nullptr);
    // An animation without decals is left as it is.
    Tolva_ObjectDecal_System::RemoveDecalDataFromAnimation(*pxA);
}
} // namespace tolva_objectdecal_removefromanimation_test
