/*
 * Captures what each animation layer in a handler chain is playing, moves that capture through a
 * chunk stream, and puts it back onto a chain. SetData fills one entry per layer in chain order,
 * and Restore pairs entries with handlers by that same position. Restoring replays the recorded
 * states through the layer's graph and then corrects clip time and play flags, because playing a
 * state starts its clip afresh. Where a blend was under way, the outgoing state is played first
 * and the current one is brought in over it. A stream that fails any check leaves the record
 * empty, so a later Restore changes no layer.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_StateRecord.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace Tolva_Animation_Layer_StateRecord_Local
{
namespace
{
// Fills a state slot that holds no state. Slot 1 is the current state and slot 0 the one blending
// out, so this value in slot 0 means no blend is recorded.
constexpr uint16_t kuNoState = 0xFFFF;
// These bits go to the stream as they are and come back as controller flags, so the record's mask
// and the controller's flags must stay the same bits.
static_assert(Tolva_Animation_Layer_StateRecord::kuPlayFlags ==
                  (Tolva_AnimationController_Animation::kuFlagLoop | Tolva_AnimationController_Animation::kuFlagExtractVelocity |
                   Tolva_AnimationController_Animation::kuFlagExtractAngularVelocity | Tolva_AnimationController_Animation::kuFlagExtractMovementOffset),
              "the play flags are the clip's looping and motion extraction");
// Restore does not replay states on a layer with any of these flags; a layer in a sequence can
// still take its clip time.
constexpr unsigned int kuLeftAlone =
    Tolva_Animation_Layer_Handler::FLAG_SYNCED | Tolva_Animation_Layer_Handler::FLAG_TRIGGERABLE | Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE;

// Looks the clip up by id on every call, where id 0 means none. Callers fetch it again after
// playing a state, since the best controller may then be another one.
Tolva_AnimationController_Animation* BestClip(Tolva_Animation_Layer_Handler const& rxHandler)
{
    Tolva_Animation* const pxAnimation = rxHandler.GetAnimation();
    unsigned int const uBest = rxHandler.GetPlaybackRecord().m_uBestControllerID;
    return pxAnimation && uBest ? pxAnimation->GetControllerData().FindControllerAnimation(uBest) : nullptr;
}

bool StatesLieInTheGraph(Tolva_Animation_Layer_StateRecord::Layer const& rxLayer, Tolva_Animation_Layer_Graph const& rxGraph)
{
    // The current state must be a real one, so the no-state value is not excused here as it is in
    // the loop below. With a graph of 5 states, slots 0xFFFF and 4 pass, while 0xFFFF and 5 fail.
    if (rxLayer.auStates[1] >= rxGraph.GetNumStates())
        return false;
    for (uint16_t uState : rxLayer.auStates)
        if (uState != kuNoState && uState >= rxGraph.GetNumStates())
            return false;
    return true;
}

// A layer in a sequence keeps the states the sequence's record gave it, but
// that record holds its clip's time only roughly: the clip it plays takes
// the recorded time when it is the recorded clip.
bool TakeUpSequenceClipTime(Tolva_Animation_Layer_Handler const& rxHandler, Tolva_Animation_Layer_StateRecord::Layer const& rxLayer)
{
    // A hash of 0 counts as no recorded clip, so the time is not given to a clip that cannot be
    // matched.
    if (!(rxHandler.GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE) || !rxLayer.bTimed || !rxLayer.uClipHash)
        return false;
    Tolva_AnimationController_Animation* const pxClip = BestClip(rxHandler);
    if (!pxClip || pxClip->GetClipHash() != rxLayer.uClipHash)
        return false;
    pxClip->SetParametricTimer(rxLayer.fTimer, false);
    return true;
}

// The clip blending out before the current one in the layer's group, and
// how far the current clip's tween has run.
void RecordBlendOut(Tolva_AnimationController_Animation const& rxClip, Tolva_Animation_Layer_StateRecord::Layer& rxLayer)
{
    Tolva_AnimationController const* const pxBefore = rxClip.GetPreviousController();
    // The check for an animation controller is what makes the downcast below valid.
    if (!pxBefore || !pxBefore->IsAnimController())
        return;
    auto const& rxOut = static_cast<Tolva_AnimationController_Animation const&>(*pxBefore);
    float const fTimer = rxOut.GetParametricTimer();
    Tolva_AnimationBlend const* const pxBlend = rxClip.GetPreviousBlend();
    // Without a tween the elapsed time is 0, which on restore leaves the new blend where it
    // starts.
    float const fElapsed = pxBlend && pxBlend->IsTween() ? static_cast<Tolva_AnimationBlend_Tween const*>(pxBlend)->GetElapsed() : 0.0f;
    // Written as negated ranges so that NaN, which fails every comparison, is turned away too.
    // These are the limits ReadBlendOut enforces, so a blend recorded here is not refused when
    // read back. Returning before the first assignment keeps the blend out fields untouched.
    if (!(fTimer >= 0.0f && fTimer <= 1.0f) || !(fElapsed >= 0.0f && fElapsed <= Tolva_Animation_Layer_StateRecord::kfMaxTweenTime))
        return;
    rxLayer.bBlendOut = true;
    rxLayer.fBlendOutTimer = fTimer;
    rxLayer.uBlendOutClipHash = rxOut.GetClipHash();
    rxLayer.uBlendOutPlayFlags = rxOut.GetControllerFlags() & Tolva_Animation_Layer_StateRecord::kuPlayFlags;
    rxLayer.fTweenElapsed = fElapsed;
}

// The recorded clip at its recorded time and play flags, when the layer
// plays it.
void TakeUpClip(Tolva_AnimationController_Animation* pxClip, unsigned int uHash, float fTimer, bool bPlayFlags, unsigned int uPlayFlags)
{
    using Record = Tolva_Animation_Layer_StateRecord;
    if (!pxClip)
        return;
    // The recorded clip may have been started otherwise than the state
    // starts it (a sequence's clip the state kept plays once): it plays on
    // as it did.
    if (bPlayFlags && pxClip->GetClipHash() == uHash)
        pxClip->SetControllerFlags((pxClip->GetControllerFlags() & ~Record::kuPlayFlags) | uPlayFlags);
    // The time is set whether or not the hashes match, so a version 1 record, which carries no
    // hash, still restores its clip time.
    pxClip->SetParametricTimer(fTimer, false);
}

// The state blending out plays first, at its recorded time; false (nothing
// played) when it plays another clip than the recorded one.
bool PlayBlendOut(Tolva_Animation_Layer_Handler& rxHandler, Tolva_Animation_Layer_StateRecord::Layer const& rxLayer)
{
    Tolva_Animation_Layer_Data& rxData = rxHandler.GetLayerData();
    for (unsigned int u = 0; u < Tolva_Animation_Layer_StateRecord::kuNumStates; ++u)
        rxData.m_auStates[u] = rxLayer.auStates[u];
    // The outgoing state is made the current one for this step: recorded slots 3 and 7 become no
    // state and 3, so state 3 starts with nothing blending into it. On a false return the slots
    // stay shifted, and Restore writes them again before playing.
    rxData.m_auStates[1] = rxLayer.auStates[0];
    rxData.m_auStates[0] = kuNoState;
    rxHandler.UpdateFromInvalidState();
    Tolva_AnimationController_Animation* const pxOut = BestClip(rxHandler);
    if (!pxOut || pxOut->GetClipHash() != rxLayer.uBlendOutClipHash)
        return false;
    TakeUpClip(pxOut, rxLayer.uBlendOutClipHash, rxLayer.fBlendOutTimer, true, rxLayer.uBlendOutPlayFlags);
    return true;
}

// The current state comes in along its link from the state blending out,
// its tween as far on as it was.
void PlayCurrentInOverBlendOut(Tolva_Animation_Layer_Handler& rxHandler, Tolva_Animation_Layer_Graph const& rxGraph,
                               Tolva_Animation_Layer_StateRecord::Layer const& rxLayer)
{
    // Runs only after PlayBlendOut has succeeded, as the new clip needs the outgoing one to blend
    // from. The slots go back to their recorded values first; with 3 and 7, the link looked up is
    // the one from 3 to 7.
    Tolva_Animation_Layer_Data& rxData = rxHandler.GetLayerData();
    for (unsigned int u = 0; u < Tolva_Animation_Layer_StateRecord::kuNumStates; ++u)
        rxData.m_auStates[u] = rxLayer.auStates[u];
    Tolva_Animation_Layer_Link const* const pxLink = rxHandler.GetLink(rxGraph, rxLayer.auStates[0], rxLayer.auStates[1]);
    rxHandler.PlayNewState(rxHandler.GetState(rxGraph, rxLayer.auStates[1]), pxLink, rxHandler.FindLayerGroup(), false);
    Tolva_AnimationController_Animation* const pxClip = BestClip(rxHandler);
    if (!pxClip || rxLayer.fTweenElapsed <= 0.0f)
        return;
    Tolva_AnimationBlend* const pxBlend = pxClip->GetPreviousBlend();
    Tolva_AnimationController* const pxBefore = pxClip->GetPreviousController();
    // A single update with the whole elapsed time carries the fresh tween to where it was: one
    // recorded at 0.15 is advanced by 0.15 in one step.
    if (pxBlend && pxBlend->IsTween() && pxBefore)
        pxBlend->Update(rxLayer.fTweenElapsed, *pxBefore);
}

// Always returns false, so a reader can log, empty the record and fail in one statement.
bool Refuse(Tolva_Animation_Layer_StateRecord& rxRecord, char const* szWhy)
{
    Tolva_CommandConsole::Printf("Layer state record refused: %s; the layers start from their graphs' entries", szWhy);
    rxRecord.Reset();
    return false;
}

// The blend out fields of a version 4 layer; false with the reason.
bool ReadBlendOut(Tolva_RecordReader& rxIn, Tolva_Animation_Layer_StateRecord::Layer& rxLayer, char const*& rszWhy)
{
    using Record = Tolva_Animation_Layer_StateRecord;
    unsigned char ucBlendOut = 0;
    // The reason is set ahead of each check, so whichever one fails has already left its text for
    // the caller.
    rszWhy = "cut short";
    if (!rxIn.Read(ucBlendOut) || !rxIn.Read(rxLayer.fBlendOutTimer) || !rxIn.Read(rxLayer.uBlendOutClipHash) ||
        !rxIn.Read(rxLayer.uBlendOutPlayFlags) || !rxIn.Read(rxLayer.fTweenElapsed))
        return false;
    rszWhy = "a blend out flag other than 0 or 1";
    if (ucBlendOut > 1u)
        return false;
    rszWhy = "a blending out clip timer outside 0 to 1";
    // The finite test is needed beside the range: NaN is neither below 0 nor above 1 and would
    // otherwise pass.
    if (!std::isfinite(rxLayer.fBlendOutTimer) || rxLayer.fBlendOutTimer < 0.0f || rxLayer.fBlendOutTimer > 1.0f)
        return false;
    rszWhy = "blending out clip play flags other than looping and motion extraction";
    if ((rxLayer.uBlendOutPlayFlags & ~Record::kuPlayFlags) != 0)
        return false;
    rszWhy = "a tween time that is negative, not finite or too long";
    if (!std::isfinite(rxLayer.fTweenElapsed) || rxLayer.fTweenElapsed < 0.0f || rxLayer.fTweenElapsed > Record::kfMaxTweenTime)
        return false;
    rxLayer.bBlendOut = ucBlendOut != 0;
    return true;
}
} // namespace
} // namespace Tolva_Animation_Layer_StateRecord_Local

void Tolva_Animation_Layer_StateRecord::SetData(Tolva_Animation_Layer_Handler const& rxPrimary)
{
    using namespace Tolva_Animation_Layer_StateRecord_Local;
    Reset();
    for (Tolva_Animation_Layer_Handler const* pxHandler = &rxPrimary; pxHandler && m_axLayers.size() < kuMaxLayers;
         pxHandler = pxHandler->GetNextHandler())
    {
        // A layer without a clip still gets an entry, since skipping it would shift every later
        // layer onto the wrong handler.
        Layer& rxLayer = m_axLayers.emplace_back();
        Tolva_Animation_Layer_Data const& rxData = pxHandler->GetLayerData();
        rxLayer.uGraphIndex = rxData.m_uGraphIndex;
        for (unsigned int u = 0; u < kuNumStates; ++u)
            rxLayer.auStates[u] = rxData.m_auStates[u];
        if (Tolva_AnimationController_Animation const* const pxClip = BestClip(*pxHandler))
        {
            float const fTimer = pxClip->GetParametricTimer();
            // A time outside 0 to 1, or NaN, is stored as untimed with 0, because the reader
            // refuses any timer outside that range even when the flag is clear.
            rxLayer.bTimed = fTimer >= 0.0f && fTimer <= 1.0f;
            rxLayer.fTimer = rxLayer.bTimed ? fTimer : 0.0f;
            rxLayer.uClipHash = pxClip->GetClipHash();
            rxLayer.uPlayFlags = pxClip->GetControllerFlags() & kuPlayFlags;
            rxLayer.bPlayFlags = true;
            if (rxData.m_auStates[0] != kuNoState)
                RecordBlendOut(*pxClip, rxLayer);
        }
    }
}

void Tolva_Animation_Layer_StateRecord::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Fields are written in the order ReadFromChunkStream reads them, and all of them whatever the
    // flags say, so each layer takes the same number of bytes. A new field needs a higher version
    // and a change to the reader's byte count.
    rxStream << kuVersion << static_cast<unsigned int>(m_axLayers.size());
    for (Layer const& rxLayer : m_axLayers)
    {
        rxStream << rxLayer.uGraphIndex;
        for (uint16_t uState : rxLayer.auStates)
            rxStream << uState;
        rxStream << static_cast<unsigned char>(rxLayer.bTimed ? 1u : 0u) << rxLayer.fTimer << rxLayer.uClipHash
                 << static_cast<unsigned char>(rxLayer.bPlayFlags ? 1u : 0u) << rxLayer.uPlayFlags
                 << static_cast<unsigned char>(rxLayer.bBlendOut ? 1u : 0u) << rxLayer.fBlendOutTimer << rxLayer.uBlendOutClipHash
                 << rxLayer.uBlendOutPlayFlags << rxLayer.fTweenElapsed;
    }
}

bool Tolva_Animation_Layer_StateRecord::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Animation_Layer_StateRecord_Local;
    Reset();
    Tolva_RecordReader xIn(rxStream);
    char const* szWhy = "";
    unsigned int uVersion = 0, uCount = 0;
    if (!xIn.Read(uVersion) || !xIn.Read(uCount))
        return Refuse(*this, "cut short");
    if (uVersion == 0 || uVersion > kuVersion)
        return Refuse(*this, "unknown version");
    // Size of one layer in the stream by version. Apart from 2 bytes per state slot, version 1
    // takes 9 bytes, version 2 takes 13, version 3 takes 18 and version 4 takes 35; the last 17
    // are one flag byte and four 4-byte fields.
    unsigned int const uLayerBytes = 4u + 2u * kuNumStates + 1u + 4u + (uVersion >= 2 ? 4u : 0u) + (uVersion >= 3 ? 5u : 0u) + (uVersion >= 4 ? 17u : 0u);
    // The count comes from the stream, so it is checked before it sizes the vector.
    if (uCount > kuMaxLayers || !xIn.HasRoomFor(uCount, uLayerBytes))
        return Refuse(*this, uCount > kuMaxLayers ? "too many layers" : "cut short");
    std::vector<Layer> axLayers(uCount);
    for (Layer& rxLayer : axLayers)
    {
        unsigned char ucTimed = 0;
        if (!xIn.Read(rxLayer.uGraphIndex))
            return Refuse(*this, "cut short");
        for (uint16_t& ruState : rxLayer.auStates)
            if (!xIn.Read(ruState))
                return Refuse(*this, "cut short");
        unsigned char ucPlayFlags = 0;
        // For older versions the short circuit skips fields the stream does not hold, and these
        // keep the values a new Layer starts with.
        if (!xIn.Read(ucTimed) || !xIn.Read(rxLayer.fTimer) || (uVersion >= 2 && !xIn.Read(rxLayer.uClipHash)) ||
            (uVersion >= 3 && (!xIn.Read(ucPlayFlags) || !xIn.Read(rxLayer.uPlayFlags))))
            return Refuse(*this, "cut short");
        if (ucPlayFlags > 1u || (rxLayer.uPlayFlags & ~kuPlayFlags) != 0)
            return Refuse(*this, "clip play flags other than looping and motion extraction");
        rxLayer.bPlayFlags = ucPlayFlags != 0;
        if (ucTimed > 1u)
            return Refuse(*this, "a timed flag other than 0 or 1");
        if (!std::isfinite(rxLayer.fTimer) || rxLayer.fTimer < 0.0f || rxLayer.fTimer > 1.0f)
            return Refuse(*this, "a clip timer outside 0 to 1");
        rxLayer.bTimed = ucTimed != 0;
        if (uVersion >= 4 && !ReadBlendOut(xIn, rxLayer, szWhy))
            return Refuse(*this, szWhy);
    }
    // Layers are built aside and swapped in only once all have passed, so a failure midway never
    // leaves a partly read record.
    m_axLayers.swap(axLayers);
    return true;
}

unsigned int Tolva_Animation_Layer_StateRecord::Restore(Tolva_Animation_Layer_Handler& rxPrimary) const
{
    using namespace Tolva_Animation_Layer_StateRecord_Local;
    unsigned int uRestored = 0, uIndex = 0;
    // Stops at the shorter of chain and record; handlers beyond the recorded layers are left as
    // they are.
    for (Tolva_Animation_Layer_Handler* pxHandler = &rxPrimary; pxHandler && uIndex < m_axLayers.size();
         pxHandler = pxHandler->GetNextHandler(), ++uIndex)
    {
        Layer const& rxLayer = m_axLayers[uIndex];
        Tolva_Animation_Layer_Data& rxData = pxHandler->GetLayerData();
        Tolva_Animation_Layer_Graph const* const pxGraph = pxHandler->GetGraph();
        // Comes before the flag test below, which would pass over every layer in a sequence.
        if (TakeUpSequenceClipTime(*pxHandler, rxLayer))
        {
            ++uRestored;
            continue;
        }
        if ((pxHandler->GetFlags() & kuLeftAlone) || rxLayer.uGraphIndex != rxData.m_uGraphIndex || !pxGraph ||
            !pxHandler->FindLayerGroup() || !StatesLieInTheGraph(rxLayer, *pxGraph))
            continue;
        // PlayBlendOut stands last because it already changes the layer; the cheaper conditions
        // must hold first. If it finds another clip, the else branch plays the current state
        // alone.
        if (rxLayer.bBlendOut && rxLayer.auStates[0] != kuNoState && rxLayer.auStates[0] != rxLayer.auStates[1] &&
            PlayBlendOut(*pxHandler, rxLayer))
            PlayCurrentInOverBlendOut(*pxHandler, *pxGraph, rxLayer);
        else
        {
            for (unsigned int u = 0; u < kuNumStates; ++u)
                rxData.m_auStates[u] = rxLayer.auStates[u];
            // No blend out is under way in the rebuilt chain.
            rxData.m_auStates[0] = kuNoState;
            pxHandler->UpdateFromInvalidState();
        }
        // Done after the states are played, as the clip to correct exists only then.
        if (rxLayer.bTimed)
            TakeUpClip(BestClip(*pxHandler), rxLayer.uClipHash, rxLayer.fTimer, rxLayer.bPlayFlags, rxLayer.uPlayFlags);
        ++uRestored;
    }
    return uRestored;
}
