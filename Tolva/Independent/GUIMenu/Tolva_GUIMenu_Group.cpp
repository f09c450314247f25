/*
 * Runs a container widget that draws its children, can appear and disappear on a timer, and picks
 * the child best suited to be selected. The timer works through the blocked flag of the display
 * conditions: InitialiseHideAnimations raises it, Update lowers and raises it against the owner
 * page's active time, and OnDeInit clears it. Update also keeps the moment of hiding in
 * m_fHideTime, where 0 means no countdown has begun, so OnInit and OnDeInit both reset it. The
 * record functions store the group's own fields between the widget base record and the children.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"

namespace Tolva_GUIMenu_Group_Local
{
namespace
{
constexpr unsigned int kuGroupChildButton = 2001;

// Counts the stored exit IDs that are not 0, giving 0 to 4; FindBestWidget uses it to choose
// between buttons.
unsigned int CountNavExits(Tolva_GUIMenu_Widget_Base const& rxWidget)
{
    unsigned int uCount = 0;
    for (unsigned int u = 0; u < 4; ++u)
        uCount += rxWidget.GetStoredNavExitID(u) != 0 ? 1u : 0u;
    return uCount;
}
} // namespace
} // namespace Tolva_GUIMenu_Group_Local

using namespace Tolva_GUIMenu_Group_Local;

void Tolva_GUIMenu_Widget_Group::Render(unsigned int uRenderState)
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return;
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
    {
        Tolva_GUIMenu_Root* pxChild = m_apxChildren[u];
        // Widgets get the caller's state unchanged; other children have the default state bit
        // added to it.
        pxChild->Render(pxChild->IsWidget() ? uRenderState : uRenderState | eSTATE_DEFAULT);
    }
}

void Tolva_GUIMenu_Widget_Group::Update(float fDeltaTime)
{
    // Without an owner page there is no clock, so the delays have no effect.
    Tolva_GUIMenu_Menu_Page const* pxPage = FindOwnerPage();
    if ((m_fShowDelay != 0.0f || m_fHideDelay != 0.0f) && pxPage)
    {
        float const fTime = pxPage->GetTimeActive();
        bool& rbBlocked = m_xDisplayConditions.m_bBlocked;
        if (m_fHideTime != 0.0f && fTime > m_fHideTime)
            rbBlocked = true; // hidden at the next condition check
        else
        {
            bool const bWaiting = fTime < m_fShowDelay;
            // The settings are applied only when the flag changes, not on each frame.
            if (bWaiting != rbBlocked)
            {
                rbBlocked = bWaiting;
                ApplyDisplayConditionSettings();
            }
            // The hide delay counts from the first update that finds the group past its show delay
            // and rendering, not from time 0. With a show delay of 2 and a hide delay of 3, an
            // update at 2.1 sets the hide time to 5.1, and the first update after 5.1 blocks the
            // group.
            if (!bWaiting && m_fHideDelay != 0.0f && m_fHideTime == 0.0f && !(m_uFlags & kuFlagRenderingDisabled))
                m_fHideTime = fTime + m_fHideDelay;
        }
    }
    Tolva_GUIMenu_Widget_Base::Update(fDeltaTime);
}

void Tolva_GUIMenu_Widget_Group::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Widget_Base::Copy(pxSource);
    if (auto const* pxGroup = dynamic_cast<Tolva_GUIMenu_Widget_Group const*>(pxSource); pxGroup && pxGroup != this)
    {
        // Only the delays are taken here, not the running hide time, so a countdown under way in
        // the source is not carried over.
        m_fShowDelay = pxGroup->m_fShowDelay;
        m_fHideDelay = pxGroup->m_fHideDelay;
    }
}

void Tolva_GUIMenu_Widget_Group::CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind)
{
    Tolva_GUIMenu_Widget_Base::CopySpecial(pxSource, uKind);
    auto const* pxGroup = dynamic_cast<Tolva_GUIMenu_Widget_Group const*>(pxSource);
    if (uKind != 5 || !pxGroup || pxGroup == this)
        return;
    m_fShowDelay = pxGroup->m_fShowDelay;
    m_fHideDelay = pxGroup->m_fHideDelay;
}

Tolva_GUIMenu_Root* Tolva_GUIMenu_Widget_Group::FindSelectableWidgetAtPos(Tolva_Vector_2 const& rxPos) const
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return nullptr;
    return Tolva_GUIMenu_Root::FindSelectableWidgetAtPos(rxPos);
}

void Tolva_GUIMenu_Widget_Group::InitialiseHideAnimations(bool bParentHidden)
{
    // Blocked before the base call, so that the base already finds the group waiting; Update lifts
    // the block once the delay has passed.
    if (m_fShowDelay > 0.0f)
        m_xDisplayConditions.m_bBlocked = true;
    Tolva_GUIMenu_Root::InitialiseHideAnimations(bParentHidden);
}

bool Tolva_GUIMenu_Widget_Group::OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnInit(pxNotify);
    m_fHideTime = 0.0f;
    return true;
}

bool Tolva_GUIMenu_Widget_Group::OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    m_xDisplayConditions.m_bBlocked = false;
    m_fHideTime = 0.0f;
    return Tolva_GUIMenu_Widget_Base::OnDeInit(pxNotify);
}

Tolva_GUIMenu_Root* Tolva_GUIMenu_Widget_Group::FindBestWidget() const
{
    Tolva_GUIMenu_Widget_Base* pxChoice = nullptr;
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
    {
        auto* pxWidget = pxChild->IsWidget() ? dynamic_cast<Tolva_GUIMenu_Widget_Base*>(pxChild) : nullptr;
        // Selectable: not blocked here, and no object above hidden by its
        // conditions (the group included).
        if (!pxWidget || !pxWidget->IsSelectable() || pxWidget->IsContainerEmpty())
            continue;
        bool const bButton = pxWidget->GetType() == kuGroupChildButton;
        bool const bChoiceButton = pxChoice && pxChoice->GetType() == kuGroupChildButton;
        // The first selectable child is the fallback, any button beats a non-button, and between
        // buttons only a strictly higher exit count wins. Buttons with 1, 3 and 3 exits therefore
        // give the second one. The result is null when no child qualifies.
        if (!pxChoice || (bButton && !bChoiceButton) || (bButton && bChoiceButton && CountNavExits(*pxWidget) > CountNavExits(*pxChoice)))
            pxChoice = pxWidget;
    }
    return pxChoice;
}

bool Tolva_GUIMenu_Widget_Group::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    if (uVersion > kuNewestVersion || !Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(rxIn, pxParent, uVersion))
        return false;
    // Whatever the widget record says.
    m_bEnabled = false;
    // Fields that an older record lacks keep their current values.
    if (uVersion >= 1 && !rxIn.Read(m_uGroupValue))
        return false;
    if (uVersion >= 2 && !rxIn.ReadBool(m_bTemplate))
        return false;
    if (uVersion >= 3 && (!rxIn.Read(m_fShowDelay) || !rxIn.Read(m_fHideDelay)))
        return false;
    return ReadAllChildObjects(rxIn, this);
}

void Tolva_GUIMenu_Widget_Group::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxStream, szName);
    // The order must match the reads in ReadFromChunkStream, with the children last, or everything
    // after the mismatch is misread.
    rxStream << m_uGroupValue << m_bTemplate << m_fShowDelay << m_fHideDelay;
    WriteAllChildObjects(rxStream);
}

void Tolva_GUIMenu_Widget_Group::WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const { WriteToChunkStream(rxStream, ""); }
