/*
 * Writes a sniper who radios for support, with all that he refers to: his behaviour tree, the
 * glint effect for his scope, a relay tower and his squad. Write emits them in turn, and they are
 * tied together by hashes and guids, not by pointers. The two record classes serve as nodes in the
 * tree and write the game's own action layouts.
 */
#include "Tools/ContentBuilder/tamber4_support_call_samples.h"

#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_spawn_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace Tamber4_SupportCallSamples
{
namespace
{
// The game's radio-call record: the action base record, nothing of its own.
class RadioCallRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    // Adds no override of WriteToChunkStream, so the base class writes the record unchanged.
    RadioCallRecord() : Kovo_BehaviourParams_BTA_Base(kuRadioCallType, kuRadioCallType) {}
};

// The game's suspicious-search record (version 5): its version word, then
// the action base record.
class SuspiciousSearchRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    SuspiciousSearchRecord() : Kovo_BehaviourParams_BTA_Base(kuSuspiciousSearchType, kuSuspiciousSearchType) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // The version word must come before the base record; the radio call's record has no such
        // word of its own.
        rxStream << kuSuspiciousSearchVersion;
        WriteBaseRecord(rxStream);
    }
};

// Idle for the delay, call (a failed call does not end the tree), then
// idle; alongside, search for at most the search's time (its end does not
// end the tree either), then idle.
void MakeRadioTree(Kovo_BehaviourTree& rxTree)
{
    // An idle does not end by itself, so the timer around it is what turns it into a delay and
    // lets the serial node move on.
    auto* pxDelay = new Kovo_BehaviourParams_BTD_Timer();
    pxDelay->m_xDuration = Kovo_MetaValue::MakeLiteral(kfCallDelay);
    pxDelay->LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    // A serial node goes on only after a child succeeds; hiding the call's failure lets the
    // closing idle run either way.
    auto* pxCall = new Kovo_BehaviourParams_BTD_AlwaysSucceed();
    pxCall->LinkChild(new RadioCallRecord());
    auto* pxSteps = new Kovo_BehaviourParams_BTM_Serial();
    pxSteps->LinkChild(pxDelay);
    pxSteps->LinkChild(pxCall);
    pxSteps->LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    auto* pxSearchTime = new Kovo_BehaviourParams_BTD_Timer();
    pxSearchTime->m_xDuration = Kovo_MetaValue::MakeLiteral(kfSearchTime);
    pxSearchTime->LinkChild(new SuspiciousSearchRecord());
    // Wraps the timer and not the search itself, so it covers both a search that fails and one cut
    // off by the time limit. With the two swapped, the timer's own result would reach the serial
    // node.
    auto* pxSearch = new Kovo_BehaviourParams_BTD_AlwaysSucceed();
    pxSearch->LinkChild(pxSearchTime);
    auto* pxLook = new Kovo_BehaviourParams_BTM_Serial();
    pxLook->LinkChild(pxSearch);
    pxLook->LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    // Runs the call and the search side by side. Both branches close with an untimed idle, so
    // neither runs out and ends the tree early.
    auto* pxBoth = new Kovo_BehaviourParams_BTM_Parallel();
    pxBoth->SetPolicy(kiBothRun);
    pxBoth->LinkChild(pxSteps);
    pxBoth->LinkChild(pxLook);
    // Only the root is handed over; the other nodes hang below it through their links.
    rxTree.AdoptNodes(pxBoth);
}

