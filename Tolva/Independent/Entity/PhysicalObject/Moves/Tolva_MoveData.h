#pragma once
// Tolva_MoveData: the parts a move (Tolva_Move) is assembled from: one
// animation part and up to two interpolations, one for the position and
// one for the orientation. The move decides when a part starts, updates and
// finishes; the parts compute playback, positions and orientations.
//
// State byte: the low nibble is the start condition, the high nibble the
// state. A part is started only while the whole byte is 0 to 3 (never
// started) and its condition holds:
//   0 at once; 1 once the move's orientation interpolation has finished;
//   2 once its position interpolation has finished; 3 once its animation
//   part has finished (each: or when the move has none).
// States: 0 not started, 1 running (2 counts as running), 3 finished.
//
// Records (chunk streams): each begins with version u32 1; any other version
// leaves the part as it was (the rest of the record is not read).
//   Animation:   clip, controller flags, priority, group (u32 each); tween-in,
//                tween-out, parametric start, parametric end, duration
//                override (f32 each); flags (u32).
//   Position:    start, current, target, first and second auxiliary, output
//                (4 floats each); tolerance, elapsed, duration, speed (f32);
//                flags (u32).
//   Orientation: start, current, target, first and second auxiliary, output,
//                reference (x, y, z, w each); tolerance, elapsed, duration,
//                speed (f32); rotation axis, preferred axis (4 floats each);
//                angle (f32); flags (u32).
// A record cut short is refused with a console line and the part is left as
// it was: every reader checks the bytes left before it reads a field.
//
// Threads: main thread (the owner's update or the deferred-movement step).
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Animation;
class Tolva_AnimationBlend_Tween;
class Tolva_AnimationController_Animation;
class Tolva_Hierarchy_Anim;
class Tolva_Chunk_Stream;
class Tolva_Move;

class Tolva_MoveData
{
public:
    enum StartCondition : uint8_t
    {
        START_AT_ONCE = 0,
        START_AFTER_ORIENTATION = 1,
        START_AFTER_POSITION = 2,
        START_AFTER_ANIMATION = 3,
    };
    enum State : uint8_t
    {
        STATE_NOT_STARTED = 0,
        STATE_RUNNING = 1,
        STATE_RUNNING_TOO = 2,
        STATE_FINISHED = 3,
    };

    virtual void Reset();
    virtual ~Tolva_MoveData() = default;

    Tolva_Move* GetMove() const { return m_pxMove; }
    void SetMove(Tolva_Move* pxMove) { m_pxMove = pxMove; }
    uint8_t GetStateByte() const { return m_uState; }
    uint8_t GetStartCondition() const { return m_uState & 0x0Fu; }
    void SetStartCondition(uint8_t uCondition) { m_uState = static_cast<uint8_t>((m_uState & 0xF0u) | (uCondition & 0x0Fu)); }
    uint8_t GetState() const { return m_uState >> 4; }
    void SetState(uint8_t uState) { m_uState = static_cast<uint8_t>((m_uState & 0x0Fu) | (uState << 4)); }
    bool HasNotStarted() const { return m_uState <= 3u; }
    bool IsRunning() const { return GetState() == STATE_RUNNING || GetState() == STATE_RUNNING_TOO; }
    bool IsFinished() const { return GetState() == STATE_FINISHED; }
    // Running or finished.
    bool HasStarted() const { return IsRunning() || IsFinished(); }
    void Finish() { SetState(STATE_FINISHED); }

protected:
    Tolva_Move* m_pxMove = nullptr;
    uint8_t m_uState = 0;
};

// ---------------------------------------------------------------- animation parts

class Tolva_MoveData_Animation : public Tolva_MoveData
{
public:
    static constexpr uint8_t kuFlagCycling = 0x01;
    static constexpr uint8_t kuFlagWaitForEnd = 0x02;
    static constexpr uint8_t kuFlagKeepController = 0x04;
    static constexpr uint8_t kuFlagOmitDefault1400000 = 0x08;
    static constexpr uint8_t kuFlagOmitDefault1800000 = 0x10;
    static constexpr unsigned int kuControllerLooped = 0x10000u;
    static constexpr unsigned int kuDefaultPriority = 0x8000u;

