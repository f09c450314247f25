/*
 * Ties one rigid body to a world frame, or two bodies to each other, and breaks the tie under too
 * much stress. Each side stores a body handle and the joint frame in that body's axes, while the
 * body keeps a list of raw pointers to its constraints. Code that changes a handle therefore
 * leaves the old body's list first and joins the new one after. Update puts the constraint and its
 * bodies in one island, tests the stress and then sleeps until a body wakes it. At the end are the
 * calls a body makes to wake or break its constraints.
 */
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <atomic>
#include <cmath>

namespace Tolva_Physics_Constraint_Local
{
namespace
{
// Guards every place that takes a world frame from a caller; szWhat names the refused action in
// the console line. Callers test it before changing anything, so a refusal leaves the old state.
bool IsFrameFinite(const Tolva_AVector3& rxPosition, const Tolva_AMatrix3x3& rxOrientation, const char* szWhat)
{
    if (Tolva_IsFinite(rxPosition) && Tolva_IsFinite(rxOrientation))
        return true;
    // A frame of NaNs would reach the bodies through the joint rows.
    Tolva_CommandConsole::Printf("Physics: constraint %s refused: the world frame is not finite", szWhat);
    return false;
}

bool ReadVersion(Tolva_RecordReader& rxIn)
{
    uint32_t uVersion = 0;
    // A stream that ends early and a record of another version give the same false.
    return rxIn.Read(uVersion) && uVersion == Tolva_Physics_Constraint::uRECORD_VERSION;
}

// Three floats (the stored form of a vector); the fourth lane is kept.
bool ReadVector(Tolva_RecordReader& rxIn, Tolva_AVector3& rxVector)
{
    float afValues[3];
    if (!rxIn.Read(afValues))
        return false;
    // The vector is written before the finite test, so a false result can leave bad values in it.
    // Callers read into a local copy for that reason.
    rxVector.x = afValues[0];
    rxVector.y = afValues[1];
    rxVector.z = afValues[2];
    return std::isfinite(afValues[0]) && std::isfinite(afValues[1]) && std::isfinite(afValues[2]);
}

bool ReadMatrix(Tolva_RecordReader& rxIn, Tolva_AMatrix3x3& rxMatrix)
{
    bool bOk = true;
    // ReadVector stands left of the && so that each row is still read after a bad one.
    for (Tolva_AVector3& rxRow : rxMatrix.row)
        bOk = ReadVector(rxIn, rxRow) && bOk;
    return bOk;
}

Tolva_AVector3 PointVelocity(const Tolva_Physics_RigidBodyInstance& rxBody, const Tolva_AVector3& rxLocalAnchor)
{
    // The anchor as stored, in the body's axes: the test has always been
    // made on it, and the thresholds in data are tuned to it.
    const Tolva_Physics_BodyState& rxState = rxBody.GetBodyState();
    // Velocity of a point on a turning body, v + w x r. With v (1,0,0), w (0,0,2) and r (0,3,0)
    // the cross product is (-6,0,0) and the result (-5,0,0).
    return rxState.m_xLinearVelocity + rxState.m_xAngularVelocity.Cross(rxLocalAnchor);
}
} // namespace
} // namespace Tolva_Physics_Constraint_Local

// ---------------------------------------------------------------------------
// The common part.

Tolva_Physics_Constraint::Tolva_Physics_Constraint(const Tolva_Physics_Constraint& rxOther, Kind eKind)
    : m_fStrength(rxOther.m_fStrength),
      m_fBreakThreshold(rxOther.m_fBreakThreshold),
      m_fReserved(rxOther.m_fReserved),
      m_fSlack(rxOther.m_fSlack),
      m_fSwingLimit1(rxOther.m_fSwingLimit1),
      m_fSwingLimit2(rxOther.m_fSwingLimit2),
      m_fTwistLimit(rxOther.m_fTwistLimit),
      m_uLimitFlags(rxOther.m_uLimitFlags),
      m_ucStateFlags(rxOther.m_ucStateFlags & (ucSTATE_BROKEN | ucSTATE_BOUND | ucSTATE_ASLEEP)),
      m_eKind(eKind)
{
}

