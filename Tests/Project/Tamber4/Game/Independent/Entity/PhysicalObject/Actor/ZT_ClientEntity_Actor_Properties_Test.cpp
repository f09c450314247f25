#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zt_cliententity_actor_properties_test
{
typedef ZT_ClientEntity_Actor Actor;

class ZTClientActorProperties : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    static Tolva_Value Read(Actor const& rxActor, unsigned int uHash)
    {
        Tolva_Value xValue;
        EXPECT_TRUE(rxActor.GetPropertyValue(uHash, xValue)) << std::hex << uHash;
        return xValue;
    }
    static int ReadInt(Actor const& rxActor, unsigned int uHash) { return Read(rxActor, uHash).GetInt(); }
    static bool ReadBool(Actor const& rxActor, unsigned int uHash) { return Read(rxActor, uHash).GetBool(); }
};

// Without an animation handler or body rig the rig's angles answer 0, its
// parametrics 0.5, the turning and relaxed-state flags false and the
// flinch type 8; every one answers true.
TEST_F(ZTClientActorProperties, NoHandlerGivesTheNeutralAnswers)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8300);
    struct Case
    {
        unsigned int uHash;
        Tolva_Value::VALUE_TYPE eType;
        float fValue;
    };
    Case const axCases[] = {
        {0x2D6FF464u, Tolva_Value::VALUE_TYPE_FLOAT, 0.0f}, {0x90C93BF5u, Tolva_Value::VALUE_TYPE_FLOAT, 0.0f},
        {0x9397F58Bu, Tolva_Value::VALUE_TYPE_FLOAT, 0.0f}, {0x0CF58F5Cu, Tolva_Value::VALUE_TYPE_FLOAT, 0.0f},
        {0x593B8373u, Tolva_Value::VALUE_TYPE_FLOAT, 0.5f}, {0xBA70D5D3u, Tolva_Value::VALUE_TYPE_FLOAT, 0.5f},
        {0x1E709A8Au, Tolva_Value::VALUE_TYPE_BOOL, 0.0f},  {0xC7E940E0u, Tolva_Value::VALUE_TYPE_BOOL, 0.0f},
        {0xF11E963Cu, Tolva_Value::VALUE_TYPE_INT, 8.0f},   {0xFBE04E5Fu, Tolva_Value::VALUE_TYPE_FLOAT, 0.0f},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.uHash);
        Tolva_Value const xValue = Read(xActor, c.uHash);
        ASSERT_EQ(c.eType, xValue.GetValueType());
        float const fGot = c.eType == Tolva_Value::VALUE_TYPE_FLOAT ? xValue.GetFloat()
                           : c.eType == Tolva_Value::VALUE_TYPE_BOOL ? (xValue.GetBool() ? 1.0f : 0.0f)
                                                                     : static_cast<float>(xValue.GetInt());
        EXPECT_EQ(c.fValue, fGot);
    }
    // The generic read of the tag marker gives a vector.
    Tolva_Any_Type xAny;
    EXPECT_TRUE(xActor.GetProperty(0x6FAF69AEu, xAny, Tolva_Any_Type::s_xEmpty));
}

// Every table hash answers true, for a player and for an AI, without
// handlers.
TEST_F(ZTClientActorProperties, EveryTableHashAnswers)
{
    ASSERT_EQ(97u, Actor::GetNumPropertyTableHashes());
    Actor xAI(ZT_ServerEntity_Actor::kusClassID, 8310);
    xAI.SetRoleFlag(Actor::kuRoleAI, true);
    Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, 8311);
    xPlayer.SetRoleFlag(Actor::kuRolePlayer, true);
    for (unsigned int i = 0; i < Actor::GetNumPropertyTableHashes(); ++i)
    {
        Tolva_Value xValue;
        EXPECT_TRUE(xAI.GetPropertyValue(Actor::GetPropertyTableHash(i), xValue)) << i;
        EXPECT_TRUE(xPlayer.GetPropertyValue(Actor::GetPropertyTableHash(i), xValue)) << i;
    }
}