    explicit Tolva_MoveData_Animation(unsigned int uClipHash = 0, unsigned int uControllerFlags = 0, unsigned int uPriority = kuDefaultPriority,
                                      unsigned int uGroupHash = 0);

    void Reset() override;
    // Creates the controller on the animation; false (nothing left behind)
    // without one or when the clip is not loaded.
    virtual bool Start(Tolva_Animation* pxAnimation);
    // False when the part has nothing to wait for (no animation, or the
    // wait-for-end bit clear) or its controller has ended.
    virtual bool Update(float fTimeStep);
    virtual void StopLoopedAnims();
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False for another version or a record cut short (the part unchanged).
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // The root motion of the clip at a parametric time; false without a
    // controller, clip or skin to compute it against.
    virtual bool CalculateMovementOffset(float fParametricTime, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const;
    virtual bool CalculateVelocity(float fParametricTime, Tolva_Vector_3& rxVelocity) const;
    virtual bool CalculateAngularVelocity(float fParametricTime, Tolva_Vector_3& rxAxis, float& rfSpeed) const;
    virtual float GetAnimationDuration() const;
    virtual void SetAnimHash(unsigned int uClipHash) { m_uClipHash = uClipHash; }
    virtual float GetParametricTimer() const;
    bool HasValidAnimation() const { return m_uClipHash != 0; }
    // The clip with the clip hash from the loaded clips (null when none).
    Tolva_Hierarchy_Anim const* GetHierarchyAnim() const;
    bool IsLooped() const { return (m_uControllerFlags & kuControllerLooped) != 0; }

    unsigned int GetClipHash() const { return m_uClipHash; }
    unsigned int GetControllerFlags() const { return m_uControllerFlags; }
    unsigned int GetPriority() const { return m_uPriority; }
    unsigned int GetGroupHash() const { return m_uGroupHash; }
    void SetGroupHash(unsigned int uGroupHash) { m_uGroupHash = uGroupHash; }
    unsigned int GetControllerID() const { return m_uControllerID; }
    // The playing controller, null when none plays (or it has gone).
    Tolva_AnimationController_Animation* GetAnimationController() const;
    Tolva_Animation* GetAnimation() const { return m_pxAnimation; }
    uint8_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint8_t uFlags) { m_uFlags = uFlags; }
    float GetTweenIn() const { return m_fTweenIn; }
    float GetTweenOut() const { return m_fTweenOut; }
    void SetTweenTimes(float fIn, float fOut)
    {
        m_fTweenIn = fIn;
        m_fTweenOut = fOut;
    }
    float GetParametricStart() const { return m_fParametricStart; }
    float GetParametricEnd() const { return m_fParametricEnd; }
    void SetParametricRange(float fStart, float fEnd)
    {
        m_fParametricStart = fStart;
        m_fParametricEnd = fEnd;
    }
    float GetDurationOverride() const { return m_fDurationOverride; }
    void SetDurationOverride(float fSeconds) { m_fDurationOverride = fSeconds; }
    // The controller flags the part asks for when it starts.
    unsigned int CalculateStartControllerFlags() const;

protected:
    // The tween a start blends the clip in with: tween-in and tween-out
    // times at full weight, held at the top unless the part cycles.
    Tolva_AnimationBlend_Tween* CreateStartTween() const;
    // The record's fields after its version word, in stored order, through
    // rxFields (a writer or a reader, Tolva_MoveData.cpp); the parametric
    // start goes through rfStart, which the writer takes from the controller.
    template <class TSelf, class TStart, class TFields>
    static void TransferFields(TSelf& rxSelf, TStart& rfStart, TFields const& rxFields);

    unsigned int m_uClipHash = 0;
    unsigned int m_uControllerFlags = 0;
    unsigned int m_uPriority = kuDefaultPriority;
    unsigned int m_uGroupHash = 0;
    Tolva_Animation* m_pxAnimation = nullptr;
    unsigned int m_uControllerID = 0;
    float m_fTweenIn = 0.2f;
    float m_fTweenOut = 0.0f;
    float m_fParametricStart = 0.0f;
    float m_fParametricEnd = 1.0f;
    float m_fDurationOverride = -1.0f;
    uint8_t m_uFlags = kuFlagWaitForEnd;
};

