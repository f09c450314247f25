#include "Project/Kovo/Core/Kovo_MetaValue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_Entity.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace kovo_metavalue_test
{

// An entity answering one property: the next link of a chain (a guid with
// user data) or a plain value.
class LinkEntity : public Tolva_Entity
{
public:
    LinkEntity(unsigned int uGuid, unsigned int uProperty, Tolva_Any_Type const& rxAnswer)
        : Tolva_Entity(uGuid), m_uProperty(uProperty), m_xAnswer(rxAnswer)
    {
    }
    // On a hash mismatch rxOut stays untouched and the call fails. The default value argument is
    // ignored, so a wrong hash cannot pass for a resolved one.
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const&) const override
    {
        if (uNameHash != m_uProperty)
            return false;
        rxOut = m_xAnswer;
        return true;
    }
    // Replaces the whole stored answer, type included, so a later GetProperty returns exactly what
    // was set here.
    bool SetProperty(unsigned int uNameHash, Tolva_Any_Type const& rxValue, Tolva_Any_Type const&) override
    {
        if (uNameHash != m_uProperty)
            return false;
        m_xAnswer = rxValue;
        return true;
    }

    unsigned int m_uProperty;
    Tolva_Any_Type m_xAnswer;
};

class Resolver : public Kovo_MetaValue_Resolver
{
public:
    bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const override
    {
        // Only the variable hash is the key. The blackboard hash in the reference plays no part in
        // this lookup.
        auto xIt = m_xBoard.find(rxRef.m_uVariableHash);
        if (xIt == m_xBoard.end())
            return false;
        rxValue = xIt->second;
        return true;
    }
    // Creates the variable if it is absent and always reports success. A refused write in the
    // tests therefore comes from Kovo_MetaValue, not from this function.
    bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue) const override
    {
        m_xBoard[rxRef.m_uVariableHash] = rxValue;
        return true;
    }
    bool GetBlueprintParameter(Tolva_Blueprint_Param_Reference const& rxRef, Tolva_Any_Type& rxValue) const override
    {
        if (rxRef.m_uParamHash != 0x50u)
            return false;
        rxValue = 12.5f;
        return true;
    }
    // Guid 100 matches m_xOwner in the fixture, which is where every property chain starts.
    Tolva_GuidAndUserData GetOwner() const override { return {100u, 2}; }
    // Returns null for an unknown guid, which the broken-chain check with guid 999 relies on.
    Tolva_Entity* FindEntity(unsigned int uGuid) const override
    {
        for (LinkEntity* pxEntity : m_apxEntities)
            if (pxEntity->GetGuid() == uGuid)
                return pxEntity;
        return nullptr;
    }

    // Mutable because SetBlackboardVar is const in the interface yet has to store the value.
    mutable std::map<unsigned int, Tolva_Any_Type> m_xBoard;
    // Borrowed pointers: the fixture owns the entities, and they must outlive any call to
    // FindEntity.
    std::vector<LinkEntity*> m_apxEntities;
};

class Kovo_MetaValueTest : public testing::Test
{
protected:
    // Makes a blackboard value by writing a record and reading it back. The fields must go out in
    // the order the reader takes them: version, meta type, value, property count.
    static Kovo_MetaValue BlackboardValue(unsigned int uVariable)
    {
        Kovo_MetaValue xValue(Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable);
        Tolva_Chunk_Memory_Stream xOut(64u);
        Tolva_Blackboard_Var_Ref xRef;
        xRef.m_uBlackboardHash = 1u;
        xRef.m_uVariableHash = uVariable;
        xOut << Kovo_MetaValue::kuVersion << Kovo_MetaValue::kuBlackboardVariable;
        Tolva_Any_Type(xRef).WriteToChunkStream(xOut);
        // A property count of zero, so no hashes follow.
        xOut << 0u;
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_TRUE(xValue.ReadFromChunkStream(xIn));
        return xValue;
    }

    // Owner 100 -> "Squad" 200 -> "Leader" 300 -> "Health" 75.
    LinkEntity m_xSquad{200u, 0xA1u, Tolva_Any_Type(Tolva_GuidAndUserData{300u, 2})};
    LinkEntity m_xLeader{300u, 0xA2u, Tolva_Any_Type(75)};
    LinkEntity m_xOwner{100u, 0xA0u, Tolva_Any_Type(Tolva_GuidAndUserData{200u, 2})};
    Resolver m_xResolver;

