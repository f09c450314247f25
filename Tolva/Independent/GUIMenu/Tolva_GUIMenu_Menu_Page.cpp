#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <algorithm>
#include <cmath>

namespace Tolva_GUIMenu_Menu_Page_Local
{
namespace
{
constexpr unsigned int kuEventOpen = 15;
constexpr unsigned int kuEventClosed = 16;
constexpr unsigned int kuEventEnterAllStates = 50;
// Layers of layers are followed at most this deep.
constexpr unsigned int kuMaxLayerDepth = 8;

unsigned int EnteringEvent(unsigned int uState)
{
    switch (uState)
    {
    case Tolva_GUIMenu_Menu_Page::kuStateOpen:
        return kuEventOpen;
    case Tolva_GUIMenu_Menu_Page::kuStateOpeningForwards:
        return 17;
    case Tolva_GUIMenu_Menu_Page::kuStateClosingForwards:
        return 18;
    case Tolva_GUIMenu_Menu_Page::kuStateOpeningBackwards:
        return 19;
    case Tolva_GUIMenu_Menu_Page::kuStateClosingBackwards:
        return 20;
    default:
        return 0;
    }
}

Tolva_GUIMenu_Page_Neighbours& PageNeighbours() { return Tolva_GUIMenu_Page_Neighbours::Get(); }

bool SeenPage(std::vector<unsigned int> const& rauSeen, unsigned int uPage)
{
    return std::find(rauSeen.begin(), rauSeen.end(), uPage) != rauSeen.end();
}
} // namespace
} // namespace Tolva_GUIMenu_Menu_Page_Local

using namespace Tolva_GUIMenu_Menu_Page_Local;

// States.

void Tolva_GUIMenu_Menu_Page::ProcessStateChangeTrigger(unsigned int uNewState)
{
    if (uNewState == m_uState)
        return;
    if (m_uState == kuStateOpen)
        ProcessTriggerEvent(kuEventClosed, true);
    ProcessTriggerEvent(EnteringEvent(uNewState), true);
}

void Tolva_GUIMenu_Menu_Page::EnterState(unsigned int uNewState, bool bImmediate)
{
    ProcessStateChangeTrigger(uNewState);
    m_uState = uNewState;
    m_bLayerClosingDone = false;
    m_fStateTimer = bImmediate ? 0.0f : std::min(GetTransitionDuration(uNewState), kfMaxTransitionTime);
}

float Tolva_GUIMenu_Menu_Page::GetTimeFocused() const
{
    return PageNeighbours().GetFocusedPage() == GetPageID() ? m_fFocusTime : 0.0f;
}

bool Tolva_GUIMenu_Menu_Page::CanRecieveInput() const
{
    if (m_bIsLayer && m_pxLayerOwner && m_pxLayerOwner != this && !m_pxLayerOwner->CanRecieveInput())
        return false;
    if (IsClosing())
        return false;
    return !IsOpening() || m_fFocusTime >= kfInputDelayWhenOpening;
}

void Tolva_GUIMenu_Menu_Page::SuppressInputUntilClosed(Tolva_GUIMenu_Menu_Page const* pxClosing)
{
    m_uSuppressInputPageID = pxClosing && pxClosing != this ? pxClosing->GetPageID() : 0;
}

bool Tolva_GUIMenu_Menu_Page::IsSuppressingInputWhileMenuCloses()
{
    if (m_uSuppressInputPageID && !Tolva_GUIMenu_System::IsMenuPageClosingByID(m_uSuppressInputPageID))
        m_uSuppressInputPageID = 0;
    return m_uSuppressInputPageID != 0;
}

void Tolva_GUIMenu_Menu_Page::RunCommands(Tolva_GUIMenu_CommandManager const& rxCommands)
{
    PopulationObjectScoper const xScope(this);
    rxCommands.Execute(false, this);
}

bool Tolva_GUIMenu_Menu_Page::WillRender() const
{
    if ((m_uState == kuStateClosed && !m_bIsLayer) || PageNeighbours().IsPageDeferred(GetPageID()))
        return false;
    if (m_iRenderPriority < s_eMinRenderPriority || GetFlag(kuFlagRenderingDisabled))
        return false;
    return m_iRenderPriority > 70 || Tolva_Render::IsSystemEnabled(kuHUDRenderSwitch);
}