// An animation part that plays a gamescene animation template. The templates
// are reached through Tolva_MoveData_GS2AnimationTemplate::TemplateSource,
// which the template system installs; without one no template is found and
// the part cannot start.
class Tolva_MoveData_GS2AnimationTemplate : public Tolva_MoveData_Animation
{
public:
    class TemplateSource
    {
    public:
        virtual ~TemplateSource() = default;
        // The template's duration for the owner's meta-tag context; false when
        // no template has the identifier.
        virtual bool GetTemplateDuration(unsigned int uOwnerGuid, unsigned int uTemplateID, float& rfDuration) = 0;
        // Plays the entry current at fTime of the template on the animation;
        // false when nothing could be played.
        virtual bool Play(unsigned int uOwnerGuid, unsigned int uTemplateID, float fTime, Tolva_Animation* pxAnimation,
                          Tolva_MoveData_GS2AnimationTemplate& rxPart) = 0;
        // Advances to fTime; false when the part has ended.
        virtual bool Update(unsigned int uOwnerGuid, unsigned int uTemplateID, float fTime, Tolva_MoveData_GS2AnimationTemplate& rxPart) = 0;
        virtual bool GetMovementOffset(unsigned int uOwnerGuid, unsigned int uTemplateID, float fTime, Tolva_Vector_3& rxPosition,
                                       Tolva_Quat& rxOrientation) = 0;
        virtual bool GetMovementVelocity(unsigned int uOwnerGuid, unsigned int uTemplateID, float fTime, Tolva_Vector_3& rxVelocity) = 0;
        virtual bool GetAngularVelocity(unsigned int uOwnerGuid, unsigned int uTemplateID, float fTime, Tolva_Vector_3& rxAxis,
                                        float& rfSpeed) = 0;
        virtual void StopLoopedAnims(unsigned int uOwnerGuid, unsigned int uTemplateID, Tolva_MoveData_GS2AnimationTemplate& rxPart) = 0;
        // The template move ended: the owner's gamescene handler lets its
        // fidgets go with the blend-out time of the entry current at fTime.
        virtual void DestroyFidgets(unsigned int uOwnerGuid, unsigned int uTemplateID, float fTime) = 0;
    };
    static void SetTemplateSource(TemplateSource* pxSource) { s_pxTemplateSource = pxSource; }
    static TemplateSource* GetTemplateSource() { return s_pxTemplateSource; }

    Tolva_MoveData_GS2AnimationTemplate(unsigned int uOwnerGuid, unsigned int uTemplateID, unsigned int uPriority, unsigned int uGroupHash);

