/*
 * Holds the table of running shakes and turns it, camera by camera, into an orientation and four
 * motor strengths. The StartShake overloads end in Insert, which stores a copy under the next
 * identifier once the checks have let the shake through. Update ages the copies; ApplyShakes then
 * selects each camera, has ApplyToCamera work on it unless time stands still, and passes the
 * summed strengths to UpdateRumble. The state is static and shared: Initialise empties the table,
 * so shakes started before it are lost, and the saved orientations carry over from frame to frame.
 */
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <climits>

Tolva_Collection_Vector<unsigned int> Tolva_Shake_System::s_xCurrentIndices;
Tolva_Collection_HashTable<int, Tolva_Shake> Tolva_Shake_System::s_xActiveShakes(16);

namespace Tolva_Shake_System_Local
{
namespace
{
bool Cmd_ShakeStart(char const* szName, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument || !szName)
    {
        Tolva_CommandConsole::PrintRaw(L"Usage: Shake.Start <Shake Blueprint Name>");
        Tolva_CommandConsole::PrintRaw(L"Starts a camera shake with Player 1 as the source");
        return true;
    }
    // The fixed source guid is what lets Shake.Stop find these shakes again.
    Tolva_Shake_System::StartShake(Tolva_GetHashID(szName), Tolva_Shake_System::kuConsoleSource);
    return true;
}

bool Cmd_ShakeStop(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::PrintRaw(L"Usage: Shake.Stop");
        Tolva_CommandConsole::PrintRaw(L"Stops all camera shakes started by Camera.Shake.Start");
        return true;
    }
    Tolva_Shake_System::StopShake(Tolva_Shake_System::kuConsoleSource);
    return true;
}

// The table's entry: the shake messages are taken even when too short to act on.
bool TakeShakeMessage(Tolva_Message const* pxMessage)
{
    Tolva_Shake_System::HandleMessage(pxMessage);
    return true;
}

bool IsSame(Tolva_Matrix_3x3 const& rxA, Tolva_Matrix_3x3 const& rxB)
{
    // i walks the cells row by row: 5 is row 1, column 2. The comparison can be exact because the
    // stored orientation was read back from the camera itself; a tolerance would take a tiny real
    // move for none.
    for (int i = 0; i < 9; ++i)
        if (rxA(i / 3, i % 3) != rxB(i / 3, i % 3))
            return false;
    return true;
}

} // namespace
} // namespace Tolva_Shake_System_Local

bool Tolva_Shake_System::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || (pxMessage->usMsgID != kusStartShakeMsg && pxMessage->usMsgID != kusStopShakeMsg))
        return false;
    if (!Tolva_Network_MessageTable::HasPayload(pxMessage, 8))
        return false;
    // Word 0 is the blueprint hash, word 1 the source guid. A stop message uses only the guid but
    // still has to carry both words.
    unsigned int const uGuid = Tolva_Network_MessageTable::Word(pxMessage, 1);
    if (pxMessage->usMsgID == kusStartShakeMsg)
        StartShake(Tolva_Network_MessageTable::Word(pxMessage, 0), uGuid);
    else
        StopShake(uGuid);
    return true;
}

void Tolva_Shake_System::Initialise()
{
    s_xActiveShakes.Clear();
    s_iLastShakeIndex = 0;
    s_bIsRumbleActive = true;
    s_bIsRumbleActive_FromPlatform = true;
    for (Tolva_Matrix_3x3& rxOrientation : s_axUnperturbedCameraOris)
        rxOrientation.SetIdentity();
    for (Tolva_Matrix_3x3& rxOrientation : s_axShakenCameraOris)
        rxOrientation.SetIdentity();
    // With nothing saved, the first ApplyToCamera takes the camera as it stands instead of turning
    // it to the identity set above.
    for (bool& rbSaved : s_abUnperturbedSaved)
        rbSaved = false;
    static constexpr unsigned short kausMsgIDs[] = {kusStartShakeMsg, kusStopShakeMsg};
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kausMsgIDs, &Tolva_Shake_System_Local::TakeShakeMessage);
    InitialiseCmdsAndVars();
    Platform_Initialise();
}

