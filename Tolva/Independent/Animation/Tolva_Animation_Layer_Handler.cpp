/*
 * Runs one entity's animation layers: a primary handler for the full body heads a linked chain of
 * secondary handlers, and they share one full-body record with the property cache and the handler
 * list. Set-up goes SetAnimation or CreateAnimation, then Initialise, then Update on the primary
 * once per frame. Update refreshes the cache, replans each layer's path of state indices and
 * starts new content under the layer's controller group when the path moves on. In a path, slot 0
 * is the state blending out, slot 1 the current one and slot 2 the next, with 0xFFFF for none.
 * Synced secondaries own no group: they play inside the full body's and change along with it.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolate.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

#include <algorithm>

namespace Tolva_Animation_Layer_Handler_Local
{
namespace
{
// Bits the group set-up keeps from the handler's old flags.
constexpr unsigned int kuKeptOnGroupSetUp = 0x40u | 0x1000u | 0x2000u | 0x8000u | 0x20000u | 0x40000u | 0x80000u | 0xFF800000u;
constexpr unsigned int kuGroupFlags = 5;
constexpr unsigned int kuGroupSharesTweenStore = 0x40000;
constexpr unsigned int kuNullFlags = 5;
constexpr unsigned int kuFadeNullFlags = 13;

// The layer list holds the full-body graphs first and the secondary ones behind them. With 3
// full-body graphs in a list of 10, indices 3 to 9 pass; 0 to 2 and anything from 10 up are
// refused.
bool IsSecondaryGraph(unsigned int uGraphIndex)
{
    return uGraphIndex >= Tolva_Animation_Layer_System::s_uNumFullBodyLayerGraphs &&
           uGraphIndex < Tolva_Animation_Layer_System::s_xLayerList.GetCount();
}

// Property ranges are kept as signed 16-bit indices, so the count is capped at 0x7FFF before the
// cast; a larger one would turn negative and read as an empty range.
int16_t KeyCount(Tolva_Animation_Layer_Graph const& rxGraph)
{
    return static_cast<int16_t>(std::min<unsigned int>(rxGraph.m_xLookupTable.m_xKeys.GetCount(), 0x7FFF));
}
} // namespace
} // namespace Tolva_Animation_Layer_Handler_Local

// ---------------------------------------------------------------- life cycle

Tolva_Animation_Layer_Handler::Tolva_Animation_Layer_Handler(Tolva_Animation_Layer_Handler* pxPrimary)
    : m_pxFullBody(pxPrimary ? pxPrimary->m_pxFullBody : std::make_shared<Tolva_Animation_Layer_FullBodyData>(this)), m_bOwnsList(pxPrimary == nullptr)
{
}

// The order matters: the secondaries go while the shared full-body record still stands, because
// each of their destructors takes its own entry out of the handler list there.
Tolva_Animation_Layer_Handler::~Tolva_Animation_Layer_Handler()
{
    // Only an animation made by CreateAnimation is deleted here; one handed in through
    // SetAnimation stays with its caller.
    if (m_uFlags & FLAG_OWNS_ANIMATION)
        delete m_pxAnimation;
    m_pxAnimation = nullptr;
    DestroySecondaryChain();
    // Any handler may have been queued: a freed one left in the update list
    // would be updated next frame.
    Tolva_Animation_Layer_System::RemoveFromUpdateList(this);
    if (m_bOwnsList)
        m_pxFullBody->GetHandlerList().Clear();
    else
        m_pxFullBody->RemoveHandler(this);   // wherever it stands: a later layer must not find it
}

// Deletes the secondaries in a loop, not by nested destructors. For a chain A, B, C each one's
// next link is cleared before its delete, so its own call of this method finds nothing and the
// loop frees A, B and C once each.
void Tolva_Animation_Layer_Handler::DestroySecondaryChain()
{
    Tolva_Animation_Layer_Handler* pxNext = m_pxNextHandler;
    m_pxNextHandler = nullptr;
    // The synced chain threads through handlers that also stand in the main chain, so it is only
    // dropped; deleting along it would free them twice.
    m_pxNextSyncedHandler = nullptr;
    while (pxNext)
    {
        // Read before the delete, as the link lives inside the handler about to be freed.
        Tolva_Animation_Layer_Handler* const pxFollowing = pxNext->m_pxNextHandler;
        pxNext->m_pxNextHandler = nullptr;   // each secondary destroys only itself
        delete pxNext;
        pxNext = pxFollowing;
    }
}

// Chooses the graph for a full-body handler and drops the old path. An index that is not a
// full-body graph leaves graph index 0 with a name hash of 0.
void Tolva_Animation_Layer_Handler::SetAnimation_Internal(unsigned int uGraphIndex)
{
    m_xLayerData.Reset();
    m_xLayerData.m_uGraphIndex = 0;
    m_uGraphNameHash = 0;
    if (uGraphIndex < Tolva_Animation_Layer_System::s_uNumFullBodyLayerGraphs && uGraphIndex < Tolva_Animation_Layer_System::s_xLayerList.GetCount())
    {
        m_xLayerData.m_uGraphIndex = uGraphIndex;
        m_uGraphNameHash = Tolva_Animation_Layer_System::s_xLayerList[uGraphIndex].m_uNameHash;
    }
}

// Borrows the caller's animation: with FLAG_OWNS_ANIMATION cleared, neither Shutdown nor the
// destructor deletes it. The graph index is set first and survives, because Shutdown saves it
// around its own reset. Initialise must follow to build the layers.
void Tolva_Animation_Layer_Handler::SetAnimation(Tolva_Animation* pxAnimation, unsigned int uGraphIndex)
{
    SetAnimation_Internal(uGraphIndex);
    Shutdown();
    if (pxAnimation)
    {
        m_pxAnimation = pxAnimation;
        m_uFlags &= ~FLAG_OWNS_ANIMATION;
    }
}

// State indices mean something only within their own graph, so the path is dropped when the index
// changes and kept when it does not. The name hash is taken over in both cases.
void Tolva_Animation_Layer_Handler::SetLayerIndex(unsigned int uGraphIndex, unsigned int uNameHash)
{
    if (uGraphIndex != m_xLayerData.m_uGraphIndex)
    {
        m_xLayerData.Reset();
        m_xLayerData.m_uGraphIndex = uGraphIndex;
    }
    m_uGraphNameHash = uNameHash;
}

// The handler stores an index and looks the graph up on each call. An index past the list gives
// null, which callers take as a layer with nothing to do.
Tolva_Animation_Layer_Graph const* Tolva_Animation_Layer_Handler::GetGraph() const
{
    return m_xLayerData.m_uGraphIndex < Tolva_Animation_Layer_System::s_xLayerList.GetCount()
               ? &Tolva_Animation_Layer_System::s_xLayerList[m_xLayerData.m_uGraphIndex]
               : nullptr;
}

// Builds the chain and hands out slices of the shared property cache. With 5 full-body keys and
// secondaries of 3, 0 and 2 keys, the ranges are 0 to 4, 5 to 7, 0 to -1 (empty) and 8 to 9, and
// the cache is made for 10 values. Calling it again replaces the earlier chain.
void Tolva_Animation_Layer_Handler::Initialise()
{
    using namespace Tolva_Animation_Layer_Handler_Local;
    // The old chain goes before the list is cleared, since its destructors still look for their
    // entries in that list.
    DestroySecondaryChain();
    m_pxFullBody->GetHandlerList().Clear();
    unsigned int const uIndex = m_xLayerData.m_uGraphIndex;
    if (uIndex >= Tolva_Animation_Layer_System::s_uNumFullBodyLayerGraphs || uIndex >= Tolva_Animation_Layer_System::s_xLayerList.GetCount())
        return;
    Tolva_Animation_Layer_Graph const& rxGraph = Tolva_Animation_Layer_System::s_xLayerList[uIndex];
    m_pxFullBody->SetGraph(&rxGraph);
    int16_t const iKeys = KeyCount(rxGraph);
    m_iPropertyStart = 0;
    // A graph without keys gives an end of -1 with a start of 0, which GetPropertyContext
    // recognises as an empty range.
    m_iPropertyEnd = static_cast<int16_t>(iKeys - 1);
    InitialiseGroup(m_pxAnimation, uIndex, true, false, false, false, true, false);
    m_pxFullBody->GetHandlerList().Append(this);
    // Without an animation the set-up ends here: only the primary stands in the list, no
    // secondaries exist and the property cache is not sized.
    if (!m_pxAnimation)
        return;

    // Counted as an int, so that adding up many layers cannot wrap a 16-bit value. Only the ranges
    // stored in the handlers are clamped to 0x7FFF.
    int iRunningKeys = iKeys;
    Tolva_Animation_Layer_Handler* pxLast = this;
    Tolva_Animation_Layer_Handler* pxLastSynced = this;
    for (Tolva_Animation_Layer_Secondary const& rxSecondary : rxGraph.m_xSecondaries)
    {
        if (!IsSecondaryGraph(rxSecondary.m_uLayerGraphIndex))
        {
            // No handler, but the entry keeps the later handlers on their
            // layer hashes.
            m_pxFullBody->GetHandlerList().Append(nullptr);
            // For three entries of which the second is unusable, the list reads full body, first
            // handler, null, third handler, while the linked chain holds just the two real
            // secondaries.
            continue;
        }
        Tolva_Animation_Layer_Graph const& rxSecondaryGraph = Tolva_Animation_Layer_System::s_xLayerList[rxSecondary.m_uLayerGraphIndex];
        Tolva_Animation_Layer_Handler* const pxHandler = CreateSecondaryHandler();
        bool const bSynced = (rxSecondary.m_uFlags & Tolva_Animation_Layer_Secondary::FLAG_SYNCED) != 0;
        if (bSynced)
            m_uFlags |= FLAG_HAS_SYNCED_LAYERS;
        pxHandler->m_uGraphNameHash = rxSecondaryGraph.m_uNameHash;
        pxHandler->InitialiseGroup(m_pxAnimation, rxSecondary.m_uLayerGraphIndex, false, bSynced,
                                   (rxSecondary.m_uFlags & Tolva_Animation_Layer_Secondary::FLAG_DELTA) != 0,
                                   (rxSecondary.m_uFlags & Tolva_Animation_Layer_Secondary::FLAG_SHARES_TWEENS) != 0,
                                   (rxSecondary.m_uFlags & Tolva_Animation_Layer_Secondary::FLAG_STARTS_INACTIVE) == 0,
                                   rxSecondaryGraph.m_bTriggerable);
        int16_t const iSecondaryKeys = KeyCount(rxSecondaryGraph);
        if (iSecondaryKeys > 0)
        {
            pxHandler->m_iPropertyStart = static_cast<int16_t>(std::min(iRunningKeys, 0x7FFF));
            pxHandler->m_iPropertyEnd = static_cast<int16_t>(std::min(iRunningKeys + iSecondaryKeys - 1, 0x7FFF));
            iRunningKeys += iSecondaryKeys;
        }
        else
        {
            pxHandler->m_iPropertyStart = 0;
            pxHandler->m_iPropertyEnd = -1;
        }
        // Appending at the tail keeps the chain in the order of the graph's entries. Update walks
        // it in that order, and UpdateActiveStatus assigns its mask bits by position in it.
        pxLast->m_pxNextHandler = pxHandler;
        pxLast = pxHandler;
        if (bSynced)
        {
            // A second chain through the synced handlers alone, starting at the full body, so that
            // the checks for synced changes need not visit the other layers.
            pxLastSynced->m_pxNextSyncedHandler = pxHandler;
            pxLastSynced = pxHandler;
        }
        m_pxFullBody->GetHandlerList().Append(pxHandler);
    }
    // Synced layers read the full body's overrides on top of the owner's
    // values: a separate array of final values.
    m_pxFullBody->Initialise(static_cast<unsigned int>(iRunningKeys), rxGraph.m_xBlueprintHashes.GetCount(), &rxGraph,
                             (m_uFlags & FLAG_HAS_SYNCED_LAYERS) != 0);
}

// Sets a handler's flags, graph and controller group for a new start. The flags are rebuilt from
// the bools plus the few bits in kuKeptOnGroupSetUp, so whatever else an earlier run left set is
// gone.
void Tolva_Animation_Layer_Handler::InitialiseGroup(Tolva_Animation* pxAnimation, unsigned int uGraphIndex, bool bPrimary, bool bSynced, bool bDelta,
                                                    bool bSharesTweens, bool bActive, bool bTriggerable)
{
    using namespace Tolva_Animation_Layer_Handler_Local;
    m_pxAnimation = pxAnimation;
    ResetAnimDataAndIDs();
    m_uLayerGroupID = 0;
    m_uSequenceState = 0xFFFF;
    // FLAG_PROPERTIES_CHANGED is set from the start, so that the first update plans a path even if
    // the cache reports no change that frame.
    unsigned int uFlags = (m_uFlags & kuKeptOnGroupSetUp) | FLAG_COMPOUND_UPDATES | FLAG_PROPERTIES_CHANGED;
    uFlags |= (bPrimary ? FLAG_PRIMARY : 0u) | (bSynced ? FLAG_SYNCED : 0u) | (bDelta ? FLAG_DELTA : 0u) | (bSharesTweens ? FLAG_SHARES_TWEENS : 0u) |
              (bTriggerable ? FLAG_TRIGGERABLE : 0u) | (bActive ? FLAG_ACTIVE : 0u);
    m_uFlags = uFlags;
    if (uGraphIndex != m_xLayerData.m_uGraphIndex)
    {
        m_xLayerData.Reset();
        m_xLayerData.m_uGraphIndex = uGraphIndex;
    }
    // A synced layer leaves with group ID 0. AddSyncedLayers gives it the ID of the full body's
    // group when that one starts to play.
    if (bSynced || !pxAnimation || uGraphIndex >= Tolva_Animation_Layer_System::s_xLayerList.GetCount())
        return;
    Tolva_Animation_Layer_Graph const& rxGraph = Tolva_Animation_Layer_System::s_xLayerList[uGraphIndex];
    Tolva_Animation_ControllerData& rxControllers = pxAnimation->GetControllerData();
    // Layers find their groups by the graph's name, so that the game and
    // the tools can name a layer's group without knowing its handler.
    unsigned int const uID = Tolva_GetHashID(rxGraph.m_xName.c_str());
    unsigned int const uGroupFlags = kuGroupFlags | ((m_uFlags & FLAG_SHARES_TWEENS) ? kuGroupSharesTweenStore : 0u);
    // A refused group leaves its blend with the caller.
    Tolva_AnimationBlend* const pxBlend = bPrimary ? nullptr : new Tolva_AnimationBlend(1.0f);
    Tolva_AnimationController_Group* const pxGroup =
        rxControllers.CreateControllerGroup(uID, uGroupFlags, bPrimary ? s_uGroupPriority : s_uSecondaryGroupPriority,
                                            pxBlend, rxControllers.GetRootGroup(), pxAnimation);
    // With a refused group the ID stays 0, so FindLayerGroup returns null and UpdateLayerGraph
    // leaves the layer alone. For the primary pxBlend is null and the delete does nothing.
    if (!pxGroup)
    {
        delete pxBlend;
        return;
    }
    m_uLayerGroupID = uID;
    // A triggered layer does not plan a path in its update, so it is given a null controller now
    // and its group is not empty while it waits for a trigger.
    if (m_uFlags & FLAG_TRIGGERABLE)
        rxControllers.CreateControllerNull(Tolva_AnimationController::kuFlagAutomaticID, kuNullFlags | Tolva_AnimationController::kuFlagAutomaticID,
                                           s_uAnimPriority, (m_uFlags & FLAG_DELTA) != 0, nullptr, pxGroup, pxAnimation);
}

// Takes the handler back to an inactive state from which Initialise can start again: the graph
// index is kept, and so is a borrowed animation pointer. With FLAG_ACTIVE cleared, Update does
// nothing until the set-up has run anew.
void Tolva_Animation_Layer_Handler::Shutdown()
{
    DestroySecondaryChain();
    if ((m_uFlags & FLAG_OWNS_ANIMATION) && m_pxAnimation)
    {
        delete m_pxAnimation;
        m_pxAnimation = nullptr;
        m_uFlags &= ~FLAG_OWNS_ANIMATION;
    }
    // The full-body record is shared with the secondaries, so only the handler that owns the list
    // may shut it down.
    if (m_bOwnsList)
        m_pxFullBody->Shutdown();
    // The path is dropped but the choice of graph must outlive the reset, since Initialise reads
    // it from here.
    unsigned int const uGraphIndex = m_xLayerData.m_uGraphIndex;
    m_xLayerData.Reset();
    m_xLayerData.m_uGraphIndex = uGraphIndex;
    ResetAnimData();
    m_uFlags &= ~FLAG_ACTIVE;
    m_uLayerGroupID = 0;
}

// One frame for the whole chain, called on the primary. Property values come first, then the
// synced layers' paths, then each layer in chain order, because the full body decides in its own
// step whether a synced layer has new content to play.
void Tolva_Animation_Layer_Handler::Update()
{
    if (!m_pxAnimation)
        return;
    // Consumed by the first call that has an animation, even if the handler is inactive at that
    // moment; a call without an animation leaves it set.
    if (m_bSkipNextUpdate)
    {
        m_bSkipNextUpdate = false;
        return;
    }
    if (!(m_uFlags & FLAG_ACTIVE))
        return;
    Tolva_Animation_Layer_FullBodyData& rxFullBody = *m_pxFullBody;
    // Blueprints are resolved on the first update that finds them outstanding, and before any
    // state that could need one is played.
    if (!(rxFullBody.GetFlags() & Tolva_Animation_Layer_FullBodyData::FLAG_BLUEPRINTS_RESOLVED))
        rxFullBody.UpdateAllBlueprints();
    bool const bChanged = UpdatePropertyKeyOffsets();
    UpdateOrientEulers();
    // Must run before the loop: CheckSyncedLayerGraphs compares the synced layers' desired states
    // with what they play, and would miss this frame's change if they were planned later.
    if (bChanged)
        UpdateSyncedLayerGraphs();
    for (Tolva_Animation_Layer_Handler* pxHandler = this; pxHandler; pxHandler = pxHandler->m_pxNextHandler)
    {
        // The cache is refreshed once for everyone, so each handler has to be told. The flag stays
        // set until ReplanPath uses it, for instance while a layer is in a sequence.
        if (bChanged)
            pxHandler->m_uFlags |= FLAG_PROPERTIES_CHANGED;
        pxHandler->UpdateLayerGraph();
    }
}

// The counterpart of SetAnimation for an animation the handler makes itself. Shutdown runs first
// and deletes an animation owned from before; overwriting the pointer without it would leak that
// one.
void Tolva_Animation_Layer_Handler::CreateAnimation(unsigned int uAnimationID, unsigned int uGraphIndex)
{
    SetAnimation_Internal(uGraphIndex);
    Shutdown();
    m_pxAnimation = new Tolva_Animation(uAnimationID);
    m_uFlags |= FLAG_OWNS_ANIMATION;
}

void Tolva_Animation_Layer_Handler::SetSkin(unsigned int uSkinHash, unsigned int uSlot)
{
    if (m_pxAnimation)
        m_pxAnimation->SetSkin(uSkinHash, uSlot);
}

// ---------------------------------------------------------------- properties

Tolva_AnimLayer_AStar::Context Tolva_Animation_Layer_Handler::GetPropertyContext() const
{
    Tolva_AnimLayer_AStar::Context xContext;
    Tolva_Animation_Layer_PropertyCache const& rxCache = m_pxFullBody->GetPropertyCache();
    // A default context, without values, stands for an empty range and for one that reaches past
    // the cache, as before the cache has been sized.
    if (m_iPropertyEnd < m_iPropertyStart || m_iPropertyStart < 0 || static_cast<unsigned int>(m_iPropertyEnd) >= rxCache.GetCount())
        return xContext;
    // Hands out this layer's slice of the final values, overrides included. For a range of 5 to 7
    // the pointer stands at value 5 and the count is 3.
    xContext.m_piPropertyValues = rxCache.GetFinalValues() + m_iPropertyStart;
    xContext.m_uNumPropertyValues = static_cast<unsigned int>(m_iPropertyEnd - m_iPropertyStart + 1);
    return xContext;
}

// Reads the property values into the shared cache and tells whether any moved. False also means
// that there was nothing to read or that the values are being held still.
bool Tolva_Animation_Layer_Handler::UpdatePropertyKeyOffsets()
{
    Tolva_Animation_Layer_Graph const* const pxGraph = m_pxFullBody->GetGraph();
    Tolva_Animation_Layer_PropertyCache& rxCache = m_pxFullBody->GetPropertyCache();
    if (!pxGraph || !rxCache.GetCount())
        return false;
    // A sequence may hold the values still while it plays and tweens out.
    if (rxCache.IsFilled() && IsLockingProperties())
        return false;
    // The handler travels through the context pointer, as the lambda captures nothing. A property
    // the system does not supply keeps the default kind, so Refresh can tell it from a real value
    // of 0.
    auto const Lookup = [](void* pContext, unsigned int uHash) {
        Tolva_Animation_Layer_PropertyCache::Value xValue;
        int iValue = 0;
        if (Tolva_Animation_Layer_System::GetPropertyValue(static_cast<Tolva_Animation_Layer_Handler const*>(pContext), uHash, iValue))
        {
            xValue.m_eKind = Tolva_Animation_Layer_PropertyCache::VALUE_INT;
            xValue.m_iValue = iValue;
        }
        return xValue;
    };
    bool const bChanged = rxCache.Refresh(pxGraph->m_xLookupTable, Lookup, this);
    if (bChanged && (m_uFlags & FLAG_HAS_SYNCED_LAYERS))
        UpdatePropertyKeyOffsetsSync();
    return bChanged;
}

// Rebuilds the final values from the owner's values and the current state's overrides. If the
// owner's value in slot 3 is 1 and the state sets it to 4, synced layers see 4; once a state
// without that override is current, they see 1 again.
void Tolva_Animation_Layer_Handler::UpdatePropertyKeyOffsetsSync()
{
    if (!(m_uFlags & FLAG_PRIMARY) || !(m_uFlags & FLAG_HAS_SYNCED_LAYERS))
        return;
    Tolva_Animation_Layer_PropertyCache& rxCache = m_pxFullBody->GetPropertyCache();
    // Starting from the raw values each time is what removes the overrides of a state that has
    // been left.
    rxCache.CopyRawToFinal();
    Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
    if (!pxGraph)
        return;
    Tolva_Animation_Layer_State const* const pxState = GetState(*pxGraph, m_xLayerData.GetCurrent());
    if (!pxState)
        return;
    // While the full body is in a state, its synced layers see the state's
    // overrides on top of the owner's values.
    for (unsigned int u = 0; u < Tolva_Animation_Layer_State::kuNumOverrides; ++u)
    {
        unsigned int const uSlot = pxState->m_auOverrideSlots[u];
        // A slot outside the cache ends the list, so overrides have to be packed from the front of
        // the array.
        if (uSlot >= rxCache.GetCount())
            break;
        // 0xFF leaves the owner's value in this slot, but unlike an invalid slot it does not end
        // the list.
        if (pxState->m_auOverrideValues[u] != 0xFF)
            rxCache.SetFinalValue(uSlot, pxState->m_auOverrideValues[u]);
    }
}

// ---------------------------------------------------------------- per-frame update

bool Tolva_Animation_Layer_Handler::IsSequenceStatePlaying() const
{
    // FLAG_IN_SEQUENCE alone is not enough: with a sequence state of 0xFFFF the sequence has been
    // asked for but none of its states is playing yet. UpdatePathAndChangeFlags treats that case
    // on its own.
    return (m_uFlags & FLAG_PRIMARY) && (m_uFlags & FLAG_IN_SEQUENCE) && m_uSequenceState != 0xFFFF;
}

// Arrived means that the current state is the desired one and nothing is blending out. With
// bAllowBlendOut a blend from the state to itself also counts: previous 4, current 4, desired 4
// passes, previous 2 does not.
bool Tolva_Animation_Layer_Handler::IsInDesiredState(bool bAllowBlendOut) const
{
    uint16_t const uCurrent = m_xLayerData.GetCurrent();
    if (uCurrent != m_xLayerData.GetDesired())
        return false;
    uint16_t const uPrevious = m_xLayerData.m_auStates[0];
    return uPrevious == 0xFFFF || (bAllowBlendOut && uPrevious == uCurrent);
}

// Values are stored as bytes relative to the key's minimum, so a relative value below 0 or above
// 255 matches nothing. A key of 0xFF marks an unused entry and is skipped, not taken as the end.
bool Tolva_Animation_Layer_Handler::IsPropertyValueSpecified(Tolva_Animation_Layer_State const& rxState, int iKeyIndex, int iRelativeValue)
{
    for (unsigned int u = 0; u < Tolva_Animation_Layer_State::kuNumSpecified; ++u)
        if (rxState.m_auSpecifiedKeys[u] != 0xFF && rxState.m_auSpecifiedKeys[u] == iKeyIndex && rxState.m_auSpecifiedValues[u] == iRelativeValue)
            return true;
    return false;
}

// Tells whether the current state was chosen for this very property value. With bCheckNext the
// next state must specify it too, unless there is none or it is a sequence state, which is
// accepted as it is.
bool Tolva_Animation_Layer_Handler::IsPropertyValueSpecifiedForCurrentState(unsigned int uPropertyHash, int iValue, bool bCheckNext) const
{
    Tolva_Animation_Layer_Graph const* const pxGraph = (m_uFlags & FLAG_ACTIVE) ? GetGraph() : nullptr;
    int const iKey = pxGraph ? pxGraph->m_xLookupTable.FindKeyIndex(uPropertyHash) : -1;
    if (iKey < 0)
        return false;
    // States store values counted from the key's minimum: with a minimum of 10, an actual value of
    // 12 is looked for as 2.
    int const iRelative = iValue - pxGraph->m_xLookupTable.m_xKeys[static_cast<unsigned int>(iKey)].m_iMinimum;
    Tolva_Animation_Layer_State const* const pxCurrent = GetState(*pxGraph, m_xLayerData.GetCurrent());
    if (!pxCurrent || !IsPropertyValueSpecified(*pxCurrent, iKey, iRelative))
        return false;
    uint16_t const uNext = m_xLayerData.GetNext();
    if (!bCheckNext || uNext == 0xFFFF)
        return true;
    Tolva_Animation_Layer_State const* const pxNext = GetState(*pxGraph, uNext);
    if (!pxNext)
        return false;
    return pxNext->m_uKind == Tolva_Animation_Layer_State::KIND_SEQUENCE || IsPropertyValueSpecified(*pxNext, iKey, iRelative);
}

// Only the paths are brought up to date here. The new content starts when the full body plays,
// through AddSyncedLayers.
void Tolva_Animation_Layer_Handler::UpdateSyncedLayerGraphs()
{
    for (Tolva_Animation_Layer_Handler* pxHandler = m_pxNextSyncedHandler; pxHandler; pxHandler = pxHandler->m_pxNextSyncedHandler)
        if (pxHandler->m_uFlags & FLAG_ACTIVE)
            Tolva_Animation_Layer_System::UpdateAnimationLayerDataSynced(pxHandler->m_xLayerData, pxHandler->GetPropertyContext());
}

// One layer's step: retire a finished blend-out, replan, then change state if the finish rule, the
// link and the synced layers allow it. Triggered and synced layers leave early, since they do not
// choose when to change.
void Tolva_Animation_Layer_Handler::UpdateLayerGraph()
{
    if (!(m_uFlags & FLAG_ACTIVE))
        return;
    if (m_uFlags & FLAG_TRIGGERABLE)
    {
        // A triggered layer plays only when asked.
        if (m_uFlags & FLAG_TRIGGER_PENDING)
        {
            m_uFlags &= ~FLAG_TRIGGER_PENDING;
            UpdateTriggerable();
        }
        m_uFlags &= ~FLAG_MOVE_QUEUED;
        return;
    }
    // What a synced layer plays is decided in the full body's step; here its running content is
    // only kept up to date.
    if (m_uFlags & FLAG_SYNCED)
    {
        UpdateCompoundAnims();
        UpdateParametricTime();
        return;
    }
    Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
    Tolva_AnimationController_Group* const pxGroup = FindLayerGroup();
    if (!pxGraph || !pxGroup)
        return;
    // Before the planning, which branches on slot 0: a blend-out that ended this frame then no
    // longer holds up a change in the same frame.
    CheckBlendOutFinished();
    // Taken before the planning, so that a layer which has just received its first state can be
    // told from one that already had a state.
    uint16_t const uCurrentBefore = m_xLayerData.GetCurrent();
    ChangeDecision xDecision = UpdatePathAndChangeFlags();
    bool bForce = (m_uFlags & FLAG_FORCE_CHANGE) || xDecision.m_bSyncedChanged || xDecision.m_bInvalidated;
    uint16_t const uCurrent = m_xLayerData.GetCurrent();
    if (uCurrentBefore == 0xFFFF && uCurrent != 0xFFFF && !pxGroup->GetFirstChild())
        UpdateFromInvalidState();
    else if (xDecision.m_bMayChange)
    {
        // The state can stay the same while its blueprint has become another one. This may raise
        // bForce and supply a link, which lets the change below go ahead although next and current
        // are equal.
        if (m_pxCurrentBlueprint && m_xLayerData.GetNext() == uCurrent)
            CheckForBlueprintChange(bForce, xDecision.m_pxLink);
        if (m_xLayerData.GetNext() != uCurrent || bForce)
        {
            UpdateLayerGraphCanChangeState(*pxGraph, xDecision.m_pxLink, uCurrent, m_xLayerData.GetNext(), xDecision.m_fRemaining,
                                           xDecision.m_bSyncedChanged, bForce);
            m_uFlags &= ~FLAG_FORCE_CHANGE;
            m_fForcedTweenTime = kfDefaultTweenTime;
        }
    }
    UpdateCompoundAnims();
    UpdateParametricTime();
    if (IsSequenceStatePlaying())
    {
        m_uFlags |= FLAG_PLAYING_SEQUENCE_STATE;
        UpdateLayerGraphPlayingSequence(pxGroup);
    }
    else
        m_uFlags &= ~FLAG_PLAYING_SEQUENCE_STATE;
    m_uFlags &= ~FLAG_MOVE_QUEUED;
}

// Ends the blend-out once the old content is gone. A missing group, a single controller or a
// second one ordered below s_uAnimPriority all clear slot 0. FLAG_TWEENING_OUT is looked at only
// in a call that already finds slot 0 empty.
void Tolva_Animation_Layer_Handler::CheckBlendOutFinished()
{
    if (m_xLayerData.m_auStates[0] != 0xFFFF)
    {
        // Done once nothing of the old state is left behind the newest
        // controller of the layer.
        Tolva_AnimationController_Group const* const pxGroup = FindLayerGroup();
        Tolva_AnimationController const* const pxFirst = pxGroup ? pxGroup->GetFirstChild() : nullptr;
        Tolva_AnimationController const* const pxSecond = pxFirst ? pxFirst->GetNextController() : nullptr;
        if (!pxSecond || pxSecond->GetOrderKey() < s_uAnimPriority)
            m_xLayerData.m_auStates[0] = 0xFFFF;
        return;
    }
    // The blend out of a sequence is over once the layer rests in a state of
    // its own: no next state, or a path that has arrived (the next state is
    // the current one). Its properties are then read again.
    uint16_t const uCurrent = m_xLayerData.GetCurrent();
    uint16_t const uNext = m_xLayerData.GetNext();
    if ((m_uFlags & FLAG_PRIMARY) && uCurrent != 0xFFFF && (uNext == 0xFFFF || uNext == uCurrent))
        m_pxFullBody->SetFlags(static_cast<uint8_t>(m_pxFullBody->GetFlags() & ~Tolva_Animation_Layer_FullBodyData::FLAG_TWEENING_OUT));
}

// Plans again from the current properties and reports whether the next or the desired state moved;
// a change further along the path is not reported. It clears FLAG_PROPERTIES_CHANGED, so a caller
// that still needs that flag has to read it beforehand.
bool Tolva_Animation_Layer_Handler::ReplanPath()
{
    uint16_t const uNext = m_xLayerData.GetNext();
    uint16_t const uDesired = m_xLayerData.GetDesired();
    Tolva_Animation_Layer_System::UpdateAnimationLayerData(m_xLayerData, GetPropertyContext());
    m_uFlags &= ~FLAG_PROPERTIES_CHANGED;
    return m_xLayerData.GetNext() != uNext || m_xLayerData.GetDesired() != uDesired;
}

// True when a new path leads out of the current state. During a sequence it neither plans nor
// clears the changed flag, so the pending change is picked up once the sequence is over.
bool Tolva_Animation_Layer_Handler::UpdateAnimationLayerData()
{
    if (!(m_uFlags & FLAG_PROPERTIES_CHANGED) || (m_uFlags & FLAG_IN_SEQUENCE))
        return false;
    return ReplanPath() && m_xLayerData.GetNext() != m_xLayerData.GetCurrent();
}

// Like UpdateAnimationLayerData, but bound by the finish rule: a state that must finish may be
// left only over a link with FLAG_LIFTS_FINISH. The path has been replanned even where this
// returns false.
bool Tolva_Animation_Layer_Handler::UpdateAnimationLayerDataAndCheckLinkFlag()
{
    if (!(m_uFlags & FLAG_PROPERTIES_CHANGED) || (m_uFlags & FLAG_IN_SEQUENCE))
        return false;
    bool const bChanged = ReplanPath();
    if ((m_uFlags & FLAG_REPLAN_AT_ONCE) || !bChanged)
        return false;
    if (m_uFlags & FLAG_MUST_FINISH)
    {
        Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
        Tolva_Animation_Layer_Link const* const pxLink = pxGraph ? GetLink(*pxGraph, m_xLayerData.GetCurrent(), m_xLayerData.GetNext()) : nullptr;
        return pxLink && (pxLink->m_uFlags & Tolva_Animation_Layer_Link::FLAG_LIFTS_FINISH);
    }
    return m_xLayerData.GetNext() != m_xLayerData.GetCurrent();
}

// Replans when properties changed and works out whether the layer may change state, how much time
// the current content has left, and whether a synced layer is the cause. The first branch covers a
// layer at rest; the second covers a full body with synced layers that is still blending out,
// where fewer changes are allowed.
Tolva_Animation_Layer_Handler::ChangeDecision Tolva_Animation_Layer_Handler::UpdatePathAndChangeFlags()
{
    using namespace Tolva_Animation_Layer_Handler_Local;
    ChangeDecision xDecision;
    Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
    if (!pxGraph)
        return xDecision;
    bool const bSequenceState = IsSequenceStatePlaying();
    bool bReplanned = false;
    auto const FirstLinkLiftsFinish = [&]() {
        Tolva_Animation_Layer_Link const* const pxLink = GetLink(*pxGraph, m_xLayerData.GetCurrent(), m_xLayerData.GetNext());
        return pxLink && (pxLink->m_uFlags & Tolva_Animation_Layer_Link::FLAG_LIFTS_FINISH);
    };
    if (m_xLayerData.m_auStates[0] == 0xFFFF)
    {
        if ((m_uFlags & FLAG_IN_SEQUENCE) && m_uSequenceState == 0xFFFF && m_xLayerData.GetCurrent() != 0xFFFF &&
            m_xLayerData.GetCurrent() == m_xLayerData.GetDesired())
        {
            // The sequence is entered by a fresh path.
            m_xLayerData.m_auStates[1] = 0xFFFF;
            xDecision.m_bInvalidated = true;
        }
        if ((m_uFlags & FLAG_PROPERTIES_CHANGED) && !(m_uFlags & FLAG_IN_SEQUENCE))
        {
            UpdateAnimationLayerDataAndCheckLinkFlag();
            bReplanned = true;
            // The path itself is asked, not the return value above, so a lifting link frees the
            // state even when this replan brought nothing new.
            if (FirstLinkLiftsFinish())
                m_uFlags &= ~(FLAG_MUST_FINISH | FLAG_REPLAN_AT_ONCE);
        }
        if (m_uFlags & FLAG_MUST_FINISH)
        {
            // The starting value stands for an unknown end. If the content is unfinished and the
            // time left comes back as exactly zero, the layer may not change this frame.
            float fRemaining = kfNoFinishTime;
            bool const bFinished = HasAnimFinishedPlaying(fRemaining);
            xDecision.m_fRemaining = fRemaining;
            // Unfinished: the links decide when the state may be left.
            xDecision.m_bMayChange = !bSequenceState && (bFinished || fRemaining != 0.0f);
        }
        else
        {
            xDecision.m_bMayChange = !bSequenceState;
            // Nothing to wait for: a remaining time of zero skips the blend-time test in
            // UpdateLayerGraphCanChangeState.
            xDecision.m_fRemaining = 0.0f;
        }
        if (xDecision.m_bMayChange && (m_uFlags & FLAG_HAS_SYNCED_LAYERS))
            xDecision.m_bSyncedChanged = CheckSyncedLayerGraphs(xDecision.m_pxLink);
    }
    else if ((m_uFlags & FLAG_PRIMARY) && (m_uFlags & FLAG_HAS_SYNCED_LAYERS) && !bSequenceState)
    {
        // The previous state is still blending out: only a synced full body
        // may change now.
        if (m_uFlags & FLAG_MUST_FINISH)
        {
            // Must be read before the next call, because replanning clears the flag.
            bool const bHadChange = (m_uFlags & FLAG_PROPERTIES_CHANGED) != 0;
            UpdateAnimationLayerDataAndCheckLinkFlag();
            bReplanned = bHadChange;
            if (bHadChange && FirstLinkLiftsFinish())
            {
                m_uFlags &= ~(FLAG_MUST_FINISH | FLAG_REPLAN_AT_ONCE);
                xDecision.m_bMayChange = true;
                xDecision.m_fRemaining = 0.0f;
            }
            else
            {
                float fRemaining = kfNoFinishTime;
                // A synced layer may still change under a state that must finish, but only if more
                // than a default tween's length is left for its blend.
                if (!HasAnimFinishedPlaying(fRemaining) && fRemaining > kfDefaultTweenTime && CheckSyncedLayerGraphs(xDecision.m_pxLink))
                {
                    xDecision.m_bMayChange = true;
                    xDecision.m_bSyncedChanged = true;
                    xDecision.m_fRemaining = kfNoFinishTime;
                }
            }
        }
        else if (m_uFlags & FLAG_PROPERTIES_CHANGED)
        {
            bReplanned = true;
            // The full body's own move comes first; the synced layers are asked only when its path
            // stays where it is.
            if (UpdateAnimationLayerData())
            {
                xDecision.m_bMayChange = true;
                xDecision.m_fRemaining = 0.0f;
            }
            else if (CheckSyncedLayerGraphs(xDecision.m_pxLink))
            {
                xDecision.m_bMayChange = true;
                xDecision.m_bSyncedChanged = true;
                xDecision.m_fRemaining = 0.0f;
            }
        }
    }
    if (m_uFlags & (FLAG_LINK_INTERRUPT | FLAG_REPLAN_AT_ONCE))
    {
        // If nothing was replanned above and a new plan brings no difference either, both flags
        // stay set and the interruption is tried again next frame.
        if (!bReplanned && !ReplanPath())
            return xDecision;
        if (m_uFlags & FLAG_LINK_INTERRUPT)
        {
            // The blend in progress is shortened, so that the layer is sooner ready to follow the
            // new path.
            ModifyTweenForLinkInterrupt();
            m_uFlags &= ~FLAG_LINK_INTERRUPT;
        }
        if (m_uFlags & FLAG_REPLAN_AT_ONCE)
            m_uFlags &= ~(FLAG_REPLAN_AT_ONCE | FLAG_MUST_FINISH);
    }
    return xDecision;
}

// Looks past states without content and keeps track of which pair of states supplies the blend
// link. For current 3 and a path of 5, 7, 9 with 5 unset, it returns 7, one skipped, and the link
// pair 5 to 7; if 5 is a selector, the pair stays 3 to 5. The path itself is not altered.
uint16_t Tolva_Animation_Layer_Handler::GetNextStateSkippingUnset(Tolva_Animation_Layer_Graph const& rxGraph, unsigned int& ruSkipped,
                                                                  uint16_t& ruLinkFrom, uint16_t& ruLinkTo) const
{
    ruSkipped = 0;
    unsigned int uIndex = 2;
    uint16_t uState = m_xLayerData.m_auStates[uIndex];
    // An index beyond the states, 0xFFFF included, ends the search, and so does the limit on
    // skipped states.
    while (uState < rxGraph.GetNumStates() && rxGraph.m_xStates[uState].IsUnset() && ruSkipped < kuMaxSkippedStates)
    {
        if (uIndex + 1 >= Tolva_Animation_Layer_Data::kuNumStates)
            break;
        uint16_t const uFollowing = m_xLayerData.m_auStates[uIndex + 1];
        if (uFollowing == uState)
            break;   // the path ends here: the unset desired state itself
        if (!(rxGraph.m_xStates[uState].m_uStateFlags & Tolva_Animation_Layer_State::FLAG_SELECTOR))
        {
            ruLinkFrom = ruLinkTo;
            ruLinkTo = uFollowing;
        }
        ++uIndex;
        ++ruSkipped;
        uState = uFollowing;
    }
    return uState < rxGraph.GetNumStates() ? uState : uint16_t(0xFFFF);
}

// Picks the link, holds the change back if its timing says so, and only then alters the path and
// plays. The tests up to the timing rule leave the path as it was, so a change that has to wait
// finds it intact next frame.
void Tolva_Animation_Layer_Handler::UpdateLayerGraphCanChangeState(Tolva_Animation_Layer_Graph const& rxGraph, Tolva_Animation_Layer_Link const* pxLink,
                                                                   uint16_t uCurrent, uint16_t uNext, float fRemaining, bool bSyncedChanged,
                                                                   bool bForce)
{
    using namespace Tolva_Animation_Layer_Handler_Local;
    unsigned int uSkipped = 0;
    uint16_t uLinkFrom = uCurrent;
    uint16_t uLinkTo = uNext;
    uint16_t const uFound = GetNextStateSkippingUnset(rxGraph, uSkipped, uLinkFrom, uLinkTo);
    if (uFound == 0xFFFF)
        return;
    if (uFound == uCurrent && !bForce)
        return;
    // Too many controllers are still blending in the full body's group; starting another would
    // only make the pile larger.
    if (MustWaitForControllers())
        return;
    // The pair can be equal when a change is forced within one state, and then there is no link
    // between two states to look for.
    Tolva_Animation_Layer_Link const* const pxPairLink = uLinkFrom != uLinkTo ? GetLink(rxGraph, uLinkFrom, uLinkTo) : nullptr;
    Tolva_Animation_Layer_Link xDefault;
    xDefault.m_fBlendTime = (m_uFlags & FLAG_FORCE_CHANGE) ? m_fForcedTweenTime : kfDefaultTweenTime;
    xDefault.m_fCost = 1.0f;
    xDefault.m_uFlags = 1;
    xDefault.m_iCurveType = 0;
    // The link between the two states wins, then the one found while checking synced layers or
    // blueprints, then the default, which carries the forced tween time if a change was forced.
    Tolva_Animation_Layer_Link const* const pxBlendLink = pxPairLink ? pxPairLink : pxLink ? pxLink : &xDefault;
    Tolva_AnimationController_Group* const pxGroup = FindLayerGroup();
    bool const bFinishRule = (m_uFlags & FLAG_MUST_FINISH) != 0;
    bool const bEarlyExit = (pxBlendLink->m_uFlags & Tolva_Animation_Layer_Link::FLAG_EARLY_EXIT) != 0;
    // A positive time means that the current content is unfinished. A link with early exit waits
    // until its blend fits the rest: a blend time of 0.2 waits with 0.5 left and goes ahead with
    // 0.15 left. Without early exit only the finish rule makes it wait.
    if (fRemaining > 0.0f)
    {
        if ((m_uFlags & FLAG_PRIMARY) && (m_uFlags & FLAG_HAS_SYNCED_LAYERS) && bFinishRule && bSyncedChanged && !IsSequenceStatePlaying())
        {
            if (!bEarlyExit || pxBlendLink->m_fBlendTime < fRemaining)
            {
                // The synced layers changed under a state that must finish:
                // the same state again, at its own time.
                Tolva_Animation_Layer_State const* const pxState = GetState(rxGraph, uCurrent);
                PlayAnimationFromState(pxState, pxBlendLink, pxGroup, false, true, true, 0);
                return;
            }
        }
        else if (bEarlyExit ? pxBlendLink->m_fBlendTime < fRemaining : bFinishRule)
            return;
    }
    // Removes the skipped states from slot 2 on. Slots 1, 3, 5, 7, 9 with one state skipped become
    // 1, 3, 7, 9 and so on, and AdvancePath then makes 3 the previous and 7 the current state. The
    // last slot keeps its value, so the end of the path repeats.
    for (unsigned int u = 0; u < uSkipped; ++u)
    {
        for (unsigned int k = 2; k + 1 < Tolva_Animation_Layer_Data::kuNumStates; ++k)
            m_xLayerData.m_auStates[k] = m_xLayerData.m_auStates[k + 1];
    }
    m_uFlags = (pxBlendLink->m_uFlags & Tolva_Animation_Layer_Link::FLAG_HANDLER_1000) ? m_uFlags | FLAG_LINK_BIT7 : m_uFlags & ~FLAG_LINK_BIT7;
    // Kept on the handler after the change, as UpdatePathAndChangeFlags uses it to decide whether
    // this blend may be cut short by a new path.
    m_uFlags = (pxBlendLink->m_uFlags & Tolva_Animation_Layer_Link::FLAG_INTERRUPT) ? m_uFlags | FLAG_LINK_INTERRUPT : m_uFlags & ~FLAG_LINK_INTERRUPT;
    // Noted while m_xPlayback still describes the old content, before the new state is played.
    if (m_xPlayback.m_xBlend.m_iRegion >= 0 && m_xPlayback.m_uCompoundGroupID)
        m_uFlags |= FLAG_DIRECTIONAL_REGION;
    else
        m_uFlags &= ~FLAG_DIRECTIONAL_REGION;
    Tolva_Animation_Layer_State const& rxFound = rxGraph.m_xStates[uFound];
    // A path that ends in an unset state plays nothing, and the current state stays in slot 1.
    if (rxFound.IsUnset())
        return;
    auto const AdvancePath = [this]() {
        for (unsigned int k = 0; k + 1 < Tolva_Animation_Layer_Data::kuNumStates; ++k)
            m_xLayerData.m_auStates[k] = m_xLayerData.m_auStates[k + 1];
    };
    if (rxFound.m_uKind == Tolva_Animation_Layer_State::KIND_SEQUENCE)
    {
        // Holds even for a forced change: a sequence state is not entered from itself.
        if (uFound == uCurrent)
            return;
        AdvancePath();
        UpdateActiveStatus(pxBlendLink);
        PlayNewState(&rxFound, pxBlendLink, pxGroup, false);
        return;
    }
    AdvancePath();
    // Only after the path has advanced, because it reads the shared data of the state that is now
    // current.
    bool const bMaskChanged = UpdateActiveStatus(pxBlendLink);
    // A changed set of active layers or a forced change plays the state even if its content is
    // already running.
    if (!bMaskChanged && !bForce && PlaysWhatIsRecorded(rxFound))
    {
        // The same content: nothing to blend, only the blend-out is over.
        m_xLayerData.m_auStates[0] = 0xFFFF;
        return;
    }
    // The full body stays in its state and only its synced layers change, so the state is played
    // again with the arguments used above for a state that must finish.
    bool const bKeep = uFound == uCurrent && bSyncedChanged && (m_uFlags & FLAG_PRIMARY);
    if (bKeep)
        PlayAnimationFromState(&rxFound, pxBlendLink, pxGroup, false, true, true, 0);
    else
        PlayNewState(&rxFound, pxBlendLink, pxGroup, false);
}

// One hash has to match and the other two have to be zero, so a clip is not mistaken for a
// compound with the same hash. Kinds without content of their own match when nothing is recorded.
// Sequence states do not get here from UpdateLayerGraphCanChangeState, which deals with them
// first.
bool Tolva_Animation_Layer_Handler::PlaysWhatIsRecorded(Tolva_Animation_Layer_State const& rxState) const
{
    Tolva_Animation_Layer_PlaybackRecord const& r = m_xPlayback;
    switch (rxState.m_uKind)
    {
    case Tolva_Animation_Layer_State::KIND_ANIMATION:
        return r.m_uPlayedAnimHash == rxState.m_uContentHash && !r.m_uPlayedCompoundHash && !r.m_uPlayedPoseModifierHash;
    case Tolva_Animation_Layer_State::KIND_COMPOUND:
        return r.m_uPlayedCompoundHash == rxState.m_uContentHash && !r.m_uPlayedAnimHash && !r.m_uPlayedPoseModifierHash;
    case Tolva_Animation_Layer_State::KIND_POSE_MODIFIER:
        return r.m_uPlayedPoseModifierHash == rxState.m_uContentHash && !r.m_uPlayedAnimHash && !r.m_uPlayedCompoundHash;
    case Tolva_Animation_Layer_State::KIND_MOVE:
    case Tolva_Animation_Layer_State::KIND_NULL:
    case Tolva_Animation_Layer_State::KIND_NULL_DELTAS:
    case Tolva_Animation_Layer_State::KIND_COMMAND:
        return !r.m_uPlayedAnimHash && !r.m_uPlayedCompoundHash && !r.m_uPlayedPoseModifierHash;
    default:
        return false;   // kind 6 always plays: its blueprint may have changed
    }
}

// Starts the layer's first state. There is nothing to blend from, so no link is passed, and layers
// switched on or off by the state's shared data use the default tween time.
void Tolva_Animation_Layer_Handler::UpdateFromInvalidState()
{
    Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
    if (!pxGraph)
        return;
    UpdateActiveStatus(nullptr);
    PlayNewState(GetState(*pxGraph, m_xLayerData.GetCurrent()), nullptr, FindLayerGroup(), false);
    m_uFlags &= ~FLAG_FORCE_CHANGE;
}

// Only blueprint states with a type hash of 0 are checked for having moved on to another
// blueprint; the rest leave force and link as they were.
void Tolva_Animation_Layer_Handler::CheckForBlueprintChange(bool& rbForce, Tolva_Animation_Layer_Link const*& rpxLink)
{
    Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
    Tolva_Animation_Layer_State const* const pxState = pxGraph ? GetState(*pxGraph, m_xLayerData.GetNext()) : nullptr;
    if (!pxState || pxState->m_uKind != Tolva_Animation_Layer_State::KIND_BLUEPRINT || pxState->m_uBlueprintTypeHash != 0)
        return;
    Tolva_Blueprint const* const pxBlueprint = FindBlueprintForState(*pxState);
    if (pxBlueprint == m_pxCurrentBlueprint)
        return;
    // Under a force that already has a link, a new blueprint that resolves to the clip or compound
    // being played keeps the caller's link. The hashes are tested for zero first, so that two
    // empty ones do not count as the same content.
    if ((m_uFlags & FLAG_PRIMARY) && rbForce && rpxLink)
    {
        unsigned int uClip = 0, uCompound = 0;
        Tolva_Blueprint const* pxUnused = nullptr;
        if (FindBlueprintAnim(*pxState, uClip, uCompound, pxUnused) &&
            ((uClip && uClip == m_xPlayback.m_uPlayedAnimHash) || (uCompound && uCompound == m_xPlayback.m_uPlayedCompoundHash)))
            return;
    }
    rbForce = true;
    rpxLink = GetBlueprintLink(*pxGraph, m_xLayerData.GetNext());
}

// Compares what each active synced layer wants with what it last played. The search goes on past a
// change that has no link and stops at the first one with a link, so the result can be true while
// the caller's link is unchanged.
bool Tolva_Animation_Layer_Handler::CheckSyncedLayerGraphs(Tolva_Animation_Layer_Link const*& rpxLink)
{
    bool bChange = false;
    for (Tolva_Animation_Layer_Handler* pxHandler = m_pxNextSyncedHandler; pxHandler; pxHandler = pxHandler->m_pxNextSyncedHandler)
    {
        if (!(pxHandler->m_uFlags & FLAG_ACTIVE))
            continue;
        Tolva_Animation_Layer_Graph const* const pxGraph = pxHandler->GetGraph();
        uint16_t const uDesired = pxHandler->m_xLayerData.GetDesired();
        Tolva_Animation_Layer_State const* const pxState = pxGraph ? pxHandler->GetState(*pxGraph, uDesired) : nullptr;
        if (!pxState)
            continue;
        bool const bSameState = uDesired == pxHandler->m_xLayerData.GetCurrent();
        unsigned int uClip = 0, uCompound = 0, uPose = 0;
        switch (pxState->m_uKind)
        {
        case Tolva_Animation_Layer_State::KIND_ANIMATION: uClip = pxState->m_uContentHash; break;
        case Tolva_Animation_Layer_State::KIND_COMPOUND: uCompound = pxState->m_uContentHash; break;
        case Tolva_Animation_Layer_State::KIND_POSE_MODIFIER: uPose = pxState->m_uContentHash; break;
        case Tolva_Animation_Layer_State::KIND_BLUEPRINT:
        {
            Tolva_Blueprint const* pxBlueprint = nullptr;
            // Within the same state, a fixed blueprint type or an unchanged blueprint means there
            // is nothing new to play.
            if (bSameState && (pxState->m_uBlueprintTypeHash || pxHandler->FindBlueprintForState(*pxState) == pxHandler->m_pxCurrentBlueprint))
                continue;
            pxHandler->FindBlueprintAnim(*pxState, uClip, uCompound, pxBlueprint);
            break;
        }
        // Kinds without a hash of their own leave all three at zero, so they count as a change
        // exactly when something is still recorded as playing.
        default: break;
        }
        Tolva_Animation_Layer_PlaybackRecord const& r = pxHandler->m_xPlayback;
        bool const bSame = uClip == r.m_uPlayedAnimHash && uCompound == r.m_uPlayedCompoundHash && uPose == r.m_uPlayedPoseModifierHash;
        // The same content under another state is left running, unless that state asks to be
        // replayed.
        if (bSame && (bSameState || !(pxState->m_uStateFlags & Tolva_Animation_Layer_State::FLAG_REPLAY_SYNCED)))
            continue;
        bChange = true;
        Tolva_Animation_Layer_Link const* pxLink = nullptr;
        // In an unchanged state a blueprint brings its own link and other kinds keep the caller's.
        // Otherwise the link into m_uLinkState is looked up if one is set: a state 9 with link
        // state 4, entered from 2, uses the link from 2 to 4.
        if (bSameState)
            pxLink = pxState->m_uKind == Tolva_Animation_Layer_State::KIND_BLUEPRINT ? GetBlueprintLink(*pxGraph, uDesired) : rpxLink;
        else
            pxLink = pxHandler->GetLink(*pxGraph, pxHandler->m_xLayerData.GetCurrent(), pxState->m_uLinkState != 0xFFFF ? pxState->m_uLinkState : uDesired);
        if (pxLink)
        {
            rpxLink = pxLink;
            return true;
        }
    }
    return bChange;
}

// Brings the active synced layers into the group just made for the full body. They are moved
// straight to the state their properties ask for, without a path, since they have to start
// together with the full body.
void Tolva_Animation_Layer_Handler::AddSyncedLayers(Tolva_AnimationController_Group* pxGroup)
{
    if (!pxGroup)
        return;
    for (Tolva_Animation_Layer_Handler* pxHandler = m_pxNextSyncedHandler; pxHandler; pxHandler = pxHandler->m_pxNextSyncedHandler)
    {
        if (!(pxHandler->m_uFlags & FLAG_ACTIVE))
            continue;
        pxHandler->m_uLayerGroupID = pxGroup->GetID();
        // Read first, as the update on the next line may put another state in its place.
        uint16_t const uPrevious = pxHandler->m_xLayerData.GetCurrent();
        Tolva_Animation_Layer_System::UpdateAnimationLayerDataSynced_NoPath(pxHandler->m_xLayerData, pxHandler->GetPropertyContext());
        Tolva_Animation_Layer_Graph const* const pxGraph = pxHandler->GetGraph();
        uint16_t const uState = pxHandler->m_xLayerData.GetCurrent();
        Tolva_Animation_Layer_State const* const pxState = pxGraph ? pxHandler->GetState(*pxGraph, uState) : nullptr;
        // Without content for the new group, the old records and finish flags must go, or the
        // layer would go on steering controllers it no longer has.
        if (!pxState || pxState->m_uKind == Tolva_Animation_Layer_State::KIND_NULL || pxState->m_uKind == Tolva_Animation_Layer_State::KIND_NULL_DELTAS)
        {
            pxHandler->ResetAnimDataAndIDs();
            pxHandler->m_uFlags &= ~(FLAG_COMPOUND_UPDATES | FLAG_MUST_FINISH | FLAG_SEQUENCE_LIFTS_FINISH | FLAG_REPLAN_AT_ONCE | FLAG_BLEND_COMPOUND);
            continue;
        }
        bool const bChanged = uPrevious != uState;
        Tolva_Animation_Layer_Link const* pxLink = nullptr;
        if (bChanged && uPrevious < pxGraph->GetNumStates())
            pxLink = pxHandler->GetLink(*pxGraph, uPrevious, pxState->m_uLinkState != 0xFFFF ? pxState->m_uLinkState : uState);
        pxHandler->PlayAnimationFromState(pxState, pxLink, pxGroup, true, !bChanged, false, 0);
    }
}

// ---------------------------------------------------------------- activity

uint16_t Tolva_Animation_Layer_Handler::GetSharedDataIndex(Tolva_Animation_Layer_Graph const& rxGraph, unsigned int uState) const
{
    return uState < rxGraph.GetNumStates() ? rxGraph.m_xStates[uState].m_uSharedDataIndex : uint16_t(0xFFFF);
}

// Switches the secondaries on and off by the mask of the full body's current state. Nothing
// happens while the shared data index is the same as last time or is invalid, so a state without
// shared data leaves the layers as they are. Returns true if at least one layer changed.
bool Tolva_Animation_Layer_Handler::UpdateActiveStatus(Tolva_Animation_Layer_Link const* pxLink)
{
    if (!(m_uFlags & FLAG_PRIMARY))
        return false;
    Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
    if (!pxGraph)
        return false;
    uint16_t const uShared = GetSharedDataIndex(*pxGraph, m_xLayerData.GetCurrent());
    if (uShared == m_uActiveSharedDataIndex || uShared >= pxGraph->m_xSharedData.GetCount())
        return false;
    m_uActiveSharedDataIndex = uShared;
    unsigned int const uMask = pxGraph->m_xSharedData[uShared].m_uActiveMask;
    float const fTime = pxLink ? pxLink->m_fBlendTime : kfDefaultTweenTime;
    bool bChanged = false;
    unsigned int uPosition = 0;
    for (Tolva_Animation_Layer_Handler* pxHandler = m_pxNextHandler; pxHandler; pxHandler = pxHandler->m_pxNextHandler, ++uPosition)
    {
        // Bits count along the chain: a mask of binary 101 turns the first and third secondary on
        // and the second off. Layers beyond the mask stay on, and testing that first also keeps
        // the shift within the mask's width.
        bool const bWanted = uPosition >= kuMaskedSecondaries || ((uMask >> uPosition) & 1u) != 0;
        bool const bActive = (pxHandler->m_uFlags & FLAG_ACTIVE) != 0;
        if (bWanted == bActive)
            continue;
        bChanged = true;
        bool const bSynced = (pxHandler->m_uFlags & FLAG_SYNCED) != 0;
        if (bWanted)
        {
            pxHandler->m_uFlags |= FLAG_ACTIVE;
            if (bSynced)
            {
                Tolva_AnimLayer_AStar::Context const xNoValues{};
                Tolva_Animation_Layer_System::UpdateAnimationLayerDataSynced(pxHandler->m_xLayerData, xNoValues);
            }
            else
                pxHandler->CreateNullControllerOnActiveChange(true, fTime);
        }
        else
        {
            pxHandler->m_uFlags &= ~FLAG_ACTIVE;
            // A synced layer has no group of its own to fade. The returned true makes the full
            // body play again, and AddSyncedLayers passes over inactive layers.
            if (!bSynced)
                pxHandler->CreateNullControllerOnActiveChange(false, fTime);
        }
    }
    return bChanged;
}

// On deactivation only the primary loses FLAG_ACTIVE; the secondaries keep theirs, so that the way
// back restarts just the layers that were on. Other than for an attachment, no fade is started
// here.
void Tolva_Animation_Layer_Handler::SetActiveForActor(bool bActive, float fTweenTime)
{
    if (!(m_uFlags & FLAG_PRIMARY) || bActive == ((m_uFlags & FLAG_ACTIVE) != 0))
        return;
    if (!bActive)
    {
        for (Tolva_Animation_Layer_Handler* pxHandler = this; pxHandler; pxHandler = pxHandler->m_pxNextHandler)
            if (pxHandler->m_uFlags & FLAG_ACTIVE)
            {
                unsigned int const uGraph = pxHandler->m_xLayerData.m_uGraphIndex;
                pxHandler->m_xLayerData.Reset();
                pxHandler->m_xLayerData.m_uGraphIndex = uGraph;
                pxHandler->ResetAnimDataAndIDs();
            }
        m_uFlags &= ~FLAG_ACTIVE;
        return;
    }
    m_uFlags |= FLAG_ACTIVE;
    for (Tolva_Animation_Layer_Handler* pxHandler = this; pxHandler; pxHandler = pxHandler->m_pxNextHandler)
    {
        if (!(pxHandler->m_uFlags & FLAG_ACTIVE))
            continue;
        // A synced layer is planned at once, because nothing else plans it until a property
        // changes. The others plan in their next update.
        if (pxHandler->m_uFlags & FLAG_SYNCED)
            Tolva_Animation_Layer_System::UpdateAnimationLayerDataSynced(pxHandler->m_xLayerData, pxHandler->GetPropertyContext());
        else
            pxHandler->m_uFlags |= FLAG_PROPERTIES_CHANGED;
    }
    SetForceChange(kfDefaultTweenTime);
    TweenOutWhatFollowsTheLayerGroup(fTweenTime);
}

// Unlike the version for actors, this clears FLAG_ACTIVE on each layer and fades those that have
// content. Activation then turns every layer of the chain on, whatever was on before.
void Tolva_Animation_Layer_Handler::SetActiveForAttachment(bool bActive, float fTweenTime)
{
    if (!(m_uFlags & FLAG_PRIMARY) || bActive == ((m_uFlags & FLAG_ACTIVE) != 0))
        return;
    if (!bActive)
    {
        for (Tolva_Animation_Layer_Handler* pxHandler = this; pxHandler; pxHandler = pxHandler->m_pxNextHandler)
        {
            if (!(pxHandler->m_uFlags & FLAG_ACTIVE))
                continue;
            pxHandler->m_uFlags &= ~FLAG_ACTIVE;
            // The fade starts before the path and the animation records are reset. Synced layers
            // vanish with the full body's group and need none of their own.
            if (!(pxHandler->m_uFlags & FLAG_SYNCED) && pxHandler->GetBestAnimController())
                pxHandler->CreateNullControllerOnActiveChange(false, fTweenTime);
            unsigned int const uGraph = pxHandler->m_xLayerData.m_uGraphIndex;
            pxHandler->m_xLayerData.Reset();
            pxHandler->m_xLayerData.m_uGraphIndex = uGraph;
            pxHandler->ResetAnimDataAndIDs();
        }
        return;
    }
    for (Tolva_Animation_Layer_Handler* pxHandler = this; pxHandler; pxHandler = pxHandler->m_pxNextHandler)
    {
        pxHandler->m_uFlags |= FLAG_ACTIVE;
        if (pxHandler->m_uFlags & FLAG_SYNCED)
            Tolva_Animation_Layer_System::UpdateAnimationLayerDataSynced(pxHandler->m_xLayerData, pxHandler->GetPropertyContext());
        else
            pxHandler->m_uFlags |= FLAG_PROPERTIES_CHANGED | FLAG_FORCE_CHANGE;
    }
    TweenOutWhatFollowsTheLayerGroup(fTweenTime);
}

// Visits the blends that follow the layer's group and gives each tween the new tween-out time,
// keeping its tween-in time, so that other animations give way to the layers. Blends that are not
// tweens are stepped over; the cast relies on IsTween.
void Tolva_Animation_Layer_Handler::TweenOutWhatFollowsTheLayerGroup(float fTweenTime)
{
    Tolva_AnimationController* const pxGroup = FindLayerGroup();
    for (Tolva_AnimationBlend* pxBlend = pxGroup ? pxGroup->GetNextBlend() : nullptr; pxBlend;)
    {
        if (pxBlend->IsTween())
        {
            auto* const pxTween = static_cast<Tolva_AnimationBlend_Tween*>(pxBlend);
            pxTween->ChangeTweenDuration(pxTween->GetTweenInDuration(), fTweenTime);
            pxTween->SetTweenWordFlags(Tolva_AnimationBlend_Tween::kuWordTweenOutOnHold, true);
        }
        Tolva_AnimationController* const pxNext = pxBlend->GetNextController();
        pxBlend = pxNext ? pxNext->GetNextBlend() : nullptr;
    }
}

// Looked up by ID on each call and not kept as a pointer, so a group that has been removed gives
// null. ID 0 means that the layer has no group.
Tolva_AnimationController_Group* Tolva_Animation_Layer_Handler::FindLayerGroup() const
{
    if (!m_pxAnimation || !m_uLayerGroupID)
        return nullptr;
    return m_pxAnimation->GetControllerData().FindControllerGroup(m_uLayerGroupID);
}

// When a layer is switched on, its next change is forced with this tween time, and a null
// controller is added only if the group is empty. When it is switched off, a null controller is
// blended in over what plays.
void Tolva_Animation_Layer_Handler::CreateNullControllerOnActiveChange(bool bActive, float fTweenTime)
{
    using namespace Tolva_Animation_Layer_Handler_Local;
    Tolva_AnimationController_Group* const pxGroup = FindLayerGroup();
    if (!pxGroup)
        return;
    if (bActive)
    {
        m_uFlags |= FLAG_FORCE_CHANGE;
        m_fForcedTweenTime = fTweenTime;
    }
    bool const bDelta = (m_uFlags & FLAG_DELTA) != 0;
    Tolva_Animation_ControllerData& rxControllers = m_pxAnimation->GetControllerData();
    unsigned int const uFlags = kuFadeNullFlags | Tolva_AnimationController::kuFlagAutomaticID;
    Tolva_AnimationController* const pxFirst = pxGroup->GetFirstChild();
    if (!pxFirst)
    {
        if (bActive)
            rxControllers.CreateControllerNull(Tolva_AnimationController::kuFlagAutomaticID, uFlags, s_uAnimPriority, bDelta, nullptr, pxGroup, m_pxAnimation);
        return;
    }
    // A lone null controller already means that the layer shows nothing, so switching it off again
    // does not stack up another one.
    if (bActive || (pxGroup->GetNumChildren() == 1 && pxFirst->IsNullController()))
        return;
    // The null blends in over the layer's content, and so fades it out.
    auto* const pxTween = new Tolva_AnimationBlend_Tween(0u, fTweenTime, 0.0f, 1.0f, 0.0f);
    if (bDelta)
        pxTween->SetBlendFlags(pxTween->GetBlendFlags() | Tolva_AnimationBlend::kuFlagAdditive);
    rxControllers.CreateControllerNull(Tolva_AnimationController::kuFlagAutomaticID, uFlags, s_uAnimPriority, bDelta, pxTween, pxGroup, m_pxAnimation);
}

// Stops at the first controller ordered below s_uAnimPriority, which relies on the layer's own
// controllers standing at the front of the group.
unsigned int Tolva_Animation_Layer_Handler::CountLayerControllers() const
{
    Tolva_AnimationController_Group const* const pxGroup = FindLayerGroup();
    if (!pxGroup)
        return 0;
    unsigned int uCount = 0;
    for (Tolva_AnimationController const* pxController = pxGroup->GetFirstChild(); pxController && pxController->GetOrderKey() >= s_uAnimPriority;
         pxController = pxController->GetNextController())
        ++uCount;
    return uCount;
}

bool Tolva_Animation_Layer_Handler::MustWaitForControllers() const
{
    return (m_uFlags & FLAG_PRIMARY) && CountLayerControllers() > kuMaxLayerControllers;
}

// Speeds up the blend in front of the layer's last controller so that it ends within
// kfLinkInterruptTime. Returns false if there is no such tween or it ends soon enough anyway.
bool Tolva_Animation_Layer_Handler::ModifyTweenForLinkInterrupt()
{
    Tolva_AnimationController_Group* const pxGroup = FindLayerGroup();
    if (!pxGroup)
        return false;
    Tolva_AnimationController* pxLast = nullptr;
    for (Tolva_AnimationController* pxController = pxGroup->GetFirstChild(); pxController && pxController->GetOrderKey() >= s_uAnimPriority;
         pxController = pxController->GetNextController())
        pxLast = pxController;
    Tolva_AnimationBlend* const pxBlend = pxLast ? pxLast->GetPreviousBlend() : nullptr;
    if (!pxBlend || !pxBlend->IsTween())
        return false;
    auto* const pxTween = static_cast<Tolva_AnimationBlend_Tween*>(pxBlend);
    float const fDuration = pxTween->GetTweenInDuration();
    // The weight is turned back into the share of time passed. A linear tween of 0.4 at weight
    // 0.25 has 0.3 left; if the limit were 0.1, the duration would shrink to a third, about 0.133,
    // and its remaining 75 percent would take 0.1.
    float const fRemaining =
        (1.0f - Tolva_Interpolate::GetInverseCurveValue(pxTween->GetWeight(), static_cast<int>(pxTween->GetTweenInCurve()))) * fDuration;
    // Written as a negated comparison so that a NaN also leaves the tween alone.
    if (!(fRemaining > kfLinkInterruptTime))
        return false;
    pxTween->ChangeTweenDuration(fDuration * (kfLinkInterruptTime / fRemaining), 0.0f);
    return true;
}

// ---------------------------------------------------------------- links

Tolva_Animation_Layer_Link const* Tolva_Animation_Layer_Handler::GetLinkFromGraph(Tolva_Animation_Layer_Graph const& rxGraph, uint16_t uState,
                                                                                uint16_t uTarget, unsigned int uExitHash)
{
    if (uState >= rxGraph.GetNumStates() || uTarget == 0xFFFF)
        return nullptr;
    Tolva_Animation_Layer_State const& rxState = rxGraph.m_xStates[uState];
    if (!rxState.HasLinks())
        return nullptr;
    Tolva_Animation_Layer_Link const* pxAnyExit = nullptr;
    // Several links can lead to one target, told apart by their exit hash. An exact match wins;
    // otherwise the first link to the target is used. With exits A and B to the same state, asking
    // for B gives the second link and asking for C gives the first.
    for (unsigned int u = rxState.m_uFirstLink; u <= rxState.m_uLastLink && u < rxGraph.GetNumLinks(); ++u)
    {
        Tolva_Animation_Layer_Link const& rxLink = rxGraph.m_xLinks[u];
        if (rxLink.m_iTarget != static_cast<int>(uTarget))
            continue;
        if (rxLink.m_uExitHash == uExitHash)
            return &rxLink;
        if (!pxAnyExit)
            pxAnyExit = &rxLink;
    }
    return pxAnyExit;
}

// Only the full body leaving a sequence state has an exit to tell apart; in other cases the hash
// is 0.
Tolva_Animation_Layer_Link const* Tolva_Animation_Layer_Handler::GetLink(Tolva_Animation_Layer_Graph const& rxGraph, uint16_t uState, uint16_t uTarget) const
{
    unsigned int uExitHash = 0;
    if ((m_uFlags & FLAG_PRIMARY) && uState < rxGraph.GetNumStates() && rxGraph.m_xStates[uState].m_uKind == Tolva_Animation_Layer_State::KIND_SEQUENCE)
        uExitHash = GetSequenceExitHash();
    return GetLinkFromGraph(rxGraph, uState, uTarget, uExitHash);
}

// Finds the link for a blueprint that changes within its state. By convention it is the state's
// last link, and it counts only if it leads to the state's m_uLinkState.
Tolva_Animation_Layer_Link const* Tolva_Animation_Layer_Handler::GetBlueprintLink(Tolva_Animation_Layer_Graph const& rxGraph, uint16_t uState)
{
    if (uState >= rxGraph.GetNumStates())
        return nullptr;
    Tolva_Animation_Layer_State const& rxState = rxGraph.m_xStates[uState];
    if (!rxState.HasLinks() || rxState.m_uLastLink >= rxGraph.GetNumLinks())
        return nullptr;
    Tolva_Animation_Layer_Link const& rxLink = rxGraph.m_xLinks[rxState.m_uLastLink];
    return rxLink.m_iTarget == static_cast<int>(rxState.m_uLinkState) ? &rxLink : nullptr;
}

// ---------------------------------------------------------------- save data

int Tolva_Animation_Layer_Handler::GetNumLoopsForSaveData() const
{
    // The loop count lives in the owner's sequence property, where RestoreFromSaveData puts it
    // back; without an owner it is saved as 1.
    Tolva_ClientEntity_PhysicalObject const* const pxOwner = m_pxFullBody->GetOwner();
    return pxOwner ? static_cast<int>(pxOwner->GetSequenceProperty()) : 1;
}

// Puts a saved sequence back in the middle of its run. The saved state indices are checked against
// the loaded graphs before anything is stored, then come the sequence data, the path and the
// manager's data, and only at the end is the state played.
void Tolva_Animation_Layer_Handler::RestoreFromSaveData(Tolva_Animation_Layer_SaveData const& rxSaveData)
{
    if (rxSaveData.m_uSequenceState == Tolva_Animation_Layer_SaveData::kuNoState)
        return;
    Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
    Tolva_Animation_Layer_State const* const pxLayerState = pxGraph ? GetState(*pxGraph, rxSaveData.m_uLayerState) : nullptr;
    if (!pxLayerState)
        return;
    // The saved layer state does not stand for a sequence in this graph, so there is nothing to
    // resume and the remembered sequence is forgotten.
    if (pxLayerState->m_uKind != Tolva_Animation_Layer_State::KIND_SEQUENCE || !pxLayerState->m_uContentHash)
    {
        m_uSequenceHash = 0;
        return;
    }
    Tolva_Animation_Layer_SequenceGraph const* const pxSequence = Tolva_Animation_Layer_System::FindSequence(pxLayerState->m_uContentHash);
    if (!pxSequence || rxSaveData.m_uSequenceState >= pxSequence->GetNumStates())
        return;
    Tolva_Animation_Layer_FullBodyData& rxFullBody = *m_pxFullBody;
    bool const bData = (rxSaveData.m_uFlags & Tolva_Animation_Layer_SaveData::FLAG_DATA) != 0;
    if (rxSaveData.m_aucSequenceData.empty())
        rxFullBody.ClearSequenceData();
    else
        rxFullBody.StoreSequenceData(static_cast<unsigned int>(rxSaveData.m_aucSequenceData.size()), rxSaveData.m_aucSequenceData.data(), bData);
    uint8_t uFlags = rxFullBody.GetFlags();
    // Only the two request bits are replaced by the saved ones; the other flags of the full-body
    // record stay.
    uFlags = static_cast<uint8_t>(uFlags & ~(Tolva_Animation_Layer_FullBodyData::FLAG_RESTART_REQUESTED | Tolva_Animation_Layer_FullBodyData::FLAG_CANCEL_REQUESTED));
    if (rxSaveData.m_uFlags & Tolva_Animation_Layer_SaveData::FLAG_RESTART)
        uFlags |= Tolva_Animation_Layer_FullBodyData::FLAG_RESTART_REQUESTED;
    if (rxSaveData.m_uFlags & Tolva_Animation_Layer_SaveData::FLAG_CANCEL)
        uFlags |= Tolva_Animation_Layer_FullBodyData::FLAG_CANCEL_REQUESTED;
    rxFullBody.SetFlags(uFlags);
    if (rxSaveData.m_iGeneratorA || rxSaveData.m_iGeneratorB)
        rxFullBody.SetGenerator(static_cast<unsigned int>(rxSaveData.m_iGeneratorA), static_cast<unsigned int>(rxSaveData.m_iGeneratorB),
                                static_cast<unsigned int>(rxSaveData.m_iGeneratorA));
    if (Tolva_ClientEntity_PhysicalObject* const pxOwner = rxFullBody.GetOwner())
        pxOwner->SetSequenceProperty(static_cast<unsigned int>(rxSaveData.m_iLoopCount));

    m_uFlags |= FLAG_IN_SEQUENCE | FLAG_PROPERTIES_CHANGED;
    m_uSequenceHash = pxLayerState->m_uContentHash;
    m_uSequenceState = rxSaveData.m_uSequenceState;
    // From slot 1 on the path repeats the sequence's layer state, so the layer rests there and has
    // nowhere else to go. Slot 0 is not touched.
    for (unsigned int u = 1; u < Tolva_Animation_Layer_Data::kuNumStates; ++u)
        m_xLayerData.m_auStates[u] = rxSaveData.m_uLayerState;
    // Reads the current state, so the path has to be in place first.
    UpdateActiveStatus(nullptr);
    Tolva_Animation_Layer_SequenceManager* const pxManager = GetSequenceManager();
    Tolva_Animation_Layer_SequenceManager::RestoreFromPackedData(pxManager, rxSaveData.m_aucManagerData.data(),
                                                                static_cast<unsigned int>(rxSaveData.m_aucManagerData.size()));

    Tolva_Animation_Layer_State const& rxSequenceState = pxSequence->m_xStates[m_uSequenceState];
    Tolva_AnimationController_Group* const pxGroup = FindLayerGroup();
    // A move state, an inactive handler or a missing group ends the work here: the sequence's data
    // is restored, but no animation is started.
    if (rxSequenceState.m_uKind == Tolva_Animation_Layer_State::KIND_MOVE || !(m_uFlags & FLAG_ACTIVE) || !pxGroup)
        return;
    // The steps Update would take before playing are done here, because the state is played at
    // once and not in the next frame.
    if (!(rxFullBody.GetFlags() & Tolva_Animation_Layer_FullBodyData::FLAG_BLUEPRINTS_RESOLVED))
        rxFullBody.UpdateAllBlueprints();
    UpdatePropertyKeyOffsets();
    UpdateSyncedLayerGraphs();
    if (!PlayNewState(&rxSequenceState, nullptr, pxGroup, false))
        return;
    if (m_uFlags & FLAG_COMPOUND_UPDATES)
        UpdateCompoundAnims();
    // The manager enters the state only if it really began to play.
    Tolva_Animation_Layer_SequenceManager::EnterState(pxManager, &rxSequenceState, true);
}