void Tolva_GUIMenu_Menu_Page::Update(float fDeltaTime)
{
    Tolva_GUIMenu_System::ConsoleVars& rxVars = Tolva_GUIMenu_System::GetConsoleVars();
    bool const bFocused = PageNeighbours().GetFocusedPage() == GetPageID();
    s_uCurrentlyUpdatingPageHash = GetPageID();
    rxVars.bOnFocusedPage = bFocused;
    rxVars.bIsPageTransitioning = IsTransitioning();
    if (PageNeighbours().IsPageDeferred(GetPageID()))
    {
        Tolva_GUIMenu_Root::Update(fDeltaTime);
        rxVars.bOnFocusedPage = rxVars.bIsPageTransitioning = false;
        return;
    }
    if (bFocused && rxVars.iActiveWidget != static_cast<int>(m_uActiveWidgetID))
        Tolva_GUIMenu_System::SetActiveWidgetConsoleVar(static_cast<int>(m_uActiveWidgetID));
    if (!IsClosing())
    {
        Tolva_GUIMenu_Root::Update(fDeltaTime);
        RunCommands(m_xOnUpdate);
    }
    if (m_uState == kuStateOpen)
        m_fStateTimer += fDeltaTime;
    else if (IsOpening() && (m_fStateTimer -= fDeltaTime) <= 0.0f)
        EnterState(kuStateOpen, true);
    else if (IsClosing() && !m_bLayerClosingDone && (m_fStateTimer -= fDeltaTime) <= 0.0f)
    {
        RunCommands(m_xOnDeInit);
        m_fStateTimer = 0.0f;
        if (m_bIsLayer)
        {
            // The layer stays closing until its owner lets it go; its
            // closing commands ran once.
            m_bLayerClosingDone = true;
            Tolva_GUIMenu_System::SetLayerFinishedTransitioningOut(this);
        }
        else
        {
            // Marked inactive in the closing state, so that a backwards
            // closing runs the OnBack commands.
            Tolva_GUIMenu_System::SetMenuPageActiveByID(GetPageID(), false);
            EnterState(kuStateClosed, true);
        }
    }
    m_fFocusTime = bFocused ? m_fFocusTime + fDeltaTime : 0.0f;
    if (m_pxActiveWidget && !IsWidgetOkayForSelection(m_pxActiveWidget))
    {
        Tolva_GUIMenu_Root* pxOut = m_pxActiveWidget;
        SetActiveWidget(nullptr);
        Tolva_Message_GUIMenu_Notify xRollOut;
        xRollOut.uType = Tolva_Message_GUIMenu_Notify::kuRollOut;
        xRollOut.uTargetID = pxOut->GetID();
        xRollOut.uSenderID = GetPageID();
        pxOut->Whisper(&xRollOut);
    }
    if (m_bDragging || std::fabs(m_fPageTurnOffset - m_fPageTurnTarget) >= 1e-6f)
        AutoResize();
    s_uCurrentlyUpdatingPageHash = 0;
    rxVars.bOnFocusedPage = rxVars.bIsPageTransitioning = false;
}

// Notifications.

void Tolva_GUIMenu_Menu_Page::SendToChildren(unsigned int uType)
{
    Tolva_Message_GUIMenu_Notify xNotify;
    xNotify.uType = uType;
    xNotify.uSenderID = GetPageID();
    xNotify.uSenderType = kuTypeMenuPage;
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
        m_apxChildren[u]->Whisper(&xNotify);
}

bool Tolva_GUIMenu_Menu_Page::OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify || pxNotify->uTargetID != GetPageID())
        return false;
    m_bCloseImmediately = false;
    if (!(m_uPageFlags & kuFlagDataPage))
        Tolva_GUIMenu_System::SetMenuPageActiveByID(GetPageID(), true);
    m_fPageTurnOffset = m_fPageTurnTarget = 0.0f;
    m_bPageTurnByCode = m_bDragging = false;
    RunCommands(m_xOnInit);
    RecurseInitialiseAnimators(true);
    InitialiseHideAnimations(false);
    m_fFocusTime = 0.0f;
    bool const bBack = m_bOpenedByBack;
    m_bOpenedByBack = false;
    EnterState(bBack ? kuStateOpeningBackwards : kuStateOpeningForwards, false);
    SendToChildren(Tolva_Message_GUIMenu_Notify::kuInit);
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
        if (!m_apxChildren[u]->IsWidget())
            m_apxChildren[u]->ProcessTriggerEvent(kuEventEnterAllStates, false);
    ChooseInitialSelection();
    AutoResize();
    UpdateAllowPageTurn();
    return true;
}

bool Tolva_GUIMenu_Menu_Page::OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify || pxNotify->uTargetID != GetPageID())
        return false;
    m_uSuppressInputPageID = 0;
    if (IsClosing())
    {
        if (m_bCloseImmediately)
            m_fStateTimer = 0.0f;
        return true;
    }
    bool const bBack = m_bOpenedByBack;
    m_bOpenedByBack = false;
    EnterState(bBack ? kuStateClosingBackwards : kuStateClosingForwards, m_bCloseImmediately);
    SendToChildren(Tolva_Message_GUIMenu_Notify::kuDeInit);
    if (m_bIsLayer)
        SetActiveWidget(nullptr);
    return true;
}

