#pragma once
// Tolva_PosAndOriInterpolator: turns the timestamped positions and
// orientations a client half receives from its server half into a smooth
// pose at the current server time (Tolva_Timers::GetServerAbsoluteTime).
//
//   Tolva_PosAndOriInterpolator xSmooth;            // ring of 2, linear
//   xSmooth.ProcessNewData(xPosition, xOrientation, fServerTime, nullptr);
//   Tolva_Vector_3 xPos, xVel;
//   xSmooth.GetCurrentPosition(xPos, xVel);
//   Tolva_Quat xNow = xSmooth.GetCurrentOrientation();
//
// Samples go into a ring of N entries (SetTotalEntries), each stamped with
// its server time plus the time offset (0.1 s), so what is shown lags the
// server by a tenth of a second and normally lies between two samples. The
// position is interpolated linearly, or along a cubic Hermite curve through
// the samples' velocities (SetUseCubicSplineInterpolation), and extrapolated
// at most 0.1 s past the newest sample (0.5 s over the internet for
// time-lag type 2 or an entity with a local box); a time before the oldest
// sample (a clock that stepped back) runs back from it as far and no
// further. Samples more than 0.5 s apart are not blended: the pose snaps to
// the newer one. Orientations slerp
// the short way and never extrapolate. With a local box the extrapolated
// part of the move is swept against the static environment.
//
// A sample that is not newer than the newest is ignored; one with a
// non-finite value, a zero orientation or a non-finite velocity is refused
// with a console line, so that one bad packet cannot poison every later pose.
// Poses are cached per server time: asking twice at the same time costs one
// interpolation. Storage changes only with N or the mode, never per sample.
//
// Velocities handed out are per second of real time: stored ones are per
// second of game time, divided by the game time scale (0 while paused).
//
// A saved game's entity takes up its interpolator's ring (GetState,
// RestoreState: Tolva_PosAndOriInterpolator_State) and shows on from the
// samples it held.
//
// Interpolators made with new come from one pool of blocks, in the order
// they are made: a frame that asks every object's interpolator in the
// objects' order walks memory in order instead of wherever each owner's
// allocations put it.
//
// Threads: one thread at a time per interpolator (the owner's update); new
// and delete from any thread (the pool is locked).
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator_State.h"

#include <cstddef>
#include <new>
#include <vector>

class Tolva_Bounding_Box;
class Tolva_Euler_3;
class Tolva_Matrix_3x3;

class Tolva_PosAndOriInterpolator final
{
public:
    // The owner's time-lag type: 2 selects the long extrapolation limit over
    // the internet; the rest behave as 1.
    static constexpr int kTimeLagTypeDefault = 1;
    static constexpr int kTimeLagTypeLong = 2;
    static constexpr float kDefaultTimeOffset = 0.1f;
    // Samples further apart than this are not blended (seconds).
    static constexpr float kMaxBlendGap = 0.5f;
    static constexpr float kShortExtrapolation = 0.1f;
    static constexpr float kLongExtrapolation = 0.5f;
    // A history this far ahead of the server clock is thrown away (seconds).
    static constexpr float kFutureHistoryLimit = 5.0f;

    Tolva_PosAndOriInterpolator();

    static void* operator new(std::size_t uSize);
    static void* operator new(std::size_t uSize, std::nothrow_t const&) noexcept;
    static void operator delete(void* pvInterpolator) noexcept;
    static void operator delete(void* pvInterpolator, std::nothrow_t const&) noexcept { operator delete(pvInterpolator); }

    // n entries, 2 when n is below 3; empties the ring.
    void SetTotalEntries(unsigned int n);
    unsigned int GetTotalEntries() const { return m_uTotalEntries; }
    // True keeps a velocity per sample and interpolates along Hermite curves.
    void SetUseCubicSplineInterpolation(bool bUse);
    bool GetUseCubicSplineInterpolation() const { return !m_xVelocities.empty(); }

    // Adds a sample taken at fServerTime (velocity per second of game time,
    // null to derive it from the previous sample). False when refused for a
    // non-finite value or a zero orientation (the ring is unchanged); a
    // sample not newer than the newest is ignored and answers true.
    bool ProcessNewData(const Tolva_Vector_3& xPosition, const Tolva_Quat& xOrientation, float fServerTime,
                        const Tolva_Vector_3* pxVelocity);

    void GetCurrentPosition(Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxVelocity) const;
    Tolva_Quat GetCurrentOrientation() const;
    void GetCurrentOrientation(Tolva_Matrix_3x3& rxOrientation) const;
    // Radians per second between the two newest samples.
    void GetCurrentAngularVelocity(Tolva_Euler_3& rxAngularVelocity) const;
    bool IsMoving() const;

    // Empties the ring and adds the one sample.
    bool TeleportTo(const Tolva_Vector_3& xPosition, const Tolva_Quat& xOrientation, float fServerTime,
                    const Tolva_Vector_3* pxVelocity);
    bool TeleportTo(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation, float fServerTime,
                    const Tolva_Vector_3* pxVelocity);

