#include "Tolva/Independent/Entity/Container/Tolva_ContainerEventContexts.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"

#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolva_container_event_contexts_test
{
namespace S = tolva_container_test_support;

// Creates the context of that class hash through the factory, gives it a
// value, copies it and checks the copy keeps class and value.
template <class T, class V>
void ExpectMadeAndCopied(V xValue)
{
    Tolva_EventContext* pxMade = nullptr;
    ASSERT_TRUE(Tolva_EventContext::GetClassFactory().Create(T::kuClassHash, pxMade)) << T::kuClassHash;
    std::unique_ptr<Tolva_EventContext> const pxOwned(pxMade);
    ASSERT_NE(pxMade, nullptr);
    ASSERT_EQ(pxMade->GetClassHash(), T::kuClassHash);
    auto* const pxTyped = static_cast<T*>(pxMade);
    EXPECT_EQ(pxTyped->GetValue(), V());
    pxTyped->SetValue(xValue);
    std::unique_ptr<Tolva_EventContext> const pxCopy(pxMade->Duplicate());
    ASSERT_NE(pxCopy, nullptr);
    EXPECT_EQ(pxCopy->GetClassHash(), T::kuClassHash);
    EXPECT_EQ(static_cast<T*>(pxCopy.get())->GetValue(), xValue);
    EXPECT_TRUE(pxMade->MatchClassHash(T::kuClassHash));
}

class ContainerEventContextsTest : public S::ContainerFixture
{
};
} // namespace tolva_container_event_contexts_test

using Tolva_ContainerEventContextsTest = tolva_container_event_contexts_test::ContainerEventContextsTest;

TEST_F(Tolva_ContainerEventContextsTest, EveryKindIsMadeAndCopiedThroughTheFactory)
{
    namespace T = tolva_container_event_contexts_test;
    T::ExpectMadeAndCopied<Tolva_EventContext_ContainerCollection>(7u);
    T::ExpectMadeAndCopied<Tolva_EventContext_ClientEntityContainer>(2001u);
    T::ExpectMadeAndCopied<Tolva_EventContext_ContainerInstance_UniqueID>(0x0102u);
    T::ExpectMadeAndCopied<Tolva_EventContext_Container_MeshAnimFinished>(Tolva_GetHashID("open"));
    int iPart = 0;
    T::ExpectMadeAndCopied<Tolva_EventContext_ClientContainerInstance>(reinterpret_cast<Tolva_ClientContainerInstance*>(&iPart));
    T::ExpectMadeAndCopied<Tolva_EventContext_ServerContainerInstance>(reinterpret_cast<Tolva_ServerContainerInstance*>(&iPart));
    T::ExpectMadeAndCopied<Tolva_EventContext_ServerEntityContainer>(reinterpret_cast<Tolva_ServerEntity_Container*>(&iPart));
    T::ExpectMadeAndCopied<Tolva_EventContext_ClientContainerInstance_Collection>(
        reinterpret_cast<Tolva_ClientContainerInstance_Collection*>(&iPart));
    T::ExpectMadeAndCopied<Tolva_EventContext_ServerContainerInstance_Collection>(
        reinterpret_cast<Tolva_ServerContainerInstance_Collection*>(&iPart));

    // Exactly its own class: no other context's hash matches.
    Tolva_EventContext_ClientEntityContainer const xEntity;
    EXPECT_FALSE(xEntity.MatchClassHash(Tolva_EventContext_ServerEntityContainer::kuClassHash));
    EXPECT_NE(Tolva_EventContext_ClientContainerInstance::kuClassHash, Tolva_EventContext_ClientContainerInstance_Collection::kuClassHash);
}

TEST_F(Tolva_ContainerEventContextsTest, ClientEntityContextFindsTheLiveEntityByGuid)
{
    Tolva_Container_Collection* const pxRoot = AddCollection(1u, {2u});
    AddState(*pxRoot, Tolva_GetHashID("lit"), {2u});
    AddCollection(2u, {});
    auto pxEntity = std::make_unique<Tolva_ClientEntity_Container>(2100u);
    pxEntity->SetContainerHash(1u);
    Tolva_Container_InputState xLit;
    xLit.SetHash(0, Tolva_GetHashID("lit"));
    ASSERT_TRUE(pxEntity->SetInputState(xLit, 0.0f));
    ASSERT_NE(pxEntity->GetRoot(), nullptr);

    Tolva_EventContext_ClientEntityContainer xContext(pxEntity.get());
    EXPECT_EQ(xContext.GetValue(), 2100u);
    EXPECT_EQ(xContext.GetEntity(), pxEntity.get());
    Tolva_ClientContainerInstance* const pxChild = xContext.FindInstanceFromUniqueID(1u);
    ASSERT_NE(pxChild, nullptr);
    EXPECT_EQ(pxChild->GetContainerHash(), 2u);

    // The collection context looks below its collection; a null one finds nothing.
    auto* const pxCollection = static_cast<Tolva_ClientContainerInstance_Collection*>(pxEntity->GetRoot());
    EXPECT_EQ(Tolva_EventContext_ClientContainerInstance_Collection(pxCollection).FindInstanceFromHash(2u), pxChild);
    EXPECT_EQ(Tolva_EventContext_ClientContainerInstance_Collection(nullptr).FindInstanceFromHash(2u), nullptr);

    // A destroyed entity, and one that is gone, are not found.
    pxEntity->SetDestroyed(true);
    EXPECT_EQ(xContext.GetEntity(), nullptr);
    EXPECT_EQ(xContext.FindInstanceFromUniqueID(1u), nullptr);
    pxEntity->SetDestroyed(false);
    pxEntity.reset();
    EXPECT_EQ(static_cast<Tolva_EventContext_ClientEntityContainer const&>(xContext).GetEntity(), nullptr);
    EXPECT_EQ(Tolva_EventContext_ClientEntityContainer().GetEntity(), nullptr);
}
