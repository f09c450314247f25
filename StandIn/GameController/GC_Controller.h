#pragma once
// GameController stand-in: game controllers with an extended gamepad, a class
// family (which decides the button prompts), and haptics with localities.
// Tests and the host connect controllers, set their elements and make one
// current; the framework's "current" controller is the last connected one
// unless a test picks another.
//
// Threads: main thread.
#include <string>
#include <vector>

namespace CH
{
class HapticEngine;
}

namespace GC
{
// The locality names of haptics.
inline constexpr char const* kHapticsLocalityLeftHandle = "LeftHandle";
inline constexpr char const* kHapticsLocalityRightHandle = "RightHandle";
inline constexpr char const* kHapticsLocalityLeftTrigger = "LeftTrigger";
inline constexpr char const* kHapticsLocalityRightTrigger = "RightTrigger";
// A haptic event that lasts until it is stopped.
inline constexpr double kHapticDurationInfinite = 1.0e30;

struct ControllerButtonInput
{
    bool pressed = false;
};

struct ControllerAxisInput
{
    float value = 0.0f;   // -1 to 1; up and right positive
};

struct ControllerDirectionPad
{
    ControllerButtonInput up, down, left, right;
    ControllerAxisInput xAxis, yAxis;
};

// The extended gamepad; its class name tells the family ("GCXboxGamepad",
// "GCDualShockGamepad", "GCDualSenseGamepad", "GCNintendoSwitchGamepad...", ...).
class ExtendedGamepad
{
public:
    explicit ExtendedGamepad(std::string className) : m_szClassName(std::move(className)) {}
    std::string const& className() const { return m_szClassName; }

    ControllerButtonInput buttonA, buttonB, buttonX, buttonY;
    ControllerButtonInput buttonMenu, buttonOptions;
    ControllerButtonInput leftShoulder, rightShoulder, leftTrigger, rightTrigger;
    ControllerButtonInput leftThumbstickButton, rightThumbstickButton;
    ControllerDirectionPad dpad, leftThumbstick, rightThumbstick;

private:
    std::string m_szClassName;
};

class DeviceHaptics
{
public:
    explicit DeviceHaptics(std::vector<std::string> localities) : m_aszLocalities(std::move(localities)) {}
    std::vector<std::string> const& supportedLocalities() const { return m_aszLocalities; }
    // A new engine for a locality this controller supports (caller owns), else null.
    CH::HapticEngine* createEngineWithLocality(std::string const& locality) const;

private:
    std::vector<std::string> m_aszLocalities;
};

class Controller
{
public:
    Controller(std::string gamepadClassName, std::vector<std::string> hapticLocalities);

    static Controller* current();
    static std::vector<Controller*> const& controllers();

    ExtendedGamepad* extendedGamepad() { return &m_xGamepad; }
    // Null when the controller has no haptics.
    DeviceHaptics* haptics() { return m_xHaptics.supportedLocalities().empty() ? nullptr : &m_xHaptics; }

    // The controller joins the list and becomes current; disconnecting drops
    // it (current falls to the last one left, or none).
    static void StandIn_Connect(Controller* pxController);
    static void StandIn_Disconnect(Controller* pxController);
    static void StandIn_MakeCurrent(Controller* pxController);

private:
    ExtendedGamepad m_xGamepad;
    DeviceHaptics m_xHaptics;
};
}  // namespace GC
