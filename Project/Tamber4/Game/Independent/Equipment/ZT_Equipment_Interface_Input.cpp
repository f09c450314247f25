// ZT_Equipment_Interface: the local player's controls.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"

void ZT_Equipment_Interface::ProcessInput()
{
    // Both pointers must be set, although only the handler is called here.
    if (m_pxInput && m_pxSystem)
        m_pxInput->ProcessInput();
}

// Asks the handler alone, so it can be true without a system, when ProcessInput does nothing.
bool ZT_Equipment_Interface::CanProcessInput() const { return m_pxInput && m_pxInput->CanProcessInput(); }
bool ZT_Equipment_Interface::IsCancellationRequested() const { return m_pxInput && m_pxInput->IsCancellationRequested(); }
