/*
 * Drives a container entity in the three ways it can change: direct calls, network messages and
 * the entity system. The entity starts with a container hash and no instance tree; an accepted
 * input state builds the tree, and an all-off state destroys it again. What must survive that,
 * such as health values, physics poses and linked animations, is kept by the entity and put back
 * at the next build. States and health carry times and older ones are dropped, so the times within
 * a test have to rise or stay equal unless a refusal is being checked. Payload and Message
 * assemble the raw bytes that HandleMessage reads.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Kinds.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"

#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEventContexts.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <limits>

#include <cstring>
#include <memory>
#include <vector>

namespace tolva_client_entity_container_test
{
namespace S = tolva_container_test_support;
namespace CK = Tolva_ContainerClass;
using E = Tolva_ClientEntity_Container;

// Little-endian payload building.
class Payload
{
public:
    // Copies the value's bytes as they lie in memory, with nothing inserted between fields. The
    // type of each operand therefore fixes the layout: 1u adds four bytes, and a flag has to be
    // cast to unsigned char to add one.
    template <class T>
    Payload& operator<<(T const& xValue)
    {
        unsigned char const* const puc = reinterpret_cast<unsigned char const*>(&xValue);
        m_xBytes.insert(m_xBytes.end(), puc, puc + sizeof(T));
        return *this;
    }
    // The argument is the total size to reach, not a number of bytes to add. A size below the
    // current one would cut fields off.
    Payload& Pad(unsigned int uSize)
    {
        m_xBytes.resize(uSize, 0);
        return *this;
    }
    std::vector<unsigned char> m_xBytes;
};

// The message points into rxBytes and does not own them. The vector has to outlive the message,
// and it must not grow before the message is handled.
inline Tolva_Message Message(unsigned short usID, std::vector<unsigned char>& rxBytes, float fTime)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.usEntityClassification = E::kusClassID;
    xMessage.pData = rxBytes.empty() ? nullptr : rxBytes.data();
    xMessage.uDataSize = static_cast<unsigned int>(rxBytes.size());
    xMessage.fTime = fTime;
    return xMessage;
}

// Met whenever a client collection is in view; records the id of the
// collection handling its events.
inline std::vector<unsigned int> g_xHandled;

// Its cache can be made once the contexts contain a client collection, and the cached condition is
// then met on every check. Whether the action runs thus depends on when the events are processed,
// not on the condition.
class AnyCollection final : public Tolva_EventCondition
{
public:
    class Cache final : public Tolva_EventCondition::Cache
    {
    public:
        unsigned int GetClassHash() const override { return Tolva_GetHashID("AnyCollection::Cache"); }
        bool IsConditionMet(Tolva_EventContextCollection const&) const override { return true; }
    };
    unsigned int GetClassHash() const override { return Tolva_GetHashID("AnyCollection"); }
    bool ReadFromChunkStream(Tolva_Chunk_Stream&) override { return true; }
    bool WriteToChunkStream(Tolva_Chunk_Stream&) const override { return true; }
    bool CanCreateCache(Tolva_EventContextCollection const& xCollection) const override
    {
        return xCollection.Contains(Tolva_EventContext_ClientContainerInstance_Collection::kuClassHash);
    }
    Tolva_EventCondition::Cache* CreateCache(Tolva_EventContextCollection const&) const override { return new Cache; }
};

// Writes down the id found in the contexts at the moment of execution. As the root's id is 0, a
// missing id is recorded as 0xDEAD to keep the two apart.
class RecordID final : public Tolva_EventAction
{
public:
    class Cache final : public Tolva_EventAction::Cache
    {
    public:
        unsigned int GetClassHash() const override { return Tolva_GetHashID("RecordID::Cache"); }
        void Execute(Tolva_EventContextCollection const& xCollection) const override
        {
            auto const* pxID = static_cast<Tolva_EventContext_ContainerInstance_UniqueID const*>(
                xCollection.Find(Tolva_EventContext_ContainerInstance_UniqueID::kuClassHash));
            g_xHandled.push_back(pxID ? pxID->GetValue() : 0xDEADu);
        }
        void OnTimerExpired(Tolva_EventContextCollection const&) const override {}
    };
    unsigned int GetClassHash() const override { return Tolva_GetHashID("RecordID"); }
    bool ReadFromChunkStream(Tolva_Chunk_Stream&) override { return true; }
    bool WriteToChunkStream(Tolva_Chunk_Stream&) const override { return true; }
    bool CanCreateCache(Tolva_EventContextCollection const&) const override { return true; }
    Tolva_EventAction::Cache* CreateCache(Tolva_EventContextCollection const&) const override { return new Cache; }
};

// Holds one entity with container 1 and no tree. With "lit" set, the ids are 1 for the health
// part, 2 for the sub-collection, 0x0201 for the strobe inside it and 3 for the root's own strobe.
class ClientEntityContainerTest : public S::ContainerFixture
{
protected:
    void SetUp() override
    {
        S::ContainerFixture::SetUp();
        // Root 1: a health part (the damage override turns "on" into
        // "broken" below 50 %), a sub-collection holding a strobe, a strobe.
        Tolva_Container_Collection* const pxRoot = AddCollection(1u, {2u, 3u, 4u});
        Tolva_ContainerState xOn(kuLit);
        xOn.GetChildEntries() = {{2u, Tolva_ContainerStateHash::kuOn, 0}, {3u, Tolva_ContainerStateHash::kuOn, 0}, {4u, Tolva_ContainerStateHash::kuOn, 0}};
        xOn.GetDamageOverrides().push_back({kuBroken, 50.0f});
        // The state is copied into the machine, so its entries and its override have to be
        // complete before this line.
        pxRoot->GetStateMachine().GetStates().push_back(xOn);
        Tolva_ContainerState xBroken(kuBroken);
        xBroken.GetChildEntries() = {{2u, Tolva_ContainerStateHash::kuOn, 0}};
        pxRoot->GetStateMachine().GetStates().push_back(xBroken);
        AddHealth(2u, 100.0f, 100.0f);
        AddCollection(3u, {5u});
        Add<Tolva_Container_Strobe>(CK::kuStrobe, 4u);
        Add<Tolva_Container_Strobe>(CK::kuStrobe, 5u);
        m_pxEntity = std::make_unique<E>(2000u);
        m_pxEntity->SetContainerHash(1u);
    }
    void TearDown() override
    {
        // The entity is deleted before the base fixture takes down what it set up, as its tree was
        // built from those definitions.
        m_pxEntity.reset();
        S::ContainerFixture::TearDown();
    }
    // Null while the entity is off. The pointer must be fetched again after going off and on,
    // because the tree is then a new one.
    Tolva_ClientContainerInstance_Collection* Root() const
    {
        return static_cast<Tolva_ClientContainerInstance_Collection*>(m_pxEntity->GetRoot());
    }

    static constexpr unsigned int kuLit = Tolva_GetHashID("lit");
    static constexpr unsigned int kuBroken = Tolva_GetHashID("broken");
    std::unique_ptr<E> m_pxEntity;
};
} // namespace tolva_client_entity_container_test

using Tolva_ClientEntityContainerTest = tolva_client_entity_container_test::ClientEntityContainerTest;
namespace CK = Tolva_ContainerClass;
using tolva_client_entity_container_test::E;

TEST_F(Tolva_ClientEntityContainerTest, StatesByTimeEqualAppliesOlderDrops)
{
    ASSERT_TRUE(m_pxEntity->IsEntityActive());
    // Server time bounds how far ahead a state may be stamped, so it is fixed here to make the
    // limits below exact.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);
    EXPECT_TRUE(m_pxEntity->SetInputState(State(kuLit), 5.0f));
    ASSERT_NE(Root(), nullptr);
    EXPECT_NE(Root()->GetChild(2), nullptr);
    // Older: dropped; equal: applied.
    EXPECT_FALSE(m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOff), 4.0f));
    EXPECT_NE(Root(), nullptr);
    // The time equals that of the last accepted state. Equal times are applied, so two changes
    // stamped alike both count, in order of arrival.
    EXPECT_TRUE(m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOff), 5.0f));
    EXPECT_EQ(Root(), nullptr);
    // A time past server time + 2 s is held at that limit.
    EXPECT_TRUE(m_pxEntity->SetInputState(State(kuLit), 100.0f));
    // Server time 10 plus 2 gives 12, so a stamp of 100 cannot block the states of the next 90
    // seconds.
    EXPECT_EQ(m_pxEntity->GetLastInputStateTime(), 12.0f);
    EXPECT_FALSE(m_pxEntity->SetInputState(State(kuLit), 12.0f)); // the same state
    // A last time more than 2 s ahead of the server is forgotten.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(1.0f);
    // The limit is now 1 + 2 = 3 and the stored time is 12. Without forgetting it, 0.5 would count
    // as older, and so would everything else until the server reached 12 again.
    EXPECT_TRUE(m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOff), 0.5f));
}

TEST_F(Tolva_ClientEntityContainerTest, OffDestroysTheTreeAndOnRestoresStoredHealth)
{
    EXPECT_TRUE(m_pxEntity->SetInputState(State(kuLit), 0.0f));
    EXPECT_TRUE(m_pxEntity->GetEntityFlags() & E::kuFlagHasHealth);
    EXPECT_TRUE(m_pxEntity->IsDamageable());
    // The first argument is a unique id: 1 is the root's child in slot 0, the health part.
    m_pxEntity->SetHealth(1u, 80.0f, false, false, 1.0f);
    EXPECT_EQ(m_pxEntity->GetHealth(1u), 80.0f); // through the part's collection
    EXPECT_TRUE(m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOff), 2.0f));
    EXPECT_EQ(Root(), nullptr);
    // With the tree gone there is no part to ask, and the percentage is then reported as full.
    EXPECT_EQ(m_pxEntity->GetHealthPercent(1u), 100.0f);
    EXPECT_TRUE(m_pxEntity->SetInputState(State(kuLit), 3.0f));
    ASSERT_NE(Root(), nullptr);
    auto const* pxHealth = static_cast<Tolva_ClientContainerInstance_Health const*>(Root()->FindHealth(false));
    ASSERT_NE(pxHealth, nullptr);
    // The new part does not start from its definition's 100; the entity hands it the 80 stored
    // before the tree was destroyed.
    EXPECT_EQ(pxHealth->GetHealth(), 80.0f);
    // An older health value is refused.
    m_pxEntity->SetHealth(1u, 10.0f, false, false, 0.5f);
    EXPECT_EQ(pxHealth->GetHealth(), 80.0f);
}

TEST_F(Tolva_ClientEntityContainerTest, HealthCrossingADamageOverrideRebuilds)
{
    ASSERT_TRUE(m_pxEntity->SetInputState(State(kuLit), 0.0f));
    ASSERT_NE(Root()->GetChild(2), nullptr);
    unsigned int const uRebuilds = m_pxEntity->GetRebuildCount();
    // 70 of 100 stays above the override's 50 %, so the value changes without touching the tree.
    m_pxEntity->SetHealth(1u, 70.0f, false, false, 1.0f);
    EXPECT_EQ(m_pxEntity->GetRebuildCount(), uRebuilds);
    // 40 falls below 50 %, "lit" is turned into "broken", and the tree is rebuilt exactly once.
    m_pxEntity->SetHealth(1u, 40.0f, false, false, 2.0f);
    EXPECT_EQ(m_pxEntity->GetRebuildCount(), uRebuilds + 1);
    // "broken" keeps only the health part on.
    EXPECT_EQ(Root()->GetChild(2), nullptr);
    // The sub-collection is a base part, so it is kept and disabled where the strobe is destroyed.
    EXPECT_TRUE(Root()->GetChild(1)->IsDisabled());

    // Restoring puts the initial health back and clears the overrides.
    m_pxEntity->RestoreHealth(3.0f);
    auto const* pxHealth = static_cast<Tolva_ClientContainerInstance_Health const*>(Root()->FindHealth(false));
    EXPECT_EQ(pxHealth->GetHealth(), 100.0f);
    // The input was "lit" all along. With health back above the limit the strobe's slot is filled
    // again.
    EXPECT_NE(Root()->GetChild(2), nullptr);
    EXPECT_TRUE(m_pxEntity->IsDamageable());
}

TEST_F(Tolva_ClientEntityContainerTest, DamageableCacheAndBodylessAnswers)
{
    // Without health parts: not damageable, and the cache is valid at once.
    m_pxEntity->SetContainerHash(3u);
    ASSERT_TRUE(m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOn), 0.0f));
    EXPECT_TRUE(m_pxEntity->GetEntityFlags() & E::kuFlagDamageableValid);
    EXPECT_FALSE(m_pxEntity->IsDamageable());
    // With no body behind the id there is no mass to read, and the last argument chooses between
    // two fixed answers: 1 without it and 0 with it.
    EXPECT_EQ(m_pxEntity->GetInvMass(1u, false), 1.0f);
    EXPECT_EQ(m_pxEntity->GetInvMass(1u, true), 0.0f);
    EXPECT_EQ(m_pxEntity->GetHealth(1u), 0.0f);
    EXPECT_EQ(m_pxEntity->GetMaxHealth(1u), 0.0f);
}

TEST_F(Tolva_ClientEntityContainerTest, ForcedOffPartsAndOverrides)
{
    ASSERT_TRUE(m_pxEntity->SetInputState(State(kuLit), 0.0f));
    // The result tells whether something changed: true the first time, false for a part already
    // forced off and false for an id the tree does not have.
    EXPECT_TRUE(m_pxEntity->ForceOff(2u));
    EXPECT_FALSE(m_pxEntity->ForceOff(2u));
    EXPECT_FALSE(m_pxEntity->ForceOff(9u));
    auto* const pxSub = static_cast<Tolva_ClientContainerInstance_Collection*>(Root()->GetChild(1));
    // Being a base part, the sub-collection still exists; what disappears is the strobe inside it.
    ASSERT_NE(pxSub, nullptr);
    // A forced-off collection turns its own inputs off.
    EXPECT_FALSE(pxSub->IsOn());
    EXPECT_EQ(pxSub->GetChild(0), nullptr);

    // An override of the root: sticky for input 0.
    unsigned int auHashes[8] = {kuBroken};
    EXPECT_TRUE(m_pxEntity->OverrideInputState(0u, auHashes, 0x1u, 1.0f));
    // Repeating the same override changes nothing and returns false, as does an id that names no
    // collection.
    EXPECT_FALSE(m_pxEntity->OverrideInputState(0u, auHashes, 0x1u, 1.0f));
    EXPECT_FALSE(m_pxEntity->OverrideInputState(0xFFFFFFFFu, auHashes, 0x1u, 1.0f));
    EXPECT_EQ(Root()->GetInputState().m_xState.GetHash(0), kuBroken);
    // An ordinary state change does not move a sticky input.
    m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOn), 2.0f);
    EXPECT_EQ(Root()->GetInputState().m_xState.GetHash(0), kuBroken);
}

TEST_F(Tolva_ClientEntityContainerTest, MessagesShorterThanTheirFieldsAreRefused)
{
    namespace T = tolva_client_entity_container_test;
    struct Case
    {
        unsigned short usID;
        unsigned int uShort;
    };
    // Each size is one byte under what the message needs. For 197 that is a position and a
    // rotation, 12 + 16 = 28, so 27 is sent; for 208 it is id, value and two flag bytes, 4 + 4 + 1
    // + 1 = 10, so 9 is sent.
    for (Case const& rxCase : {Case{168, 7}, Case{215, 1}, Case{169, 51}, Case{197, 27}, Case{208, 9}, Case{209, 39}, Case{210, 395}, Case{211, 35},
                               Case{212, 39}, Case{226, 3}})
    {
        // Filled with ones instead of zeros, so a handler that read the short bytes would not see
        // just an all-off state and leave the root null by chance.
        std::vector<unsigned char> xBytes(rxCase.uShort, 0x01);
        Tolva_Message const xMessage = T::Message(rxCase.usID, xBytes, 0.0f);
        // The return value says that the message was dealt with, not that it was applied. A
        // refusal shows in the unchanged root and container hash.
        EXPECT_TRUE(m_pxEntity->HandleMessage(&xMessage)) << rxCase.usID;
        EXPECT_EQ(m_pxEntity->GetRoot(), nullptr) << rxCase.usID;
        EXPECT_EQ(m_pxEntity->GetContainerHash(), 1u) << rxCase.usID;
        // No payload at all: ignored as handled.
        std::vector<unsigned char> xNone;
        Tolva_Message const xEmpty = T::Message(rxCase.usID, xNone, 0.0f);
        EXPECT_TRUE(m_pxEntity->HandleMessage(&xEmpty)) << rxCase.usID;
    }

    // Health and poses that are not finite are refused.
    ASSERT_TRUE(m_pxEntity->SetInputState(State(kuLit), 0.0f));
    T::Payload xHealth;
    // Id 1 is the health part, so the id itself is valid and the NaN is the reason for the
    // refusal.
    xHealth << 1u << std::nanf("") << static_cast<unsigned char>(0) << static_cast<unsigned char>(0);
    Tolva_Message const xHealthMessage = T::Message(208, xHealth.m_xBytes, 1.0f);
    EXPECT_TRUE(m_pxEntity->HandleMessage(&xHealthMessage));
    EXPECT_EQ(m_pxEntity->GetHealth(1u), 100.0f);
    T::Payload xPose;
    // The largest float is about 3.4e38, so this product overflows to infinity. The whole pose is
    // dropped and the entity stays at the origin.
    xPose << Tolva_Vector_3(1e38f * 10.0f, 0, 0) << Tolva_Quat();
    Tolva_Message const xPoseMessage = T::Message(197, xPose.m_xBytes, 1.0f);
    EXPECT_TRUE(m_pxEntity->HandleMessage(&xPoseMessage));
    EXPECT_EQ(m_pxEntity->GetCurrentPosition(), Tolva_Vector_3());
}

TEST_F(Tolva_ClientEntityContainerTest, ClientUpdatesCarryStateIndices)
{
    namespace T = tolva_client_entity_container_test;
    // Index 2 is the machine's first state ("lit"), 0 off.
    T::Payload xUpdate;
    // The payload has one index byte for each of the eight inputs; padding sets the other seven to
    // 0, which is off.
    xUpdate << static_cast<unsigned char>(2);
    xUpdate.Pad(8);
    Tolva_Message const xOn = T::Message(168, xUpdate.m_xBytes, 1.0f);
    EXPECT_TRUE(m_pxEntity->HandleMessage(&xOn));
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(m_pxEntity->GetInputState().GetHash(0), kuLit);
    // Both messages point at the same bytes. Changing them here is fine because xOn has already
    // been handled.
    xUpdate.m_xBytes[0] = 0;
    Tolva_Message const xOff = T::Message(215, xUpdate.m_xBytes, 0.5f);
    EXPECT_TRUE(m_pxEntity->HandleMessage(&xOff));
    EXPECT_NE(Root(), nullptr); // older than the last state
    // The time equals that of the "lit" state, so unlike 0.5 it is accepted, by the same rule as
    // for direct calls.
    Tolva_Message const xOffLater = T::Message(215, xUpdate.m_xBytes, 1.0f);
    EXPECT_TRUE(m_pxEntity->HandleMessage(&xOffLater));
    EXPECT_EQ(Root(), nullptr);
}

TEST_F(Tolva_ClientEntityContainerTest, CreateMessagesBuildTheEntity)
{
    namespace T = tolva_client_entity_container_test;
    T::Payload xCreate;
    // The container hash is followed by eight bytes. Four of them are 1, in step with the four
    // records placed after the header: one input hash, one float parameter, one override and one
    // forced-off id. A byte that does not agree with the tail would shift the reading of all later
    // records.
    xCreate << 1u << static_cast<unsigned char>(1) << static_cast<unsigned char>(0) << static_cast<unsigned char>(1)
            << static_cast<unsigned char>(0) << static_cast<unsigned char>(1) << static_cast<unsigned char>(1)
            << static_cast<unsigned char>(0) << static_cast<unsigned char>(0);
    // Position, rotation, an integer, a float and a flag byte follow at offset 12. Bit 0 of the
    // flags makes the entity externally controlled, which also gives it an interpolator.
    xCreate << Tolva_Vector_3(3, 0, 0) << Tolva_Quat() << 0u << 0.0f << static_cast<unsigned char>(0x1);
    xCreate.Pad(E::kuCreateHeaderSize);
    xCreate << kuLit;                           // input hashes
    // 55 is still above the 50 % of the damage override. With a lower value "lit" would become
    // "broken" and the strobe checked below would not exist.
    xCreate << 1u << 55.0f;                     // float parameter: the health part
    xCreate << 0u << 0x1u;                      // override of the root, input 0 sticky
    // An override record has a fixed size: id, mask and all eight hashes, 4 + 4 + 32 = 40 bytes,
    // even if the mask selects a single input.
    for (unsigned int u = 0; u < 8; ++u)
        xCreate << (u == 0 ? kuLit : 0u);
    xCreate << 3u;                              // forced off: the strobe
    std::vector<unsigned char>& rxBytes = xCreate.m_xBytes;
    Tolva_Message const xMessage = T::Message(169, rxBytes, 1.0f);
    // The caller owns the entity that comes back, hence the unique_ptr.
    std::unique_ptr<E> const pxMade(E::CreateFromCreateMessage(&xMessage));
    ASSERT_NE(pxMade, nullptr);
    EXPECT_EQ(pxMade->GetContainerHash(), 1u);
    EXPECT_EQ(pxMade->GetInputState().GetHash(0), kuLit);
    // The state's time is the float in the payload, 0, and not the message's own time of 1.
    EXPECT_EQ(pxMade->GetLastInputStateTime(), 0.0f);
    EXPECT_TRUE(pxMade->GetInterface().IsExternallyControlled());
    EXPECT_NE(pxMade->GetInterpolator(), nullptr);
    EXPECT_EQ(pxMade->GetCurrentPosition(), Tolva_Vector_3(3, 0, 0));
    // The interpolator exists only for external control, so ending that control removes it.
    pxMade->SetExternallyControlled(false);
    EXPECT_EQ(pxMade->GetInterpolator(), nullptr);
    auto* const pxRoot = static_cast<Tolva_ClientContainerInstance_Collection*>(pxMade->GetRoot());
    ASSERT_NE(pxRoot, nullptr);
    EXPECT_EQ(pxMade->GetHealth(1u), 55.0f);
    EXPECT_TRUE(pxRoot->GetInputState().m_uOverrideFlags & 0x1u);
    ASSERT_NE(pxRoot->GetChild(2), nullptr);
    EXPECT_TRUE(pxRoot->GetChild(2)->HasFlag(Tolva_ClientContainerInstance::kuFlagForcedOff));

    std::vector<unsigned char> xOther(60, 0);
    Tolva_Message const xNotCreate = T::Message(168, xOther, 0.0f);
    // Sixty bytes are not the reason for the null result: the message id is 168, and an entity is
    // made from 169 alone.
    EXPECT_EQ(E::CreateFromCreateMessage(&xNotCreate), nullptr);

    // Counts reaching past the bytes refuse the message's rest.
    T::Payload xBad;
    // The header claims 200 input hashes while four bytes follow it. The entity is still created,
    // but it gets no state and so no tree.
    xBad << 1u << static_cast<unsigned char>(200);
    xBad.Pad(E::kuCreateHeaderSize);
    xBad << kuLit;
    Tolva_Message const xBadMessage = T::Message(169, xBad.m_xBytes, 1.0f);
    std::unique_ptr<E> const pxBad(E::CreateFromCreateMessage(&xBadMessage));
    ASSERT_NE(pxBad, nullptr);
    EXPECT_EQ(pxBad->GetRoot(), nullptr);
}

// The road the network takes: the entity system hands an unknown guid's
// messages to the class registry, which builds class 83 from a create
// message; later messages reach the built entity, and an update for a guid
// with no client half asks the server for its create message.
TEST_F(Tolva_ClientEntityContainerTest, EntitySystemBuildsTheContainerFromCreateMessages)
{
    namespace T = tolva_client_entity_container_test;
    // The unique_ptr must let go first; otherwise the entity would be deleted a second time in
    // TearDown.
    m_pxEntity.reset();   // the entity system destroys every entity below
    Tolva_Entity_System::Test_Reset();
    // The registry has to know the container class before the message is delivered, since delivery
    // looks up there how to create the entity.
    Tolva_EntityClass_Registry::Initialise();
    Tolva_Network::SetReadyForMessages(true);
    char const* szName = nullptr;
    ASSERT_TRUE(Tolva_EntityClass_Registry::GetEntityClassificationDescription(E::kusClassID, &szName));
    EXPECT_STREQ(szName, E::kszClassName);

    T::Payload xCreate;
    xCreate << 1u << static_cast<unsigned char>(1);
    xCreate.Pad(12);
    xCreate << Tolva_Vector_3(0, 2, 0) << Tolva_Quat();
    xCreate.Pad(E::kuCreateHeaderSize);
    xCreate << kuLit;
    Tolva_Message xMessage = T::Message(169, xCreate.m_xBytes, 1.0f);
    // The guid travels in the message and not in the payload. The created entity is registered
    // under it, which is what the lookup below relies on.
    xMessage.uEntityGuid = 5100u;
    ASSERT_TRUE(Tolva_Entity_System::DeliverMessageToClientEntity(&xMessage));
    E* const pxMade = E::s_xList.FindEntity(5100u, true);
    ASSERT_NE(pxMade, nullptr);
    EXPECT_EQ(pxMade->GetContainerHash(), 1u);
    EXPECT_EQ(pxMade->GetInputState().GetHash(0), kuLit);
    EXPECT_EQ(pxMade->GetCurrentPosition(), Tolva_Vector_3(0, 2, 0));
    ASSERT_NE(pxMade->GetRoot(), nullptr);

    // An all-off state for the built entity arrives through the same road.
    std::vector<unsigned char> xOff(8, 0);
    Tolva_Message xUpdate = T::Message(168, xOff, 2.0f);
    xUpdate.uEntityGuid = 5100u;
    EXPECT_TRUE(Tolva_Entity_System::DeliverMessageToClientEntity(&xUpdate));
    EXPECT_EQ(E::s_xList.FindEntity(5100u, true), pxMade);
    EXPECT_EQ(pxMade->GetRoot(), nullptr);

    // No client half for 5101: the update asks for a create message and
    // builds nothing.
    unsigned int const uRequests = Tolva_Entity_System::GetRequestCreateCount();
    // The same message is reused with another guid, so its content is known to be acceptable and
    // the missing entity is the only difference.
    xUpdate.uEntityGuid = 5101u;
    EXPECT_TRUE(Tolva_Entity_System::DeliverMessageToClientEntity(&xUpdate));
    EXPECT_EQ(E::s_xList.FindEntity(5101u, true), nullptr);
    EXPECT_EQ(Tolva_Entity_System::GetRequestCreateCount(), uRequests + 1);
    EXPECT_EQ(Tolva_Entity_System::GetLastRequestCreateGuid(), 5101u);

    // Entities are destroyed while their class is still registered. The registry and the two
    // global systems are reset afterwards, so the next test starts without a trace of these guids.
    Tolva_Entity_System::DestroyAllEntities();
    EXPECT_EQ(E::s_xList.FindEntity(5100u, true), nullptr);
    Tolva_EntityClass_Registry::Shutdown();
    Tolva_Entity_System::Test_Reset();
    Tolva_Network::Test_Reset();
}

TEST_F(Tolva_ClientEntityContainerTest, ImpulsesActOnlyWhereTheServerRuns)
{
    tolva_container_test_support::RecordingMeshAnimation xModels;
    Tolva_ContainerMeshAnimation::Set(&xModels);
    AddCollection(10u, {11u, 12u});
    AddMesh(11u, Tolva_Container_Mesh::kuFlagDynamic);
    Add<Tolva_Container_Strobe>(CK::kuStrobe, 12u);
    m_pxEntity->SetContainerHash(10u);
    // Having a server handler is what makes this process count as the server. The plus sign turns
    // the lambda into a function pointer, so both branches of the conditional below have a common
    // type.
    static auto const s_pfnServer = [](Tolva_Message const*) { return true; };
    for (bool const bServer : {false, true})
    {
        Tolva_Network::SetProjectServerMessageHandler(bServer ? +s_pfnServer : nullptr);
        // Going off and on again gives each pass a fresh tree. Both changes carry time 0, which
        // works because equal times are applied.
        m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOff), 0.0f);
        ASSERT_TRUE(m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOn), 0.0f));
        EXPECT_EQ(m_pxEntity->GetNumDynamicBodies(), 1u);
        Tolva_Vector_3 const xPush(0, -1, 0), xAt(0, 0, 0);
        // Id 1 is the dynamic mesh. The result equals bServer: without a server the push is
        // refused although a body exists.
        EXPECT_EQ(m_pxEntity->ApplyLinearImpulse(xPush, xAt, 1u, false, false), bServer);
        // The strobe has no body: with the search its collection's shared
        // physics mesh takes the push.
        EXPECT_FALSE(m_pxEntity->ApplyLinearImpulse(xPush, xAt, 2u, false, false));
        EXPECT_EQ(m_pxEntity->ApplyLinearImpulse(xPush, xAt, 2u, false, true), bServer);
        // A NaN component is refused in both passes, even where a valid push on the same mesh
        // succeeds.
        EXPECT_FALSE(m_pxEntity->ApplyLinearImpulse(Tolva_Vector_3(std::nanf(""), 0, 0), xAt, 1u, false, false));
    }
    // The tree is destroyed here because its meshes use xModels, a local that is gone by the time
    // TearDown runs.
    m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOff), 0.0f);
    E::SendRequestCreateMessage(999u); // no container: nothing is made
}

// Poses from update messages land in the physics blocks; a mesh built again
// by a rebuild starts at its block's pose, and the long form's count never
// reaches past its twelve records.
TEST_F(Tolva_ClientEntityContainerTest, PosesFromTheServerPlaceRebuiltBodies)
{
    namespace T = tolva_client_entity_container_test;
    tolva_container_test_support::RecordingMeshAnimation xModels;
    Tolva_ContainerMeshAnimation::Set(&xModels);
    AddCollection(10u, {11u});
    AddMesh(11u, Tolva_Container_Mesh::kuFlagDynamic);
    m_pxEntity->SetContainerHash(10u);
    static auto const s_pfnServer = [](Tolva_Message const*) { return true; };
    Tolva_Network::SetProjectServerMessageHandler(+s_pfnServer);
    ASSERT_TRUE(m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOn), 0.0f));
    // Looks the mesh up by id on each call, because every rebuild makes a new mesh and a new body.
    // It returns null while the entity is off.
    auto const fnBody = [&]() {
        auto* const pxMesh = static_cast<Tolva_ClientContainerInstance_Mesh*>(m_pxEntity->FindFromUniqueID(1u));
        return pxMesh ? pxMesh->GetBody() : nullptr;
    };
    ASSERT_NE(fnBody(), nullptr);
    // The mesh shares its collection's block (id 1 >> 8 = 0).
    ASSERT_NE(m_pxEntity->GetPhysicsBlocks().Find(0u), nullptr);
    // Building a mesh makes its block but stores no pose; that comes with a message.
    EXPECT_EQ(m_pxEntity->GetPhysicsBlocks().Find(0u)->GetStoredPose(), nullptr);

    T::Payload xOne;
    // The short form has 40 bytes: eight leading ones, a position of 12, a rotation of 16 and the
    // id of the block, 4. The id 0 names the block the mesh already holds.
    xOne << static_cast<unsigned char>(1);
    xOne.Pad(8);
    xOne << Tolva_Vector_3(4, 0, 1) << Tolva_Quat() << 0u;
    Tolva_Message const xPose = T::Message(209, xOne.m_xBytes, 1.0f);
    EXPECT_TRUE(m_pxEntity->HandleMessage(&xPose));
    Tolva_Container_PhysicsBlock const* const pxBlock = m_pxEntity->GetPhysicsBlocks().Find(0u);
    ASSERT_NE(pxBlock, nullptr);
    ASSERT_NE(pxBlock->GetStoredPose(), nullptr);
    EXPECT_EQ(pxBlock->GetStoredPose()->xPosition, Tolva_Vector_3(4, 0, 1));

    // Off destroys the mesh, the block keeps the pose; on builds a new body there.
    m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOff), 2.0f);
    EXPECT_EQ(fnBody(), nullptr);
    EXPECT_EQ(m_pxEntity->GetNumDynamicBodies(), 0u);
    ASSERT_TRUE(m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOn), 3.0f));
    ASSERT_NE(fnBody(), nullptr);
    // The definition would put the body at the entity's origin; the position comes from the
    // block's pose, applied when the new mesh took the block.
    EXPECT_EQ(fnBody()->GetPosition(), Tolva_Vector_3(4, 0, 1));

    // Long form: a count of 200 reads the twelve records only; a pose that
    // is not finite makes no block.
    T::Payload xMany;
    xMany << static_cast<unsigned char>(1);
    xMany.Pad(8);
    xMany << 200u;
    // The records carry ids 0x100 to 0x10B, none of which belongs to a mesh, and record 3 has a
    // NaN.
    for (unsigned int k = 0; k < 12; ++k)
        xMany << Tolva_Vector_3(k == 3 ? std::nanf("") : 1.0f, 0, 0) << Tolva_Quat() << (0x100u + k);
    // 8 + 4 + 12 * 32 = 396 bytes, the exact size of the long form, where a record is 12 + 16 + 4
    // = 32 bytes.
    ASSERT_EQ(xMany.m_xBytes.size(), 396u);
    Tolva_Message const xPoses = T::Message(210, xMany.m_xBytes, 4.0f);
    EXPECT_TRUE(m_pxEntity->HandleMessage(&xPoses));
    // Eleven good records plus block 0 of the mesh make 12.
    EXPECT_EQ(m_pxEntity->GetPhysicsBlocks().GetNumBlocks(), 12u);
    EXPECT_EQ(m_pxEntity->GetPhysicsBlocks().Find(0x103u), nullptr);

    // Restoring health removes the blocks no mesh holds.
    m_pxEntity->RestoreHealth(5.0f);
    // The eleven blocks from the long message have no mesh, so block 0 is the one that remains.
    EXPECT_EQ(m_pxEntity->GetPhysicsBlocks().GetNumBlocks(), 1u);
    EXPECT_NE(m_pxEntity->GetPhysicsBlocks().Find(0u), nullptr);
    m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOff), 6.0f);
}

// On a remote client poses are smoothed; samples crowding the newest are
// dropped, and a body handed to a block with a pose is moved at once.
TEST_F(Tolva_ClientEntityContainerTest, RemoteClientsSmoothPosesAndDropCrowdedSamples)
{
    Tolva_Container_PhysicsBlock_Storage xStorage;
    xStorage.SetOwner(4321u);
    // Storages can be found by their owner's id, so this one, though a local of the test, is
    // visible by that id until the owner changes.
    EXPECT_EQ(Tolva_Container_PhysicsBlock_Storage::FindByOwner(4321u), &xStorage);
    // The id for "none" never gets a block. The second argument may be null if the caller does not
    // need to know whether the block was there.
    EXPECT_EQ(xStorage.FindOrAdd(0xFFFFFFFFu, nullptr), nullptr);
    bool bExisted = true;
    Tolva_Container_PhysicsBlock* const pxBlock = xStorage.FindOrAdd(7u, &bExisted);
    ASSERT_NE(pxBlock, nullptr);
    EXPECT_FALSE(bExisted);
    struct Case
    {
        float fTime;
        float fX;
        float fNewestX;
    };
    // A sample is compared with the newest one kept, not with the last one sent. 1.03 is 0.03
    // after 1.0 and is dropped; 1.05 is 0.05 after 1.0 and is kept; 1.06 is then just 0.01 after
    // the newest and is dropped again.
    Case const axCases[] = {{1.0f, 1.0f, 1.0f}, {1.03f, 2.0f, 1.0f}, {1.05f, 3.0f, 3.0f}, {1.06f, 4.0f, 3.0f}, {2.0f, 5.0f, 5.0f}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fTime);
        xStorage.ProcessPose(*pxBlock, Tolva_Vector_3(rxCase.fX, 0, 0), Tolva_Quat(), rxCase.fTime, false);
        ASSERT_NE(pxBlock->GetInterpolator(), nullptr);
        EXPECT_EQ(pxBlock->GetInterpolator()->GetLastReportedPosition().x, rxCase.fNewestX);
    }
    // On this path poses go to the interpolator and none is stored for a body to be placed at.
    EXPECT_EQ(pxBlock->GetStoredPose(), nullptr);
    EXPECT_EQ(xStorage.FindOrAdd(7u, &bExisted), pxBlock);
    EXPECT_TRUE(bExisted);
    // Changing the owner also withdraws the old id, so a lookup cannot return a storage that now
    // belongs to another entity.
    xStorage.SetOwner(999u);
    EXPECT_EQ(Tolva_Container_PhysicsBlock_Storage::FindByOwner(4321u), nullptr);
}

TEST_F(Tolva_ClientEntityContainerTest, StateChangesRunTheCollectionsEvents)
{
    namespace T = tolva_client_entity_container_test;
    // The list is a global, so entries of an earlier run are removed first.
    T::g_xHandled.clear();
    auto* const pxRoot = static_cast<Tolva_Container_Collection*>(Tolva_Container_System::FindContainer(1u));
    pxRoot->GetEvents().reserve(1);
    pxRoot->GetEvents().emplace_back();
    // The event is put into the definition before the entity builds its tree, as the instance
    // makes its event caches from the definition.
    pxRoot->GetEvents().back().SetCondition(new T::AnyCollection);
    pxRoot->GetEvents().back().SetAction(new T::RecordID);
    ASSERT_TRUE(m_pxEntity->SetInputState(State(kuLit), 0.0f));
    ASSERT_NE(Root(), nullptr);
    EXPECT_TRUE(Root()->HasEventCaches());
    EXPECT_TRUE(Root()->GetFeatureMask() & Tolva_ClientContainerInstance::kuFeatureEvents);
    Tolva_Container_System::Update();
    EXPECT_TRUE(T::g_xHandled.empty()); // the first build only initialises

    // A state change registers the root; the next update runs its events
    // once, with the root's id in view.
    ASSERT_TRUE(m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOn), 1.0f));
    EXPECT_EQ(m_pxEntity->GetInterface().GetNumPendingEvents(), 1u);
    Tolva_Container_System::Update();
    EXPECT_EQ(T::g_xHandled, std::vector<unsigned int>{0u});
    EXPECT_EQ(m_pxEntity->GetInterface().GetNumPendingEvents(), 0u);
    // The pending entry was removed by the previous update, so a further one does not run the
    // action again.
    Tolva_Container_System::Update();
    EXPECT_EQ(T::g_xHandled.size(), 1u);
    EXPECT_EQ(m_pxEntity->GetEventContexts().GetCount(), 4u);
}

TEST_F(Tolva_ClientEntityContainerTest, LinkedAnimationsFollowRebuilds)
{
    tolva_container_test_support::RecordingMeshAnimation xModels;
    Tolva_ContainerMeshAnimation::Set(&xModels);
    Tolva_Container_Collection* const pxRoot = AddCollection(20u, {21u, 22u});
    // "on" has both meshes and "second" has mesh 22 alone, which lets the test take the linked
    // part away while its collection stays.
    AddState(*pxRoot, Tolva_GetHashID("second"), {22u});
    AddMesh(21u);
    AddMesh(22u);
    m_pxEntity->SetContainerHash(20u);
    ASSERT_TRUE(m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOn), 0.0f));
    Tolva_Animation xCarried;
    // Without bones nothing links.
    EXPECT_FALSE(m_pxEntity->LinkAnimation_BoneRelativeObjectSpace(&xCarried, Tolva_Vector_3(), Tolva_Quat(), 3, 1u, false));
    // Five bones have indices 0 to 4, so bone 5 is refused and bone 3 is accepted. A refused call
    // leaves no entry, as the count of 1 shows.
    xModels.m_uBones = 5;
    EXPECT_FALSE(m_pxEntity->LinkAnimation_BoneRelativeObjectSpace(&xCarried, Tolva_Vector_3(), Tolva_Quat(), 5, 1u, false));
    EXPECT_TRUE(m_pxEntity->LinkAnimation_BoneRelativeObjectSpace(&xCarried, Tolva_Vector_3(), Tolva_Quat(), 3, 1u, false));
    ASSERT_EQ(m_pxEntity->GetLinkedAnims().size(), 1u);

    // Rebuilt with new models: linked again to the same part.
    ASSERT_TRUE(m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOff), 1.0f));
    ASSERT_TRUE(m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOn), 2.0f));
    // The mesh with id 1 and its animation are new objects. The entity remembers the part's id and
    // bone and not the old model, so it can repeat the link.
    EXPECT_TRUE(xModels.IsLinked(*m_pxEntity->FindFromUniqueID(1u)->GetAnimation(), xCarried));
    // The part gone: the collection's other mesh takes it.
    ASSERT_TRUE(m_pxEntity->SetInputState(State(Tolva_GetHashID("second")), 3.0f));
    EXPECT_EQ(m_pxEntity->FindFromUniqueID(1u), nullptr);
    // The stored id is rewritten to 2, so later rebuilds look for the mesh that now carries the
    // animation.
    EXPECT_EQ(m_pxEntity->GetLinkedAnims()[0].uUniqueID, 2u);
    EXPECT_TRUE(xModels.IsLinked(*m_pxEntity->FindFromUniqueID(2u)->GetAnimation(), xCarried));

    EXPECT_TRUE(m_pxEntity->UnlinkAnimation(&xCarried));
    EXPECT_TRUE(m_pxEntity->GetLinkedAnims().empty());
    // The entry is gone after the first call, so a second one finds nothing and returns false.
    EXPECT_FALSE(m_pxEntity->UnlinkAnimation(&xCarried));
    m_pxEntity->SetInputState(State(Tolva_ContainerStateHash::kuOff), 4.0f);
}

TEST_F(Tolva_ClientEntityContainerTest, CreateMessagesKeepLightVolumesAndSharedMeshPoses)
{
    namespace T = tolva_client_entity_container_test;
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        unsigned char ucKind;
        float fValue;
        unsigned int uKept;
    };
    // Kind 1 is a plane and kind 2 a box. A volume with a NaN is reduced to kind 0, and so is kind
    // 3, which is not known.
    Case const axCases[] = {{1, 2.0f, 1u}, {1, fNaN, 0u}, {2, 1.0f, 2u}, {2, fNaN, 0u}, {3, 0.0f, 0u}, {0, 0.0f, 0u}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(static_cast<int>(rxCase.ucKind));
        T::Payload xCreate;
        xCreate << 1u << static_cast<unsigned char>(1);
        xCreate.Pad(10);
        // This byte, at offset 10, announces the two shared-mesh records at the end of the
        // payload.
        xCreate << static_cast<unsigned char>(2);   // shared-mesh records
        xCreate.Pad(12);
        // The kind sits above the lowest three bits of the flag byte: kind 1 is sent as 8, kind 2
        // as 16.
        xCreate << Tolva_Vector_3() << Tolva_Quat() << 0u << 0.0f << static_cast<unsigned char>(rxCase.ucKind << 3);
        xCreate.Pad(E::kuCreateHeaderSize);
        // The volume stands between the header and the input hashes, with a size that depends on
        // its kind. Kinds 0 and 3 add no bytes. The bytes of a refused plane or box still have to
        // be skipped, or the hashes and shared-mesh records behind them would be read from the
        // wrong place.
        if (rxCase.ucKind == 1)
            xCreate << Tolva_Vector_3(0, 2, 0) << rxCase.fValue;
        else if (rxCase.ucKind == 2)
            xCreate << -rxCase.fValue << rxCase.fValue << -1.0f << 1.0f << -1.0f << 1.0f << Tolva_Quat();
        xCreate << kuLit;
        xCreate << 5u << Tolva_Quat() << Tolva_Vector_3() << Tolva_Vector_3(1, 2, 3);
        xCreate << 6u << Tolva_Quat() << Tolva_Vector_3() << Tolva_Vector_3(fNaN, 0, 0);
        Tolva_Message const xMessage = T::Message(169, xCreate.m_xBytes, 1.0f);
        std::unique_ptr<E> const pxMade(E::CreateFromCreateMessage(&xMessage));
        ASSERT_NE(pxMade, nullptr);
        E::LightVolume const& rxVolume = pxMade->GetLightVolume();
        EXPECT_EQ(rxVolume.m_uKind, rxCase.uKept);
        if (rxVolume.m_uKind == 1)
        {
            // The normal was sent as (0, 2, 0). It is scaled to length 1, while the distance stays
            // at the 2 that was sent.
            EXPECT_EQ(rxVolume.m_xNormal, Tolva_Vector_3(0, 1, 0));   // made unit
            EXPECT_EQ(rxVolume.m_fDistance, 2.0f);
        }
        if (rxVolume.m_uKind == 2)
        {
            EXPECT_EQ(rxVolume.m_xBox, Tolva_Bounding_Box(-1, 1, -1, 1, -1, 1));
        }
        // The pose that is not finite takes no entry.
        auto const& rxShared = pxMade->GetSharedMeshes();
        // The count follows the announced number of records, so there are two entries, and the
        // second is left empty with no id.
        ASSERT_EQ(rxShared.GetCount(), 2u);
        EXPECT_EQ(rxShared.GetEntry(0)->uUniqueID, 5u);
        EXPECT_EQ(rxShared.GetEntry(0)->xValue.xSecond, Tolva_Vector_3(1, 2, 3));
        EXPECT_EQ(rxShared.GetEntry(1)->uUniqueID, Tolva_ContainerUID::kuNone);
    }
}

TEST_F(Tolva_ClientEntityContainerTest, StorageArraysFillFromTheFrontAndRefuseOlderValues)
{
    Tolva_Container_StorageArray<float> xArray;
    // A new array has no entries, so adding fails until Allocate has been called.
    EXPECT_FALSE(xArray.Add(1u, 1.0f, 0.0f));   // nothing allocated
    xArray.Allocate(2);
    struct Step
    {
        unsigned int uID;
        float fValue, fTime;
        bool bTaken;
    };
    // The steps build on each other. Id 7 keeps its entry throughout: time 1 is older than 2 and
    // refused, while a second value at time 2 replaces the first. Ids 7 and 8 then fill both
    // entries, so 9 is refused however new it is.
    Step const axSteps[] = {
        {Tolva_ContainerUID::kuNone, 1.0f, 0.0f, false},
        {7u, 1.0f, 2.0f, true},
        {7u, 2.0f, 1.0f, false},   // a late message does not roll it back
        {7u, 3.0f, 2.0f, true},
        {8u, 4.0f, 0.0f, true},
        {9u, 5.0f, 9.0f, false},   // full
    };
    for (Step const& rxStep : axSteps)
        EXPECT_EQ(xArray.Add(rxStep.uID, rxStep.fValue, rxStep.fTime), rxStep.bTaken) << rxStep.uID << " at " << rxStep.fTime;
    EXPECT_EQ(xArray.GetEntry(0)->xValue, 3.0f);
    EXPECT_EQ(xArray.GetEntry(1)->uUniqueID, 8u);
    // The request is cut down to the largest size allowed, and allocating again empties the
    // entries that were filled before.
    xArray.Allocate(1000);
    EXPECT_EQ(xArray.GetCount(), Tolva_Container_StorageArray<float>::kuMaxEntries);
    EXPECT_EQ(xArray.GetEntry(0)->uUniqueID, Tolva_ContainerUID::kuNone);
}

TEST_F(Tolva_ClientEntityContainerTest, PosesForMoreBlocksThanAContainerKeepsAreRefused)
{
    // The entity has no tree here, so every block comes from these poses. The first kuMaxBlocks
    // ids are taken and the last ten refused.
    for (unsigned int u = 0; u < Tolva_Container_PhysicsBlock_Storage::kuMaxBlocks + 10; ++u)
        m_pxEntity->ProcessDynamicPhysicsData(0x100u + u, Tolva_Vector_3(), Tolva_Quat(), 1.0f);
    Tolva_Container_PhysicsBlock_Storage const& rxBlocks = m_pxEntity->GetPhysicsBlocks();
    EXPECT_EQ(rxBlocks.GetNumBlocks(), Tolva_Container_PhysicsBlock_Storage::kuMaxBlocks);
    // A block already kept still takes its poses.
    m_pxEntity->ProcessDynamicPhysicsData(0x100u, Tolva_Vector_3(1, 0, 0), Tolva_Quat(), 2.0f);
    ASSERT_NE(rxBlocks.Find(0x100u), nullptr);
    // This is the first id past the limit. It is refused without pushing out an older block, which
    // is why 0x100 is still there.
    EXPECT_EQ(rxBlocks.Find(0x100u + Tolva_Container_PhysicsBlock_Storage::kuMaxBlocks), nullptr);
}