void Tolva_Shake_System::InitialiseCmdsAndVars()
{
    using namespace Tolva_Shake_System_Local;
    Tolva_CommandConsole::AddCmd(L"Shake.Start", &Cmd_ShakeStart);
    Tolva_CommandConsole::AddCmd(L"Shake.Stop", &Cmd_ShakeStop);
}

void Tolva_Shake_System::Reset()
{
    // s_iLastShakeIndex is not set back, so an identifier kept from before the reset does not hit
    // a newer shake until the numbers wrap.
    s_xActiveShakes.Clear();
    Platform_Reset();
}

void Tolva_Shake_System::Shutdown()
{
    // The system owns the callback: whoever installs one hands over an object made with new.
    delete s_pxShouldCreateShakeCallback;
    s_pxShouldCreateShakeCallback = nullptr;
    s_xActiveShakes.Clear();
    Platform_Shutdown();
}

void Tolva_Shake_System::Update()
{
    // The loop relies on Erase moving the iterator to the next entry, so Next is called only for a
    // shake that stays; doing both would skip one.
    for (auto xIt = s_xActiveShakes.Begin(); xIt.IsValid();)
    {
        Tolva_Shake& rxShake = xIt.GetValue();
        rxShake.Update(false);
        if (rxShake.HasShakeFinished())
            s_xActiveShakes.Erase(xIt);
        else
            xIt.Next();
    }
    int const iCameras = Tolva_Camera::GetNumberOfCameras();
    // A negative count is taken as 0, since the cast would turn -1 into a huge size.
    s_xCurrentIndices.Reserve(static_cast<unsigned int>(iCameras > 0 ? iCameras : 0));
}

bool Tolva_Shake_System::IsVetoed()
{
    // Execute answers true to allow. It is given no shake, so it cannot judge one blueprint
    // differently from another.
    return s_pxShouldCreateShakeCallback && !s_pxShouldCreateShakeCallback->IsNull() && !s_pxShouldCreateShakeCallback->Execute();
}

int Tolva_Shake_System::StartShake(unsigned int uBlueprintHash, unsigned int uSourceGuid)
{
    Tolva_Blueprint const* const pxBlueprint =
        uBlueprintHash ? Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_Shake::kuBlueprintType, uBlueprintHash) : nullptr;
    if (!pxBlueprint)
        return -1;
    Tolva_Shake xShake;
    xShake.SetParametersFromBlueprint(pxBlueprint);
    // kuNoSource has to take the global overload, which sets m_bGlobal. Through the source
    // overload the flag would stay false and the distance would be measured from the world origin.
    return uSourceGuid == Tolva_Shake::kuNoSource ? StartShake(xShake) : StartShake(xShake, uSourceGuid);
}

int Tolva_Shake_System::StartShake(unsigned int uBlueprintHash, Tolva_Vector_3 const& rxPosition)
{
    Tolva_Blueprint const* const pxBlueprint =
        uBlueprintHash ? Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_Shake::kuBlueprintType, uBlueprintHash) : nullptr;
    if (!pxBlueprint)
        return -1;
    Tolva_Shake xShake;
    xShake.SetParametersFromBlueprint(pxBlueprint);
    return StartShake(xShake, rxPosition);
}

int Tolva_Shake_System::StartShake(Tolva_Shake& rxShake, unsigned int uSourceGuid)
{
    // Tested before Start, so a refused shake uses up no identifier.
    if (!ShouldCreateShake(rxShake, uSourceGuid, nullptr))
        return -1;
    // Insert reads the same index again and moves it on only after storing its copy, so the
    // caller's object and the copy carry one identifier. Later changes to the caller's object do
    // not reach the copy.
    rxShake.Start(uSourceGuid, s_iLastShakeIndex);
    return Insert(rxShake);
}

int Tolva_Shake_System::StartShake(Tolva_Shake& rxShake, Tolva_Vector_3 const& rxPosition)
{
    if (!ShouldCreateShake(rxShake, Tolva_Shake::kuNoSource, &rxPosition))
        return -1;
    rxShake.Start(rxPosition, s_iLastShakeIndex);
    return Insert(rxShake);
}