void WriteRadioTree(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    // Must equal the number of trees streamed before the chunk closes.
    out << static_cast<int>(kuTrees);
    Kovo_BehaviourTree xTree(Tolva_GetHashID(kszRadioTree));
    MakeRadioTree(xTree);
    xTree.WriteToChunkStream(out);
    out.WriteChunk_End();
}
// The glint the HUD's sniper warning shows on his scope: one small bright
// flare, gone in a quarter of a second.
void WriteScopeGlint(Tolva_Chunk_Stream& out)
{
    Tolva_PFX_Particle_Template flare;
    // Both graphs span 0 to 1: the flare keeps its brightness but fades from alpha 1 to 0 while it
    // grows sixfold, from 0.05 to 0.3.
    flare.m_xColourGraph.Initialise(2, Tolva_RGBA(1.0f, 1.0f, 0.9f, 1.0f), Tolva_RGBA(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 1.0f);
    flare.m_xSizeGraph.Initialise(2, Tolva_Vector_2(0.05f, 0.05f), Tolva_Vector_2(0.3f, 0.3f), 0.0f, 1.0f);
    flare.m_fLifetime = kfGlintSeconds;
    flare.m_xTexture.m_xTextureName = "smoke.dds";
    // The templates form a chain by hash: the effect names the source and the source names this
    // particle, so each name must be hashed from the same constant on both sides.
    Tolva_Chunk_PFX_ParticleTemp::Create(out, Tolva_GetHashID(kszGlintFlare), kszGlintFlare, flare, Tolva_PFX_Particle_Template::kiMaxVersion);

    Tolva_PFX_Source_Template source;
    source.m_uParticleTemplateHash = Tolva_GetHashID(kszGlintFlare);
    // Holds the glint to a single flare, although the flat rate of 60 and the release probability
    // of 1 would allow more.
    source.m_uMaxParticles = 1;
    source.m_fReleaseRateScale = 1.0f;
    source.m_fSourceLifetime = kfGlintSeconds;
    source.m_xReleaseRateGraph.Initialise(2, 60.0f, 60.0f, 0.0f, 1.0f);
    source.m_xReleaseProbabilityGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
    Tolva_Chunk_PFX_SourceTemp::Create(out, Tolva_GetHashID(kszGlintSource), kszGlintSource, source, Tolva_PFX_Source_Template::kiMaxVersion);

    Tolva_PFX_Effect_Template glint;
    glint.m_xSources.resize(1);
    glint.m_xSources[0].m_uTemplateHash = Tolva_GetHashID(kszGlintSource);
    glint.m_fDuration = kfGlintSeconds;
    Tolva_Chunk_PFX_EffectTemp::Create(out, kuGlintEffectHash, kszGlintEffect, glint, Tolva_PFX_Effect_Template::kiMaxVersion);
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    WriteRadioTree(out);
    WriteScopeGlint(out);
    float const* const pfArea = kafTowerArea;
    Tamber4_SpawnSamples::WriteRelayTower(out, kuTowerGuid, Tolva_Bounding_Box(pfArea[0], pfArea[1], pfArea[2], pfArea[3], pfArea[4], pfArea[5]));
    Tolva_Vector_3 const xAt(kafSoldierAt[0], kafSoldierAt[1], kafSoldierAt[2]);
    // kafLookAt holds x and z, so its index 1 pairs with xAt.z. The height is left at 0 to turn
    // him level, without tilting him up or down.
    Tolva_Vector_3 xLook(kafLookAt[0] - xAt.x, 0.0f, kafLookAt[1] - xAt.z);
    // The look-at point must differ from his position in x or z, or there is no direction to
    // normalise.
    xLook.Normalise();
    // Turns the +z axis onto the look direction; a target straight along +x, for example, gives a
    // quarter turn about the vertical.
    Tolva_Quat const xFacing = Tolva_Quat::ShortestArc(Tolva_Vector_3(0.0f, 0.0f, 1.0f), xLook);
    Tamber4_SoldierSamples::WriteSoldier(out, kuSoldierGuid, kuSquadGuid, xAt, Tolva_GetHashID(kszSniperBlueprint),
                                         Tolva_GetHashID(kszRadioTree), &xFacing);
    // Uses the same two guids as the soldier's record above, so that man and squad name each
    // other.
    Tamber4_SquadSamples::WriteSquad(out, kuSquadGuid, kuSoldierGuid, kuSoldiers);
}
} // namespace Tamber4_SupportCallSamples