// The traversal animation state by obstacle-traversal state, with the
// answers that need no attractor.
TEST_F(ZTClientActorProperties, TraversalAnimationStates)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8301);
    struct Case
    {
        unsigned int uState;
        int iValue;
    };
    Case const axCases[] = {{0, 0},   {24, 0},  {31, 0},  {7, 9},   {21, 9},  {22, 30}, {23, 30}, {1, 6},   {3, 4},
                            {4, 7},   {5, 5},   {6, 10},  {8, 24},  {9, 8},   {10, 11}, {11, 25}, {12, 26}, {16, 17},
                            {18, 22}, {19, 23}, {2, 1},   {13, 15}, {14, 12}, {15, 20}, {17, 19}, {20, 27}};
    for (Case const& c : axCases)
    {
        xActor.SetTraversalState(c.uState);
        EXPECT_EQ(c.iValue, ReadInt(xActor, 0xEC4BE59Cu)) << c.uState;
    }
    // Hanging still gives 1 even while moving without an attractor; an AI on
    // a ladder follows its ladder direction flag.
    xActor.SetTraversalState(2);
    xActor.SetMovementSpeed(2);
    EXPECT_EQ(1, ReadInt(xActor, 0xEC4BE59Cu));
    xActor.SetRoleFlag(Actor::kuRoleAI, true);
    xActor.SetTraversalState(14);
    EXPECT_EQ(13, ReadInt(xActor, 0xEC4BE59Cu));
    xActor.GetPropertyMembers().bLadderDirection = false;
    EXPECT_EQ(14, ReadInt(xActor, 0xEC4BE59Cu));
}

// Vehicle type and passenger seat are signed 6-bit values: 63 is -1.
TEST_F(ZTClientActorProperties, VehicleAndSeatReadSignedSixBits)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8302);
    EXPECT_EQ(-1, ReadInt(xActor, 0x9E99F89Au));
    EXPECT_EQ(-1, ReadInt(xActor, 0x7FD6C73Au));
    xActor.SetVehicle(7, 1);
    EXPECT_EQ(7, ReadInt(xActor, 0x9E99F89Au));
    EXPECT_EQ(1, ReadInt(xActor, 0x7FD6C73Au));
}

// With mirrored bool C or D set, the carry and rescue properties follow E
// and F whatever the actor's own carry state says.
TEST_F(ZTClientActorProperties, MirroredBoolsDecideCarryAndRescue)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8303);
    xActor.SetStateFlags(Actor::kuStateCarryingBody);
    xActor.SetInteractionFlags(Actor::kuInteractRescuePickUp);
    EXPECT_FALSE(ReadBool(xActor, 0x20D6C33Au));   // the lifted byte
    EXPECT_TRUE(ReadBool(xActor, 0xFCBD81CAu));
    EXPECT_TRUE(ReadBool(xActor, 0x931B749Cu));
    struct Case
    {
        bool abCDEF[4];
        bool bLifted, bRescue, bCarrying;
    };
    Case const axCases[] = {
        {{true, false, true, false}, true, true, true},
        {{true, false, false, false}, false, false, false},
        {{false, true, true, false}, true, true, false},   // D set: not carrying
        {{true, false, true, true}, false, false, true},
    };
    for (Case const& c : axCases)
    {
        for (unsigned int i = 0; i < 4; ++i)
            xActor.GetPropertyMembers().abMirroredCDEF[i] = c.abCDEF[i];
        EXPECT_EQ(c.bLifted, ReadBool(xActor, 0x20D6C33Au));
        EXPECT_EQ(c.bRescue, ReadBool(xActor, 0xFCBD81CAu));
        EXPECT_EQ(c.bCarrying, ReadBool(xActor, 0x931B749Cu));
    }
}