bool Tolva_GUIMenu_Menu_Page::OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify || pxNotify->uTargetID != GetPageID())
        return false;
    Tolva_Message_GUIMenu_Notify xNotify = *pxNotify;
    xNotify.uTargetID = 0;
    for (unsigned int u = 0; u < Tolva_GUIMenu_System::GetMenuPageCount(); ++u)
        if (Tolva_GUIMenu_Menu_Page* pxPage = Tolva_GUIMenu_System::GetMenuPageByIndex(u))
            pxPage->Whisper(&xNotify);
    return false;
}

bool Tolva_GUIMenu_Menu_Page::HandleMessage(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify)
        return false;
    switch (pxNotify->GetType())
    {
    case Tolva_Message_GUIMenu_Notify::kuInit:
        return OnInit(pxNotify);
    case Tolva_Message_GUIMenu_Notify::kuDeInit:
        return OnDeInit(pxNotify);
    case Tolva_Message_GUIMenu_Notify::kuDataRequest:
        return OnDataRequest(pxNotify);
    case Tolva_Message_GUIMenu_Notify::kuRollIn:
        if (pxNotify->uTargetID != 0 && pxNotify->uTargetID != GetPageID())
        {
            Tolva_GUIMenu_Root* pxFound = FindContainerObject(pxNotify->uTargetID);
            SetActiveWidget(pxFound && pxFound->IsWidget() ? pxFound : nullptr);
        }
        return false;
    default:
        return false;
    }
}

bool Tolva_GUIMenu_Menu_Page::Whisper(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify)
        return false;
    unsigned int const uTarget = pxNotify->uTargetID;
    if (uTarget == 0 || uTarget == GetPageID())
    {
        bool const bHandled = HandleMessage(pxNotify);
        if (uTarget != 0 || bHandled)
            return bHandled;
        bool bAnswer = false;
        for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
            bAnswer = m_apxChildren[u]->Whisper(pxNotify);
        return bAnswer;
    }
    Tolva_GUIMenu_Root* pxWidget = FindWidget(uTarget);
    if (!pxWidget)
        return false;
    HandleMessage(pxNotify);
    return pxWidget->Whisper(pxNotify);
}

// Copies.

void Tolva_GUIMenu_Menu_Page::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Root::Copy(pxSource);
    auto const* pxPage = dynamic_cast<Tolva_GUIMenu_Menu_Page const*>(pxSource);
    if (!pxPage || pxPage == this)
        return;
    m_auStartupWidgets = pxPage->m_auStartupWidgets;
    CopySpecial(pxSource, 8);
    m_uPageFlags = pxPage->m_uPageFlags;
    m_xVirtualSize = pxPage->m_xVirtualSize;
    m_iRenderPriority = pxPage->m_iRenderPriority;
    m_bIsLayer = pxPage->m_bIsLayer;
    m_auLayers = pxPage->m_auLayers;
}

void Tolva_GUIMenu_Menu_Page::CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind)
{
    auto const* pxPage = dynamic_cast<Tolva_GUIMenu_Menu_Page const*>(pxSource);
    if (!pxPage || pxPage == this || (uKind != 7 && uKind != 8))
    {
        Tolva_GUIMenu_Root::CopySpecial(pxSource, uKind);
        return;
    }
    if (uKind == 8)
    {
        m_xOnInit.Copy(pxPage->m_xOnInit);
        m_xOnDeInit.Copy(pxPage->m_xOnDeInit);
        m_xOnUpdate.Copy(pxPage->m_xOnUpdate);
        m_xOnBack.Copy(pxPage->m_xOnBack);
        return;
    }
    m_iRenderPriority = pxPage->m_iRenderPriority;
    m_bIsLayer = pxPage->m_bIsLayer;
    for (unsigned int uLayer : pxPage->m_auLayers)
        AddLayer(uLayer);
}

// Back chain.

void Tolva_GUIMenu_Menu_Page::SetBackMenuHash(unsigned int uPageHash, unsigned int uWidgetHash)
{
    m_uBackPageID = uPageHash;
    m_uBackWidgetID = uWidgetHash;
}

unsigned int Tolva_GUIMenu_Menu_Page::GetBackMenuHash(bool bLinkOnly, bool bClearSkipped)
{
    unsigned int uPage = 0, uWidget = 0;
    GetBackMenuAndWidgetHash(uPage, uWidget, bLinkOnly, bClearSkipped);
    return uPage;
}