// Copies settings and state but not m_eKind, which belongs to the object's own type. List
// membership is not handled here; the derived operators do that around this call.
Tolva_Physics_Constraint& Tolva_Physics_Constraint::operator=(const Tolva_Physics_Constraint& rxOther)
{
    m_fStrength = rxOther.m_fStrength;
    m_fBreakThreshold = rxOther.m_fBreakThreshold;
    m_fReserved = rxOther.m_fReserved;
    m_fSlack = rxOther.m_fSlack;
    m_fSwingLimit1 = rxOther.m_fSwingLimit1;
    m_fSwingLimit2 = rxOther.m_fSwingLimit2;
    m_fTwistLimit = rxOther.m_fTwistLimit;
    m_uLimitFlags = rxOther.m_uLimitFlags;
    m_ucStateFlags = rxOther.m_ucStateFlags & (ucSTATE_BROKEN | ucSTATE_BOUND | ucSTATE_ASLEEP);
    return *this;
}

void Tolva_Physics_Constraint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order is the record's format and must match ReadFromChunkStream. State flags are not
    // written, so being broken, bound or asleep is not saved.
    rxStream << uRECORD_VERSION << m_fBreakThreshold << m_fStrength << m_fBreakThreshold << m_fReserved << m_fSlack
             << m_fSwingLimit1 << m_fSwingLimit2 << m_fTwistLimit << m_uLimitFlags;
}

bool Tolva_Physics_Constraint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    if (!Tolva_Physics_Constraint_Local::ReadVersion(xIn))
        return false;
    // Items 2 to 10; the threshold is stored twice and the second copy wins.
    float afValues[8];
    uint32_t uLimitFlags = 0;
    // Everything goes into locals first; a short or non-finite record leaves the constraint as it
    // was.
    if (!xIn.Read(afValues) || !xIn.Read(uLimitFlags))
        return false;
    for (float f : afValues)
        if (!std::isfinite(f))
            return false;
    // Index 0 is the first copy of the threshold, read just to stay in step with the stream.
    m_fStrength = afValues[1];
    m_fBreakThreshold = afValues[2];
    m_fReserved = afValues[3];
    m_fSlack = afValues[4];
    m_fSwingLimit1 = afValues[5];
    m_fSwingLimit2 = afValues[6];
    m_fTwistLimit = afValues[7];
    m_uLimitFlags = uLimitFlags;
    return true;
}

void Tolva_Physics_Constraint::SetStrength(float fStrength)
{
    if (!std::isfinite(fStrength))
        return;
    m_fStrength = fStrength;
    // Zero does not break the constraint here, but in strength mode the next ApplyStress does so.
    if (fStrength < 0.0f)
        Break();
}

void Tolva_Physics_Constraint::SetBreakThreshold(float fThreshold)
{
    // The sign has no effect, as ApplyStress uses the square and the absolute value.
    if (std::isfinite(fThreshold))
        m_fBreakThreshold = fThreshold;
}

void Tolva_Physics_Constraint::SetSlack(float fSlack)
{
    if (std::isfinite(fSlack))
        m_fSlack = fSlack;
}

void Tolva_Physics_Constraint::SetLimits(float fSwingLimit1, float fSwingLimit2, float fTwistLimit)
{
    // The three limits are taken together or not at all, so one bad value cannot leave a mixed
    // set.
    if (!std::isfinite(fSwingLimit1) || !std::isfinite(fSwingLimit2) || !std::isfinite(fTwistLimit))
        return;
    m_fSwingLimit1 = fSwingLimit1;
    m_fSwingLimit2 = fSwingLimit2;
    m_fTwistLimit = fTwistLimit;
}

void Tolva_Physics_Constraint::SetAsleep(bool bAsleep)
{
    if (bAsleep)
        m_ucStateFlags |= ucSTATE_ASLEEP;
    else
        m_ucStateFlags &= static_cast<uint8_t>(~ucSTATE_ASLEEP);
}

