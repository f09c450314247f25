/*
 * Tracks connected controllers in a list, in order of connection, beside a pointer to the current
 * one, and makes haptic engines for the localities a controller lists. The list holds plain
 * pointers and deletes none, so a controller must be disconnected before it is destroyed.
 */
#include "StandIn/GameController/GC_Controller.h"

#include "StandIn/CoreHaptics/CH_HapticEngine.h"

#include <algorithm>

namespace
{
std::vector<GC::Controller*> s_apxControllers;
GC::Controller* s_pxCurrent = nullptr;
}  // namespace

CH::HapticEngine* GC::DeviceHaptics::createEngineWithLocality(std::string const& locality) const
{
    if (std::find(m_aszLocalities.begin(), m_aszLocalities.end(), locality) == m_aszLocalities.end())
        return nullptr;
    return new CH::HapticEngine(locality);
}

GC::Controller::Controller(std::string gamepadClassName, std::vector<std::string> hapticLocalities)
    : m_xGamepad(std::move(gamepadClassName)), m_xHaptics(std::move(hapticLocalities))
{
}

GC::Controller* GC::Controller::current()
{
    return s_pxCurrent;
}

std::vector<GC::Controller*> const& GC::Controller::controllers()
{
    return s_apxControllers;
}

void GC::Controller::StandIn_Connect(Controller* pxController)
{
    if (!pxController)
        return;
    // Connecting a listed controller again keeps its place and adds no second entry, but still
    // makes it current.
    if (std::find(s_apxControllers.begin(), s_apxControllers.end(), pxController) == s_apxControllers.end())
        s_apxControllers.push_back(pxController);
    s_pxCurrent = pxController;
}

void GC::Controller::StandIn_Disconnect(Controller* pxController)
{
    s_apxControllers.erase(std::remove(s_apxControllers.begin(), s_apxControllers.end(), pxController),
                           s_apxControllers.end());
    // With A, B and C connected and C current, dropping C makes B current, while dropping A leaves
    // C current.
    if (s_pxCurrent == pxController)
        s_pxCurrent = s_apxControllers.empty() ? nullptr : s_apxControllers.back();
}

void GC::Controller::StandIn_MakeCurrent(Controller* pxController)
{
    if (std::find(s_apxControllers.begin(), s_apxControllers.end(), pxController) != s_apxControllers.end())
        s_pxCurrent = pxController;
}
