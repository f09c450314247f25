/*
 * Runs the timed pieces of a character move: clips played on an animation, gamescene templates,
 * and blends of position and orientation towards a target. A part is started, then updated with
 * the time step; its update returns true while it still has work to do, and Reset returns it to
 * the not-started state. Clip parts hold an animation and a controller ID and look the controller
 * up on each use. Interpolations add up elapsed time and move from start to target by duration or
 * by speed, optionally mixing in the animation's own displacement. Clip and interpolation parts
 * save and load through versioned chunk records, with one field list serving both directions.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolate.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <initializer_list>
#include <type_traits>

// One source shared by all template parts. The constructor asks it for the duration, so it has to
// be set before a part is built; a part built while this is null keeps m_bHasTemplate as it was
// and gets no duration.
Tolva_MoveData_GS2AnimationTemplate::TemplateSource* Tolva_MoveData_GS2AnimationTemplate::s_pxTemplateSource = nullptr;

namespace Tolva_MoveData_Local
{
namespace
{
// Written first in a record and compared for equality on reading, so raising it makes records with
// the old number refused.
constexpr unsigned int kuRecordVersion = 1;
// Version, four words (clip, controller flags, priority, group), five floats, then the flags word:
// 44 bytes. It must change together with TransferFields, or BeginRecord checks the wrong length.
constexpr unsigned int kuAnimationRecordBytes = 4 + 4 * 4 + 5 * 4 + 4;
// Version, six vectors padded to 16 bytes, the four floats of TransferTimes, then flags: 120
// bytes.
constexpr unsigned int kuPositionRecordBytes = 4 + 6 * 16 + 4 * 4 + 4;
// Version, seven quaternions, four times, two padded axes, the angle and the flags: 4 + 112 + 16 +
// 32 + 4 + 4 = 172 bytes.
constexpr unsigned int kuOrientationRecordBytes = 4 + 7 * 16 + 4 * 4 + 2 * 16 + 4 + 4;
constexpr float kfTwoPi = 6.2831855f;

// How far a speed-based part may go this step. A speed below zero (or not a
// number) from a record would step away from the target for ever; it holds
// the part still instead.
float SpeedStep(float fSpeed, float fTimeStep)
{
    // Serves both distances and angles: a speed of 3 over a step of 0.5 gives 1.5 units for a
    // position or 1.5 radians for an orientation.
    float const fStep = fSpeed * fTimeStep;
    // Written as a test for greater than zero because a comparison with a NaN is false, which
    // sends it to the zero branch too.
    return fStep > 0.0f ? fStep : 0.0f;
}

// The version word, then whether the rest of the record is there. Either
// failure leaves the part as it was.
bool BeginRecord(Tolva_Chunk_Stream& rxStream, unsigned int uRecordBytes, char const* pcWhat)
{
    // Measured before the version word is read, so the count includes that word, just as the
    // ku...RecordBytes constants do.
    unsigned int const uLeft = rxStream.GetBytesLeft();
    // A stream may not know its length. Both length checks are then skipped and only the version
    // decides.
    bool const bKnown = uLeft != Tolva_Chunk_Stream::kuUnknownBytesLeft;
    if (bKnown && uLeft < 4)
    {
        Tolva_CommandConsole::Printf("Movement: %s record cut short", pcWhat);
        return false;
    }
    // Starts at zero, which is not a valid version, so a read that delivers nothing ends in a
    // refusal.
    unsigned int uVersion = 0;
    rxStream.Read(4, &uVersion);
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Movement: %s record version %u not read", pcWhat, uVersion);
        return false;
    }
    // Only a shortfall is refused; bytes beyond the record are allowed, since other data may
    // follow in the same stream.
    if (bKnown && uLeft < uRecordBytes)
    {
        Tolva_CommandConsole::Printf("Movement: %s record of %u bytes, needs %u; refused", pcWhat, uLeft, uRecordBytes);
        return false;
    }
    return true;
}

void PutFloat(Tolva_Chunk_Stream& rxStream, float f)
{
    rxStream.Write(4, &f);
}
void PutU32(Tolva_Chunk_Stream& rxStream, unsigned int u)
{
    rxStream.Write(4, &u);
}
// A vector takes four floats in the stream, the last one a zero filler, which gives it the same 16
// bytes as a quaternion.
void PutVector4(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3 const& v)
{
    PutFloat(rxStream, v.x);
    PutFloat(rxStream, v.y);
    PutFloat(rxStream, v.z);
    PutFloat(rxStream, 0.0f);
}
void PutQuat(Tolva_Chunk_Stream& rxStream, Tolva_Quat const& q)
{
    PutFloat(rxStream, q.x);
    PutFloat(rxStream, q.y);
    PutFloat(rxStream, q.z);
    PutFloat(rxStream, q.w);
}
float GetFloat(Tolva_Chunk_Stream& rxStream)
{
    float f = 0.0f;
    rxStream.Read(4, &f);
    return f;
}
unsigned int GetU32(Tolva_Chunk_Stream& rxStream)
{
    unsigned int u = 0;
    rxStream.Read(4, &u);
    return u;
}
Tolva_Vector_3 GetVector4(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Vector_3 v;
    v.x = GetFloat(rxStream);
    v.y = GetFloat(rxStream);
    v.z = GetFloat(rxStream);
    // The filler float must still be consumed, or every field after this vector would be read four
    // bytes early.
    GetFloat(rxStream);
    return v;
}
Tolva_Quat GetQuat(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Quat q;
    q.x = GetFloat(rxStream);
    q.y = GetFloat(rxStream);
    q.z = GetFloat(rxStream);
    q.w = GetFloat(rxStream);
    return q;
}

// A record's fields go through one list for both directions: the writer puts
// each field, the reader takes each in the same order. Words narrower than
// 32 bits (flags) are stored as whole words.
struct FieldWriter
{
    Tolva_Chunk_Stream& m_rxStream;
    void operator()(float f) const { PutFloat(m_rxStream, f); }
    void operator()(Tolva_Vector_3 const& v) const { PutVector4(m_rxStream, v); }
    void operator()(Tolva_Quat const& q) const { PutQuat(m_rxStream, q); }
    // One template covers integers of differing widths, such as the 16-bit interpolation flags.
    // The constraint keeps a type without its own overload from being cast to a word; it fails to
    // compile instead.
    template <class T>
        requires std::is_integral_v<T>
    void operator()(T u) const
    {
        PutU32(m_rxStream, static_cast<unsigned int>(u));
    }
};

struct FieldReader
{
    Tolva_Chunk_Stream& m_rxStream;
    void operator()(float& f) const { f = GetFloat(m_rxStream); }
    void operator()(Tolva_Vector_3& v) const { v = GetVector4(m_rxStream); }
    void operator()(Tolva_Quat& q) const { q = GetQuat(m_rxStream); }
    template <class T>
        requires std::is_integral_v<T>
    void operator()(T& u) const
    {
        // Takes the whole stored word and narrows it to the field's type, so a 16-bit field keeps
        // the low 16 bits.
        u = static_cast<T>(GetU32(m_rxStream));
    }
};

// A part's record: the version word, then the fields fnFields hands the
// writer or the reader (a record the reader refuses leaves the part as it
// was).
template <class TFields>
void WriteRecord(Tolva_Chunk_Stream& rxStream, TFields&& fnFields)
{
    // The version goes out ahead of the fields because BeginRecord expects it as the first word.
    PutU32(rxStream, kuRecordVersion);
    fnFields(FieldWriter{rxStream});
}

template <class TFields>
bool ReadRecord(Tolva_Chunk_Stream& rxStream, unsigned int uRecordBytes, char const* pcWhat, TFields&& fnFields)
{
    // The field list runs only once version and length have passed, so a refused record has not
    // touched a single member.
    if (!BeginRecord(rxStream, uRecordBytes, pcWhat))
        return false;
    fnFields(FieldReader{rxStream});
    return true;
}

// The angle of a rotation (0 to 2 pi) and its unit axis; the identity gives
// angle 0 and a zero axis.
float AxisAngle(Tolva_Quat const& q, Tolva_Vector_3& rxAxis)
{
    Tolva_Vector_3 v(q.x, q.y, q.z);
    float const fSin = v.Magnitude();
    float const fAngle = 2.0f * std::atan2(fSin, q.w);
    // With almost no vector part there is no direction to normalise, and dividing by its length
    // would blow up; the zero axis stands for no turn.
    rxAxis = fSin > 1e-12f ? v * (1.0f / fSin) : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    return fAngle;
}

// Gives null for a missing animation or for ID zero, which Reset uses to mean that the part has no
// controller. Callers therefore need just one null test.
Tolva_AnimationController_Animation* FindController(Tolva_Animation* pxAnimation, unsigned int uID)
{
    return pxAnimation && uID ? pxAnimation->GetControllerData().FindControllerAnimation(uID) : nullptr;
}
} // namespace
} // namespace Tolva_MoveData_Local

// Detaches the part from its move and marks it not started. The derived Resets call this and add
// their own clearing.
void Tolva_MoveData::Reset()
{
    m_pxMove = nullptr;
    SetState(STATE_NOT_STARTED);
}

// ---------------------------------------------------------------- animation

Tolva_MoveData_Animation::Tolva_MoveData_Animation(unsigned int uClipHash, unsigned int uControllerFlags, unsigned int uPriority,
                                                   unsigned int uGroupHash)
    : m_uClipHash(uClipHash), m_uControllerFlags(uControllerFlags), m_uPriority(uPriority), m_uGroupHash(uGroupHash)
{
}

// Builds the controller flags by addition, not by OR, and the two defaults overlap in bit 24:
// 0x1400001 + 0x1800000 is 0x2C00001, while an OR would give 0x1C00001. Bits passed in
// m_uControllerFlags likewise carry if they are already present in the sum.
unsigned int Tolva_MoveData_Animation::CalculateStartControllerFlags() const
{
    unsigned int uFlags = (m_uFlags & kuFlagOmitDefault1400000) ? 1u : 0x1400001u;
    uFlags += m_uControllerFlags;
    if (!(m_uFlags & kuFlagOmitDefault1800000))
        uFlags += 0x1800000u;
    // Adds 2 only when the part does not keep its controller and has no tween-out time; a kept
    // controller or a positive tween-out gets 8.
    uFlags += (!(m_uFlags & kuFlagKeepController) && !(m_fTweenOut > 0.0f)) ? 2u : 8u;
    return uFlags;
}

// Creates a controller for the clip and stores its ID for later lookups. The part's members are
// set only after creation has succeeded, so a false return leaves it not running and without a
// controller ID.
bool Tolva_MoveData_Animation::Start(Tolva_Animation* pxAnimation)
{
    if (!pxAnimation)
        return false;
    Tolva_Animation_ControllerData& rxData = pxAnimation->GetControllerData();
    // Group hash zero means no group, so no lookup is made for it.
    Tolva_AnimationController_Group* const pxGroup = m_uGroupHash ? rxData.FindControllerGroup(m_uGroupHash) : nullptr;
    Tolva_AnimationBlend_Tween* const pxTween = CreateStartTween();
    Tolva_AnimationController_Animation* const pxController =
        rxData.CreateControllerAnimation(CalculateStartControllerFlags(), m_uPriority, m_uClipHash, pxTween, pxGroup, pxAnimation);
    if (!pxController)
    {
        // The controller data takes the blend only when it makes a
        // controller: a refused one leaves it here on every path.
        delete pxTween;
        return false;
    }
    // A controller without a clip cannot play, so it is removed again. The tween belongs to the
    // controller by now and must not be deleted here.
    if (!pxController->GetClip())
    {
        rxData.DestroyController(pxController->GetID());
        return false;
    }
    if (m_fDurationOverride > 0.0f)
    {
        pxController->SetDuration(m_fDurationOverride);
        // The override is used once: -1 fails the test above, so a later start of the same part
        // takes the clip's own duration unless a new override is set.
        m_fDurationOverride = -1.0f;
    }
    pxController->SetParametricStartTime(m_fParametricStart);
    pxController->SetParametricEndTime(m_fParametricEnd);
    // Puts the playing position at the start of the range as well; for a part read from a record
    // this is where the saved clip had got to.
    pxController->SetParametricTimer(m_fParametricStart, false);
    if (m_uFlags & kuFlagCycling)
        pxController->ChangeState(Tolva_AnimationController_Animation::STATE_PLAYING);
    m_pxAnimation = pxAnimation;
    m_uControllerID = pxController->GetID();
    SetState(STATE_RUNNING);
    return true;
}

// The caller owns the returned tween until a controller or a layer handler takes it over. It
// carries the blend-in and blend-out times.
Tolva_AnimationBlend_Tween* Tolva_MoveData_Animation::CreateStartTween() const
{
    auto* const pxTween = new Tolva_AnimationBlend_Tween(0u, m_fTweenIn, m_fTweenOut, 1.0f, 0.0f);
    // Only clips that do not cycle get the play-on-hold word; a cycling clip is put into the
    // playing state instead.
    if (!(m_uFlags & kuFlagCycling))
        pxTween->SetTweenWordFlags(Tolva_AnimationBlend_Tween::kuWordPlayOnHold, true);
    return pxTween;
}

Tolva_AnimationController_Animation* Tolva_MoveData_Animation::GetAnimationController() const
{
    return Tolva_MoveData_Local::FindController(m_pxAnimation, m_uControllerID);
}

// Holds the move up only if kuFlagWaitForEnd is set. Without that flag, or once the controller is
// gone or finished, the part reports that it is done. The time step is not needed, because the
// controller keeps the clip's time.
bool Tolva_MoveData_Animation::Update(float)
{
    if (!m_pxAnimation || !(m_uFlags & kuFlagWaitForEnd))
        return false;
    Tolva_AnimationController_Animation const* const pxController = Tolva_MoveData_Local::FindController(m_pxAnimation, m_uControllerID);
    return pxController && !pxController->IsFinished();
}

void Tolva_MoveData_Animation::StopLoopedAnims()
{
    Tolva_AnimationController_Animation* const pxController = Tolva_MoveData_Local::FindController(m_pxAnimation, m_uControllerID);
    // Only looping controllers are finished here; a one-shot clip is left to reach its own end.
    if (pxController && pxController->IsLooping())
        pxController->ChangeState(Tolva_AnimationController_Animation::STATE_FINISHED);
}

void Tolva_MoveData_Animation::Reset()
{
    // Destroys the controller before the pointer and ID are cleared, as both are needed to find
    // it. A found controller also proves that m_pxAnimation is not null. With kuFlagKeepController
    // the clip plays on and the part merely forgets it.
    if (!(m_uFlags & kuFlagKeepController) && Tolva_MoveData_Local::FindController(m_pxAnimation, m_uControllerID))
        m_pxAnimation->GetControllerData().DestroyController(m_uControllerID);
    m_pxAnimation = nullptr;
    m_uControllerID = 0;
    Tolva_MoveData::Reset();
}

Tolva_Hierarchy_Anim const* Tolva_MoveData_Animation::GetHierarchyAnim() const
{
    // Looks the clip up by hash, so this works before Start and after Reset, unlike the getters
    // that go through the controller.
    return m_uClipHash ? Tolva_Animation_System::GetAnim(m_uClipHash) : nullptr;
}

float Tolva_MoveData_Animation::GetParametricTimer() const
{
    Tolva_AnimationController_Animation const* const pxController = Tolva_MoveData_Local::FindController(m_pxAnimation, m_uControllerID);
    return pxController ? pxController->GetParametricTimer() : 0.0f;
}

float Tolva_MoveData_Animation::GetAnimationDuration() const
{
    Tolva_AnimationController_Animation const* const pxController = Tolva_MoveData_Local::FindController(m_pxAnimation, m_uControllerID);
    return pxController ? pxController->GetDuration() : 0.0f;
}

// Writes the outputs only on success. It needs a live controller with a clip and an animation with
// a skin, so it fails before Start and after Reset.
bool Tolva_MoveData_Animation::CalculateMovementOffset(float fParametricTime, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const
{
    Tolva_AnimationController_Animation const* const pxController = Tolva_MoveData_Local::FindController(m_pxAnimation, m_uControllerID);
    if (!pxController || !pxController->GetClip() || !m_pxAnimation->GetSkin())
        return false;
    float afPosition[3] = {0.0f, 0.0f, 0.0f};
    // Begins as the identity rotation, so a clip that fills in only the position still gives a
    // valid orientation.
    float afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!pxController->GetClip()->GetMovementOffset(m_pxAnimation->GetSkin(), fParametricTime, afPosition, afRotation, false))
        return false;
    rxPosition = Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]);
    rxOrientation = Tolva_Quat(afRotation[0], afRotation[1], afRotation[2], afRotation[3]);
    return true;
}

bool Tolva_MoveData_Animation::CalculateVelocity(float fParametricTime, Tolva_Vector_3& rxVelocity) const
{
    // Duration and direction come from the controller and not from the clip, so an overridden
    // duration or reversed playback is passed on to the velocity calculation.
    Tolva_AnimationController_Animation const* const pxController = Tolva_MoveData_Local::FindController(m_pxAnimation, m_uControllerID);
    if (!pxController || !pxController->GetClip() || !m_pxAnimation->GetSkin())
        return false;
    return pxController->GetClip()->GetVelocity(m_pxAnimation->GetSkin(), fParametricTime, pxController->GetDuration(), &rxVelocity, false,
                                                pxController->IsReversed());
}

bool Tolva_MoveData_Animation::CalculateAngularVelocity(float fParametricTime, Tolva_Vector_3& rxAxis, float& rfSpeed) const
{
    Tolva_AnimationController_Animation const* const pxController = Tolva_MoveData_Local::FindController(m_pxAnimation, m_uControllerID);
    if (!pxController || !pxController->GetClip() || !m_pxAnimation->GetSkin())
        return false;
    return pxController->GetClip()->GetAngularVelocity(fParametricTime, pxController->GetDuration(), &rxAxis, &rfSpeed, false,
                                                       pxController->IsReversed());
}

// Fixes the order of the fields in the record for both writing and reading. The start time is a
// separate argument because the writer may put the current timer in its place, while the reader
// fills the member itself.
template <class TSelf, class TStart, class TFields>
void Tolva_MoveData_Animation::TransferFields(TSelf& rxSelf, TStart& rfStart, TFields const& rxFields)
{
    rxFields(rxSelf.m_uClipHash);
    rxFields(rxSelf.m_uControllerFlags);
    rxFields(rxSelf.m_uPriority);
    rxFields(rxSelf.m_uGroupHash);
    rxFields(rxSelf.m_fTweenIn);
    rxFields(rxSelf.m_fTweenOut);
    rxFields(rfStart);
    rxFields(rxSelf.m_fParametricEnd);
    rxFields(rxSelf.m_fDurationOverride);
    rxFields(rxSelf.m_uFlags);
}

void Tolva_MoveData_Animation::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace Tolva_MoveData_Local;
    float fStart = m_fParametricStart;
    // A clip that does not loop is saved with its current position as the start. One that began at
    // 0 and has reached 0.6 is written with 0.6, so starting it after a load resumes there.
    // Without a controller the configured start is kept.
    if (!IsLooped())
        if (Tolva_AnimationController_Animation const* pxController = FindController(m_pxAnimation, m_uControllerID))
            fStart = pxController->GetParametricTimer();
    WriteRecord(rxStream, [&](auto const& rxWriter) { TransferFields(*this, fStart, rxWriter); });
}

bool Tolva_MoveData_Animation::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_MoveData_Local;
    if (!ReadRecord(rxStream, kuAnimationRecordBytes, "animation part",
                    [this](auto const& rxReader) { TransferFields(*this, m_fParametricStart, rxReader); }))
        return false;
    // A looping clip picks up where it is without blending in again.
    if (IsLooped())
        m_fTweenIn = 0.0f;
    return true;
}

// Differs from the base version in its fixed low bits, 0xD, whatever the tween-out or keep flag.
// These are sums as well: with both defaults and nothing else set the result is 0x2C0000D.
unsigned int Tolva_MoveData_AnimLayerAnimation::CalculateLayerControllerFlags() const
{
    unsigned int uFlags = (m_uFlags & kuFlagOmitDefault1400000) ? 0xDu : 0x140000Du;
    uFlags += m_uControllerFlags;
    if (!(m_uFlags & kuFlagOmitDefault1800000))
        uFlags += 0x1800000u;
    // Only bits 4 to 6 of the extra flags get through; for example 0x93 adds just 0x10.
    return uFlags + (m_uExtraFlags & 0x70u);
}

// Plays the clip through the owner's layer handler if there is an active one, and otherwise as an
// ordinary clip. The handler is reached through m_pxMove, so the move has to be attached before
// Start for the layer to be used.
bool Tolva_MoveData_AnimLayerAnimation::Start(Tolva_Animation* pxAnimation)
{
    Tolva_ClientEntity_PhysicalObject* const pxOwner = m_pxMove ? m_pxMove->GetSystem().GetOwner() : nullptr;
    Tolva_Animation_Layer_Handler* const pxHandler = pxOwner ? pxOwner->GetLayerHandler() : nullptr;
    if (!pxHandler || !pxHandler->IsActive())
        return Tolva_MoveData_Animation::Start(pxAnimation);
    if (!pxAnimation)
        return false;
    // Read into a local before the member is cleared, because the handler call below still needs
    // the value.
    float const fDuration = m_fDurationOverride;
    m_fDurationOverride = -1.0f;
    // The layer plays on from this clip once the move is done with it.
    m_uFlags |= kuFlagKeepController;
    Tolva_AnimationBlend_Tween* const pxTween = CreateStartTween();
    pxTween->SetTweenInCurve(m_uTweenBits);
    bool const bCycling = (m_uFlags & kuFlagCycling) != 0;
    // The handler takes the tween in every case (it destroys a refused one).
    unsigned int const uID = pxHandler->PlayAnimationFromMove(CalculateLayerControllerFlags(), m_uClipHash, pxTween, bCycling, m_fParametricStart,
                                                              m_fParametricStart, m_fParametricEnd, fDuration);
    // An ID of zero is the handler's refusal, and it matches the value FindController treats as no
    // controller.
    if (!uID)
        return false;
    m_pxAnimation = pxAnimation;
    m_uControllerID = uID;
    SetState(STATE_RUNNING);
    return true;
}

bool Tolva_MoveData_AnimLayerAnimation::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_MoveData_Animation::ReadFromChunkStream(rxStream))
        return false;
    // Has to come after the base read, which overwrites m_uFlags with the stored word. Setting it
    // makes a reloaded layer clip start as cycling, whatever was saved.
    m_uFlags |= kuFlagCycling;
    return true;
}

// ---------------------------------------------------------------- gamescene template

Tolva_MoveData_GS2AnimationTemplate::Tolva_MoveData_GS2AnimationTemplate(unsigned int uOwnerGuid, unsigned int uTemplateID,
                                                                         unsigned int uPriority, unsigned int uGroupHash)
    : Tolva_MoveData_Animation(0, 0, uPriority, uGroupHash), m_uOwnerGuid(uOwnerGuid), m_uTemplateID(uTemplateID)
{
    // Whether the template exists is settled once, here. The other methods test this flag together
    // with the source pointer, since the source may be cleared later.
    if (s_pxTemplateSource)
        m_bHasTemplate = s_pxTemplateSource->GetTemplateDuration(uOwnerGuid, uTemplateID, m_fTemplateDuration);
}

void Tolva_MoveData_GS2AnimationTemplate::Reset()
{
    Tolva_MoveData_Animation::Reset();
    // Start hands the current template time to Play, so without this a reused part would begin
    // where its last run ended.
    m_fTemplateTime = 0.0f;
}

// Starts at m_fTemplateTime and not always at zero. The part counts as running only if the source
// accepts the template.
bool Tolva_MoveData_GS2AnimationTemplate::Start(Tolva_Animation* pxAnimation)
{
    m_pxAnimation = pxAnimation;
    if (!m_bHasTemplate || !s_pxTemplateSource || !s_pxTemplateSource->Play(m_uOwnerGuid, m_uTemplateID, m_fTemplateTime, pxAnimation, *this))
        return false;
    SetState(STATE_RUNNING);
    return true;
}

bool Tolva_MoveData_GS2AnimationTemplate::Update(float fTimeStep)
{
    // The part keeps its own clock, advanced before the source is asked, so the source sees the
    // time at the end of this step.
    m_fTemplateTime += fTimeStep;
    if (!m_bHasTemplate || !s_pxTemplateSource)
        return false;
    return s_pxTemplateSource->Update(m_uOwnerGuid, m_uTemplateID, m_fTemplateTime, *this);
}

void Tolva_MoveData_GS2AnimationTemplate::StopLoopedAnims()
{
    if (m_bHasTemplate && s_pxTemplateSource)
        s_pxTemplateSource->StopLoopedAnims(m_uOwnerGuid, m_uTemplateID, *this);
}

float Tolva_MoveData_GS2AnimationTemplate::GetParametricTimer() const
{
    // A zero-length template is over as soon as it starts (not 0/0).
    return m_fTemplateDuration > 0.0f ? m_fTemplateTime / m_fTemplateDuration : 1.0f;
}

bool Tolva_MoveData_GS2AnimationTemplate::CalculateMovementOffset(float fParametricTime, Tolva_Vector_3& rxPosition,
                                                                  Tolva_Quat& rxOrientation) const
{
    // The source works in template time, so the fraction is scaled by the duration: 0.25 of a
    // template of length 2 asks for time 0.5. The two velocity queries below do the same.
    return m_bHasTemplate && s_pxTemplateSource &&
           s_pxTemplateSource->GetMovementOffset(m_uOwnerGuid, m_uTemplateID, m_fTemplateDuration * fParametricTime, rxPosition, rxOrientation);
}

bool Tolva_MoveData_GS2AnimationTemplate::CalculateVelocity(float fParametricTime, Tolva_Vector_3& rxVelocity) const
{
    return m_bHasTemplate && s_pxTemplateSource &&
           s_pxTemplateSource->GetMovementVelocity(m_uOwnerGuid, m_uTemplateID, m_fTemplateDuration * fParametricTime, rxVelocity);
}

bool Tolva_MoveData_GS2AnimationTemplate::CalculateAngularVelocity(float fParametricTime, Tolva_Vector_3& rxAxis, float& rfSpeed) const
{
    return m_bHasTemplate && s_pxTemplateSource &&
           s_pxTemplateSource->GetAngularVelocity(m_uOwnerGuid, m_uTemplateID, m_fTemplateDuration * fParametricTime, rxAxis, rfSpeed);
}

// ---------------------------------------------------------------- position

void Tolva_MoveData_PositionInterpolation::Reset()
{
    Tolva_MoveData::Reset();
    m_fElapsed = 0.0f;
    // The target is wiped as well, so it must be set again after a Reset and before the first
    // update.
    m_xStart = m_xCurrent = m_xTarget = m_xFirstAux = m_xSecondAux = m_xOutput = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    // Only the run-time bits are cleared; snap, the local-space mode and the other settings
    // survive, as do duration, speed and tolerance. The cast is there because ~ yields an int.
    m_uFlags &= static_cast<uint16_t>(~(kuFlagStarted | kuFlagEnabled));
}

// Sets the started bit but not the enabled one, and the timed updates need both. A negative
// fElapsed leaves the stored elapsed time alone, while zero or more replaces it.
void Tolva_MoveData_PositionInterpolation::Start(Tolva_Vector_3 const& xPosition, float fElapsed)
{
    m_uFlags |= kuFlagStarted;
    m_xStart = m_xCurrent = m_xOutput = xPosition;
    SetState(STATE_RUNNING);
    if (fElapsed >= 0.0f)
        m_fElapsed = fElapsed;
}

// ---------------------------------------------------------------- interpolations

bool Tolva_MoveData_Interpolation::Update(float fTimeStep)
{
    // A part that is not ready gathers no time, so its duration begins to count only once it is
    // started and enabled.
    if (!IsStartedAndEnabled())
        return false;
    m_fElapsed += fTimeStep;
    // Duration is tested first and wins if a part counts as both. A part that is neither ends at
    // once.
    if (IsDurationBased())
        return UpdateDurationBased();
    if (IsSpeedBased())
        return UpdateSpeedBased(fTimeStep);
    return false;
}

// Progress from 0 to 1 for non-negative elapsed time: 0.5 of a duration of 2 gives 0.25, and 3 of
// 2 gives 1. A duration that is zero, negative or NaN counts as complete, which also avoids
// dividing by zero.
float Tolva_MoveData_Interpolation::ClampedFraction() const
{
    if (!(m_fDuration > 0.0f))
        return 1.0f;
    return std::fmin(m_fElapsed / m_fDuration, 1.0f);
}

// The four floats shared by the position and orientation records; both record sizes count them as
// 4 * 4.
template <class TSelf, class TFields>
void Tolva_MoveData_Interpolation::TransferTimes(TSelf& rxSelf, TFields const& rxFields)
{
    rxFields(rxSelf.m_fTolerance);
    rxFields(rxSelf.m_fElapsed);
    rxFields(rxSelf.m_fDuration);
    rxFields(rxSelf.m_fSpeed);
}

bool Tolva_MoveData_PositionInterpolation::UpdateDurationBased()
{
    // Also guards the division: elapsed time that is not negative can never be below a duration of
    // zero.
    if (m_fElapsed < m_fDuration)
    {
        m_xCurrent = m_xOutput = m_xStart + (m_xTarget - m_xStart) * (m_fElapsed / m_fDuration);
        return true;
    }
    // Without snap the part stays where the last step put it. With a duration of 1 and steps of
    // 0.4, that is 80 percent of the way, since the third step is already past the end.
    if (m_uFlags & kuFlagSnap)
        m_xCurrent = m_xOutput = m_xTarget;
    return false;
}

bool Tolva_MoveData_PositionInterpolation::UpdateSpeedBased(float fTimeStep)
{
    Tolva_Vector_3 const xDelta = m_xTarget - m_xCurrent;
    float const fDistance = xDelta.Magnitude();
    float const fStep = Tolva_MoveData_Local::SpeedStep(m_fSpeed, fTimeStep);
    bool bGoing = false;
    // The step is never negative, so passing this test means the distance is above zero and can be
    // divided by. With distance 5, speed 10 and a time step of 0.1, the step is 1 and a fifth of
    // the remaining way is covered.
    if (fDistance > fStep)
    {
        m_xCurrent = m_xCurrent + xDelta * (fStep / fDistance);
        bGoing = true;
    }
    else
        m_xCurrent = (m_uFlags & kuFlagSnap) ? m_xTarget : m_xCurrent + xDelta;
    m_xOutput = m_xCurrent;
    return bGoing;
}

// Moves by a supplied velocity and ignores the target; only the duration ends it. It checks the
// started bit alone, so it also runs while the part is not enabled.
bool Tolva_MoveData_PositionInterpolation::UpdateUsingVelocity(float fTimeStep, Tolva_Vector_3 const& xVelocity)
{
    if (!(m_uFlags & kuFlagStarted))
        return false;
    m_fElapsed += fTimeStep;
    if (!IsDurationBased())
        return false;
    // Builds on the current position, not the start, so changes of velocity accumulate from step
    // to step.
    m_xCurrent = m_xOutput = m_xCurrent + xVelocity * fTimeStep;
    return m_fElapsed < m_fDuration;
}

bool Tolva_MoveData_PositionInterpolation::Update(float fTimeStep, Tolva_Vector_3 const& xCurrentOffset, Tolva_Vector_3 const& xFinalOffset,
                                                  Tolva_Quat const& xFirst, Tolva_Quat const& xSecond)
{
    if (!IsStartedAndEnabled())
        return false;
    m_fElapsed += fTimeStep;
    if (!IsDurationBased())
        return Update(0.0f);
    // Once time is up, a snapping part still gets one evaluation, at fraction 1, so it finishes
    // exactly; without snap the previous output stays.
    bool const bGoing = m_fDuration > 0.0f && m_fElapsed < m_fDuration;
    if (bGoing || (m_uFlags & kuFlagSnap))
        UpdateDurationBased(ClampedFraction(), xCurrentOffset, xFinalOffset, xFirst, xSecond);
    return bGoing;
}

// Blends the straight path with the animation's own offset. Take start 0, target 10, fraction
// 0.25, current offset 1 and final offset 4, with no rotation. Mode 1 adds the offset on top of
// the path and gives 2.5 + 1 = 3.5. Mode 2 aims the path at 10 - 4 = 6 and gives 1.5 + 1 = 2.5.
// Mode 3 lets the animation set the pace: 10 * 1/4 = 2.5.
void Tolva_MoveData_PositionInterpolation::UpdateDurationBased(float fFraction, Tolva_Vector_3 const& xCurrentOffset,
                                                               Tolva_Vector_3 const& xFinalOffset, Tolva_Quat const& xFirst,
                                                               Tolva_Quat const& xSecond)
{
    m_xCurrent = m_xStart + (m_xTarget - m_xStart) * fFraction;
    Tolva_Vector_3 const xA = xFirst.Rotate(xCurrentOffset);
    Tolva_Vector_3 const xB = xSecond.Rotate(xFinalOffset);
    unsigned int uMode = GetLocalSpaceMode();
    float const fFinalLength = xFinalOffset.Magnitude();
    // Mode 3 divides by the length of the final offset, so an animation that hardly moves cannot
    // use it and falls back to mode 2 below.
    if (uMode == 3 && fFinalLength >= 1e-6f)
    {
        m_xFirstAux = m_xStart + xA;
        m_xSecondAux = m_xStart + xB;
        // Progress is the share of the final offset's length covered so far, not the elapsed time.
        // It is not clamped, so an offset longer than the final one carries the output past the
        // target.
        m_xOutput = m_xStart + (m_xTarget - m_xStart) * (xCurrentOffset.Magnitude() / fFinalLength);
        return;
    }
    if (uMode == 3)
        uMode = 2;
    if (uMode == 1)
    {
        // In mode 1 the target is where the path ends before the animation's displacement, so the
        // full motion ends at target plus final offset.
        m_xSecondAux = m_xTarget + xB;
        m_xFirstAux = m_xStart + (m_xSecondAux - m_xStart) * fFraction;
        m_xOutput = m_xCurrent + xA;
        return;
    }
    // Mode 2: the path ends where the animation's own displacement lands on
    // the target.
    m_xSecondAux = m_xTarget - xB;
    m_xFirstAux = m_xStart + (m_xSecondAux - m_xStart) * fFraction;
    // At fraction 1, with the current offset equal to the final one and the same rotation for
    // both, the two offsets cancel and the output is the target.
    m_xOutput = m_xFirstAux + xA;
}

// The order of this list is the order in the record. The flags carry the started and enabled bits,
// so a loaded part goes on from its stored elapsed time without another Start.
template <class TSelf, class TFields>
void Tolva_MoveData_PositionInterpolation::TransferFields(TSelf& rxSelf, TFields const& rxFields)
{
    for (auto* const pxPosition :
         {&rxSelf.m_xStart, &rxSelf.m_xCurrent, &rxSelf.m_xTarget, &rxSelf.m_xFirstAux, &rxSelf.m_xSecondAux, &rxSelf.m_xOutput})
        rxFields(*pxPosition);
    TransferTimes(rxSelf, rxFields);
    rxFields(rxSelf.m_uFlags);
}

void Tolva_MoveData_PositionInterpolation::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_MoveData_Local::WriteRecord(rxStream, [this](auto const& rxWriter) { TransferFields(*this, rxWriter); });
}

bool Tolva_MoveData_PositionInterpolation::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    return Tolva_MoveData_Local::ReadRecord(rxStream, Tolva_MoveData_Local::kuPositionRecordBytes, "position interpolation",
                                            [this](auto const& rxReader) { TransferFields(*this, rxReader); });
}

// ---------------------------------------------------------------- orientation

void Tolva_MoveData_OrientationInterpolation::Reset()
{
    Tolva_MoveData::Reset();
    // Identity, not zero: a zero quaternion is no rotation and could not be inverted or blended.
    m_xStart = m_xCurrent = m_xTarget = m_xFirstAux = m_xSecondAux = m_xOutput = m_xReference = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
    m_fElapsed = 0.0f;
    // Angle zero switches off the stored-axis branch in CalculateWSSlerp, so the old m_xAxis need
    // not be cleared.
    m_fAngle = 0.0f;
    // The half-turn rule is dropped along with the run-time bits, so a caller who wants it sets it
    // again between Reset and Start.
    m_uFlags &= static_cast<uint16_t>(~(kuFlagStarted | kuFlagEnabled | kuFlagHalfTurnRule));
}

// Takes the reference and the final offset from the movement system's animation poses: this
// frame's for the reference and the final one for the end.
void Tolva_MoveData_OrientationInterpolation::Start(Tolva_Quat const& xStart, Tolva_Move const& rxMove)
{
    Tolva_Movement_System const& rxSystem = rxMove.GetSystem();
    Start(xStart, rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_THIS_FRAME).m_xOrientation,
          rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_FINAL).m_xOrientation);
}

// With the half-turn rule set, the target and the local-space mode must already be in place,
// because the turn is worked out here once and not again during the updates.
void Tolva_MoveData_OrientationInterpolation::Start(Tolva_Quat const& xStart, Tolva_Quat const& xReference, Tolva_Quat const& xFinalOffset)
{
    m_xReference = xReference;
    m_uFlags |= kuFlagStarted;
    m_xStart = m_xCurrent = m_xOutput = xStart;
    SetState(STATE_RUNNING);
    // The turn's axis and angle only matter to the half-turn rule; without
    // it there is nothing to work out (and no arc cosine to pay for).
    if (!(m_uFlags & kuFlagHalfTurnRule))
        return;
    // In mode 2 the path stops short of the target by the animation's final turn, so the turn to
    // judge is the one to that earlier end.
    Tolva_Quat const xEnd = GetLocalSpaceMode() == 2 ? m_xTarget * xFinalOffset.GetInverse() : m_xTarget;
    Tolva_Vector_3 xAxis;
    // Start inverse times end gives the turn in the start's own frame. CalculateWSSlerp relies on
    // this when it multiplies the partial turn on the right of m_xStart.
    float fAngle = (xStart.GetInverse() * xEnd).ToRotation(xAxis);
    // A negative angle about an axis is the same turn as the positive one about the opposite axis;
    // the tests below expect a positive angle.
    if (fAngle < 0.0f)
    {
        fAngle = -fAngle;
        xAxis = xAxis * -1.0f;
    }
    if (fAngle >= kfHalfTurn && (m_uFlags & kuFlagHalfTurnRule))
    {
        // Near a half turn either way round is as short: turn on the side of
        // the preferred axis, even when that is the longer way.
        if (xAxis.Dot(m_xPreferredAxis) <= 0.0f)
        {
            xAxis = xAxis * -1.0f;
            // Turning the axis round means going the other way about the circle: 3.1 radians
            // becomes 6.2832 - 3.1 = 3.1832 about the opposite axis. Smaller turns never get here
            // and leave m_fAngle alone, so after a Reset they use the ordinary slerp.
            fAngle = Tolva_MoveData_Local::kfTwoPi - fAngle;
        }
        m_xAxis = xAxis;
        m_fAngle = fAngle;
    }
}

// Spherical blend that always takes the shorter way. A quaternion and its negative are the same
// rotation, so a negative dot product is cured by flipping the end.
Tolva_Quat Tolva_MoveData_OrientationInterpolation::ShortArcSlerp(Tolva_Quat const& xFrom, Tolva_Quat const& xTo, float fFraction)
{
    Tolva_Quat xEnd = xTo;
    float fCos = xFrom.Dot(xEnd);
    if (fCos < 0.0f)
    {
        xEnd = -xEnd;
        fCos = -fCos;
    }
    Tolva_Quat xOut;
    // For nearly equal rotations the sine below comes close to zero, so a straight blend is used
    // instead. This branch also catches a dot product rounded above 1, for which acos would give
    // NaN.
    if (fCos >= 0.9994507f)
        xOut = xFrom * (1.0f - fFraction) + xEnd * fFraction;
    else
    {
        float const fTheta = std::acos(fCos);
        float const fSin = std::sin(fTheta);
        xOut = xFrom * (std::sin((1.0f - fFraction) * fTheta) / fSin) + xEnd * (std::sin(fFraction * fTheta) / fSin);
    }
    // The straight blend shortens the quaternion slightly; normalising restores unit length in
    // both branches.
    xOut.Normalise();
    return xOut;
}

Tolva_Quat Tolva_MoveData_OrientationInterpolation::EasedSlerp(Tolva_Quat const& xTo, float fFraction) const
{
    // Only the fraction is reshaped by the ease-in-out curve; the path between the two rotations
    // is left to Slerp.
    float const fEased = Tolva_Interpolate::GetCurveValue(fFraction, Tolva_Interpolate::CURVE_EASE_IN_OUT);
    return Tolva_Quat::Slerp(m_xStart, xTo, fEased);
}

bool Tolva_MoveData_OrientationInterpolation::UpdateDurationBased()
{
    if (m_fElapsed < m_fDuration)
    {
        float const f = m_fElapsed / m_fDuration;
        m_xCurrent = (m_uFlags & kuFlagEased) ? EasedSlerp(m_xTarget, f) : ShortArcSlerp(m_xStart, m_xTarget, f);
        m_xOutput = m_xCurrent;
        return true;
    }
    if (m_uFlags & kuFlagSnap)
        m_xCurrent = m_xOutput = m_xTarget;
    return false;
}

bool Tolva_MoveData_OrientationInterpolation::UpdateSpeedBased(float fTimeStep)
{
    // For unit quaternions the dot product nears 1 as the rotations meet, and its absolute value
    // is used because q and -q are equal. Without snap the part ends here within the tolerance but
    // not exactly on target.
    if (std::fabs(m_xCurrent.Dot(m_xTarget)) >= m_xCurrent.MagnitudeSqd() - m_fTolerance)
    {
        if (m_uFlags & kuFlagSnap)
            m_xCurrent = m_xOutput = m_xTarget;
        return false;
    }
    Tolva_Vector_3 xAxis;
    // Target times current inverse is the remaining turn in world space, which is why the step
    // below is multiplied on the left of m_xCurrent.
    float fAngle = Tolva_MoveData_Local::AxisAngle(m_xTarget * m_xCurrent.GetInverse(), xAxis);
    // Folds the angle to the shorter way round: 1.5 pi becomes -0.5 pi about the same axis.
    if (fAngle > Tolva_Maths::Pi)
        fAngle -= Tolva_MoveData_Local::kfTwoPi;
    float const fLimit = Tolva_MoveData_Local::SpeedStep(m_fSpeed, fTimeStep);
    // Limits the turn in either direction: with a limit of 0.1, a remaining -0.4 becomes -0.1. A
    // remainder smaller than the limit is taken whole.
    fAngle = std::fmax(-fLimit, std::fmin(fLimit, fAngle));
    m_xCurrent = Tolva_Quat::FromAxisAngle(xAxis, fAngle) * m_xCurrent;
    // Repeated products drift away from unit length, and the arrival test above compares against
    // that length.
    m_xCurrent.Normalise();
    m_xOutput = m_xCurrent;
    // The step that reaches the target still reports true; the next call finds the rotations
    // within tolerance and ends the part.
    return true;
}

void Tolva_MoveData_OrientationInterpolation::CalculateWSSlerp(float fFraction, Tolva_Quat const& xEnd, Tolva_Quat& rxOut) const
{
    // Start found this axis in the frame of m_xStart, so the partial turn goes on the right. The
    // branch follows the stored turn and does not look at xEnd.
    if (m_fAngle != 0.0f && (m_uFlags & kuFlagHalfTurnRule))
        rxOut = m_xStart * Tolva_Quat::FromAxisAngle(m_xAxis, fFraction * m_fAngle);
    else if (m_uFlags & kuFlagEased)
        rxOut = EasedSlerp(m_xTarget, fFraction);
    else
        rxOut = ShortArcSlerp(m_xStart, xEnd, fFraction);
}

bool Tolva_MoveData_OrientationInterpolation::Update(float fTimeStep, Tolva_Quat const& xCurrentOffset, Tolva_Quat const& xFinalOffset)
{
    if (!IsStartedAndEnabled())
        return false;
    m_fElapsed += fTimeStep;
    if (!IsDurationBased())
        return Update(0.0f);
    // Same ending as for positions: a snapping part gets a last evaluation at fraction 1, and a
    // zero duration with snap finishes on its first update.
    bool const bGoing = m_fDuration > 0.0f && m_fElapsed < m_fDuration;
    if (bGoing || (m_uFlags & kuFlagSnap))
        UpdateDurationBased(ClampedFraction(), xCurrentOffset, xFinalOffset);
    return bGoing;
}

// Rotation counterpart of the position blend. Multiplying an offset by the inverse reference takes
// out the turn the animation already had at Start, so an offset equal to the reference adds
// nothing.
void Tolva_MoveData_OrientationInterpolation::UpdateDurationBased(float fFraction, Tolva_Quat const& xCurrentOffset, Tolva_Quat const& xFinalOffset)
{
    Tolva_Quat const xReferenceInverse = m_xReference.GetInverse();
    CalculateWSSlerp(fFraction, m_xTarget, m_xCurrent);
    unsigned int uMode = GetLocalSpaceMode();
    if (uMode == 3)
    {
        Tolva_Vector_3 xAxis;
        float const fFinalAngle = Tolva_MoveData_Local::AxisAngle(xFinalOffset * xReferenceInverse, xAxis);
        // Mode 3 divides by the animation's total turn; if there is none, mode 2 takes over.
        if (fFinalAngle != 0.0f)
        {
            float const fNowAngle = Tolva_MoveData_Local::AxisAngle(xCurrentOffset * xReferenceInverse, xAxis);
            m_xFirstAux = m_xStart * xCurrentOffset;
            m_xSecondAux = m_xStart * xFinalOffset;
            // The pace follows the animation: having turned 0.5 of a final 2 radians puts the
            // blend at 0.25, whatever the elapsed time.
            CalculateWSSlerp(std::fabs(fNowAngle / fFinalAngle), m_xTarget, m_xOutput);
            return;
        }
        uMode = 2;
    }
    if (uMode == 1)
    {
        m_xSecondAux = m_xTarget * xFinalOffset * xReferenceInverse;
        CalculateWSSlerp(fFraction, m_xSecondAux, m_xFirstAux);
        m_xOutput = m_xCurrent * xCurrentOffset * xReferenceInverse;
        return;
    }
    // Undoes the animation's turn beforehand. At fraction 1, when the path has reached this end
    // and the current offset equals the final one, the output is target * reference * final
    // inverse * final * reference inverse, which is the target.
    m_xSecondAux = m_xTarget * m_xReference * xFinalOffset.GetInverse();
    CalculateWSSlerp(fFraction, m_xSecondAux, m_xFirstAux);
    m_xOutput = m_xFirstAux * xCurrentOffset * xReferenceInverse;
}

template <class TSelf, class TFields>
void Tolva_MoveData_OrientationInterpolation::TransferFields(TSelf& rxSelf, TFields const& rxFields)
{
    // Seven quaternions, with the reference last. It is stored because later updates need it and
    // it is otherwise set only by Start and Reset.
    for (auto* const pxOrientation : {&rxSelf.m_xStart, &rxSelf.m_xCurrent, &rxSelf.m_xTarget, &rxSelf.m_xFirstAux, &rxSelf.m_xSecondAux,
                                      &rxSelf.m_xOutput, &rxSelf.m_xReference})
        rxFields(*pxOrientation);
    TransferTimes(rxSelf, rxFields);
    // Both axes and the angle are saved so that a half-turn in progress keeps its chosen side
    // after loading, without Start working it out again.
    rxFields(rxSelf.m_xAxis);
    rxFields(rxSelf.m_xPreferredAxis);
    rxFields(rxSelf.m_fAngle);
    rxFields(rxSelf.m_uFlags);
}

void Tolva_MoveData_OrientationInterpolation::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_MoveData_Local::WriteRecord(rxStream, [this](auto const& rxWriter) { TransferFields(*this, rxWriter); });
}

bool Tolva_MoveData_OrientationInterpolation::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    return Tolva_MoveData_Local::ReadRecord(rxStream, Tolva_MoveData_Local::kuOrientationRecordBytes, "orientation interpolation",
                                            [this](auto const& rxReader) { TransferFields(*this, rxReader); });
}