    void Reset() override;
    bool Start(Tolva_Animation* pxAnimation) override;
    bool Update(float fTimeStep) override;
    void StopLoopedAnims() override;
    bool CalculateMovementOffset(float fParametricTime, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const override;
    bool CalculateVelocity(float fParametricTime, Tolva_Vector_3& rxVelocity) const override;
    bool CalculateAngularVelocity(float fParametricTime, Tolva_Vector_3& rxAxis, float& rfSpeed) const override;
    float GetAnimationDuration() const override { return m_fTemplateDuration; }
    void SetAnimHash(unsigned int) override {}
    float GetParametricTimer() const override;

    bool HasTemplate() const { return m_bHasTemplate; }
    unsigned int GetTemplateID() const { return m_uTemplateID; }
    float GetTemplateDuration() const { return m_fTemplateDuration; }
    float GetTemplateTime() const { return m_fTemplateTime; }
    void SetTemplateTime(float fSeconds) { m_fTemplateTime = fSeconds; }
    // The source stores what it played here.
    void SetPlaying(Tolva_Animation* pxAnimation, unsigned int uControllerID, unsigned int uClipHash)
    {
        m_pxAnimation = pxAnimation;
        m_uControllerID = uControllerID;
        m_uClipHash = uClipHash;
    }

private:
    static TemplateSource* s_pxTemplateSource;
    unsigned int m_uOwnerGuid = 999;
    unsigned int m_uTemplateID = 0;
    float m_fTemplateDuration = 0.0f;
    float m_fTemplateTime = 0.0f;
    bool m_bHasTemplate = false;
};

// An animation part played through the layer handler of its move's owner.
// While that handler is active the clip plays in the layer group (the layer
// keeps the controller when the part is reset, so that its next state blends
// from it); without one the part plays as the plain animation part.
class Tolva_MoveData_AnimLayerAnimation : public Tolva_MoveData_Animation
{
public:
    explicit Tolva_MoveData_AnimLayerAnimation(unsigned int uClipHash = 0, unsigned int uControllerFlags = 0,
                                               unsigned int uPriority = kuDefaultPriority, unsigned int uGroupHash = 0)
        : Tolva_MoveData_Animation(uClipHash, uControllerFlags, uPriority, uGroupHash)
    {
    }
    // Through the handler: the duration override is used up, the keep
    // bit set; false when the handler plays nothing (it has then destroyed
    // the tween).
    bool Start(Tolva_Animation* pxAnimation) override;
    // Controller flags the handler is asked for: 0x140000D (13 with the
    // omit bit 3), the flags word, 0x1800000 unless bit 4, the extra flags.
    unsigned int CalculateLayerControllerFlags() const;
    // Also sets the cycling bit.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    unsigned int GetExtraFlags() const { return m_uExtraFlags; }
    void SetExtraFlags(unsigned int uFlags) { m_uExtraFlags = uFlags & 0x70u; }
    unsigned int GetTweenBits() const { return m_uTweenBits; }
    void SetTweenBits(unsigned int uBits) { m_uTweenBits = uBits & 0x3u; }

private:
    unsigned int m_uExtraFlags = 0;
    unsigned int m_uTweenBits = 0;
};

// ---------------------------------------------------------------- interpolations

// What both interpolations share: the flag bits below 0x20 (started,
// enabled, snap, duration-based, speed-based), the local-space mode field
// (placed by each kind), tolerance, elapsed time, duration and speed.
class Tolva_MoveData_Interpolation : public Tolva_MoveData
{
public:
    static constexpr uint16_t kuFlagStarted = 0x0001;
    static constexpr uint16_t kuFlagEnabled = 0x0002;
    static constexpr uint16_t kuFlagSnap = 0x0004;
    static constexpr uint16_t kuFlagDurationBased = 0x0008;
    static constexpr uint16_t kuFlagSpeedBased = 0x0010;

    // Nothing (false) unless started and enabled; otherwise the elapsed time
    // grows by the step and the duration or speed rule runs.
    bool Update(float fTimeStep);
    virtual bool UpdateDurationBased() = 0;
    virtual bool UpdateSpeedBased(float fTimeStep) = 0;

    uint16_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint16_t uFlags) { m_uFlags = uFlags; }
    void SetFlag(uint16_t uFlag, bool bOn) { m_uFlags = bOn ? static_cast<uint16_t>(m_uFlags | uFlag) : static_cast<uint16_t>(m_uFlags & ~uFlag); }
    unsigned int GetLocalSpaceMode() const { return (m_uFlags & m_uModeMask) >> m_uModeShift; }
    void SetLocalSpaceMode(unsigned int uMode)
    {
        m_uFlags = static_cast<uint16_t>((m_uFlags & ~m_uModeMask) | ((uMode << m_uModeShift) & m_uModeMask));
    }
    bool IsStartedAndEnabled() const { return (m_uFlags & (kuFlagStarted | kuFlagEnabled)) == (kuFlagStarted | kuFlagEnabled); }
    bool IsDurationBased() const { return (m_uFlags & kuFlagDurationBased) != 0; }
    bool IsSpeedBased() const { return (m_uFlags & kuFlagSpeedBased) != 0; }
    void SetDuration(float fSeconds) { m_fDuration = fSeconds; }
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    void SetTolerance(float fTolerance) { m_fTolerance = fTolerance; }
    float GetDuration() const { return m_fDuration; }
    float GetSpeed() const { return m_fSpeed; }
    float GetElapsed() const { return m_fElapsed; }
    // A restored part goes on from the time its saved one had run.
    void SetElapsed(float fSeconds) { m_fElapsed = fSeconds; }
    float GetTolerance() const { return m_fTolerance; }

protected:
    Tolva_MoveData_Interpolation(uint16_t uFlags, float fTolerance, uint16_t uModeMask, unsigned int uModeShift)
        : m_fTolerance(fTolerance), m_uFlags(uFlags), m_uModeMask(uModeMask), m_uModeShift(uModeShift)
    {
    }
    // The fraction of the duration gone, at most 1; a duration of 0 or less
    // has nothing to spread over and stands at its end (never 0 / 0).
    float ClampedFraction() const;
    // Tolerance, elapsed, duration and speed, in that order in both records,
    // through rxFields (a writer or a reader, Tolva_MoveData.cpp).
    template <class TSelf, class TFields>
    static void TransferTimes(TSelf& rxSelf, TFields const& rxFields);

