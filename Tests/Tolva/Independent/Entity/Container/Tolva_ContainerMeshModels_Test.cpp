#include "Tolva/Independent/Entity/Container/Tolva_ContainerMeshModels.h"

#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tolva_ContainerMeshModels_Test
{
using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;

class Tolva_ContainerMeshModelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        Tolva_ContainerMeshModels::Install();
    }
    void TearDown() override
    {
        Tolva_ContainerMeshModels::Uninstall();
        m_pxStore.reset();
    }
    std::unique_ptr<Store> m_pxStore;
};

// Models exist for loaded skins only; they answer the skin's markers and
// bones, and play loaded clips alone.
TEST_F(Tolva_ContainerMeshModelsTest, ModelsOfLoadedSkinsPlayLoadedClips)
{
    Tolva_ContainerMeshAnimation* const pxModels = Tolva_ContainerMeshAnimation::Get();
    ASSERT_NE(nullptr, pxModels);
    EXPECT_EQ(nullptr, pxModels->Create(0, 7));
    EXPECT_EQ(nullptr, pxModels->Create(Tolva_GetHashID("not_loaded"), 7));
    Tolva_Animation* const pxModel = pxModels->Create(Store::Skin(), 7);
    ASSERT_NE(nullptr, pxModel);
    EXPECT_EQ(7u, pxModel->GetOwnerGuid());
    EXPECT_TRUE(pxModels->HasMarker(*pxModel, Store::Marker()));
    EXPECT_FALSE(pxModels->HasMarker(*pxModel, Tolva_GetHashID("elsewhere")));
    EXPECT_EQ(1u, pxModels->GetBoneCount(*pxModel));

    EXPECT_EQ(0u, pxModels->CreateController(*pxModel, 0x9, Tolva_GetHashID("not_loaded"), 0, 0.0f));
    EXPECT_EQ(0u, pxModels->CreateController(*pxModel, 0x9, 0, 0, 0.0f));
    unsigned int const uID = pxModels->CreateController(*pxModel, 0x9, Store::Still(), 0, 0.0f);
    ASSERT_NE(0u, uID);
    EXPECT_TRUE(pxModels->HasController(*pxModel, uID));
    EXPECT_FALSE(pxModels->HasController(*pxModel, uID + 1));
    EXPECT_EQ(Store::Still(), pxModels->GetControllerClip(*pxModel, uID));
    pxModels->SetControllerState(*pxModel, uID, 2);
    EXPECT_EQ(2, pxModels->GetControllerState(*pxModel, uID));
    pxModels->SetControllerState(*pxModel, uID, 1);
    EXPECT_EQ(1, pxModels->GetControllerState(*pxModel, uID));
    // A controller the model does not hold answers its neutral values.
    EXPECT_EQ(0, pxModels->GetControllerState(*pxModel, uID + 1));
    EXPECT_EQ(0.0f, pxModels->GetControllerTime(*pxModel, uID + 1));
    EXPECT_EQ(1e30f, pxModels->GetTimeUntilFinished(*pxModel, uID + 1));
    pxModels->Destroy(pxModel);
}

// A mesh stores its clip's parametric time when it goes and hands it back
// when it is made again: a one-shot clip that had ended comes back at its
// end, not from its start; a looping clip wraps.
TEST_F(Tolva_ContainerMeshModelsTest, StoredTimesComeBackWhereTheClipWas)
{
    Tolva_ContainerMeshAnimation* const pxModels = Tolva_ContainerMeshAnimation::Get();
    ASSERT_NE(nullptr, pxModels);
    Tolva_Animation* const pxModel = pxModels->Create(Store::Skin(), 7);
    ASSERT_NE(nullptr, pxModel);
    unsigned int const uOnce = pxModels->CreateController(*pxModel, 0x9, Store::Moving(), 0, 0.0f);
    unsigned int const uLoop = pxModels->CreateController(*pxModel, 0x10009, Store::Moving(), 0, 0.0f);
    Tolva_AnimationController_Animation* const pxOnce = pxModel->GetControllerData().FindControllerAnimation(uOnce);
    Tolva_AnimationController_Animation* const pxLoop = pxModel->GetControllerData().FindControllerAnimation(uLoop);
    ASSERT_NE(nullptr, pxOnce);
    ASSERT_NE(nullptr, pxLoop);
    float const fLength = 2.0f;
    pxOnce->SetDuration(fLength);
    pxLoop->SetDuration(fLength);

    pxOnce->SetParametricTimer(1.0f, false);   // the clip has ended
    float const fStored = pxModels->GetControllerTime(*pxModel, uOnce);
    EXPECT_EQ(fStored, 1.0f);
    pxOnce->SetParametricTimer(0.0f, false);
    pxModels->SetControllerTime(*pxModel, uOnce, fStored);
    EXPECT_EQ(pxOnce->GetParametricTimer(), 1.0f);

    // Times are parametric: a random start in [0, 1) can land anywhere in a
    // clip longer than a second, and a looping clip wraps.
    pxModels->SetControllerTime(*pxModel, uOnce, 0.75f);
    EXPECT_EQ(pxOnce->GetParametricTimer(), 0.75f);
    pxModels->SetControllerTime(*pxModel, uLoop, 2.25f);
    EXPECT_NEAR(pxModels->GetControllerTime(*pxModel, uLoop), 0.25f, 1e-6f);
    pxModels->Destroy(pxModel);
}

// Installing is the container system's; taking away leaves another
// installer's models alone.
TEST_F(Tolva_ContainerMeshModelsTest, UninstallLeavesOtherModelsInstalled)
{
    Tolva_ContainerMeshAnimation* const pxEngine = Tolva_ContainerMeshAnimation::Get();
    Tolva_ContainerMeshModels xOther;
    Tolva_ContainerMeshAnimation::Set(&xOther);
    Tolva_ContainerMeshModels::Uninstall();
    EXPECT_EQ(&xOther, Tolva_ContainerMeshAnimation::Get());
    Tolva_ContainerMeshAnimation::Set(pxEngine);
    Tolva_ContainerMeshModels::Uninstall();
    EXPECT_EQ(nullptr, Tolva_ContainerMeshAnimation::Get());
}
} // namespace Tolva_ContainerMeshModels_Test