void Tolva_GUIMenu_Menu_Page::GetBackMenuAndWidgetHash(unsigned int& ruPage, unsigned int& ruWidget, bool bLinkOnly, bool bClearSkipped)
{
    ruPage = m_uBackPageID;
    ruWidget = m_uBackWidgetID;
    if (bLinkOnly)
        return;
    // A ring of links that never reaches a page to back into ends with none.
    std::vector<unsigned int> auSeen;
    while (Tolva_GUIMenu_Menu_Page* pxPage = ruPage ? Tolva_GUIMenu_System::GetMenuPageByID(ruPage) : nullptr)
    {
        if (pxPage == this || SeenPage(auSeen, ruPage))
        {
            ruPage = ruWidget = 0;
            return;
        }
        if (pxPage->CanBackIntoThisMenu())
            return;
        auSeen.push_back(ruPage);
        ruPage = pxPage->m_uBackPageID;
        ruWidget = pxPage->m_uBackWidgetID;
        if (bClearSkipped)
            pxPage->SetBackMenuHash(0, 0);
    }
}

bool Tolva_GUIMenu_Menu_Page::IsPageInBackChain(unsigned int uPageHash) const
{
    std::vector<unsigned int> auSeen;
    Tolva_GUIMenu_Menu_Page const* pxPage = this;
    while (pxPage && !SeenPage(auSeen, pxPage->GetPageID()))
    {
        unsigned int const uNext = pxPage->m_uBackPageID;
        if (uNext == 0)
            return false;
        if (uNext == uPageHash)
            return true;
        auSeen.push_back(pxPage->GetPageID());
        pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uNext);
    }
    return false;
}

void Tolva_GUIMenu_Menu_Page::BackOut(bool bRecordLink, bool bPlaySound)
{
    constexpr unsigned int kuSoundBack = 2;
    if (bPlaySound)
        Tolva_GUIMenu_Audio::Play(kuSoundBack, this);
    unsigned int uBackPage = 0, uBackWidget = 0;
    GetBackMenuAndWidgetHash(uBackPage, uBackWidget, false, true);
    Tolva_GUIMenu_Menu_Page* pxBack = uBackPage ? Tolva_GUIMenu_System::GetMenuPageByID(uBackPage) : nullptr;
    if (pxBack)
        pxBack->SetOpenedByBack(true);
    if (pxBack && (pxBack->GetMenuPageFlags() & kuFlagDataPage))
        Tolva_GUIMenu_System::InitMenuPageData(uBackPage, true);
    else if (uBackPage)
        PageNeighbours().OpenPageOnWidget(uBackPage, uBackWidget, true, bRecordLink);
    SetBackMenuHash(0, 0);
    if (!ShouldCloseMenuOnBackAction())
        return;
    m_bOpenedByBack = true;
    if (m_uPageFlags & kuFlagDataPage)
        Tolva_GUIMenu_System::DeInitMenuPageData(GetPageID());
    else
        PageNeighbours().ClosePage(GetPageID(), false);
    if (pxBack)
        Tolva_GUIMenu_System::DeferOpeningMenuPage(pxBack, this, false);
}

// Widgets.

Tolva_GUIMenu_Root* Tolva_GUIMenu_Menu_Page::FindWidget(unsigned int uID)
{
    if (uID == 0)
        return nullptr;
    Tolva_GUIMenu_Menu_Page* pxCachedPage = nullptr;
    if (Tolva_GUIMenu_Root* pxCached = Tolva_GUIMenu_System::FastSearchForWidget(uID, &pxCachedPage))
        if (pxCachedPage == this && pxCached->GetID() == uID)
            return pxCached;
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
    {
        Tolva_GUIMenu_Root* pxFound = pxChild->GetID() == uID ? pxChild : pxChild->FindContainerObject(uID);
        if (pxFound && pxFound->IsWidget())
        {
            Tolva_GUIMenu_System::AddWidgetToSearchCache(pxFound, this);
            return pxFound;
        }
    }
    return nullptr;
}

bool Tolva_GUIMenu_Menu_Page::IsWidgetOkayForSelection(Tolva_GUIMenu_Root* pxWidget)
{
    if (!pxWidget || !IsWidgetType(pxWidget->GetType()))
        return false;
    auto const* pxBase = dynamic_cast<Tolva_GUIMenu_Widget_Base const*>(pxWidget);
    bool const bAlways = pxBase && pxBase->m_bAlwaysSelectable;
    if (!bAlways && (pxWidget->GetFlag(kuFlagRenderingDisabled) ||
                     (pxBase && (!pxBase->m_bVisibleByCondition || !pxBase->m_bEnabled))))
        return false;
    pxWidget->UpdateHiddenByConditionVar(false);
    return bAlways || (!pxWidget->GetFlag(kuFlagHiddenByCondition) && !pxWidget->IsAnyParentHiddenByConditionVar());
}

