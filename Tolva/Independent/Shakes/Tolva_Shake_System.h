#pragma once
// Tolva_Shake_System: camera shakes. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

class Tolva_Message;
class Tolva_Shake;
class Tolva_Vector_3;
template <typename T>
class Tolva_Collection_Vector;

class Tolva_Shake_System
{
public:
    // Its messages from the network; empty until the system is built here.
    static void HandleMessage(Tolva_Message const*) {}
    // Takes messages 118 and 119 from the network.
    static void Initialise()
    {
        static constexpr unsigned short kausMsgIDs[] = {118, 119};
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kausMsgIDs, &Tolva_Network_MessageTable::Serve<&HandleMessage>);
    }
    static void Reset() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Update() {}
    static void ApplyShakes() {}
    // Ends every running shake; none run until the system is built.
    static void StopAllShakes() {}
    // Holds (true) or releases every running shake: a held shake keeps its
    // time and adds nothing to the cameras. None run until the system is built.
    static void PauseAllShakes(bool) {}
    // Starts the shake described by the blueprint of that hash at a world
    // position (container shake parts); none runs until the system is built.
    static void StartShake(unsigned int, Tolva_Vector_3 const&) {}

    // The game's answers about a shake's source, installed by the game; all
    // null by default.
    // Source guid -> the index of the camera that belongs to the source, -1 for none.
    static inline int (*s_pfnGetCameraIndexCallback)(unsigned int uSourceGuid) = nullptr;
    // Source guid -> whether the source is a local player.
    static inline bool (*s_pfnIsLocalPlayerCallback)(unsigned int uSourceGuid) = nullptr;
    // True leaves the shake out on that camera this frame.
    static inline bool (*s_pfnCullShakeCallback)(Tolva_Shake const& rxShake, int iCameraIndex) = nullptr;
    // The camera of a source: the callback's answer, -1 without one.
    static int GetCameraIndex(unsigned int uSourceGuid)
    {
        return s_pfnGetCameraIndexCallback ? s_pfnGetCameraIndexCallback(uSourceGuid) : -1;
    }

    // Whether shakes may rumble the controllers (the player's vibration option).
    static inline bool s_bIsRumbleActive = true;

    // The controller index of each camera.
    static Tolva_Collection_Vector<unsigned int> s_xCurrentIndices;
    // Camera index -> controller index, for the platform layer; null by default.
    static inline unsigned int (*s_pfnPlatformControllerIndexCallback)(unsigned int uCameraIndex) = nullptr;

    // Platform half.
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
    // Motor intensities 0-1: the two handles and the two triggers.
    static void Platform_SetRumble(int iController, float fLeftHandle, float fRightHandle, float fLeftTrigger,
                                   float fRightTrigger);
    // True when the second motor is only switched on or off.
    static bool Platform_BinarySecondMotor(int iController);
    // Stores the controller index of camera uIndex (an entry it already has).
    static void Platform_SetControllerIndex(unsigned int uIndex);
};