// The members only the table reads keep their construction defaults, the
// designer flags read one bit each, and the layers' integer and float
// reads see the same answers.
TEST_F(ZTClientActorProperties, DefaultsFlagsAndLayerReads)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8304);
    EXPECT_TRUE(ReadBool(xActor, 0xC1D8A506u));
    EXPECT_TRUE(ReadBool(xActor, 0xB237B2DEu));
    EXPECT_EQ(1, ReadInt(xActor, 0x18BC8966u));
    EXPECT_EQ(2, ReadInt(xActor, 0xB256BC87u));
    EXPECT_FALSE(ReadBool(xActor, 0x3539EEBFu));
    EXPECT_EQ(0, ReadInt(xActor, 0x4ED0E88Cu));
    EXPECT_EQ(0.5f, Read(xActor, 0xF2A9FA84u).GetFloat());
    xActor.GetPropertyMembers().uDesignerFlags = 0x14u;
    for (unsigned int i = 0; i < 5; ++i)
        EXPECT_EQ(i == 2 || i == 4, ReadBool(xActor, 0x5EFD9903u + i)) << i;
    unsigned int uValue = 0;
    ASSERT_TRUE(xActor.GetPropertyValue(0x5EFD9905u, uValue));
    EXPECT_EQ(1u, uValue);
    ASSERT_TRUE(xActor.GetPropertyValue(0x9E99F89Au, uValue));
    EXPECT_EQ(-1, static_cast<int>(uValue));
    float fValue = 0.0f;
    ASSERT_TRUE(xActor.GetPropertyValue(0x593B8373u, fValue));
    EXPECT_EQ(0.5f, fValue);
    // Four percept properties answer the same hash kind: without hands the
    // equipment's neutral percept type, 0.
    for (unsigned int uHash : {0x15BEA84Fu, 0x2B915E0Du, 0x413AB19Cu, 0xCBECA5BFu})
    {
        Tolva_Value const xValue = Read(xActor, uHash);
        EXPECT_EQ(Tolva_Value::VALUE_TYPE_HASH, xValue.GetValueType());
        EXPECT_EQ(0u, xValue.GetHash());
    }
}

// A hash the table does not list goes to the engine object: the sequence
// property answers there, anything else is false with the value untouched.
// A carried dead body whose carrier is gone answers true, untouched.
TEST_F(ZTClientActorProperties, UnknownHashesAndAMissingCarrier)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8305);
    Tolva_Value xValue;
    xValue.SetValue(77);
    EXPECT_FALSE(xActor.GetPropertyValue(0x12345678u, xValue));
    EXPECT_EQ(77, xValue.GetInt());
    EXPECT_TRUE(xActor.GetPropertyValue(Tolva_ClientEntity_PhysicalObject::kuSequencePropertyHash, xValue));

    xActor.SetMovementSpeed(3);
    EXPECT_EQ(3, ReadInt(xActor, 0xAAE6E4A3u));
    xActor.UpdateHealth(0.0f, 1.0f);
    xActor.SetCarrier(8399, ZT_CARRYSTATE_CARRIED);
    xValue.SetValue(77);
    EXPECT_TRUE(xActor.GetPropertyValue(0xAAE6E4A3u, xValue));
    EXPECT_EQ(77, xValue.GetInt());
}

// The cover-facing angle: facing into the cover is 0, facing away pi, and
// the side decides the sign.
TEST_F(ZTClientActorProperties, CoverFacingAngle)
{
    Tolva_Vector_3 const xNormal(0.0f, 0.0f, -1.0f);
    EXPECT_NEAR(0.0f, Actor::GetCoverFacingAngle(Tolva_Vector_3(0.0f, 0.3f, 1.0f), xNormal), 1e-5f);
    EXPECT_NEAR(3.14159265f, Actor::GetCoverFacingAngle(Tolva_Vector_3(0.0f, 0.0f, -1.0f), xNormal), 1e-5f);
    float const fLeft = Actor::GetCoverFacingAngle(Tolva_Vector_3(1.0f, 0.0f, 0.0f), xNormal);
    float const fRight = Actor::GetCoverFacingAngle(Tolva_Vector_3(-1.0f, 0.0f, 0.0f), xNormal);
    EXPECT_NEAR(1.5707963f, std::fabs(fLeft), 1e-5f);
    EXPECT_NEAR(-fLeft, fRight, 1e-5f);
    // A vertical forward axis is left unnormalised: no NaN.
    EXPECT_FALSE(std::isnan(Actor::GetCoverFacingAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), xNormal)));
}

