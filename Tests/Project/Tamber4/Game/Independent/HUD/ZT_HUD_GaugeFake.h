/*
 * Answers the queries of the code under test from plain public fields and writes most of its
 * outgoing calls as text into one shared log. A test fills the fields and maps first, runs the HUD
 * code, then reads the log, the render count or the last probe length. Nothing here moves by
 * itself: clock, frame number and facts keep their values until the test changes them. The
 * constructor hands the object to Set and the destructor passes null, so an instance has to stay
 * alive while the HUD code runs.
 */
#pragma once
// A recording ZT_HUD_GaugeNeighbours for the gauge, indicator, health-bar,
// damage-indication and event-display tests: blueprints it owns, actors and
// objects by guid, a settable clock and step.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct ZT_HUD_GaugeFake : ZT_HUD_GaugeNeighbours
{
    // Feeds both GetGameTimeStep and GetFrameTime, so the two cannot differ in a test. Changing it
    // does not advance fClock.
    float fStep = 0.1f;
    float fClock = 0.0f;
    unsigned int uFrame = 10;
    // Has no entry in xActors by default, so GetActorFacts(999) returns false until a test adds
    // one.
    unsigned int uLocalActor = 999;
    std::map<unsigned int, std::unique_ptr<Tolva_Blueprint>> xBlueprints;
    std::map<unsigned int, ActorFacts> xActors;
    std::map<unsigned int, Tolva_Vector_3> xObjects;
    // Entries stay in call order and are never cleared here. Numbers go through std::to_string:
    // hashes appear in decimal and floats with six decimals, so 0.5f reads "0.500000".
    std::vector<std::string> axLog;
    bool bHasHeart = true;
    HeartFacts xHeart;
    bool bHasWeapon = false;
    WeaponFacts xWeapon;
    float fHearing = 0.0f;
    bool bPickupPrompt = true;
    int iRenders = 0;

    ZT_HUD_GaugeFake() { Set(this); }
    ~ZT_HUD_GaugeFake() override { Set(nullptr); }

    // The returned reference survives the move because only the unique_ptr changes hands, not the
    // heap object. Adding the same hash again destroys the earlier blueprint, leaving references
    // to it dangling.
    Tolva_Blueprint& AddBlueprint(unsigned int uHash)
    {
        auto pxBP = std::make_unique<Tolva_Blueprint>();
        pxBP->SetHashIDs(uHash, 0);
        Tolva_Blueprint& rxBP = *pxBP;
        xBlueprints[uHash] = std::move(pxBP);
        return rxBP;
    }
    // T is deduced from the argument, so 1 reaches SetValue as an int and 1.0f as a float; pass
    // the exact type wanted.
    template <class T>
    static void SetParameter(Tolva_Blueprint& rxBP, unsigned int uName, T xValue)
    {
        Tolva_Value xStored;
        xStored.SetValue(xValue);
        rxBP.AddParameter(uName, xStored);
    }

    float GetGameTimeStep() override { return fStep; }
    float GetFrameTime() override { return fStep; }
    float GetLocalScaledTime() override { return fClock; }
    unsigned int GetFrameNumber() override { return uFrame; }
    Tolva_Blueprint const* FindHUDBlueprint(unsigned int uHash) override
    {
        auto const it = xBlueprints.find(uHash);
        return it == xBlueprints.end() ? nullptr : it->second.get();
    }
    // Logs every request, but succeeds for one hash only: 0x1234, logged as "icon 4660".
    bool PopulateTileIcon(unsigned int uHash) override
    {
        axLog.push_back("icon " + std::to_string(uHash));
        return uHash == 0x1234u;
    }
    void SetFSFXValue(unsigned int uEffect, float fValue, float fFade) override
    {
        axLog.push_back("fsfx " + std::to_string(uEffect) + " " + std::to_string(fValue) + " " + std::to_string(fFade));
    }
    void ApplyPlayerHealthServerSettings(float&) override {}
    // An unknown guid returns false and leaves rxFacts untouched.
    bool GetActorFacts(unsigned int uGuid, ActorFacts& rxFacts) override
    {
        auto const it = xActors.find(uGuid);
        if (it == xActors.end())
            return false;
        rxFacts = it->second;
        return true;
    }
    bool GetPhysicalObjectPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition) override
    {
        auto const it = xObjects.find(uGuid);
        if (it == xObjects.end())
            return false;
        rxPosition = it->second;
        return true;
    }
    unsigned int GetLocalActorGuid() override { return uLocalActor; }
    bool RenderDamageIndicatorWidget(float) override
    {
        ++iRenders;
        return true;
    }
    // Unlike the actor lookup, this ignores the guid and fills rxFacts even when it returns false.
    // The weapon and reticule queries behave the same way.
    bool GetHeartFacts(unsigned int, HeartFacts& rxFacts) override
    {
        rxFacts = xHeart;
        return bHasHeart;
    }
    bool GetWeaponFacts(unsigned int, WeaponFacts& rxFacts) override
    {
        rxFacts = xWeapon;
        return bHasWeapon;
    }
    float GetHearingValue(unsigned int) override { return fHearing; }
    bool IsPickupPromptActive() override { return bPickupPrompt; }
    void PrepareWeaponComparison(unsigned int uOld, unsigned int uNew) override
    {
        axLog.push_back("compare " + std::to_string(uOld) + " " + std::to_string(uNew));
    }
    bool bHasReticule = false;
    ReticuleFacts xReticule;
    ProbeHit eProbeHit = ProbeHit::Nothing;
    // Holds the length of the latest probe only; each ProbeReticule call overwrites it.
    float fProbeLength = 0.0f;
    bool GetReticuleFacts(unsigned int, ReticuleFacts& rxFacts) override
    {
        rxFacts = xReticule;
        return bHasReticule;
    }
    ProbeHit ProbeReticule(Tolva_Vector_3 const&, Tolva_Vector_3 const&, float fLength, unsigned int) override
    {
        fProbeLength = fLength;
        return eProbeHit;
    }
    // The blueprint and the last float are not logged, so calls for different blueprints with
    // equal parameter and value give identical entries.
    void SetBlueprintFSFXValue(Tolva_Blueprint const&, unsigned int uParameter, float fValue, float) override
    {
        axLog.push_back("bpfsfx " + std::to_string(uParameter) + " " + std::to_string(fValue));
    }
    void ResetBlueprintFSFXValue(Tolva_Blueprint const&, unsigned int uParameter) override
    {
        axLog.push_back("bpreset " + std::to_string(uParameter));
    }
    // Reports success with zero whatever was passed to SetFSFXValue earlier.
    bool GetFSFXValue(unsigned int, float& rfValue) override
    {
        rfValue = 0.0f;
        return true;
    }
    Tolva_Blueprint const* FindBaseMissionBlueprint() override { return nullptr; }
    std::vector<AIActorFacts> axAI;
    // Visits in vector order and stops once the visitor returns false. The visitor must not add to
    // or remove from axAI, as that would invalidate the running loop.
    void ForEachLiveAIActor(AIVisitor pfnVisit, void* pContext) override
    {
        for (AIActorFacts const& rxFacts : axAI)
            if (!pfnVisit(pContext, rxFacts))
                return;
    }
    std::vector<FlareFacts> axFlares;
    void ForEachArtilleryFlare(FlareVisitor pfnVisit, void* pContext) override
    {
        for (FlareFacts const& rxFacts : axFlares)
            if (!pfnVisit(pContext, rxFacts))
                return;
    }
    void RaiseStatisticsEvent(unsigned int uEvent) override { axLog.push_back("statistic " + std::to_string(uEvent)); }
    void PlaySound(unsigned int uEvent) override { axLog.push_back("sound " + std::to_string(uEvent)); }
    // The flag becomes a suffix: id 7 with true logs "queue 7 1".
    void QueueWarning(unsigned int uId, bool bArg) override { axLog.push_back("queue " + std::to_string(uId) + (bArg ? " 1" : " 0")); }
    void RemoveWarning(unsigned int uId) override { axLog.push_back("remove " + std::to_string(uId)); }
    void QueueActionPrompt(unsigned int uPrompt, unsigned int, bool) override { axLog.push_back("prompt " + std::to_string(uPrompt)); }
    void DisplayScopeAmmo(bool bLow) override { axLog.push_back(bLow ? "scope ammo low" : "scope ammo"); }
};
