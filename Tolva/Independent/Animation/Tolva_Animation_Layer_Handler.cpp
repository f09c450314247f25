#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolate.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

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

bool IsSecondaryGraph(unsigned int uGraphIndex)
{
    return uGraphIndex >= Tolva_Animation_Layer_System::s_uNumFullBodyLayerGraphs &&
           uGraphIndex < Tolva_Animation_Layer_System::s_xLayerList.GetCount();
}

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

Tolva_Animation_Layer_Handler::~Tolva_Animation_Layer_Handler()
{
    if (m_uFlags & FLAG_OWNS_ANIMATION)
        delete m_pxAnimation;
    m_pxAnimation = nullptr;
    DestroySecondaryChain();
    if (m_bOwnsList)
    {
        m_pxFullBody->GetHandlerList().Clear();
        Tolva_Animation_Layer_System::RemoveFromUpdateList(this);
    }
    else
        m_pxFullBody->RemoveHandler(this);   // wherever it stands: a later layer must not find it
}

void Tolva_Animation_Layer_Handler::DestroySecondaryChain()
{
    Tolva_Animation_Layer_Handler* pxNext = m_pxNextHandler;
    m_pxNextHandler = nullptr;
    m_pxNextSyncedHandler = nullptr;
    while (pxNext)
    {
        Tolva_Animation_Layer_Handler* const pxFollowing = pxNext->m_pxNextHandler;
        pxNext->m_pxNextHandler = nullptr;   // each secondary destroys only itself
        delete pxNext;
        pxNext = pxFollowing;
    }
}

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

void Tolva_Animation_Layer_Handler::SetLayerIndex(unsigned int uGraphIndex, unsigned int uNameHash)
{
    if (uGraphIndex != m_xLayerData.m_uGraphIndex)
    {
        m_xLayerData.Reset();
        m_xLayerData.m_uGraphIndex = uGraphIndex;
    }
    m_uGraphNameHash = uNameHash;
}

Tolva_Animation_Layer_Graph const* Tolva_Animation_Layer_Handler::GetGraph() const
{
    return m_xLayerData.m_uGraphIndex < Tolva_Animation_Layer_System::s_xLayerList.GetCount()
               ? &Tolva_Animation_Layer_System::s_xLayerList[m_xLayerData.m_uGraphIndex]
               : nullptr;
}

void Tolva_Animation_Layer_Handler::Initialise()
{
    using namespace Tolva_Animation_Layer_Handler_Local;
    DestroySecondaryChain();
    m_pxFullBody->GetHandlerList().Clear();
    unsigned int const uIndex = m_xLayerData.m_uGraphIndex;
    if (uIndex >= Tolva_Animation_Layer_System::s_uNumFullBodyLayerGraphs || uIndex >= Tolva_Animation_Layer_System::s_xLayerList.GetCount())
        return;
    Tolva_Animation_Layer_Graph const& rxGraph = Tolva_Animation_Layer_System::s_xLayerList[uIndex];
    m_pxFullBody->SetGraph(&rxGraph);
    int16_t const iKeys = KeyCount(rxGraph);
    m_iPropertyStart = 0;
    m_iPropertyEnd = static_cast<int16_t>(iKeys - 1);
    InitialiseGroup(m_pxAnimation, uIndex, true, false, false, false, true, false);
    m_pxFullBody->GetHandlerList().Append(this);
    if (!m_pxAnimation)
        return;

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
        pxLast->m_pxNextHandler = pxHandler;
        pxLast = pxHandler;
        if (bSynced)
        {
            pxLastSynced->m_pxNextSyncedHandler = pxHandler;
            pxLastSynced = pxHandler;
        }
        m_pxFullBody->GetHandlerList().Append(pxHandler);
    }
}