    float m_fTolerance = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fDuration = 0.0f;
    float m_fSpeed = 0.0f;
    uint16_t m_uFlags = 0;

private:
    uint16_t m_uModeMask = 0;
    unsigned int m_uModeShift = 0;
};

class Tolva_MoveData_PositionInterpolation : public Tolva_MoveData_Interpolation
{
public:
    static constexpr uint16_t kuMaskLocalSpaceMode = 0x01E0;
    static constexpr unsigned int kuShiftLocalSpaceMode = 5;
    static constexpr uint16_t kuMaskVelocitySource = 0x0600;
    static constexpr uint16_t kuDefaultFlags = 0x0204;

    Tolva_MoveData_PositionInterpolation() : Tolva_MoveData_Interpolation(kuDefaultFlags, 0.01f, kuMaskLocalSpaceMode, kuShiftLocalSpaceMode) {}
    void Reset() override;
    // fElapsed: set when 0 or more, left as it is when negative.
    void Start(Tolva_Vector_3 const& xPosition, float fElapsed);
    using Tolva_MoveData_Interpolation::Update;
    // The local-space form: this frame's animation offset, the animation's
    // final offset and the two rotations the move supplies.
    bool Update(float fTimeStep, Tolva_Vector_3 const& xCurrentOffset, Tolva_Vector_3 const& xFinalOffset, Tolva_Quat const& xFirst,
                Tolva_Quat const& xSecond);
    bool UpdateUsingVelocity(float fTimeStep, Tolva_Vector_3 const& xVelocity);
    bool UpdateDurationBased() override;
    bool UpdateSpeedBased(float fTimeStep) override;
    void UpdateDurationBased(float fFraction, Tolva_Vector_3 const& xCurrentOffset, Tolva_Vector_3 const& xFinalOffset,
                             Tolva_Quat const& xFirst, Tolva_Quat const& xSecond);

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);

    bool UsesVelocitySource() const { return (m_uFlags & kuMaskVelocitySource) != 0; }
    void SetTarget(Tolva_Vector_3 const& xTarget) { m_xTarget = xTarget; }
    // Places the start ahead of Start (which takes the start it is given).
    void SetStartAndCurrent(Tolva_Vector_3 const& xPosition) { m_xStart = m_xCurrent = m_xOutput = xPosition; }
    Tolva_Vector_3 const& GetStart() const { return m_xStart; }
    Tolva_Vector_3 const& GetCurrent() const { return m_xCurrent; }
    Tolva_Vector_3 const& GetTarget() const { return m_xTarget; }
    Tolva_Vector_3 const& GetFirstAuxiliary() const { return m_xFirstAux; }
    Tolva_Vector_3 const& GetSecondAuxiliary() const { return m_xSecondAux; }
    Tolva_Vector_3 const& GetOutput() const { return m_xOutput; }

