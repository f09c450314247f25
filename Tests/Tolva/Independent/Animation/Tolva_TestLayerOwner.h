#pragma once
// Layer handler tests: an owner that answers integer and float properties
// from tables, and two-bone clips of a given duration registered by name.
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestClip.h"

#include <gtest/gtest.h>

#include <map>

namespace Tolva_TestLayerOwner
{
class PropertyOwner final : public Tolva_ClientEntity_PhysicalObject
{
public:
    explicit PropertyOwner(unsigned int uGuid) : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid) {}
    bool GetPropertyValue(unsigned int uHash, unsigned int& ruValue) const override
    {
        auto const it = m_xValues.find(uHash);
        if (it == m_xValues.end())
            return false;
        ruValue = it->second;
        return true;
    }
    bool GetPropertyValue(unsigned int uHash, float& rfValue) const override
    {
        auto const it = m_xFloats.find(uHash);
        if (it == m_xFloats.end())
            return false;
        rfValue = it->second;
        return true;
    }
    std::map<unsigned int, unsigned int> m_xValues;
    std::map<unsigned int, float> m_xFloats;
};

// A clip turning its first bone a quarter turn over its duration.
inline void MakeClip(char const* pcName, float fDuration)
{
    Tolva_TestClip xBuilder;
    for (int b = 0; b < 2; ++b)
        xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}, {65535, Tolva_TestClip::Turn(1, 0.25f)}}, {{0, {0.0f, 0.0f, 0.0f}}});
    Tolva_Hierarchy_Anim* pxClip = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewAnimation(pcName, pxClip));
    xBuilder.BuildInto(*pxClip, false, fDuration);
}
}   // namespace Tolva_TestLayerOwner