void Tolva_Physics_Constraint::WakeFromBody()
{
    // A two-body constraint is in the lists of two bodies, so two wakes may reach this byte at
    // once. The atomic operation keeps them from clashing. Relaxed order is enough for clearing a
    // bit that announces no other data.
    std::atomic_ref<uint8_t>(m_ucStateFlags).fetch_and(static_cast<uint8_t>(~ucSTATE_ASLEEP), std::memory_order_relaxed);
}

// The bound bit is what lets Update run; the callers derive it from the handles.
void Tolva_Physics_Constraint::SetBound(bool bBound)
{
    if (bBound)
        m_ucStateFlags |= ucSTATE_BOUND;
    else
        m_ucStateFlags &= static_cast<uint8_t>(~ucSTATE_BOUND);
}

void Tolva_Physics_Constraint::ApplyStress(const Tolva_AVector3& rxAnchorVelocity)
{
    // Compares speed divided by the time step with the threshold, both squared to avoid a root. A
    // speed of 0.5 over a step of 0.05 gives 0.25 / 0.0025 = 100: more than a threshold of 8 (64),
    // less than one of 12 (144).
    const float fStep = Tolva_Physics_System::GetTimeStep();
    const bool bOverStressed =
        rxAnchorVelocity.MagnitudeSqd() / (fStep * fStep) > m_fBreakThreshold * m_fBreakThreshold;
    // Without strength mode a single overload breaks the constraint and the strength is left
    // alone.
    if (!(m_uLimitFlags & uLIMIT_STRENGTH_MODE))
    {
        if (bOverStressed)
            Break();
        return;
    }
    // In strength mode each overload wears the constraint down by the threshold. Strength 20 with
    // threshold 8 goes to 12, then 4, then -4, so the third overload breaks it and the strength is
    // set to 0.
    if (bOverStressed)
        m_fStrength -= std::fabs(m_fBreakThreshold);
    // Tested without an overload too, so a strength that is already 0 breaks at the first call.
    if (m_fStrength <= 0.0f)
    {
        Break();
        m_fStrength = 0.0f;
    }
}

// Called by BreakConstraints for each constraint in the dying body's list. It does not unlink the
// constraint from that list; the caller empties it afterwards.
void Tolva_Physics_Constraint::OnBodyDestroyed(Tolva_Physics_Constraint* pxConstraint, int iHandle)
{
    if (pxConstraint == nullptr)
        return;
    // Handles are handed out again: a record left holding this one would
    // join whichever body takes it next.
    pxConstraint->Break();
    pxConstraint->SetBound(false);
    // The kind is fixed by the constructors, so it tells which derived type the static_cast may
    // assume.
    switch (pxConstraint->m_eKind)
    {
    case Kind::OneBody:
    {
        auto* const pxOneBody = static_cast<Tolva_Physics_Constraint_OneBody*>(pxConstraint);
        if (pxOneBody->m_xBody.GetHandle() == iHandle)
            pxOneBody->m_xBody.SetHandleOnly(-1);
        break;
    }
    case Kind::TwoBody:
    {
        auto* const pxTwoBody = static_cast<Tolva_Physics_Constraint_TwoBody*>(pxConstraint);
        // Both sides are tested, as both may name the dying body. A side that names another body
        // keeps its handle, so the destructor can still leave that body's list.
        if (pxTwoBody->m_xBodyA.GetHandle() == iHandle)
            pxTwoBody->m_xBodyA.SetHandleOnly(-1);
        if (pxTwoBody->m_xBodyB.GetHandle() == iHandle)
            pxTwoBody->m_xBodyB.SetHandleOnly(-1);
        break;
    }
    case Kind::Common:
        break;
    }
}

// ---------------------------------------------------------------------------
// One body's side.

Tolva_AVector3 Tolva_Physics_Constraint_RigidBodyData::ToWorld(const Tolva_AMatrix3x3& rxOrientation,
                                                              const Tolva_AVector3& rxLocal)
{
    // Undoes the TransformByTranspose of Initialise: for a rotation matrix the transpose is the
    // inverse.
    return rxOrientation.Transform(rxLocal);
}

Tolva_Physics_RigidBodyInstance* Tolva_Physics_Constraint_RigidBodyData::FindRigidBodyInstance() const
{
    // The handle is looked up at each use instead of keeping a pointer, so callers must be ready
    // for null.
    return Tolva_Physics_RigidBodyInstance::GetInstance(m_iHandle);
}