namespace Tolva_GUIMenu_Menu_Page_Local
{
namespace
{
constexpr unsigned int kuTypeButton = 2001;

unsigned int CountNavExits(Tolva_GUIMenu_Root const* pxWidget)
{
    auto const* pxBase = dynamic_cast<Tolva_GUIMenu_Widget_Base const*>(pxWidget);
    unsigned int uCount = 0;
    for (unsigned int u = 0; pxBase && u < 4; ++u)
        uCount += pxBase->GetStoredNavExitID(u) != 0 ? 1u : 0u;
    return uCount;
}

bool IsBlockedForChoice(Tolva_GUIMenu_Root const* pxWidget)
{
    auto const* pxBase = dynamic_cast<Tolva_GUIMenu_Widget_Base const*>(pxWidget);
    bool const bAlways = pxBase && pxBase->m_bAlwaysSelectable;
    bool const bShown = !pxWidget->GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled) &&
                        (!pxBase || (pxBase->m_bVisibleByCondition && pxBase->m_bEnabled));
    return !(bAlways || bShown) || pxWidget->IsAnyParentHiddenByConditionVar();
}
} // namespace
} // namespace Tolva_GUIMenu_Menu_Page_Local

Tolva_GUIMenu_Root* Tolva_GUIMenu_Menu_Page::FindBestWidget(bool bPreferLast)
{
    if (bPreferLast)
    {
        Tolva_GUIMenu_Root* pxLast = FindWidget(static_cast<unsigned int>(Tolva_GUIMenu_System::GetConsoleVars().iLastActiveWidget));
        if (IsWidgetOkayForSelection(pxLast))
            return pxLast;
    }
    for (unsigned int uID : m_auStartupWidgets)
        if (Tolva_GUIMenu_Root* pxStartup = FindWidget(uID); IsWidgetOkayForSelection(pxStartup))
            return pxStartup;
    Tolva_GUIMenu_Root* pxChoice = nullptr;
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
    {
        if (!pxChild->IsWidget())
            continue;
        // A group offers its own best widget, or itself when it has none.
        Tolva_GUIMenu_Root* pxCandidate = pxChild;
        if (pxChild->GetType() == Tolva_GUIMenu_Widget_Group::kuType)
            pxCandidate = static_cast<Tolva_GUIMenu_Widget_Group*>(pxChild)->FindBestWidget();
        if (!pxCandidate)
            pxCandidate = pxChild;
        if (IsBlockedForChoice(pxCandidate) || pxCandidate->IsContainerEmpty())
            continue;
        bool const bButton = pxCandidate->GetType() == kuTypeButton;
        if (!pxChoice || (bButton && pxChoice->GetType() != kuTypeButton) ||
            (bButton && pxChoice->GetType() == kuTypeButton && CountNavExits(pxCandidate) > CountNavExits(pxChoice)))
            pxChoice = pxCandidate;
        if (pxChoice->GetID() == GetStartupWidgetID() || (m_uStartupOverrideWidgetID && pxChoice->GetID() == m_uStartupOverrideWidgetID))
            return pxChoice;
    }
    return pxChoice;
}

void Tolva_GUIMenu_Menu_Page::SelectBestWidget()
{
    SetActiveWidget(FindBestWidget(true));
    if (!m_pxActiveWidget)
        return;
    Tolva_Message_GUIMenu_Notify xRollIn;
    xRollIn.uType = Tolva_Message_GUIMenu_Notify::kuRollIn;
    xRollIn.uTargetID = m_uActiveWidgetID;
    xRollIn.uSenderID = GetPageID();
    m_pxActiveWidget->Whisper(&xRollIn);
}

bool Tolva_GUIMenu_Menu_Page::SelectWidget(unsigned int uID)
{
    Tolva_GUIMenu_Root* pxWidget = FindWidget(uID);
    SetActiveWidget(pxWidget);
    return pxWidget != nullptr;
}

void Tolva_GUIMenu_Menu_Page::SetActiveWidget(Tolva_GUIMenu_Root* pxWidget)
{
    m_pxActiveWidget = pxWidget;
    m_uActiveWidgetID = pxWidget ? pxWidget->GetID() : 0;
}

void Tolva_GUIMenu_Menu_Page::ValidateStartUpWidgets()
{
    std::erase_if(m_auStartupWidgets, [this](unsigned int uID) { return !FindWidget(uID); });
}

void Tolva_GUIMenu_Menu_Page::SetStartupOverrideWidgetID(unsigned int uID)
{
    if (uID && FindContainerObject(uID))
        m_uStartupOverrideWidgetID = uID;
}

// Guided input.

void Tolva_GUIMenu_Menu_Page::ReloadInputGroup()
{
    m_axGuidedInput.clear();
    m_uGuidedInputPosition = 0;
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
        AddWidgetToInputGroup(pxChild);
}