    // The fixture is built anew for each test, so answers changed in one test do not leak into the
    // next.
    void SetUp() override { m_xResolver.m_apxEntities = {&m_xOwner, &m_xSquad, &m_xLeader}; }
};

TEST_F(Kovo_MetaValueTest, EachMetaTypeResolvesAndChainsFollowEntities)
{
    // Shared by all the checks below. The 3.0 from the literal has to survive the failed resolves,
    // which shows that they do not write to the output.
    Tolva_Any_Type xOut;
    // Literal.
    EXPECT_TRUE(Kovo_MetaValue(Tolva_Any_Type(3.0f), Kovo_MetaValue::kuLiteral).ResolveToValue(m_xResolver, xOut, {}));
    EXPECT_EQ(3.0f, *xOut.GetValuePointer<float>());
    // Unset references never resolve, and leave the output alone.
    EXPECT_FALSE(Kovo_MetaValue(Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable)
                     .ResolveToValue(m_xResolver, xOut, {}));
    EXPECT_FALSE(Kovo_MetaValue(Tolva_Any_Type(), Kovo_MetaValue::kuBlueprintParameter)
                     .ResolveToValue(m_xResolver, xOut, {}));
    EXPECT_EQ(3.0f, *xOut.GetValuePointer<float>());
    // The owner with a three-property chain: owner -> squad -> leader -> health.
    Kovo_MetaValue xChain(Tolva_Any_Type(), Kovo_MetaValue::kuEntityProperty);
    // With no properties added, the value resolves to the owner reference itself.
    EXPECT_TRUE(xChain.ResolveToValue(m_xResolver, xOut, {}));
    EXPECT_EQ(100u, xOut.GetValuePointer<Tolva_GuidAndUserData>()->m_uGuid);
    ASSERT_TRUE(xChain.AddProperty(0xA0u) && xChain.AddProperty(0xA1u) && xChain.AddProperty(0xA2u));
    // Three properties is the limit. The refused fourth must leave the chain intact, as the
    // resolve that follows still reaches 75.
    EXPECT_FALSE(xChain.AddProperty(0xA3u));
    // Entity 100 answers 0xA0 with guid 200, entity 200 answers 0xA1 with guid 300, and entity 300
    // answers 0xA2 with 75.
    ASSERT_TRUE(xChain.ResolveToValue(m_xResolver, xOut, {}));
    EXPECT_EQ(75, *xOut.GetValuePointer<int>());
    // A blackboard variable holding a parameter reference resolves through the blueprint.
    m_xResolver.m_xBoard[7u] = Tolva_Blueprint_Param_Reference{1u, 2u, 0x50u};
    // Two lookups happen: variable 7 yields the reference, then its parameter hash 0x50 yields
    // 12.5.
    ASSERT_TRUE(BlackboardValue(7u).ResolveToValue(m_xResolver, xOut, {}));
    EXPECT_EQ(12.5f, *xOut.GetValuePointer<float>());
    // A link that is not an entity reference, or a missing entity, breaks the chain.
    m_xSquad.m_xAnswer = 5;
    EXPECT_FALSE(xChain.ResolveToValue(m_xResolver, xOut, {}));
    // The type is right this time, but FindEntity has no entity 999.
    m_xSquad.m_xAnswer = Tolva_GuidAndUserData{999u, 2};
    EXPECT_FALSE(xChain.ResolveToValue(m_xResolver, xOut, {}));
}