void Tolva_Physics_Constraint_RigidBodyData::Initialise(const Tolva_AVector3& rxWorldPosition,
                                                       const Tolva_AMatrix3x3& rxWorldOrientation, int iHandle)
{
    // The handle is stored before the lookup and stays even when no body is found; the anchor and
    // frame then keep their old values.
    m_iHandle = iHandle;
    const Tolva_Physics_RigidBodyInstance* const pxBody = FindRigidBodyInstance();
    if (pxBody == nullptr)
        return;
    const Tolva_AMatrix3x3& rxAxes = pxBody->GetOrientation();
    // The anchor is measured from the centre of mass and turned into the body's axes. For an
    // unrotated body centred at (1,2,0), world point (4,2,0) becomes (3,0,0).
    m_xLocalAnchor = rxAxes.TransformByTranspose(rxWorldPosition - pxBody->GetCentreOfMass());
    for (int i = 0; i < 3; ++i)
        m_xLocalFrame.row[i] = rxAxes.TransformByTranspose(rxWorldOrientation.row[i]);
}

void Tolva_Physics_Constraint_RigidBodyData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The handle is not part of the record, so reading one back leaves the side on its present
    // body.
    rxStream << Tolva_Physics_Constraint::uRECORD_VERSION << m_xLocalFrame << m_xLocalAnchor;
}

bool Tolva_Physics_Constraint_RigidBodyData::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Physics_Constraint_Local;
    Tolva_RecordReader xIn(rxStream);
    if (!ReadVersion(xIn))
        return false;
    // The copies start from the present values because ReadVector fills three lanes and leaves the
    // fourth. They are stored once the frame and the anchor have both passed.
    Tolva_AMatrix3x3 xFrame = m_xLocalFrame;
    Tolva_AVector3 xAnchor = m_xLocalAnchor;
    const bool bFrame = ReadMatrix(xIn, xFrame);
    const bool bAnchor = ReadVector(xIn, xAnchor);
    if (!bFrame || !bAnchor || !xIn.IsOk())
        return false;
    m_xLocalFrame = xFrame;
    m_xLocalAnchor = xAnchor;
    return true;
}

bool Tolva_Physics_Constraint_RigidBodyData::IsAsleep() const
{
    const Tolva_Physics_RigidBodyInstance* const pxBody = FindRigidBodyInstance();
    // A missing body counts as asleep.
    return pxBody == nullptr || pxBody->IsAsleep();
}

void Tolva_Physics_Constraint_RigidBodyData::AddConstraint(Tolva_Physics_Constraint* pxConstraint) const
{
    // Without a body there is no list to join, and the call does nothing.
    if (Tolva_Physics_RigidBodyInstance* const pxBody = FindRigidBodyInstance())
        pxBody->AddConstraint(pxConstraint);
}

void Tolva_Physics_Constraint_RigidBodyData::RemoveConstraint(const Tolva_Physics_Constraint* pxConstraint) const
{
    if (Tolva_Physics_RigidBodyInstance* const pxBody = FindRigidBodyInstance())
        pxBody->RemoveConstraint(pxConstraint);
}

// ---------------------------------------------------------------------------
// One-body constraints.

Tolva_Physics_Constraint_OneBody::Tolva_Physics_Constraint_OneBody(const Tolva_AVector3& rxWorldPosition,
                                                                   const Tolva_AMatrix3x3& rxWorldOrientation,
                                                                   int iHandle)
    : Tolva_Physics_Constraint(Kind::OneBody)
{
    Initialise(rxWorldPosition, rxWorldOrientation, iHandle);
}

Tolva_Physics_Constraint_OneBody::Tolva_Physics_Constraint_OneBody(const Tolva_Physics_Constraint_OneBody& rxOther)
    : Tolva_Physics_Constraint(rxOther, Kind::OneBody),
      m_xBody(rxOther.m_xBody),
      m_xWorldPosition(rxOther.m_xWorldPosition),
      m_xWorldOrientation(rxOther.m_xWorldOrientation)
{
    // The copied side names the same body, but the body's list holds addresses, so the copy has to
    // enter its own. Otherwise the body could neither wake nor break it.
    m_xBody.AddConstraint(this);
}