int Tolva_Shake_System::StartShake(Tolva_Shake& rxShake)
{
    // A global shake has no place to measure a distance from, so only the veto can refuse it.
    if (IsVetoed())
        return -1;
    rxShake.Start(s_iLastShakeIndex);
    return Insert(rxShake);
}

// The identifier counts on; past the largest it wraps to 0, passing over
// identifiers that running shakes still hold.
int Tolva_Shake_System::Insert(Tolva_Shake const& rxShake)
{
    int const iIdentifier = s_iLastShakeIndex;
    Tolva_Shake xShake = rxShake;
    xShake.m_iIdentifier = iIdentifier;
    bool const bInserted = s_xActiveShakes.Insert(iIdentifier, xShake);
    // N running shakes hold at most N of any N + 1 identifiers in a row, so this many steps must
    // reach a free one. With 0, 1 and INT_MAX held, the count is 3 and the tries 4: the index goes
    // from INT_MAX to 0, then 1, and stops at 2.
    unsigned int uTries = s_xActiveShakes.GetCount() + 1;
    do
        s_iLastShakeIndex = s_iLastShakeIndex == INT_MAX ? 0 : s_iLastShakeIndex + 1;
    while (s_xActiveShakes.Find(s_iLastShakeIndex) && --uTries > 0);
    return bInserted ? iIdentifier : -1;
}

// Shakes that share the source go together. kuNoSource matches the global and positioned ones, and
// those that outlived their source.
void Tolva_Shake_System::StopShake(unsigned int uSourceGuid)
{
    for (auto xIt = s_xActiveShakes.Begin(); xIt.IsValid();)
        if (xIt.GetValue().m_uSourceGuid == uSourceGuid)
            s_xActiveShakes.Erase(xIt);
        else
            xIt.Next();
}

void Tolva_Shake_System::StopShakeByID(int iIdentifier) { s_xActiveShakes.Erase(iIdentifier); }
void Tolva_Shake_System::StopAllShakes() { s_xActiveShakes.Clear(); }

void Tolva_Shake_System::ScaleShake(unsigned int uSourceGuid, float fScale)
{
    if (fScale < 0.0f)
        return;
    // The scale is replaced, not multiplied: setting 0.5 twice still gives 0.5. At 0 the shake
    // adds no movement, but its time runs on.
    for (auto xIt = s_xActiveShakes.Begin(); xIt.IsValid(); xIt.Next())
        if (xIt.GetValue().m_uSourceGuid == uSourceGuid)
            xIt.GetValue().m_fScale = fScale;
}

void Tolva_Shake_System::ScaleShakeByID(int iIdentifier, float fScale)
{
    if (Tolva_Shake* const pxShake = s_xActiveShakes.Find(iIdentifier); pxShake && fScale >= 0.0f)
        pxShake->m_fScale = fScale;
}

void Tolva_Shake_System::PauseShake(unsigned int uSourceGuid, bool bPause)
{
    for (auto xIt = s_xActiveShakes.Begin(); xIt.IsValid(); xIt.Next())
        if (xIt.GetValue().m_uSourceGuid == uSourceGuid)
            xIt.GetValue().m_bPaused = bPause;
}

void Tolva_Shake_System::PauseShakeByID(int iIdentifier, bool bPause)
{
    if (Tolva_Shake* const pxShake = s_xActiveShakes.Find(iIdentifier))
        pxShake->m_bPaused = bPause;
}

// Pauses are not counted: false also wakes shakes that were paused one by one.
void Tolva_Shake_System::PauseAllShakes(bool bPause)
{
    for (auto xIt = s_xActiveShakes.Begin(); xIt.IsValid(); xIt.Next())
        xIt.GetValue().m_bPaused = bPause;
}

bool Tolva_Shake_System::IsShakeLooping(int iIdentifier)
{
    Tolva_Shake const* const pxShake = s_xActiveShakes.Find(iIdentifier);
    return pxShake && (pxShake->m_uFlags & Tolva_Shake::kuFlagLooping) != 0;
}

bool Tolva_Shake_System::IsSourceLocalPlayer(unsigned int uSourceGuid)
{
    if (s_pfnIsLocalPlayerCallback)
        return s_pfnIsLocalPlayerCallback(uSourceGuid);
    return Tolva_Entity_Player::s_xList.FindEntity(uSourceGuid, true) != nullptr;
}