void Tolva_Animation_Layer_Handler::InitialiseGroup(Tolva_Animation* pxAnimation, unsigned int uGraphIndex, bool bPrimary, bool bSynced, bool bDelta,
                                                    bool bSharesTweens, bool bActive, bool bTriggerable)
{
    using namespace Tolva_Animation_Layer_Handler_Local;
    m_pxAnimation = pxAnimation;
    m_uLayerGroupID = 0;
    m_uSequenceState = 0xFFFF;
    unsigned int uFlags = (m_uFlags & kuKeptOnGroupSetUp) | FLAG_COMPOUND_UPDATES | FLAG_PROPERTIES_CHANGED;
    uFlags |= (bPrimary ? FLAG_PRIMARY : 0u) | (bSynced ? FLAG_SYNCED : 0u) | (bDelta ? FLAG_DELTA : 0u) | (bSharesTweens ? FLAG_SHARES_TWEENS : 0u) |
              (bTriggerable ? FLAG_TRIGGERABLE : 0u) | (bActive ? FLAG_ACTIVE : 0u);
    m_uFlags = uFlags;
    if (uGraphIndex != m_xLayerData.m_uGraphIndex)
    {
        m_xLayerData.Reset();
        m_xLayerData.m_uGraphIndex = uGraphIndex;
    }
    if (bSynced || !pxAnimation || uGraphIndex >= Tolva_Animation_Layer_System::s_xLayerList.GetCount())
        return;
    Tolva_Animation_Layer_Graph const& rxGraph = Tolva_Animation_Layer_System::s_xLayerList[uGraphIndex];
    Tolva_Animation_ControllerData& rxControllers = pxAnimation->GetControllerData();
    // Layers find their groups by the graph's name, so that the game and
    // the tools can name a layer's group without knowing its handler.
    unsigned int const uID = Tolva_GetHashID(rxGraph.m_xName.c_str());
    unsigned int const uGroupFlags = kuGroupFlags | ((m_uFlags & FLAG_SHARES_TWEENS) ? kuGroupSharesTweenStore : 0u);
    Tolva_AnimationController_Group* const pxGroup =
        rxControllers.CreateControllerGroup(uID, uGroupFlags, bPrimary ? s_uGroupPriority : s_uSecondaryGroupPriority,
                                            bPrimary ? nullptr : new Tolva_AnimationBlend(1.0f), rxControllers.GetRootGroup(), pxAnimation);
    if (!pxGroup)
        return;
    m_uLayerGroupID = uID;
    if (m_uFlags & FLAG_TRIGGERABLE)
        rxControllers.CreateControllerNull(Tolva_AnimationController::kuFlagAutomaticID, kuNullFlags | Tolva_AnimationController::kuFlagAutomaticID,
                                           s_uAnimPriority, (m_uFlags & FLAG_DELTA) != 0, nullptr, pxGroup, pxAnimation);
}

void Tolva_Animation_Layer_Handler::Shutdown()
{
    DestroySecondaryChain();
    if ((m_uFlags & FLAG_OWNS_ANIMATION) && m_pxAnimation)
    {
        delete m_pxAnimation;
        m_pxAnimation = nullptr;
        m_uFlags &= ~FLAG_OWNS_ANIMATION;
    }
    if (m_bOwnsList)
        m_pxFullBody->GetHandlerList().Clear();
    unsigned int const uGraphIndex = m_xLayerData.m_uGraphIndex;
    m_xLayerData.Reset();
    m_xLayerData.m_uGraphIndex = uGraphIndex;
    m_uFlags &= ~FLAG_ACTIVE;
    m_uLayerGroupID = 0;
}

void Tolva_Animation_Layer_Handler::Update()
{
    if (!m_pxAnimation)
        return;
    if (m_bSkipNextUpdate)
    {
        m_bSkipNextUpdate = false;
        return;
    }
    if (!(m_uFlags & FLAG_ACTIVE))
        return;
    // State playback into the controller tree is not built yet: each layer
    // keeps its planned path, re-planned when its properties changed.
    for (Tolva_Animation_Layer_Handler* pxHandler = this; pxHandler; pxHandler = pxHandler->m_pxNextHandler)
        pxHandler->m_uFlags &= ~FLAG_MOVE_QUEUED;
}

// ---------------------------------------------------------------- activity

uint16_t Tolva_Animation_Layer_Handler::GetSharedDataIndex(Tolva_Animation_Layer_Graph const& rxGraph, unsigned int uState) const
{
    return uState < rxGraph.GetNumStates() ? rxGraph.m_xStates[uState].m_uSharedDataIndex : uint16_t(0xFFFF);
}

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
            if (!bSynced)
                pxHandler->CreateNullControllerOnActiveChange(false, fTime);
        }
    }
    return bChanged;
}

Tolva_AnimationController_Group* Tolva_Animation_Layer_Handler::FindLayerGroup() const
{
    if (!m_pxAnimation || !m_uLayerGroupID)
        return nullptr;
    return m_pxAnimation->GetControllerData().FindControllerGroup(m_uLayerGroupID);
}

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
    if (bActive || (pxGroup->GetNumChildren() == 1 && pxFirst->IsNullController()))
        return;
    // The null blends in over the layer's content, and so fades it out.
    auto* const pxTween = new Tolva_AnimationBlend_Tween(0u, fTweenTime, 0.0f, 1.0f, 0.0f);
    if (bDelta)
        pxTween->SetBlendFlags(pxTween->GetBlendFlags() | Tolva_AnimationBlend::kuFlagAdditive);
    rxControllers.CreateControllerNull(Tolva_AnimationController::kuFlagAutomaticID, uFlags, s_uAnimPriority, bDelta, pxTween, pxGroup, m_pxAnimation);
}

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
    float const fRemaining =
        (1.0f - Tolva_Interpolate::GetInverseCurveValue(pxTween->GetWeight(), static_cast<int>(pxTween->GetTweenInCurve()))) * fDuration;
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