Tolva_Physics_Constraint_OneBody& Tolva_Physics_Constraint_OneBody::operator=(const Tolva_Physics_Constraint_OneBody& rxOther)
{
    if (this == &rxOther)
        return *this;
    Tolva_Physics_Constraint::operator=(rxOther);
    // Must come before the side is replaced: afterwards the old handle is gone, and the old body
    // would keep a pointer to this constraint.
    m_xBody.RemoveConstraint(this);
    m_xBody = rxOther.m_xBody;
    m_xBody.AddConstraint(this);
    m_xWorldPosition = rxOther.m_xWorldPosition;
    m_xWorldOrientation = rxOther.m_xWorldOrientation;
    return *this;
}

// The body's list holds a raw pointer, which would dangle once this object is gone.
Tolva_Physics_Constraint_OneBody::~Tolva_Physics_Constraint_OneBody() { m_xBody.RemoveConstraint(this); }

void Tolva_Physics_Constraint_OneBody::Initialise(const Tolva_AVector3& rxWorldPosition,
                                                  const Tolva_AMatrix3x3& rxWorldOrientation, int iHandle)
{
    if (!Tolva_Physics_Constraint_Local::IsFrameFinite(rxWorldPosition, rxWorldOrientation, "binding"))
        return;
    // The same order as in assignment: leave the list while m_xBody still names the old body,
    // rebind, then join the new one.
    m_xBody.RemoveConstraint(this);
    m_xBody.Initialise(rxWorldPosition, rxWorldOrientation, iHandle);
    m_xBody.AddConstraint(this);
    m_xWorldPosition = rxWorldPosition;
    m_xWorldOrientation = rxWorldOrientation;
    // Judged by the handle alone: any value but -1 counts as bound, whether or not a body was
    // found.
    SetBound(iHandle != -1);
}

void Tolva_Physics_Constraint_OneBody::SetWorldSpacePosAndOri(const Tolva_AVector3& rxWorldPosition,
                                                              const Tolva_AMatrix3x3& rxWorldOrientation)
{
    // Binds again to the same body, so the local anchor and frame are worked out afresh from the
    // body's present pose. Reposition is the call that leaves them alone.
    Initialise(rxWorldPosition, rxWorldOrientation, m_xBody.GetHandle());
}

void Tolva_Physics_Constraint_OneBody::SetHandle(int iHandle)
{
    // The stored world frame is reused, and the local anchor is worked out for the new body.
    Initialise(m_xWorldPosition, m_xWorldOrientation, iHandle);
}

void Tolva_Physics_Constraint_OneBody::Reposition(const Tolva_AVector3& rxWorldPosition,
                                                  const Tolva_AMatrix3x3& rxWorldOrientation)
{
    // Moves the world side and keeps the body side, so the anchor on the body no longer has to
    // coincide with the world position.
    if (!Tolva_Physics_Constraint_Local::IsFrameFinite(rxWorldPosition, rxWorldOrientation, "move"))
        return;
    m_xWorldPosition = rxWorldPosition;
    m_xWorldOrientation = rxWorldOrientation;
}

void Tolva_Physics_Constraint_OneBody::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Record order: common part, version, body side, world frame. ReadFromChunkStream takes the
    // parts in the same order.
    Tolva_Physics_Constraint::WriteToChunkStream(rxStream);
    rxStream << uRECORD_VERSION;
    m_xBody.WriteToChunkStream(rxStream);
    rxStream << m_xWorldPosition << m_xWorldOrientation;
}