// The two lookups write rxPosition only when they find the source. Tolva_Shake::Update passes its
// stored position in and relies on this to keep the last one seen, so a callback that answers
// false must leave it alone too.
bool Tolva_Shake_System::FindSourcePosition(unsigned int uSourceGuid, Tolva_Vector_3& rxPosition)
{
    if (Tolva_Entity_Renderable const* const pxEntity = Tolva_Entity_Renderable::s_xList.FindEntity(uSourceGuid, true))
    {
        rxPosition = pxEntity->GetCurrentPosition();
        return true;
    }
    if (Tolva_Cutscene_Actor const* const pxActor = Tolva_Cutscene_System::s_xHandler.FindCutsceneActor(uSourceGuid))
    {
        float const* const pfPosition = pxActor->GetPosition();
        rxPosition = Tolva_Vector_3(pfPosition[0], pfPosition[1], pfPosition[2]);
        return true;
    }
    return s_pfnNonRenderablePositionCallback && s_pfnNonRenderablePositionCallback(uSourceGuid, rxPosition);
}

// Turns down a shake that no camera could feel as it starts. When pxPosition is given, the
// distance is measured from it and the guid is not looked up for a position.
bool Tolva_Shake_System::ShouldCreateShake(Tolva_Shake& rxShake, unsigned int uSourceGuid, Tolva_Vector_3 const* pxPosition)
{
    if (IsVetoed())
        return false;
    if (uSourceGuid == Tolva_Shake::kuNoSource && !pxPosition)
        return true;
    // Reach is tested only at the start, and a looping shake that is out of range now may come
    // into range later, so it passes.
    if ((rxShake.m_uFlags & Tolva_Shake::kuFlagLooping) != 0 || rxShake.m_fTotalDuration <= 0.0f)
        return true;
    if ((rxShake.m_uFlags & (Tolva_Shake::kuFlagSourceCameraOnly | Tolva_Shake::kuFlagFullOnSourceCamera)) != 0)
    {
        bool const bLocal = IsSourceLocalPlayer(uSourceGuid);
        if ((rxShake.m_uFlags & Tolva_Shake::kuFlagSourceCameraOnly) != 0 && !bLocal)
            return false;
        // The source's camera gets full strength at any distance, so there is nothing to measure.
        if ((rxShake.m_uFlags & Tolva_Shake::kuFlagFullOnSourceCamera) != 0 && bLocal)
            return true;
    }
    Tolva_Vector_3 xSource;
    if (pxPosition)
        xSource = *pxPosition;
    else if (!FindSourcePosition(uSourceGuid, xSource))
        return false;
    int const iCameras = Tolva_Camera::GetNumberOfCameras();
    for (int i = 0; i < iCameras; ++i)
    {
        Tolva_Camera::SelectCamera(static_cast<unsigned int>(i));
        // One camera within reach is enough. The test is strict: with a maximum of 10, 9.9 passes
        // and 10 does not; with a maximum of 0 none passes.
        if ((Tolva_Camera::GetCurrentCamera().m_xPosition - xSource).Magnitude() < rxShake.m_fMaximumDistance)
            return true;
    }
    return false;
}