TEST_F(Kovo_MetaValueTest, SetValueWritesVariablesAndLastPropertiesOnly)
{
    // An unread variable is not created; a readable one is written.
    Kovo_MetaValue const xVar = BlackboardValue(9u);
    EXPECT_FALSE(xVar.SetValue(m_xResolver, Tolva_Any_Type(1), {}));
    // Seeding any value makes the variable readable, which is what lets the next write through.
    m_xResolver.m_xBoard[9u] = 0;
    EXPECT_TRUE(xVar.SetValue(m_xResolver, Tolva_Any_Type(4), {}));
    EXPECT_EQ(4, *m_xResolver.m_xBoard[9u].GetValuePointer<int>());
    // A variable holding a parameter reference is never overwritten.
    m_xResolver.m_xBoard[9u] = Tolva_Blueprint_Param_Reference{1u, 2u, 0x50u};
    EXPECT_FALSE(xVar.SetValue(m_xResolver, Tolva_Any_Type(4), {}));
    // The owner's chain sets the last property on the entity it reaches.
    Kovo_MetaValue xChain(Tolva_Any_Type(), Kovo_MetaValue::kuEntityProperty);
    EXPECT_FALSE(xChain.SetValue(m_xResolver, Tolva_Any_Type(1), {})); // no property to set
    ASSERT_TRUE(xChain.AddProperty(0xA0u) && xChain.AddProperty(0xA1u) && xChain.AddProperty(0xA2u));
    // The first two hashes are read to reach the leader, and only the last, 0xA2, is set, turning
    // its 75 into 20.
    EXPECT_TRUE(xChain.SetValue(m_xResolver, Tolva_Any_Type(20), {}));
    EXPECT_EQ(20, *m_xLeader.m_xAnswer.GetValuePointer<int>());
    // Literals and parameters are read-only.
    EXPECT_FALSE(Kovo_MetaValue(Tolva_Any_Type(1), Kovo_MetaValue::kuLiteral).SetValue(m_xResolver, Tolva_Any_Type(2), {}));
}

TEST_F(Kovo_MetaValueTest, RecordRoundTripsAndRefusesBadRecords)
{
    Kovo_MetaValue xChain(Tolva_Any_Type(), Kovo_MetaValue::kuEntityProperty);
    xChain.AddProperty(0xA0u);
    xChain.AddProperty(0xA1u);
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut << xChain;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    // Starts as a literal with a different type and no chain, so the checks below pass only if the
    // read replaced that state.
    Kovo_MetaValue xRead(Tolva_Any_Type(1), Kovo_MetaValue::kuLiteral);
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(Kovo_MetaValue::kuEntityProperty, xRead.GetMetaType());
    EXPECT_EQ(2u, xRead.GetNumProperties());
    EXPECT_EQ(0xA1u, xRead.GetProperty(1));
    // Equal positions show that the reader consumed the whole record and nothing beyond it.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());

    struct Case
    {
        unsigned int m_uVersion;
        unsigned int m_uMetaType;
        Tolva_Any_Type m_xValue;
        unsigned int m_uCount;
    };
    // Each row spoils a record in one way. As a signed number 0xFFFFFFFF is -1, which would slip
    // under an upper limit of three, so the count has to be checked as unsigned or for both ends.
    Case const axBad[] = {
        {6u, 3u, Tolva_Any_Type(1), 0u},                           // older version
        {8u, 3u, Tolva_Any_Type(1), 0u},                           // newer version
        {7u, 4u, Tolva_Any_Type(1), 0u},                           // unknown meta type
        {7u, 0u, Tolva_Any_Type(1), 0u},                           // a variable that is no reference
        {7u, 3u, Tolva_Any_Type(1), 1u},                           // a literal with a chain
        {7u, 2u, Tolva_Any_Type(Tolva_GuidAndUserData()), 4u},     // too long a chain
        {7u, 2u, Tolva_Any_Type(Tolva_GuidAndUserData()), 0xFFFFFFFFu}, // a negative count
        {7u, 2u, Tolva_Any_Type(Tolva_GuidAndUserData()), 2u},     // cut short in its chain
    };
    for (Case const& rxCase : axBad)
    {
        Tolva_Chunk_Memory_Stream xBad(64u);
        xBad << rxCase.m_uVersion << rxCase.m_uMetaType;
        rxCase.m_xValue.WriteToChunkStream(xBad);
        // Exactly one hash is written whatever the count says. The literal row with count 1 is
        // thus complete and fails on its meaning, while the last row claims two hashes and runs
        // out after one.
        xBad << rxCase.m_uCount << 0xA0u;
        Tolva_Chunk_Memory_Stream xBadIn(xBad.GetBuffer(), xBad.GetPosition());
        // A fresh literal 1 for each row. A failed read must leave both its type and its value as
        // they were, even when the fault lies at the end of the record.
        Kovo_MetaValue xKept(Tolva_Any_Type(1), Kovo_MetaValue::kuLiteral);
        EXPECT_FALSE(xKept.ReadFromChunkStream(xBadIn)) << rxCase.m_uVersion << " " << rxCase.m_uMetaType;
        EXPECT_EQ(Kovo_MetaValue::kuLiteral, xKept.GetMetaType());
        EXPECT_EQ(1, *xKept.GetValue().GetValuePointer<int>());
    }
}

} // namespace kovo_metavalue_test