bool Tolva_Physics_Constraint_OneBody::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Physics_Constraint_Local;
    // Each part is kept or refused whole; after a refused part nothing more
    // is read, as what follows would be read out of step.
    if (!Tolva_Physics_Constraint::ReadFromChunkStream(rxStream))
        return false;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!ReadVersion(xIn))
            return false;
    }
    // From here on a false result does not mean unchanged: the common part already has its new
    // values, and a later failure leaves the new body side in place too.
    if (!m_xBody.ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    Tolva_AVector3 xPosition = m_xWorldPosition;
    Tolva_AMatrix3x3 xOrientation = m_xWorldOrientation;
    const bool bPosition = ReadVector(xIn, xPosition);
    const bool bOrientation = ReadMatrix(xIn, xOrientation);
    if (!bPosition || !bOrientation || !xIn.IsOk())
        return false;
    m_xWorldPosition = xPosition;
    m_xWorldOrientation = xOrientation;
    return true;
}

Tolva_Physics_Constraint_OneBody Tolva_Physics_Constraint_OneBody::Create(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Physics_Constraint_OneBody xRecord;
    // The result is dropped, so a refused record still gives a constraint, holding whatever parts
    // were accepted. No handle is read; the caller names the body afterwards, for example with
    // SetHandle.
    xRecord.ReadFromChunkStream(rxStream);
    return xRecord;
}

void Tolva_Physics_Constraint_OneBody::AssignSameIsland()
{
    Tolva_Physics_RigidBodyInstance* const pxBody = m_xBody.FindRigidBodyInstance();
    if (pxBody == nullptr)
        return;
    Tolva_Physics_Island* pxIsland = pxBody->GetIsland();
    // A body without an island gets a new one, since the constraint needs an island to be listed
    // in.
    if (pxIsland == nullptr)
    {
        pxIsland = Tolva_Physics_Island::Create();
        if (pxIsland == nullptr)
            return;
        // Static and externally controlled bodies stay out of the new island, although their
        // constraint goes in.
        if (!pxBody->IsStatic() && !pxBody->IsExternallyControlled())
            pxIsland->AddBody(pxBody);
    }
    pxIsland->AddOneBodyConstraint(this);
    // A sleeping body is woken and the island told of it, as the constraint is about to act on the
    // body.
    if (pxBody->IsAsleep())
    {
        pxBody->WakeUp();
        pxIsland->SetWoken(true);
    }
}

void Tolva_Physics_Constraint_OneBody::Update()
{
    // Passes when the bound bit is set and the asleep bit is not; unbound or sleeping constraints
    // stop here.
    if ((GetStateFlags() & (ucSTATE_BOUND | ucSTATE_ASLEEP)) != ucSTATE_BOUND)
        return;
    AssignSameIsland();
    // The other side is the world frame, so the anchor's own velocity serves as the relative one.
    if (GetLimitFlags() & uLIMIT_BREAKABLE)
        if (const Tolva_Physics_RigidBodyInstance* const pxBody = m_xBody.FindRigidBodyInstance())
            ApplyStress(Tolva_Physics_Constraint_Local::PointVelocity(*pxBody, m_xBody.GetLocalAnchor()));
    // One update for each wake: the constraint then rests until WakeFromBody or SetAsleep(false)
    // clears the bit.
    SetAsleep(true);
}

// ---------------------------------------------------------------------------
// Two-body constraints.

Tolva_Physics_Constraint_TwoBody::Tolva_Physics_Constraint_TwoBody(const Tolva_AVector3& rxWorldPosition,
                                                                   const Tolva_AMatrix3x3& rxWorldOrientation,
                                                                   int iHandleA, int iHandleB)
    : Tolva_Physics_Constraint(Kind::TwoBody)
{
    Initialise(rxWorldPosition, rxWorldOrientation, iHandleA, iHandleB);
}

Tolva_Physics_Constraint_TwoBody::Tolva_Physics_Constraint_TwoBody(const Tolva_Physics_Constraint_TwoBody& rxOther)
    : Tolva_Physics_Constraint(rxOther, Kind::TwoBody), m_xBodyA(rxOther.m_xBodyA), m_xBodyB(rxOther.m_xBodyB)
{
    // The copy enters both bodies' lists under its own address; the copied handles alone would not
    // put it there.
    m_xBodyA.AddConstraint(this);
    m_xBodyB.AddConstraint(this);
}

