// The layer sequences' default answers about the world: the owner's guid
// property the container state command reads.
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"

#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_animlayer_sequenceneighbours_test
{
constexpr unsigned int kuOwner = 6420;
constexpr unsigned int kuGuidProperty = 0x5000u;
constexpr unsigned int kuPlainGuidProperty = 0x5001u;
constexpr unsigned int kuNumberProperty = 0x5002u;

// An owner answering a guid with user data, a plain guid and a number.
class Owner final : public Tolva_Entity_Server
{
public:
    explicit Owner(unsigned int uGuid) : Tolva_Entity_Server(7, uGuid) {}
    bool HasClientEntities() const override { return false; }
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& rxArgument) const override
    {
        switch (uNameHash)
        {
        case kuGuidProperty: rxOut = Tolva_Any_Type(Tolva_GuidAndUserData{6421u, 3}); return true;
        case kuPlainGuidProperty: rxOut = Tolva_Any_Type(Tolva_Guid_Wrapper{6422u}); return true;
        case kuNumberProperty: rxOut = Tolva_Any_Type(6423); return true;
        default: return Tolva_Entity_Server::GetProperty(uNameHash, rxOut, rxArgument);
        }
    }
};

class ZT_AnimLayer_SequenceNeighboursTest : public Tolva_EntityTestFixture::LocalServer
{
};

TEST_F(ZT_AnimLayer_SequenceNeighboursTest, TheOwnersGuidPropertyIsAGuidWithUserData)
{
    ZT_AnimLayer_SequenceNeighbours const xDefaults;
    unsigned int uValue = 77;
    EXPECT_FALSE(xDefaults.GetGuidProperty(kuOwner, kuGuidProperty, uValue)) << "no owner";
    auto const pxOwner = std::make_unique<Owner>(kuOwner);
    struct Case
    {
        unsigned int uProperty;
        bool bFound;
    } const axCases[] = {
        {kuGuidProperty, true},
        {kuPlainGuidProperty, false},
        {kuNumberProperty, false},
        {0x5003u, false},
    };
    for (Case const& rxCase : axCases)
    {
        uValue = 77;
        EXPECT_EQ(rxCase.bFound, xDefaults.GetGuidProperty(kuOwner, rxCase.uProperty, uValue)) << std::hex << rxCase.uProperty;
        EXPECT_EQ(rxCase.bFound ? 6421u : 77u, uValue) << std::hex << rxCase.uProperty;
    }
}
} // namespace zt_animlayer_sequenceneighbours_test