    // Empties the ring and forgets both cached poses.
    void InvalidateCache();
    // InvalidateCache when the newest sample lies more than 5 s ahead of the
    // server clock (a server that restarted its clock).
    void InvalidateCacheIfTimestampIsInvalid();
    // Starts a history for an object already moving at xVelocity: a sample a
    // tenth of a second back along the velocity, then the one given.
    void InitialiseMovingObject(const Tolva_Vector_3& xPosition, const Tolva_Quat& xOrientation,
                                const Tolva_Vector_3& xVelocity, float fServerTime);
    // Writes the orientation into every entry of the ring.
    void ForceOrientation(const Tolva_Matrix_3x3& xOrientation);

    // The newest sample (its time includes the offset); when empty the zero
    // vector, the identity and 0.
    Tolva_Vector_3 GetLastReportedPosition() const;
    Tolva_Quat GetLastReportedOrientation() const;
    float GetLastReportedServerTime() const;

    void SetTimeLagType(int iType) { m_iTimeLagType = iType; }
    int GetTimeLagType() const { return m_iTimeLagType; }
    float GetTimeOffset() const { return m_fTimeOffset; }
    // The lag added to every sample's time (0.1 s unless set): an owner that
    // feeds samples at a fixed step keeps a bracket by lagging that step.
    void SetTimeOffset(float fOffset) { m_fTimeOffset = fOffset; }
    // How far past the newest sample the position may run (seconds). A fixed
    // limit (0 for none) replaces the one picked from the network and the
    // time-lag type; a negative one restores that choice.
    void SetExtrapolationLimit(float fLimit) { m_fFixedExtrapolation = fLimit; }
    // The owner's local box (kept by pointer; the owner outlives the
    // interpolator's use of it), null for none.
    void SetLocalBox(const Tolva_Bounding_Box* pxBox) { m_pxLocalBox = pxBox; }
    const Tolva_Bounding_Box* GetLocalBox() const { return m_pxLocalBox; }
    void SetBoxCorrection(bool bOn) { m_bBoxCorrection = bOn; }
    bool GetBoxCorrection() const { return m_bBoxCorrection; }

    // The ring as it stands; false (rxOut untouched) for a ring of more
    // than the state's kuMaxEntries.
    bool GetState(Tolva_PosAndOriInterpolator_State& rxOut) const;
    // Takes up a state got from an interpolator of the same number of
    // entries and mode, and forgets both cached poses. False, changing
    // nothing, for another ring or mode, a newest index outside the ring, or
    // a slot with a non-finite value or an orientation not of unit length
    // (to a thousandth: the ring holds its samples normalised, its unused
    // slots the identity).
    bool RestoreState(Tolva_PosAndOriInterpolator_State const& rxState);

    // -2 empty, -1 one sample (in entry 0), else the newest sample's index.
    int GetNewestIndex() const { return m_iNewest; }
    bool HasWrapped() const { return m_bWrapped; }

private:
    struct Sample
    {
        Tolva_Vector_3 xPosition;
        Tolva_Quat xOrientation;
        float fTime = 0.0f;
    };
    // The two samples around now (B the newer); bBeforeHistory when now lies
    // before the oldest usable pair.
    struct Bracket
    {
        unsigned int uA;
        unsigned int uB;
        bool bBeforeHistory;
    };

    // The newest sample; the ring holds at least one.
    Sample const& NewestSample() const { return m_xSamples[m_iNewest < 0 ? 0u : unsigned(m_iNewest)]; }
    unsigned int PreviousIndex(unsigned int uIndex) const { return uIndex == 0 ? m_uTotalEntries - 1 : uIndex - 1; }
    Bracket FindBracket(float fNow) const;
    void ComputePosition(float fNow, Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxVelocity) const;
    Tolva_Quat ComputeOrientation(float fNow) const;
    float GetExtrapolationLimit() const;

    std::vector<Sample> m_xSamples;
    std::vector<Tolva_Vector_3> m_xVelocities;   // spline mode only
    unsigned int m_uTotalEntries = 2;
    int m_iNewest = -2;
    bool m_bWrapped = false;
    bool m_bBoxCorrection = false;
    float m_fTimeOffset = kDefaultTimeOffset;
    float m_fFixedExtrapolation = -1.0f;
    // The caches hold the pose at their server time; validity is a flag of
    // its own, since 0 is an ordinary server time.
    mutable Tolva_Vector_3 m_xCachedPosition;
    mutable Tolva_Vector_3 m_xCachedVelocity;
    mutable Tolva_Quat m_xCachedOrientation;
    mutable float m_fPositionCacheTime = 0.0f;
    mutable float m_fOrientationCacheTime = 0.0f;
    mutable bool m_bPositionCacheValid = false;
    mutable bool m_bOrientationCacheValid = false;
    int m_iTimeLagType = kTimeLagTypeDefault;
    const Tolva_Bounding_Box* m_pxLocalBox = nullptr;
};
