/*
 * Gives each test a new blueprint system and a stopped statistics store, and turns short parameter
 * lists into blueprints. SetUp() creates the blueprint type and an empty base; a test then adds
 * its blueprints with Stat() or Add() and calls Start() last, since linking and the creation of
 * statistics happen there. The C++ type of each literal passes through ToValue() and decides the
 * type the store reads. Store and blueprint system are static, so TearDown() has to undo what a
 * test changed.
 */
#pragma once
// Builds "stats" blueprints in code for the statistics store's tests.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace shared_stattracker_testfixture
{

inline constexpr unsigned int H(char const* sz) { return Tolva_GetHashID(sz); }

// Marks a parameter to be stored as unsigned, as for a statistic's hash. A bare unsigned would not
// convert to Param, because no alternative takes it without narrowing.
struct Unsigned
{
    unsigned int u;
};
typedef std::variant<int, float, bool, Unsigned, char const*> Param;
typedef std::vector<std::pair<char const*, Param>> Params;

// The last branch assumes text. An alternative added to Param without its own branch would make
// std::get throw there.
inline Tolva_Value ToValue(Param const& xParam)
{
    Tolva_Value xValue;
    if (int const* pi = std::get_if<int>(&xParam))
        xValue.SetValue(*pi);
    else if (float const* pf = std::get_if<float>(&xParam))
        xValue.SetValue(*pf);
    else if (bool const* pb = std::get_if<bool>(&xParam))
        xValue.SetValue(*pb);
    else if (Unsigned const* pu = std::get_if<Unsigned>(&xParam))
        xValue.SetValue(pu->u);
    else
        xValue.SetValue(Tolva_String(std::get<char const*>(xParam)));
    return xValue;
}

class StatTrackerFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // A suite that ran a game's start-up may have left the store running.
        Shared_StatTracker::Shutdown();
        Tolva_Blueprint_System::Initialise();
        m_pxType = Tolva_Blueprint_System::CreateType(H("stats"));
        m_pxType->GetBlueprints().AllocateBuckets(32);
        // Has no Enabled parameter and gets no statistic of its own; it is only the parent that
        // statistics descend from.
        Add("base", {}, "");
    }
    void TearDown() override
    {
        // The store goes first, while the blueprints it was built from still exist.
        Shared_StatTracker::Shutdown();
        Shared_StatTracker::SetPreEventCallback(nullptr);
        Shared_StatTracker::SetEventCallback(nullptr);
        Shared_StatTracker::SetSendSignalFunction(nullptr);
        Shared_StatTracker::SetProcessEventsInstantly(false);
        Shared_StatTracker::SetQueueLimitByOptimisation(true);
        Shared_StatTracker::SetScheduleQueuedEvents(true);
        Shared_StatTracker::ClearGlobalAttributes();
        Tolva_Blueprint_System::Shutdown();
    }

    // A statistic blueprint below base (Enabled unless the parameters say otherwise).
    void Stat(char const* szName, Params xParams, char const* szParent = "base")
    {
        // Records whether the name is present, not its value: {"Enabled", false} also sets it, so
        // a disabled blueprint stays disabled. The list is taken by value, so the insertion below
        // changes only this copy.
        bool bEnabled = false;
        for (auto const& x : xParams)
            bEnabled = bEnabled || std::string(x.first) == "Enabled";
        if (!bEnabled)
            xParams.insert(xParams.begin(), {"Enabled", true});
        Add(szName, xParams, szParent);
    }
    // An empty parent name makes a blueprint outside base's tree. The blueprint is handed to the
    // type's table and not deleted here.
    void Add(char const* szName, Params const& xParams, char const* szParent)
    {
        Tolva_Blueprint* pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(H(szName), H(szParent));
        for (auto const& x : xParams)
            pxBlueprint->AddParameter(H(x.first), ToValue(x.second));
        m_pxType->GetBlueprints().Insert(H(szName), pxBlueprint);
    }
    // Linking must come first, because Initialise() reads parameters that a blueprint may inherit
    // from its parent.
    void Start()
    {
        Tolva_Blueprint_System::EstablishAllLinkage(H("stats"));
        Shared_StatTracker::Initialise();
    }

    Tolva_BlueprintType* m_pxType = nullptr;
};

} // namespace shared_stattracker_testfixture
