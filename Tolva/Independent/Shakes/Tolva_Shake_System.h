#pragma once
// Tolva_Shake_System: camera shakes and controller rumble. A shake starts
// from its blueprint (type Tolva_Shake::kuBlueprintType) by hash, attached to
// a source entity (its position followed), at a position, or global (source
// 999: full strength everywhere); the answer is its identifier (-1 when none
// was made), by which it can be stopped, scaled or paused, as can every
// shake of one source at once.
//
// Each frame Update advances the shakes and drops the finished ones, then
// ApplyShakes gives each camera (at most four) its unshaken orientation back,
// sums every shake that applies to it into that orientation and sends the
// summed motor strengths to the rumble of the camera's controller (zeros
// while the game is paused). Messages 118 (start) and 119 (stop) carry the
// blueprint hash and the source guid (8 bytes); "Shake.Start" and
// "Shake.Stop" do the same from the console with source 1000.
//
//   int iShake = Tolva_Shake_System::StartShake(uBlueprintHash, xPosition);
//   Tolva_Shake_System::StopShakeByID(iShake);
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"
#include "Tolva/Independent/Shakes/Tolva_Shake.h"

class Tolva_Message;
class Tolva_Vector_3;
template <typename T>
class Tolva_Collection_Vector;

class Tolva_Shake_System
{
public:
    static constexpr unsigned short kusStartShakeMsg = 118;
    static constexpr unsigned short kusStopShakeMsg = 119;
    static constexpr unsigned int kuConsoleSource = 1000;
    static constexpr unsigned int kuMaxCameras = 4;

    // 118 starts, 119 stops (true); other messages, a null one and a
    // payload shorter than 8 bytes (with a console line) answer false.
    static bool HandleMessage(Tolva_Message const* pxMessage);
    // Clears the table, the identifiers start at 0, the cameras' unshaken
    // orientations become the identity; registers the messages and commands.
    static void Initialise();
    static void InitialiseCmdsAndVars();
    // Clears the table (identifiers keep counting).
    static void Reset();
    static void Shutdown();
    // Frame steps, in this order.
    static void Update();
    static void ApplyShakes();

    // Each answers the new identifier, or -1 (hash 0, no blueprint, a veto,
    // out of reach).
    static int StartShake(unsigned int uBlueprintHash, unsigned int uSourceGuid);
    static int StartShake(unsigned int uBlueprintHash, Tolva_Vector_3 const& rxPosition);
    static int StartShake(Tolva_Shake& rxShake, unsigned int uSourceGuid);
    static int StartShake(Tolva_Shake& rxShake, Tolva_Vector_3 const& rxPosition);
    static int StartShake(Tolva_Shake& rxShake);
    static void StopShake(unsigned int uSourceGuid);
    static void StopShakeByID(int iIdentifier);
    static void StopAllShakes();
    // Negative scales are ignored.
    static void ScaleShake(unsigned int uSourceGuid, float fScale);
    static void ScaleShakeByID(int iIdentifier, float fScale);
    // A held shake keeps its time and adds nothing to the cameras.
    static void PauseShake(unsigned int uSourceGuid, bool bPause);
    static void PauseShakeByID(int iIdentifier, bool bPause);
    static void PauseAllShakes(bool bPause);
    static bool IsShakeLooping(int iIdentifier);
    static bool ShouldCreateShake(Tolva_Shake& rxShake, unsigned int uSourceGuid, Tolva_Vector_3 const* pxPosition);
    // The running shake with that identifier, or null.
    static Tolva_Shake const* FindShake(int iIdentifier) { return s_xActiveShakes.Find(iIdentifier); }
    static unsigned int GetNumActiveShakes() { return s_xActiveShakes.GetCount(); }

    // The game's answers about a shake's source, installed by the game; all
    // null by default.
    // Source guid -> the index of the camera that belongs to the source, -1 for none.
    static inline int (*s_pfnGetCameraIndexCallback)(unsigned int uSourceGuid) = nullptr;
    // Source guid -> whether the source is a local player.
    static inline bool (*s_pfnIsLocalPlayerCallback)(unsigned int uSourceGuid) = nullptr;
    // True leaves the shake out on that camera this frame.
    static inline bool (*s_pfnCullShakeCallback)(Tolva_Shake const& rxShake, int iCameraIndex) = nullptr;
    // The position of a source that is no renderable entity; false when unknown.
    static inline bool (*s_pfnNonRenderablePositionCallback)(unsigned int uSourceGuid, Tolva_Vector_3& rxPosition) = nullptr;
    // False vetoes new shakes; null (or empty) allows them.
    static inline Tolva_Callback_Wrapper<bool>* s_pxShouldCreateShakeCallback = nullptr;
    // The camera of a source: the callback's answer, -1 without one.
    static int GetCameraIndex(unsigned int uSourceGuid)
    {
        return s_pfnGetCameraIndexCallback ? s_pfnGetCameraIndexCallback(uSourceGuid) : -1;
    }
    // The callback's answer, else whether a live player entity has that guid.
    static bool IsSourceLocalPlayer(unsigned int uSourceGuid);
    // The renderable entity's position, else the cutscene actor's, else the
    // non-renderable callback's; false when none knows the source.
    static bool FindSourcePosition(unsigned int uSourceGuid, Tolva_Vector_3& rxPosition);

    // Whether shakes may rumble the controllers (the player's vibration option).
    static inline bool s_bIsRumbleActive = true;
    static inline bool s_bIsRumbleActive_FromPlatform = true;
    // Whether the cameras get the shaken orientations.
    static inline bool s_bIsCameraShakeActive = true;
    // The input device type seen at the last rumble update.
    static inline unsigned int s_uDeviceType = 0;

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

    static int Test_GetLastShakeIndex() { return s_iLastShakeIndex; }
    static void Test_SetLastShakeIndex(int iIndex) { s_iLastShakeIndex = iIndex; }

private:
    static int Insert(Tolva_Shake const& rxShake);
    static bool IsVetoed();
    static void ApplyToCamera(int iCamera, float afMotors[4]);
    static void UpdateRumble(unsigned int uCamera, float const afMotors[4]);

    static Tolva_Collection_HashTable<int, Tolva_Shake> s_xActiveShakes;
    static inline int s_iLastShakeIndex = 0;
    static inline Tolva_Matrix_3x3 s_axUnperturbedCameraOris[kuMaxCameras]{};
    // What each camera was given last frame.
    static inline Tolva_Matrix_3x3 s_axShakenCameraOris[kuMaxCameras]{};
    static inline bool s_abUnperturbedSaved[kuMaxCameras]{};
};