Tolva_Physics_Constraint_TwoBody& Tolva_Physics_Constraint_TwoBody::operator=(const Tolva_Physics_Constraint_TwoBody& rxOther)
{
    if (this == &rxOther)
        return *this;
    Tolva_Physics_Constraint::operator=(rxOther);
    // Each side leaves its old list before its handle is overwritten and joins the new one after;
    // A is finished before B starts.
    m_xBodyA.RemoveConstraint(this);
    m_xBodyA = rxOther.m_xBodyA;
    m_xBodyA.AddConstraint(this);
    m_xBodyB.RemoveConstraint(this);
    m_xBodyB = rxOther.m_xBodyB;
    m_xBodyB.AddConstraint(this);
    return *this;
}

Tolva_Physics_Constraint_TwoBody::~Tolva_Physics_Constraint_TwoBody()
{
    m_xBodyA.RemoveConstraint(this);
    m_xBodyB.RemoveConstraint(this);
}

void Tolva_Physics_Constraint_TwoBody::UpdateBound()
{
    // Both sides need a handle. With A at 5 and B at -1 the constraint is unbound, and Update
    // skips it.
    SetBound(m_xBodyA.GetHandle() != -1 && m_xBodyB.GetHandle() != -1);
}

void Tolva_Physics_Constraint_TwoBody::Initialise(const Tolva_AVector3& rxWorldPosition,
                                                  const Tolva_AMatrix3x3& rxWorldOrientation, int iHandleA,
                                                  int iHandleB)
{
    // Tested once for both sides, so a refused frame cannot leave A rebound and B not.
    if (!Tolva_Physics_Constraint_Local::IsFrameFinite(rxWorldPosition, rxWorldOrientation, "binding"))
        return;
    m_xBodyA.RemoveConstraint(this);
    m_xBodyA.Initialise(rxWorldPosition, rxWorldOrientation, iHandleA);
    m_xBodyA.AddConstraint(this);
    m_xBodyB.RemoveConstraint(this);
    // Gets the same world frame as A; each side stores it in its own body's axes, so the two
    // coincide at the moment of binding.
    m_xBodyB.Initialise(rxWorldPosition, rxWorldOrientation, iHandleB);
    m_xBodyB.AddConstraint(this);
    UpdateBound();
}

void Tolva_Physics_Constraint_TwoBody::SetWorldSpacePosAndOri(const Tolva_AVector3& rxWorldPosition,
                                                              const Tolva_AMatrix3x3& rxWorldOrientation)
{
    // Both local frames are worked out again from the bodies' present poses, which makes the
    // present relative pose the joint's new rest.
    Initialise(rxWorldPosition, rxWorldOrientation, m_xBodyA.GetHandle(), m_xBodyB.GetHandle());
}

void Tolva_Physics_Constraint_TwoBody::SetHandleA(int iHandle)
{
    // Unlike the one-body SetHandle, this passes no world frame, since a two-body constraint keeps
    // none to rebind from.
    m_xBodyA.RemoveConstraint(this);
    m_xBodyA.SetHandleOnly(iHandle);
    m_xBodyA.AddConstraint(this);
    UpdateBound();
}

void Tolva_Physics_Constraint_TwoBody::SetHandleB(int iHandle)
{
    m_xBodyB.RemoveConstraint(this);
    m_xBodyB.SetHandleOnly(iHandle);
    m_xBodyB.AddConstraint(this);
    UpdateBound();
}

void Tolva_Physics_Constraint_TwoBody::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Record order: common part, version, side A, side B. Neither handle is written.
    Tolva_Physics_Constraint::WriteToChunkStream(rxStream);
    rxStream << uRECORD_VERSION;
    m_xBodyA.WriteToChunkStream(rxStream);
    m_xBodyB.WriteToChunkStream(rxStream);
}

