// ZT_Equipment_Interface: the local player's controls and the current
// item's optics.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Part.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"

void ZT_Equipment_Interface::ProcessInput()
{
    if (m_pxInput && m_pxSystem)
        m_pxInput->ProcessInput();
}

bool ZT_Equipment_Interface::CanProcessInput() const { return m_pxInput && m_pxInput->CanProcessInput(); }
bool ZT_Equipment_Interface::IsCancellationRequested() const { return m_pxInput && m_pxInput->IsCancellationRequested(); }

ZT_ActiveItem_Part* ZT_Equipment_Interface::CurrentOptical() const { return Current() ? Current()->GetOptical() : nullptr; }

void ZT_Equipment_Interface::ZoomIn()
{
    if (ZT_ActiveItem_Part* pxOptical = CurrentOptical())
        pxOptical->ZoomIn();
}

void ZT_Equipment_Interface::ZoomOut()
{
    if (ZT_ActiveItem_Part* pxOptical = CurrentOptical())
        pxOptical->ZoomOut();
}

void ZT_Equipment_Interface::ScopeRangeAdjustmentIncrease()
{
    if (ZT_ActiveItem_Part* pxOptical = CurrentOptical())
        pxOptical->IncreaseRangeAdjustment();
}

void ZT_Equipment_Interface::ScopeRangeAdjustmentDecrease()
{
    if (ZT_ActiveItem_Part* pxOptical = CurrentOptical())
        pxOptical->DecreaseRangeAdjustment();
}

float ZT_Equipment_Interface::ScopeRangeAdjustment() const
{
    ZT_ActiveItem_Part const* pxOptical = CurrentOptical();
    return pxOptical ? pxOptical->GetRangeAdjustment() : 0.0f;
}
