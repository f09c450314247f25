#pragma once
// Test support: blueprints made in code for the game's systems that read
// their rules from blueprints (game modes, difficulty levels). The blueprint
// system is started by the fixture and shut down after each test.
//
// Threads: test main thread only.
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

namespace ZT_TestBlueprints
{
// A blueprint of that type and name; the type is made when missing.
inline Tolva_Blueprint& Add(unsigned int uType, unsigned int uName)
{
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(uType);
    if (!pxType->GetBlueprints().GetBucketCount())
        pxType->GetBlueprints().AllocateBuckets(16);
    Tolva_Blueprint* pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uName, 0);
    pxType->GetBlueprints().Insert(uName, pxBlueprint);
    return *pxBlueprint;
}

template <class T>
inline void Set(Tolva_Blueprint& rxBlueprint, unsigned int uParam, T xValue)
{
    Tolva_Value xEntry;
    xEntry.SetValue(xValue);
    rxBlueprint.AddParameter(uParam, xEntry);
}

template <class T>
inline void Set(Tolva_Blueprint& rxBlueprint, char const* szParam, T xValue)
{
    Set(rxBlueprint, Tolva_GetHashID(szParam), xValue);
}

// Starts the blueprint system empty and shuts it down after the test.
class Fixture : public testing::Test
{
protected:
    void SetUp() override { Tolva_Blueprint_System::Initialise(); }
    void TearDown() override { Tolva_Blueprint_System::Shutdown(); }
};
} // namespace ZT_TestBlueprints