bool Tolva_Physics_Constraint_TwoBody::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Refused before the lists are touched, so there is nothing to put back.
    if (!Tolva_Physics_Constraint::ReadFromChunkStream(rxStream))
        return false;
    // The sides are rewritten while the record is out of its bodies' lists.
    // It goes back into the lists of the bodies it still names: a record
    // left bound but unlisted would outlive a destroyed body unbroken.
    m_xBodyA.RemoveConstraint(this);
    m_xBodyB.RemoveConstraint(this);
    bool bOk = false;
    {
        Tolva_RecordReader xIn(rxStream);
        bOk = Tolva_Physics_Constraint_Local::ReadVersion(xIn);
    }
    // The && stops the reading at the first refused part. If B's side is refused, A's keeps its
    // new values and the result is false.
    bOk = bOk && m_xBodyA.ReadFromChunkStream(rxStream);
    bOk = bOk && m_xBodyB.ReadFromChunkStream(rxStream);
    m_xBodyA.AddConstraint(this);
    m_xBodyB.AddConstraint(this);
    return bOk;
}

Tolva_Physics_Constraint_TwoBody Tolva_Physics_Constraint_TwoBody::Create(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Physics_Constraint_TwoBody xRecord;
    // As in the one-body Create, a refused record goes unreported, and the caller has to set both
    // handles.
    xRecord.ReadFromChunkStream(rxStream);
    return xRecord;
}

void Tolva_Physics_Constraint_TwoBody::AssignSameIsland()
{
    Tolva_Physics_RigidBodyInstance* const pxA = m_xBodyA.FindRigidBodyInstance();
    Tolva_Physics_RigidBodyInstance* const pxB = m_xBodyB.FindRigidBodyInstance();
    // With one body gone there is no pair to join, and no island is touched.
    if (pxA == nullptr || pxB == nullptr)
        return;
    Tolva_Physics_Island::AssignSameIsland(pxA, pxB);
    // After the merge a body may still have no island of its own, so B's is tried when A has none.
    Tolva_Physics_Island* const pxIsland = pxA->GetIsland() ? pxA->GetIsland() : pxB->GetIsland();
    if (pxIsland == nullptr)
        return;
    pxIsland->AddTwoBodyConstraint(this);
    // One sleeper is enough to wake both, because a moving body pulls the other through the joint.
    if (pxA->IsAsleep() || pxB->IsAsleep())
    {
        pxA->WakeUp();
        pxB->WakeUp();
        pxIsland->SetWoken(true);
    }
}

void Tolva_Physics_Constraint_TwoBody::Update()
{
    using namespace Tolva_Physics_Constraint_Local;
    if ((GetStateFlags() & (ucSTATE_BOUND | ucSTATE_ASLEEP)) != ucSTATE_BOUND)
        return;
    // Runs before the stress test, so the pair shares an island even in the update that breaks the
    // constraint.
    AssignSameIsland();
    if (GetLimitFlags() & uLIMIT_BREAKABLE)
    {
        const Tolva_Physics_RigidBodyInstance* const pxA = m_xBodyA.FindRigidBodyInstance();
        const Tolva_Physics_RigidBodyInstance* const pxB = m_xBodyB.FindRigidBodyInstance();
        // The stress comes from the anchors' relative velocity, so bodies moving together cause
        // none: 4 against 1 along one axis gives 3, and 3 against 3 gives 0. Which side is
        // subtracted does not matter, as the value is squared.
        if (pxA != nullptr && pxB != nullptr)
            ApplyStress(PointVelocity(*pxB, m_xBodyB.GetLocalAnchor()) - PointVelocity(*pxA, m_xBodyA.GetLocalAnchor()));
    }
    // Sleeps until either body wakes it, as in the one-body Update.
    SetAsleep(true);
}

// ---------------------------------------------------------------------------
// What the bodies call.

void Tolva_Physics_RigidBodyInstance::WakeConstraints()
{
    // Clears the asleep bit on each listed constraint, so that its next Update runs again. The
    // list itself does not change.
    for (auto* pxNode = m_xConstraints.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
        pxNode->m_xValue->WakeFromBody();
}

void Tolva_Physics_RigidBodyInstance::BreakConstraints()
{
    // Runs while m_iHandle is still this body's, as OnBodyDestroyed finds the sides to reset by
    // comparing handles.
    for (auto* pxNode = m_xConstraints.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
        Tolva_Physics_Constraint::OnBodyDestroyed(pxNode->m_xValue, m_iHandle);
    // Emptied last, since the loop walks the nodes. The constraints have lost this handle and
    // could no longer find the body to remove themselves.
    m_xConstraints.Clear();
}