// The item properties' blueprints: an item blueprint names its description,
// whose pairs name the property blueprints; the third and the group fall
// back to their second pair when the first name is 0. Other properties and
// missing items give null.
TEST_F(ZTClientActorProperties, FindPropertyBlueprintFollowsTheDescription)
{
    Tolva_Blueprint_System::Initialise();
    auto AddType = [](unsigned int uType) {
        Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
        pxType->GetBlueprints().AllocateBuckets(8);
        return pxType;
    };
    auto Add = [](Tolva_BlueprintType* pxType, unsigned int uName) {
        auto* const pxBP = new Tolva_Blueprint();
        pxBP->SetHashIDs(uName, 0);
        pxType->GetBlueprints().Insert(uName, pxBP);
        return pxBP;
    };
    auto Hash = [](Tolva_Blueprint& rxBP, unsigned int uParam, unsigned int uValue) {
        Tolva_Value xValue;
        xValue.SetValue(uValue);
        rxBP.AddParameter(uParam, xValue);
    };
    Tolva_BlueprintType* const pxItems = AddType(ZT_ItemTypeStore::kuItemBlueprintType);
    Tolva_BlueprintType* const pxDescriptions = AddType(0xD0D0u);
    Tolva_BlueprintType* const pxTargets = AddType(0xE0E0u);
    Tolva_Blueprint* const pxItem = Add(pxItems, 0x1111u);
    Hash(*pxItem, 0x5A299763u, 0xD0D0u);
    Hash(*pxItem, 0x680784A9u, 0x2222u);
    Tolva_Blueprint* const pxDescription = Add(pxDescriptions, 0x2222u);
    Tolva_Blueprint* const pxFirst = Add(pxTargets, 0x31u);
    Tolva_Blueprint* const pxThirdFallback = Add(pxTargets, 0x33u);
    Tolva_Blueprint* const pxGroup = Add(pxTargets, 0x34u);
    Hash(*pxDescription, 0x055A0BA0u, 0xE0E0u);
    Hash(*pxDescription, 0xBD6D9F66u, 0x31u);
    Hash(*pxDescription, 0x05F5F1D3u, 0xE0E0u);
    Hash(*pxDescription, 0x45829719u, 0x33u);
    Hash(*pxDescription, 0x83B646F6u, 0xE0E0u);
    Hash(*pxDescription, 0x90A8F5BCu, 0x34u);
    for (unsigned int uType : {ZT_ItemTypeStore::kuItemBlueprintType, 0xD0D0u, 0xE0E0u})
        Tolva_Blueprint_System::EstablishAllLinkage(uType);

    EXPECT_EQ(pxFirst, Actor::FindPropertyBlueprint(0x15BEA84Fu, 0x1111u));
    EXPECT_EQ(nullptr, Actor::FindPropertyBlueprint(0x2B915E0Du, 0x1111u));
    EXPECT_EQ(pxThirdFallback, Actor::FindPropertyBlueprint(0x413AB19Cu, 0x1111u));
    for (unsigned int uHash : {0x42710BECu, 0x4425E48Bu, 0x45DABD2Au, 0xCBECA5BFu})
        EXPECT_EQ(pxGroup, Actor::FindPropertyBlueprint(uHash, 0x1111u));
    EXPECT_EQ(nullptr, Actor::FindPropertyBlueprint(0x0FEAE12Fu, 0x1111u));
    EXPECT_EQ(nullptr, Actor::FindPropertyBlueprint(0x15BEA84Fu, 0x9999u));
    Tolva_Blueprint_System::Shutdown();
}
} // namespace zt_cliententity_actor_properties_test