void Tolva_GUIMenu_Menu_Page::AddWidgetToInputGroup(Tolva_GUIMenu_Root* pxObject)
{
    if (!pxObject)
        return;
    for (unsigned int u = 0; u < pxObject->GetNumContainerItems(); ++u)
        AddWidgetToInputGroup(pxObject->GetContainerItem(u));
    int const iOrder = pxObject->GetInputOrder();
    if (iOrder < 1 || !pxObject->IsWidget() || m_axGuidedInput.size() >= kuMaxGuidedInput)
        return;
    for (GuidedEntry const& rxEntry : m_axGuidedInput)
        if (rxEntry.pxWidget == pxObject)
            return;
    auto const itAt = std::lower_bound(m_axGuidedInput.begin(), m_axGuidedInput.end(), iOrder,
                                       [](GuidedEntry const& rxEntry, int iValue) { return rxEntry.iOrder < iValue; });
    m_axGuidedInput.insert(itAt, GuidedEntry{iOrder, pxObject});
    m_uGuidedInputPosition = 0;
}

bool Tolva_GUIMenu_Menu_Page::IsNextWidgetInput(Tolva_GUIMenu_Root const* pxWidget) const
{
    if (m_uGuidedInputPosition >= m_axGuidedInput.size())
        return true;
    if (!pxWidget || pxWidget->GetInputOrder() < 1)
        return false;
    int const iOrder = m_axGuidedInput[m_uGuidedInputPosition].iOrder;
    for (size_t u = m_uGuidedInputPosition; u < m_axGuidedInput.size() && m_axGuidedInput[u].iOrder == iOrder; ++u)
        if (m_axGuidedInput[u].pxWidget == pxWidget)
            return true;
    return false;
}

void Tolva_GUIMenu_Menu_Page::NotifyInputProcessed(Tolva_GUIMenu_Root const* pxWidget)
{
    if (!m_bGuidedInputFrozen && m_uGuidedInputPosition < m_axGuidedInput.size() && IsNextWidgetInput(pxWidget))
        IncrementInputGroup(m_iGuidedInputGroup);
}

void Tolva_GUIMenu_Menu_Page::EnableInputGroup(int iGroup)
{
    if (iGroup == m_iGuidedInputGroup)
        m_uGuidedInputPosition = 0;
}

void Tolva_GUIMenu_Menu_Page::DisableInputGroup(int iGroup)
{
    if (iGroup == m_iGuidedInputGroup)
        m_uGuidedInputPosition = static_cast<unsigned int>(m_axGuidedInput.size());
}

void Tolva_GUIMenu_Menu_Page::FreezeInputGroup(int iGroup)
{
    if (iGroup == m_iGuidedInputGroup)
        m_bGuidedInputFrozen = true;
}

void Tolva_GUIMenu_Menu_Page::UnfreezeInputGroup(int iGroup)
{
    if (iGroup == m_iGuidedInputGroup)
        m_bGuidedInputFrozen = false;
}

void Tolva_GUIMenu_Menu_Page::IncrementInputGroup(int iGroup)
{
    if (iGroup != m_iGuidedInputGroup || m_uGuidedInputPosition >= m_axGuidedInput.size())
        return;
    int const iOrder = m_axGuidedInput[m_uGuidedInputPosition].iOrder;
    while (m_uGuidedInputPosition < m_axGuidedInput.size() && m_axGuidedInput[m_uGuidedInputPosition].iOrder == iOrder)
        ++m_uGuidedInputPosition;
}

// Layers.

bool Tolva_GUIMenu_Menu_Page::AddLayer(unsigned int uPageHash)
{
    if (uPageHash == 0 || uPageHash == GetPageID() || IsLayer(uPageHash))
        return false;
    m_auLayers.push_back(uPageHash);
    return true;
}

bool Tolva_GUIMenu_Menu_Page::RemoveLayer(unsigned int uPageHash)
{
    auto const it = std::find(m_auLayers.begin(), m_auLayers.end(), uPageHash);
    if (uPageHash == 0 || it == m_auLayers.end())
        return false;
    m_auLayers.erase(it);
    if (m_auLayers.empty())
        std::vector<unsigned int>().swap(m_auLayers);
    return true;
}

bool Tolva_GUIMenu_Menu_Page::ReplaceLayer(unsigned int uOldHash, unsigned int uNewHash)
{
    auto const it = std::find(m_auLayers.begin(), m_auLayers.end(), uOldHash);
    if (uOldHash == 0 || uNewHash == 0 || uNewHash == GetPageID() || it == m_auLayers.end())
        return false;
    *it = uNewHash;
    return true;
}

bool Tolva_GUIMenu_Menu_Page::IsLayer(unsigned int uPageHash) const
{
    return uPageHash != 0 && uPageHash != GetPageID() && SeenPage(m_auLayers, uPageHash);
}