private:
    // The record's fields after its version word, in stored order.
    template <class TSelf, class TFields>
    static void TransferFields(TSelf& rxSelf, TFields const& rxFields);

    Tolva_Vector_3 m_xStart{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xCurrent{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xTarget{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xFirstAux{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xSecondAux{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xOutput{0.0f, 0.0f, 0.0f};
};

class Tolva_MoveData_OrientationInterpolation : public Tolva_MoveData_Interpolation
{
public:
    static constexpr uint16_t kuFlagEased = 0x0020;
    static constexpr uint16_t kuFlagHalfTurnRule = 0x0040;
    static constexpr uint16_t kuMaskLocalSpaceMode = 0x0780;
    static constexpr unsigned int kuShiftLocalSpaceMode = 7;
    static constexpr uint16_t kuDefaultFlags = 0x0004;
    static constexpr float kfHalfTurn = 3.14f;

    Tolva_MoveData_OrientationInterpolation() : Tolva_MoveData_Interpolation(kuDefaultFlags, 1e-6f, kuMaskLocalSpaceMode, kuShiftLocalSpaceMode)
    {
    }
    void Reset() override;
    // Reference and final offset from the move system's pose pairs 3 and 4.
    void Start(Tolva_Quat const& xStart, Tolva_Move const& rxMove);
    void Start(Tolva_Quat const& xStart, Tolva_Quat const& xReference, Tolva_Quat const& xFinalOffset);
    using Tolva_MoveData_Interpolation::Update;
    bool Update(float fTimeStep, Tolva_Quat const& xCurrentOffset, Tolva_Quat const& xFinalOffset);
    bool UpdateDurationBased() override;
    bool UpdateSpeedBased(float fTimeStep) override;
    void UpdateDurationBased(float fFraction, Tolva_Quat const& xCurrentOffset, Tolva_Quat const& xFinalOffset);
    void CalculateWSSlerp(float fFraction, Tolva_Quat const& xEnd, Tolva_Quat& rxOut) const;

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);

    void SetTarget(Tolva_Quat const& xTarget) { m_xTarget = xTarget; }
    void SetStartAndCurrent(Tolva_Quat const& xOrientation) { m_xStart = m_xCurrent = m_xOutput = xOrientation; }
    void SetPreferredAxis(Tolva_Vector_3 const& xAxis) { m_xPreferredAxis = xAxis; }
    float GetAngle() const { return m_fAngle; }
    Tolva_Vector_3 const& GetAxis() const { return m_xAxis; }
    Tolva_Vector_3 const& GetPreferredAxis() const { return m_xPreferredAxis; }
    Tolva_Quat const& GetStart() const { return m_xStart; }
    Tolva_Quat const& GetCurrent() const { return m_xCurrent; }
    Tolva_Quat const& GetTarget() const { return m_xTarget; }
    Tolva_Quat const& GetFirstAuxiliary() const { return m_xFirstAux; }
    Tolva_Quat const& GetSecondAuxiliary() const { return m_xSecondAux; }
    Tolva_Quat const& GetOutput() const { return m_xOutput; }
    Tolva_Quat const& GetReference() const { return m_xReference; }

private:
    static Tolva_Quat ShortArcSlerp(Tolva_Quat const& xFrom, Tolva_Quat const& xTo, float fFraction);
    Tolva_Quat EasedSlerp(Tolva_Quat const& xTo, float fFraction) const;
    // The record's fields after its version word, in stored order.
    template <class TSelf, class TFields>
    static void TransferFields(TSelf& rxSelf, TFields const& rxFields);

    Tolva_Quat m_xStart{0.0f, 0.0f, 0.0f, 1.0f};
    Tolva_Quat m_xCurrent{0.0f, 0.0f, 0.0f, 1.0f};
    Tolva_Quat m_xTarget{0.0f, 0.0f, 0.0f, 1.0f};
    Tolva_Quat m_xFirstAux{0.0f, 0.0f, 0.0f, 1.0f};
    Tolva_Quat m_xSecondAux{0.0f, 0.0f, 0.0f, 1.0f};
    Tolva_Quat m_xOutput{0.0f, 0.0f, 0.0f, 1.0f};
    Tolva_Quat m_xReference{0.0f, 0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xAxis{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xPreferredAxis{0.0f, 0.0f, 0.0f};
    float m_fAngle = 0.0f;
};
