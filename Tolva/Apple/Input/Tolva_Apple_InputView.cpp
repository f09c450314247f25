#include "Tolva/Apple/Input/Tolva_Apple_InputView.h"

#include "StandIn/Foundation/NS_Log.h"
#include "StandIn/UIKit/UI_Application.h"
#include "StandIn/UIKit/UI_Screen.h"

InputView* InputView::Create(CG::Rect xFrame, float fScale)
{
    return new InputView(xFrame, fScale);
}

void InputView::touchesBegan(std::vector<UI::Touch> const& axTouches)
{
    for (UI::Touch const& xTouch : axTouches)
    {
        Tolva_Apple_Touch const xRecord{xTouch.uHash, getTolvaXCoord(static_cast<float>(xTouch.xLocation.x)),
                                        getTolvaYCoord(static_cast<float>(xTouch.xLocation.y))};
        if (m_uNumTouches < kuMaxTouches)
            m_axTouches[m_uNumTouches++] = xRecord;
        if (m_uNumSubFrameTouches < kuMaxTouches)
            m_axSubFrameTouches[m_uNumSubFrameTouches++] = xRecord;
    }
}

void InputView::touchesMoved(std::vector<UI::Touch> const& axTouches)
{
    for (UI::Touch const& xTouch : axTouches)
        for (unsigned int i = 0; i < m_uNumTouches; ++i)
            if (m_axTouches[i].uIdentity == xTouch.uHash)
            {
                m_axTouches[i].fX = getTolvaXCoord(static_cast<float>(xTouch.xLocation.x));
                m_axTouches[i].fY = getTolvaYCoord(static_cast<float>(xTouch.xLocation.y));
            }
}

void InputView::touchesEnded(std::vector<UI::Touch> const& axTouches)
{
    for (UI::Touch const& xTouch : axTouches)
        for (unsigned int i = 0; i < m_uNumTouches; ++i)
            if (m_axTouches[i].uIdentity == xTouch.uHash)
            {
                m_axTouches[i] = m_axTouches[--m_uNumTouches];
                break;
            }
}

void InputView::touchesCancelled(std::vector<UI::Touch> const&)
{
    m_uNumTouches = 0;
}

InputView* GetInputView_ObjC()
{
    static InputView* ls_pxView = nullptr;
    if (!ls_pxView)
    {
        UI::Screen* const pxScreen = UI::Screen::mainScreen();
        ls_pxView = InputView::Create(pxScreen->bounds(), static_cast<float>(pxScreen->scale()));
        ls_pxView->setMultipleTouchEnabled(true);
    }
    return ls_pxView;
}

bool MakeInputViewFirstResponder_ObjC()
{
    bool const bResult = GetInputView_ObjC()->becomeFirstResponder();
    NS::Log("%s", bResult ? "InputView became First Responder\n" : "InputView did not become First Responder\n");
    return bResult;
}

bool UIKitIsInBackground_ObjC()
{
    return UI::Application::sharedApplication()->applicationState() == UI::ApplicationState::Background;
}