bool Tolva_GUIMenu_Menu_Page::IsLayerRecursive(unsigned int uPageHash, unsigned int uDepth) const
{
    if (IsLayer(uPageHash))
        return true;
    if (uDepth >= kuMaxLayerDepth)
        return false;
    for (unsigned int uLayer : m_auLayers)
        if (Tolva_GUIMenu_Menu_Page const* pxLayer = Tolva_GUIMenu_System::GetMenuPageByID(uLayer))
            if (pxLayer != this && pxLayer->IsLayerRecursive(uPageHash, uDepth + 1))
                return true;
    return false;
}

bool Tolva_GUIMenu_Menu_Page::InitLayer(Tolva_GUIMenu_Menu_Page const* pxOwner)
{
    if (!m_bIsLayer || !pxOwner)
        return false;
    m_bOpenedByBack = pxOwner->m_bOpenedByBack;
    RunCommands(m_xOnInit);
    RecurseInitialiseAnimators(true);
    InitialiseHideAnimations(false);
    m_fFocusTime = 0.0f;
    EnterState(m_bOpenedByBack ? kuStateOpeningBackwards : kuStateOpeningForwards, false);
    SendToChildren(Tolva_Message_GUIMenu_Notify::kuInit);
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
        if (!m_apxChildren[u]->IsWidget())
            m_apxChildren[u]->ProcessTriggerEvent(kuEventEnterAllStates, false);
    AutoResize();
    Tolva_GUIMenu_System::SetMenuPageActiveByID(GetPageID(), true);
    return true;
}

bool Tolva_GUIMenu_Menu_Page::DeInitLayer(Tolva_GUIMenu_Menu_Page const* pxOwner)
{
    if (!m_bIsLayer || !pxOwner)
        return false;
    if (!pxOwner->m_bCloseImmediately)
    {
        m_bOpenedByBack = pxOwner->m_bOpenedByBack;
        EnterState(m_bOpenedByBack ? kuStateClosingBackwards : kuStateClosingForwards, false);
    }
    RunCommands(m_xOnDeInit);
    SendToChildren(Tolva_Message_GUIMenu_Notify::kuDeInit);
    Tolva_GUIMenu_System::SetMenuPageActiveByID(GetPageID(), false);
    return true;
}

void Tolva_GUIMenu_Menu_Page::Render(unsigned int)
{
    if (m_uState == kuStateClosed)
    {
        if (!m_bIsLayer)
            return;
        EnterState(kuStateOpen, true);
    }
    if (PageNeighbours().IsPageDeferred(GetPageID()))
        return;
    // What the page's objects read while they draw.
    Tolva_GUIMenu_System::ConsoleVars& rxVars = Tolva_GUIMenu_System::GetConsoleVars();
    rxVars.bOnFocusedPage = PageNeighbours().GetFocusedPage() == GetPageID();
    rxVars.bIsPageTransitioning = IsTransitioning();
    constexpr unsigned int kuEveryWidgetState = 0x43F;
    bool const bDrawn = !GetFlag(kuFlagRenderingDisabled);
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
        if (bDrawn && !pxChild->GetFlag(kuFlagRenderingDisabled))
            pxChild->Render(pxChild->IsWidget() ? m_uState : m_uState | kuEveryWidgetState);
    rxVars.bOnFocusedPage = rxVars.bIsPageTransitioning = false;
    // The menu system draws these after the pages.
    if (DoesMenuRenderWidescreenBars())
        Tolva_GUIMenu_System::RequestWidescreenBarsThisFrame();
    if (DoesMenuShowEyefinityOverlays())
        Tolva_GUIMenu_System::RequestEyefinityOverlaysThisFrame();
}

// Page turning.

void Tolva_GUIMenu_Menu_Page::UpdateAllowPageTurn()
{
    float fMin = 0.0f, fMax = 0.0f;
    GetPageTurnLimitsRecursive(fMin, fMax);
    Tolva_Bounding_Rectangle const xDisplay = GetScaledWorldBounds();
    m_fPageWidth = std::fabs(xDisplay.x1 - xDisplay.x0);
    m_bCanTurnRight = m_fPageTurnTarget < -0.1f * m_fPageWidth;
    m_bCanTurnLeft = m_fPageTurnTarget > m_fPageWidth + 0.1f * m_fPageWidth - (fMax - fMin);
}

void Tolva_GUIMenu_Menu_Page::QuickPageTurnLeft()
{
    if (!m_bCanTurnLeft)
        return;
    Tolva_Bounding_Rectangle const xBounds = GetScaledWorldBounds();
    m_fPageTurnTarget -= xBounds.x1 - xBounds.x0;
    m_bPageTurnByCode = true;
}