// Works on the selected camera, which must be iCamera, and adds to afMotors, so the caller zeroes
// them first. iCamera must be below kuMaxCameras, the size of the saved arrays.
void Tolva_Shake_System::ApplyToCamera(int iCamera, float afMotors[4])
{
    using namespace Tolva_Shake_System_Local;
    Tolva_Matrix_3x3& rxUnperturbed = s_axUnperturbedCameraOris[iCamera];
    // A camera still at last frame's shaken orientation was not moved since:
    // it gets its unshaken one back (the identity included), so shakes never
    // pile up frame on frame.
    bool const bUnmoved = !Tolva_Camera::HasCameraChanged() || IsSame(Tolva_Camera::GetCurrentCamera().m_xOrientation, s_axShakenCameraOris[iCamera]);
    // Say a frame turned U into S. If the camera still holds S, U comes back and this frame's
    // shakes start from it; if the game has set V instead, V differs from S and becomes the new
    // base.
    if (bUnmoved && s_abUnperturbedSaved[iCamera])
        Tolva_Camera::SetOrientation(rxUnperturbed);
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    Tolva_Vector_3 const xPosition = rxCamera.m_xPosition;
    Tolva_Matrix_3x3 xOrientation = rxCamera.m_xOrientation;
    rxUnperturbed = xOrientation;
    s_abUnperturbedSaved[iCamera] = true;
    bool const bCutscene = Tolva_Render::GetNumCutscenesControllingCamera() > 0;
    for (auto xIt = s_xActiveShakes.Begin(); xIt.IsValid(); xIt.Next())
    {
        Tolva_Shake const& rxShake = xIt.GetValue();
        if (!rxShake.IsActiveForCamera(iCamera) || ((rxShake.m_uFlags & Tolva_Shake::kuFlagDuringCutscenes) == 0 && bCutscene) ||
            (s_pfnCullShakeCallback && s_pfnCullShakeCallback(rxShake, iCamera)))
            continue;
        float fFactor = 0.0f;
        if (rxShake.CalculateDistanceCurve(xPosition, fFactor))
            rxShake.Apply(iCamera, xOrientation, fFactor, afMotors[0], afMotors[1], afMotors[2], afMotors[3]);
    }
    // With camera shake off the loop has still run, so the motors rumble while the picture stays
    // still.
    if (s_bIsCameraShakeActive)
        Tolva_Camera::SetOrientation(xOrientation);
    // Read back from the camera rather than copied from xOrientation, so it is right even when the
    // shaken orientation was not set. IsSame compares against it next frame.
    s_axShakenCameraOris[iCamera] = Tolva_Camera::GetCurrentCamera().m_xOrientation;
}

void Tolva_Shake_System::UpdateRumble(unsigned int uCamera, float const afMotors[4])
{
    // PushBack lands at index uCamera only because ApplyShakes walks the cameras from 0 up. The
    // entry must exist before Platform_SetControllerIndex can store the real controller in it;
    // rumble for this camera begins with the next call.
    if (uCamera >= s_xCurrentIndices.GetCount())
    {
        s_xCurrentIndices.PushBack(uCamera);
        Platform_SetControllerIndex(uCamera);
        return;
    }
    unsigned int const uPrevious = s_xCurrentIndices[uCamera];
    Platform_SetControllerIndex(uCamera);
    unsigned int const uController = s_xCurrentIndices[uCamera];
    unsigned int const uDevice = Tolva_Input::GetLastInputDeviceType();
    if (uDevice != s_uDeviceType || uController != uPrevious)
    {
        // Silences the controller used until now, which could otherwise keep its last strengths
        // after the camera has gone over to another.
        Platform_SetRumble(static_cast<int>(uPrevious), 0.0f, 0.0f, 0.0f, 0.0f);
        s_uDeviceType = uDevice;
    }
    // Both switches must be on. Otherwise zeros are sent rather than nothing, so that motors
    // already running stop.
    if (s_bIsRumbleActive && s_bIsRumbleActive_FromPlatform)
        Platform_SetRumble(static_cast<int>(uController), afMotors[0], afMotors[1], afMotors[2], afMotors[3]);
    else
        Platform_SetRumble(static_cast<int>(uController), 0.0f, 0.0f, 0.0f, 0.0f);
}

void Tolva_Shake_System::ApplyShakes()
{
    int iCameras = Tolva_Camera::GetNumberOfCameras();
    // The unshaken orientations are kept for four cameras only.
    if (iCameras > static_cast<int>(kuMaxCameras))
        iCameras = static_cast<int>(kuMaxCameras);
    float const fTimeScale = Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale();
    for (int i = 0; i < iCameras; ++i)
    {
        if (Tolva_Camera::GetCameraIndex() != static_cast<unsigned int>(i))
            Tolva_Camera::SelectCamera(static_cast<unsigned int>(i));
        float afMotors[4] = {};
        // At time scale 0 the camera keeps the orientation it has and afMotors stays zero, which
        // UpdateRumble still sends to quiet the motors.
        if (fTimeScale > 0.0f)
            ApplyToCamera(i, afMotors);
        UpdateRumble(static_cast<unsigned int>(i), afMotors);
    }
}