void Tolva_GUIMenu_Menu_Page::QuickPageTurnRight()
{
    if (!m_bCanTurnRight)
        return;
    Tolva_Bounding_Rectangle const xBounds = GetScaledWorldBounds();
    m_fPageTurnTarget += xBounds.x1 - xBounds.x0;
    m_bPageTurnByCode = true;
}

unsigned int Tolva_GUIMenu_Menu_Page::GetPageTurnPage() const
{
    if (m_fPageWidth < 1e-6f)
        return 0;
    return static_cast<unsigned int>(std::lround(std::fabs(m_fPageTurnTarget) / m_fPageWidth));
}

void Tolva_GUIMenu_Menu_Page::SetPageTurnPage(unsigned int uPage, bool bImmediate)
{
    SetPageTurnOffset(-static_cast<float>(uPage) * m_fPageWidth, bImmediate);
}

void Tolva_GUIMenu_Menu_Page::SetPageTurnOffset(float fOffset, bool bImmediate)
{
    m_fPageTurnTarget = fOffset;
    m_bPageTurnByCode = true;
    if (bImmediate)
        m_fPageTurnOffset = m_fPageTurnTarget;
    UpdateAllowPageTurn();
}

// Layout.

void Tolva_GUIMenu_Menu_Page::Resize(Tolva_Bounding_Rectangle const& rxRect)
{
    Tolva_Bounding_Rectangle xRect = rxRect;
    if (s_pfnPageBoundsCallback)
        s_pfnPageBoundsCallback(xRect, GetPageID());
    Tolva_GUIMenu_Root::Resize(xRect);
}

void Tolva_GUIMenu_Menu_Page::Resize(float fWidth, float fHeight)
{
    Tolva_Bounding_Rectangle const xBounds = GetScaledWorldBounds();
    Resize(Tolva_Bounding_Rectangle(xBounds.x0, xBounds.y0, xBounds.x0 + fWidth, xBounds.y0 + fHeight));
}

void Tolva_GUIMenu_Menu_Page::AutoResize()
{
    Tolva_Bounding_Rectangle xRect = GetUnscaledLocalBounds();
    float const fWidth = xRect.x1 - xRect.x0, fHeight = xRect.y1 - xRect.y0;
    if (HasVirtualSize() && fWidth != 0.0f && fHeight != 0.0f)
    {
        float const fX = m_xVirtualSize.x / std::fabs(fWidth), fY = m_xVirtualSize.y / std::fabs(fHeight);
        xRect = Tolva_Bounding_Rectangle(xRect.x0 * fX, xRect.y0 * fY, xRect.x1 * fX, xRect.y1 * fY);
    }
    Tolva_Vector_2 xMin, xMax(static_cast<float>(Tolva_GUIMenu_System::GetViewportWidth()),
                              static_cast<float>(Tolva_GUIMenu_System::GetViewportHeight()));
    if (Tolva_GUIMenu_System::AreAutoMenuSizesSet())
    {
        xMin = Tolva_GUIMenu_System::GetAutoMenuOffsetDims();
        xMax = Tolva_Vector_2(Tolva_GUIMenu_System::GetAutoMenuSizeDims().x + xMin.x, Tolva_GUIMenu_System::GetAutoMenuSizeDims().y + xMin.y);
    }
    Tolva_Vector_2 const xScale = Tolva_GUIMenu_System::GetVirtualScreenScale();
    if (Tolva_GUIMenu_System::HasVirtualResolution() && xScale.x != 0.0f && xScale.y != 0.0f)
    {
        xMin = Tolva_Vector_2(xMin.x / xScale.x, xMin.y / xScale.y);
        xMax = Tolva_Vector_2(xMax.x / xScale.x, xMax.y / xScale.y);
    }
    float const fAreaWidth = xMax.x - xMin.x, fAreaHeight = xMax.y - xMin.y;
    if (m_uPageFlags & kuFlagCanAutoResize)
    {
        if (fAreaHeight != 0.0f && std::fabs(fAreaWidth / fAreaHeight) > Tolva_Viewport::s_fMinEyefinityAspectRatio)
            xRect = Tolva_Bounding_Rectangle(fAreaWidth / 3.0f, xMin.y, 2.0f * fAreaWidth / 3.0f, xMax.y);
        else
            xRect = Tolva_Bounding_Rectangle(xMin.x, xMin.y, xMax.x, xMax.y);
    }
    else if (m_uPageFlags & kuFlagCentre)
    {
        float const fDX = (xMin.x + xMax.x) * 0.5f - (xRect.x0 + xRect.x1) * 0.5f;
        float const fDY = (xMin.y + xMax.y) * 0.5f - (xRect.y0 + xRect.y1) * 0.5f;
        xRect = Tolva_Bounding_Rectangle(xRect.x0 + fDX, xRect.y0 + fDY, xRect.x1 + fDX, xRect.y1 + fDY);
    }
    Resize(xRect);
}
