/*
 * Plans and plays a bullet camera section in which a shot sets off an explosive and the blast
 * kills a nearby actor. Setting up finds the blast's centre and the nearest actor it would kill,
 * places a camera path beside that actor and checks that the view is open. Beginning the section
 * picks body parts of the victim and builds one flying fragment for each; the per-frame update
 * then starts the effect, moves the fragments and lets the victim fall. The camera and x-ray
 * queries are worked out from the impact and exit times and follow the first fragment. The victim
 * is held as a guid and looked up again at each use, so the steps cope with an actor that is gone.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_ShrapnelKill.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_BulletCam2_Guaranteed_ShrapnelKill_Local
{
namespace
{
constexpr unsigned int kuForceType = 0xB45FD2E8u;
constexpr unsigned int kuDamageType = Tolva_GetHashID("DamageType");
// Sizes the stack arrays for damage containers and for actors found near the blast, so loops over
// either must stop here even if a larger count is reported.
constexpr unsigned int kuMaxCandidates = 64;
// Group of body parts tried for the first fragment; once one fragment exists the search moves on
// to the "actor" group.
constexpr unsigned int kuFirstGroup = 0xC3E0B082u;

// A global object, so the class hash is tied to this section type in the factory during static
// initialisation, without a call from elsewhere in the code here.
Tolva_AbstractClassFactory_CreationFunctor<ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill, ZT_BulletCam2_Guaranteed_Section>
    s_xShrapnelFunctor(ZT_BulletCam2_Guaranteed_Section::GetClassFactory(),
                       ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::kuClassHash);

// Draws come from the shared generator, so adding, removing or reordering calls shifts the results
// of everything drawn after them.
float UnitDraw() { return Tolva_Random::s_xSharedGenerator.GetUnitFloat(); }
} // namespace
} // namespace ZT_BulletCam2_Guaranteed_ShrapnelKill_Local

// ---- fragments ----------------------------------------------------------------

ZT_BulletCam2_Shrapnel_Effect::ZT_BulletCam2_Shrapnel_Effect(unsigned int uModel, Tolva_Vector_3 const& rxStart,
                                                             Tolva_Vector_3 const& rxTarget, float fStartTime,
                                                             float fArrivalTime, unsigned int uOrganMarker,
                                                             float fTravelAfterArrival, float fSectionDuration, bool bAttach,
                                                             unsigned int uVictim, int iBone)
    : m_uModel(uModel), m_xStart(rxStart), m_xTarget(rxTarget), m_fStartTime(fStartTime), m_fArrivalTime(fArrivalTime),
      m_xPosition(rxStart), m_uOrganMarker(uOrganMarker), m_fTravelAfterArrival(fTravelAfterArrival),
      m_fSectionDuration(fSectionDuration), m_bAttach(bAttach), m_uVictim(uVictim), m_iBone(iBone)
{
    // Kept as a unit vector because the flight past the target multiplies it by a plain distance.
    m_xDirection = rxTarget - rxStart;
    m_xDirection.Normalise();
    // Maps a unit draw to a rate between -50 and 50 for each axis: 0.5 gives no spin, 0.75 gives
    // 25. Update multiplies the rate by the frame time and uses the result as an angle in radians.
    for (float& rfRate : m_afSpinRates)
        rfRate = ZT_BulletCam2_Guaranteed_ShrapnelKill_Local::UnitDraw() * 100.0f - 50.0f;
}

// A copy starts without a model because the destructor deletes the one it holds, and two owners
// would delete it twice. The copy makes its own at its next Update, unless the source was already
// linked: that flag is copied, and such a copy stays idle.
ZT_BulletCam2_Shrapnel_Effect::ZT_BulletCam2_Shrapnel_Effect(ZT_BulletCam2_Shrapnel_Effect const& rxOther)
    : m_uModel(rxOther.m_uModel), m_xStart(rxOther.m_xStart), m_xTarget(rxOther.m_xTarget),
      m_xOrientation(rxOther.m_xOrientation), m_fStartTime(rxOther.m_fStartTime), m_fArrivalTime(rxOther.m_fArrivalTime),
      m_pxAnimation(nullptr), m_xPosition(rxOther.m_xPosition), m_uOrganMarker(rxOther.m_uOrganMarker),
      m_fTravelAfterArrival(rxOther.m_fTravelAfterArrival), m_fSectionDuration(rxOther.m_fSectionDuration),
      m_bAttach(rxOther.m_bAttach), m_uVictim(rxOther.m_uVictim), m_bLinked(rxOther.m_bLinked),
      m_xDirection(rxOther.m_xDirection), m_iBone(rxOther.m_iBone)
{
    // The rates are copied rather than drawn again, so a copy tumbles like its source and takes
    // nothing from the shared generator.
    for (unsigned int u = 0; u < 3; ++u)
        m_afSpinRates[u] = rxOther.m_afSpinRates[u];
}

// Copies the plain values first, then takes over the model. Being noexcept matters for containers
// such as std::vector, which otherwise copy their elements when they grow, and a copy here arrives
// without its model.
ZT_BulletCam2_Shrapnel_Effect::ZT_BulletCam2_Shrapnel_Effect(ZT_BulletCam2_Shrapnel_Effect&& rxOther) noexcept
    : ZT_BulletCam2_Shrapnel_Effect(static_cast<ZT_BulletCam2_Shrapnel_Effect const&>(rxOther))
{
    m_pxAnimation = rxOther.m_pxAnimation;
    // The emptied source must not reach its destructor with the pointer, or it would take the
    // model out of the x-ray view and delete it under the new owner.
    rxOther.m_pxAnimation = nullptr;
}

ZT_BulletCam2_Shrapnel_Effect::~ZT_BulletCam2_Shrapnel_Effect()
{
    // The victim's x-ray view draws the model: it lets go first.
    if (m_pxAnimation)
        ZT_BulletCam2_Neighbours::Get().RemoveFragmentFromXRay(m_uVictim, m_pxAnimation);
    // Null for a fragment that never started, was moved from or was linked to the victim, and
    // deleting null does nothing.
    delete m_pxAnimation;
}

// Gives up the model without deleting it, as the victim's bone now carries it. The flag is needed
// beside the null pointer: Update reads null alone as "not created yet" and would make a second
// model.
void ZT_BulletCam2_Shrapnel_Effect::MarkAnimationAsLinkedToParent()
{
    m_pxAnimation = nullptr;
    m_bLinked = true;
}

void ZT_BulletCam2_Shrapnel_Effect::ApplyBoneDamage() const
{
    // Looked up by guid at the moment of use: if the victim is gone, the damage is dropped.
    if (ZT_ClientEntity_Actor* const pxVictim = ZT_ClientEntity_Actor::FindActor(m_uVictim))
        pxVictim->ApplyBoneDamage(m_iBone, 1.0f);
}

// Moves the fragment to where it belongs at fTime, which is section time with any stretch already
// taken off. fPower bends the flight: halfway in time with a power of 2 is a quarter of the way in
// space.
void ZT_BulletCam2_Shrapnel_Effect::Update(float fTime, float fPower)
{
    // Past this test fTime is later than the start, so in the flight branch below the start lies
    // before fTime and fTime before the arrival. The divisor is then positive and the base given
    // to pow stays between 0 and 1.
    if (m_bLinked || fTime <= m_fStartTime || !m_uModel)
        return;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    // The model is made on the first frame after the start, so delayed fragments stay unseen until
    // their own time comes.
    if (!m_pxAnimation)
    {
        // Drawn with the victim through its x-ray view.
        m_pxAnimation = new Tolva_Animation(m_uModel);
        rxNeighbours.AddFragmentToXRay(m_uVictim, m_pxAnimation);
    }
    // Spans of no time are crossed at once.
    if (fTime < m_fArrivalTime)
        m_xPosition = GetInterpolatedPosition(std::pow((fTime - m_fStartTime) / (m_fArrivalTime - m_fStartTime), fPower));
    else
    {
        // Past the target the fragment goes on in a straight line, spreading its extra travel over
        // what is left of the section. With arrival at 2, a duration of 4 and a time of 3 it has
        // covered half of that travel.
        float const fSpan = m_fSectionDuration - m_fArrivalTime;
        float const fS = fSpan > 0.0f ? (fTime - m_fArrivalTime) / fSpan : 1.0f;
        m_xPosition = m_xTarget + m_xDirection * (fS * m_fTravelAfterArrival);
    }
    // Arrived, a fragment that sticks rides the victim's bone from now on.
    if (m_bAttach && fTime > m_fArrivalTime)
    {
        using Stick = ZT_BulletCam2_Neighbours::FragmentStick;
        // Tried again on later frames until the fragment is linked, since nothing but the Stuck
        // case sets the flag that stops Update.
        switch (rxNeighbours.StickFragment(m_uVictim, *m_pxAnimation, m_uOrganMarker))
        {
        // Leaves before the model is placed, so it keeps last frame's position and the next Update
        // tries again.
        case Stick::NoMarker:
            return;
        // The attachment owns the model from here on, so it must not be placed, tumbled or deleted
        // by this object any more.
        case Stick::Stuck:
            MarkAnimationAsLinkedToParent();
            return;
        case Stick::Failed:
            // The model went with the attachment: the view forgets it and
            // draws the one that flies on.
            rxNeighbours.RemoveFragmentFromXRay(m_uVictim, m_pxAnimation);
            // The old pointer is overwritten without a delete because that model is already gone.
            // The new one is placed at the end of this call, so the fragment does not drop out of
            // sight.
            m_pxAnimation = new Tolva_Animation(m_uModel);
            rxNeighbours.AddFragmentToXRay(m_uVictim, m_pxAnimation);
            break;
        case Stick::NoVictim:
            break;
        }
    }
    // In flight (or flying on) it tumbles; an arrived one that sticks does not.
    if (fTime < m_fArrivalTime || !m_bAttach)
    {
        // The spin step follows the frame time and not the section time, so it is built up frame
        // by frame and cannot be worked out again from fTime alone.
        float const fDt = Tolva_Timers::GetFrameTime();
        float const p = m_afSpinRates[0] * fDt, y = m_afSpinRates[1] * fDt, r = m_afSpinRates[2] * fDt;
        float const cp = std::cos(p), sp = std::sin(p), cy = std::cos(y), sy = std::sin(y), cr = std::cos(r), sr = std::sin(r);
        // One rotation made of a turn about z, then x, then y, written out as a single matrix.
        // With all three angles at zero it is the identity.
        Tolva_Matrix_3x3 xSpin;
        xSpin.SetRow(0, Tolva_Vector_3(cy * cr + sp * sy * sr, -cy * sr + sp * sy * cr, cp * sy));
        xSpin.SetRow(1, Tolva_Vector_3(cp * sr, cp * cr, -sp));
        xSpin.SetRow(2, Tolva_Vector_3(-sy * cr + sp * cy * sr, sy * sr + sp * cy * cr, cp * cy));
        // Multiplying on the right applies the new step in the fragment's own axes, so it tumbles
        // about itself whatever way it already faces.
        m_xOrientation = m_xOrientation * xSpin;
    }
    m_pxAnimation->SetPositionAndOrientation(m_xPosition, m_xOrientation);
}

// ---- section ------------------------------------------------------------------

ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::~ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill()
{
    // Also covers a section that ends before its exit time: the victim is released here, and a
    // dead one that is still standing falls now. A copy passed through ResetOnCopy has no victim
    // and skips this.
    if (ZT_ClientEntity_Actor* const pxVictim = GetExplosionVictim())
    {
        pxVictim->UnregisterControlledByBulletCam();
        if (!(pxVictim->GetHealth() > 0.0f) && !pxVictim->IsRagdoll())
            pxVictim->MakeRagdollWithImpactBoneID(1.0f);
        for (ZT_BulletCam2_Shrapnel_Effect const& rxFragment : m_xFragments)
            rxFragment.ApplyBoneDamage();
    }
    // A handle of 0 means that no effect was started.
    if (m_uExplosionEffectHandle)
        ZT_BulletCam2_Neighbours::Get().StopParticleEffect(m_uExplosionEffectHandle);
}

void ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::ResetOnCopy()
{
    ZT_BulletCam2_Guaranteed_Hit::ResetOnCopy();
    // The running effect belongs to the original; with the handle kept, the copy's destructor
    // would stop it early.
    m_uExplosionEffectHandle = 0;
    // A copy shows no victim of its own: only the original releases it.
    m_uExplosionVictim = 0;
}

// Needs the base class to have set its own times first, as the exit time is checked against
// m_fImpactTime and falls back to the value already held. Most numbers default to 0, which turns
// the matching offset, delay or spread off.
void ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::ReadShrapnelParameters(Tolva_Blueprint const& rxBP)
{
    m_uCameraAnchorMarker = rxBP.GetParameterAsHash(0xFB68191Du, 0);
    m_fPostExitTimeScale = rxBP.GetParameterAsFloat(0xE2E99833u, 0.0f);
    m_fMaxFragmentDelay = rxBP.GetParameterAsFloat(0x4D4F652Bu, 0.0f);
    m_uShrapnelSet = rxBP.GetParameterAsHash(0xD5E5D4A4u, 0);
    m_fSideOffsetInitial = rxBP.GetParameterAsFloat(0x2769AB69u, 0.0f);
    // The default of 1 gives an even flight. Larger values start slowly and speed up towards the
    // target.
    m_fFragmentPower = rxBP.GetParameterAsFloat(0x776BCB94u, 1.0f);
    m_fMinimumVictimDistance = rxBP.GetParameterAsFloat(0x7C234E42u, 0.0f);
    m_fShrapnelXRayRadius = rxBP.GetParameterAsFloat(0xFCBEFBDEu, 0.0f);
    // The limit sizes reservations: data asking for more get the cap.
    int const iLimit = rxBP.GetParameterAsInt(0xAA031610u, 0);
    // Negative and zero limits both become 0, and then InitialiseShrapnelTypes finds no model and
    // the section is refused. Comparing as int before the cast keeps a negative number from
    // turning into a huge unsigned one.
    m_uFragmentLimit = iLimit <= 0 ? 0u : (iLimit > static_cast<int>(kuMaxFragments) ? kuMaxFragments : static_cast<unsigned int>(iLimit));
    m_bAttachFragments = rxBP.GetParameterAsBool(0xAF850288u, false);
    m_fFragmentSpread = rxBP.GetParameterAsFloat(0xDB7E25C8u, 0.0f);
    m_fSideOffsetFinal = rxBP.GetParameterAsFloat(0x5EF7DADBu, 0.0f);
    m_uExplosionEffect = rxBP.GetParameterAsHash(0xC82B6A3Du, 0);
    m_fExplosionEffectTimeScale = rxBP.GetParameterAsFloat(0xE361442Cu, 0.0f);
    // The exit may not come before the impact: with an impact at 1.5 and data asking for 1.0, the
    // exit is 1.5. The spans from impact to exit used for flight and x-ray are therefore never
    // negative.
    m_fExitTime = std::fmax(rxBP.GetParameterAsFloat(Tolva_GetHashID("Duration.ExitTime"), m_fExitTime), m_fImpactTime);
}

// The order matters: the parameters feed the prediction, the prediction gives the blast centre and
// victim that the camera needs, and the view tests need the finished camera path.
bool ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBP,
                                                           unsigned int uNodeIndex, bool bSynchronised)
{
    if (!ZT_BulletCam2_Guaranteed_Hit::Initialise(pxCamera, rxBP, uNodeIndex, bSynchronised))
        return false;
    ReadShrapnelParameters(rxBP);
    if (!PredictExplosionDetail() || !InitialiseCameraPosition() || !InitialiseShrapnelTypes())
        return false;
    // A synchronised section takes the path as it is: the view tests below could refuse or mirror
    // it.
    if (bSynchronised)
        return true;
    if (!m_bCoverEnabled && ZT_BulletCam2_Neighbours::Get().CrossesAIVisionRestriction(m_xExplosionCentre, m_xCameraStart))
        return false;
    if (ValidateAndFixCameraPath())
        return true;
    // Passes false because the check follows in the return: the authored side is tried first, then
    // the mirrored one, and if both fail the section is refused.
    ToggleMirrorSection(false);
    return ValidateAndFixCameraPath();
}

// Full damage inside the inner radius, then a straight fall to zero at the outer one. With damage
// 100, inner radius 2 and radius 6, a distance of 4 gives 50. Beyond the radius the result would
// go negative, so the caller tests the range first.
float ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::PredictDamage(float fDistance, float fDamage, float fInnerRadius,
                                                              float fRadius)
{
    if (fDistance < fInnerRadius)
        return fDamage;
    float const fSpan = fRadius - fInnerRadius;
    return fSpan > 0.0f ? fDamage * (1.0f - (fDistance - fInnerRadius) / fSpan) : 0.0f;
}

// Fills in the damage and both radii and also sets m_xExplosionCentre. An object with damage
// containers is judged by those alone; the trap or projectile query is the second choice for
// objects that have none.
bool ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::GetExplosiveSettings(float& rfDamage, float& rfInnerRadius, float& rfRadius)
{
    using namespace ZT_BulletCam2_Guaranteed_ShrapnelKill_Local;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    // The base section's victim is the thing the bullet hits, here the explosive. The actor killed
    // by the blast is held apart in m_uExplosionVictim.
    unsigned int const uExplosive = GetVictimGuid();
    ZT_BulletCam2_Neighbours::DamageContainer axContainers[kuMaxCandidates];
    unsigned int uCount = 0;
    if (rxNeighbours.GetDamageContainers(uExplosive, axContainers, kuMaxCandidates, uCount))
    {
        // Exactly one explosive damage container: two blasts cannot be shown as one.
        ZT_BulletCam2_Neighbours::DamageContainer const* pxExplosive = nullptr;
        for (unsigned int u = 0; u < uCount && u < kuMaxCandidates; ++u)
            if (axContainers[u].uType == kuExplosiveContainerType)
            {
                if (pxExplosive)
                    return false;
                pxExplosive = &axContainers[u];
            }
        // Follows the container to its force blueprint and from there to the damage blueprint. A
        // missing link makes all later ones null, so the one test on pxDamage below also proves
        // that pxForce and pxExplosive can be used.
        Tolva_Blueprint const* const pxForce =
            pxExplosive ? Tolva_Blueprint_System::GetBlueprintByHashID(kuForceType, pxExplosive->uBlueprint) : nullptr;
        Tolva_Blueprint const* const pxDamage =
            pxForce ? Tolva_Blueprint_System::GetBlueprintByHashID(kuDamageType, pxForce->GetParameterAsHash(0x2E590A59u, 0))
                    : nullptr;
        if (!pxDamage || !pxDamage->GetParameterAsBool(Tolva_GetHashID("IsExplosive"), false))
            return false;
        rfDamage = pxForce->GetParameterAsFloat(0x6DD81B43u, 0.0f);
        rfInnerRadius = pxForce->GetParameterAsFloat(0x911AC639u, 0.0f);
        rfRadius = pxForce->GetParameterAsFloat(0xD321C6E6u, 0.0f);
        m_xExplosionCentre = pxExplosive->xPosition;
        return true;
    }
    ZT_BulletCam2_Neighbours::Explosive xExplosive;
    if (!rxNeighbours.GetTrapOrProjectileExplosion(uExplosive, xExplosive))
        return false;
    rfDamage = xExplosive.fDamage;
    rfInnerRadius = xExplosive.fInnerRadius;
    rfRadius = xExplosive.fRadius;
    m_xExplosionCentre = xExplosive.xPosition;
    // A projectile is still moving, so the centre is carried ahead along its velocity for half the
    // impact time: at speed 10 with an impact time of 0.4 it shifts by 2.
    if (xExplosive.bProjectile)
        m_xExplosionCentre = m_xExplosionCentre + xExplosive.xVelocity * (0.5f * m_fImpactTime);
    return true;
}

bool ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::PredictExplosionDetail()
{
    using namespace ZT_BulletCam2_Guaranteed_ShrapnelKill_Local;
    float fDamage = 0.0f, fInner = 0.0f, fRadius = 0.0f;
    // Cleared before the first way out, so a failed prediction leaves no earlier victim behind.
    m_uExplosionVictim = 0;
    if (!m_pxCamera || !GetImpactNode() || !GetExplosiveSettings(fDamage, fInner, fRadius))
        return false;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    // The box encloses the blast sphere, so it also returns actors in its corners; the distance
    // test below drops those.
    Tolva_Vector_3 const xReach(fRadius, fRadius, fRadius);
    unsigned int auFound[kuMaxCandidates];
    unsigned int const uFound = rxNeighbours.FindActorsInBox(m_xExplosionCentre - xReach, m_xExplosionCentre + xReach, auFound,
                                                             kuMaxCandidates);
    float fNearest = 0.0f;
    for (unsigned int u = 0; u < uFound && u < kuMaxCandidates; ++u)
    {
        ZT_ClientEntity_Actor const* const pxActor =
            auFound[u] != ZT_BulletCam2::kuNoGuid ? ZT_ClientEntity_Actor::FindActor(auFound[u]) : nullptr;
        if (!pxActor || !rxNeighbours.IsKillableByExplosion(auFound[u]))
            continue;
        // Distances are stretched by 5 percent as a margin, and the stretched value is used for
        // every test below. With a radius of 10, an actor at 9.6 counts as 10.08 and is left out.
        float const fG = 1.05f * (pxActor->GetCurrentPosition() - m_xExplosionCentre).Magnitude();
        // Written as negated comparisons so that a distance that is not a number is refused too.
        if (!(fG < fRadius) || !(fG > m_fMinimumVictimDistance))
            continue;
        // The predicted damage must exceed the health: an exact match is not counted as a kill.
        if (!(PredictDamage(fG, fDamage, fInner, fRadius) > pxActor->GetHealth()))
            continue;
        // The first candidate is taken as it comes, then a strictly nearer one replaces it, so of
        // two at equal distance the one found first stays.
        if (!m_uExplosionVictim || fG < fNearest)
        {
            m_uExplosionVictim = auFound[u];
            fNearest = fG;
        }
    }
    return m_uExplosionVictim != 0;
}

// Places both ends of the camera path around a marker on the victim, in a level frame turned
// towards the blast. The positions are fixed here and do not follow the victim if it moves later.
bool ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::InitialiseCameraPosition()
{
    ZT_ClientEntity_Actor const* const pxVictim = GetExplosionVictim();
    Tolva_Vector_3 xAnchor;
    if (!pxVictim || !ZT_BulletCam2_Neighbours::Get().GetEntityMarker(m_uExplosionVictim, m_uCameraAnchorMarker, xAnchor, nullptr))
        return false;
    Tolva_Vector_3 xToBlast = m_xExplosionCentre - pxVictim->GetCurrentPosition();
    // The limit is on the squared length, so this refuses a blast within 0.001 of the victim's
    // position, where there is no direction to build a frame from.
    if (xToBlast.MagnitudeSqd() < 0.000001f)
        return false;
    // Height is dropped to keep the frame level. A blast straight above or below then has no
    // length left, hence the second test.
    xToBlast.y = 0.0f;
    if (xToBlast.MagnitudeSqd() < 0.000001f)
        return false;
    Tolva_Matrix_3x3 xFrame;
    Tolva_Maths::OrientationFromDirection(xFrame, xToBlast);
    // Column 0 carries the side offset, whose sign ToggleMirrorSection flips; column 2 carries the
    // camera offset. The height is taken at time 0 here and at the full duration for the end
    // point.
    m_xCameraStart = xAnchor + xFrame.GetColumn(0) * m_fSideOffsetInitial + xFrame.GetColumn(2) * m_fCameraOffsetInitial +
                     GetCameraYOffsetVectorFromTime(0.0f);
    m_xCameraEnd = xAnchor + xFrame.GetColumn(0) * m_fSideOffsetFinal + xFrame.GetColumn(2) * m_fCameraOffsetFinal +
                   GetCameraYOffsetVectorFromTime(m_fDuration);
    return true;
}

// Collects the model hashes that fragments pick from. A missing set or one without usable entries
// fails the section, so it is not played with invisible fragments.
bool ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::InitialiseShrapnelTypes()
{
    Tolva_Blueprint const* const pxSet =
        m_uShrapnelSet ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuBulletCamType, m_uShrapnelSet)
                       : nullptr;
    if (!pxSet)
        return false;
    m_xShrapnelTypes.clear();
    m_xShrapnelTypes.reserve(m_uFragmentLimit);
    int const iCount = pxSet->GetNumParameters(false);
    // The limit counts entries looked at, not entries kept: with a limit of 4 and one entry that
    // is no hash, 3 models are collected.
    for (int i = 0; i < iCount && i < static_cast<int>(m_uFragmentLimit); ++i)
        if (Tolva_Parameter const* const pxEntry = pxSet->GetParameterByIndex(i, false))
            if (pxEntry->m_xValue.GetValueType() == Tolva_Value::VALUE_TYPE_HASH && pxEntry->m_xValue.GetHash())
                m_xShrapnelTypes.push_back(pxEntry->m_xValue.GetHash());
    return !m_xShrapnelTypes.empty();
}

// Answers yes or no and leaves the camera where it is; trying the other side is left to the
// caller.
bool ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::ValidateAndFixCameraPath()
{
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    ZT_ClientEntity_Actor const* const pxVictim = GetExplosionVictim();
    if (!m_pxCamera || !GetFirer() || !pxVictim || !GetImpactNode())
        return false;
    unsigned int const uExplosive = GetVictimGuid();
    // The camera path is tested from both ends, so an obstacle that shows up from just one side
    // still counts. The third test aims 0.3 above the blast centre.
    if (!rxNeighbours.IsLineClear(m_xCameraStart, m_xCameraEnd, uExplosive) ||
        !rxNeighbours.IsLineClear(m_xCameraEnd, m_xCameraStart, uExplosive) ||
        !rxNeighbours.IsLineClear(m_xCameraStart, m_xExplosionCentre + ZT_BulletCam2_Neighbours::kxUp * 0.3f, uExplosive))
        return false;
    // The samples go down the victim's body from its animation's root (a
    // character's own position is at its feet: lowered from there every
    // sample lay in the floor, and no standing victim was ever filmed).
    Tolva_Vector_3 xVictim = pxVictim->GetCurrentPosition();
    // Without an animation or a root bone the samples start from the actor's own position.
    if (Tolva_Animation const* const pxAnimation = pxVictim->GetAnimation())
    {
        Tolva_Vector_3 xRoot;
        if (pxAnimation->GetBoneLocation(0, &xRoot, nullptr, true))
            xVictim = xRoot;
    }
    // Samples lie 0, 0.25, 0.5 and 0.75 below the start point, and one blocked sample is enough to
    // refuse the view.
    for (int i = 0; i < 4; ++i)
    {
        Tolva_Vector_3 const xSample = xVictim - ZT_BulletCam2_Neighbours::kxUp * (0.25f * static_cast<float>(i));
        if (!rxNeighbours.IsLineClear(m_xCameraStart, xSample, m_uExplosionVictim) ||
            !rxNeighbours.IsLineClear(xSample, m_xCameraStart, m_uExplosionVictim))
            return false;
    }
    Tolva_Vector_3 xStep = m_xCameraEnd - m_xCameraStart;
    xStep.Normalise();
    ZT_BulletCam2_Neighbours::Sweep xSweep;
    xSweep.xStart = m_xCameraStart;
    xSweep.xMove = xStep;
    // The wider of the two fields of view sets the size, so the box suits both ends of the zoom;
    // the added 0.01 keeps it from shrinking to nothing.
    xSweep.fHalfSize = std::tan(std::fmax(m_fFOVInitial, m_fFOVFinal)) * 0.1f + 0.01f;
    // The path passes if the sweep gives back the move it was asked for, to within 0.001; a
    // shortened or deflected one means something was in the way.
    return (rxNeighbours.SweepBox(xSweep) - xStep).MagnitudeSqd() < 0.000001f;
}

// Flips both side offsets and rebuilds the camera ends from them, so a second call restores the
// first side. With bValidate false the answer is true even if placing failed, and the caller has
// to check the path.
bool ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::ToggleMirrorSection(bool bValidate)
{
    ZT_BulletCam2_Guaranteed_Section::ToggleMirrorSection(false);
    m_fSideOffsetInitial = -m_fSideOffsetInitial;
    m_fSideOffsetFinal = -m_fSideOffsetFinal;
    bool const bPlaced = InitialiseCameraPosition();
    if (!bValidate)
        return true;
    return bPlaced && ValidateAndFixCameraPath();
}

// Returns null when there is no victim or the actor no longer exists, so callers must test the
// result.
ZT_ClientEntity_Actor* ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::GetExplosionVictim() const
{
    return m_uExplosionVictim ? ZT_ClientEntity_Actor::FindActor(m_uExplosionVictim) : nullptr;
}

// The x-ray shows the actor killed by the blast, not the explosive that the bullet hit.
ZT_ClientEntity_PhysicalObject* ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::GetXRayVictim() const
{
    return GetExplosionVictim();
}

// Each boundary belongs to the later phase: with impact at 1 and exit at 2, time 1 already uses
// the post-impact scale and time 2 the post-exit one. If both times are equal, the middle scale is
// never used.
float ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::GetGameTimeScale(float fTime) const
{
    if (fTime < m_fImpactTime)
        return m_fTimeScale;
    return fTime < m_fExitTime ? m_fPostImpactTimeScale : m_fPostExitTimeScale;
}

void ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::Begin()
{
    ZT_BulletCam2_Guaranteed_Hit::Begin();
    ZT_ClientEntity_Actor* const pxVictim = GetExplosionVictim();
    Tolva_Blueprint const* const pxVictimBP = pxVictim ? pxVictim->GetBlueprint() : nullptr;
    if (pxVictim)
        ++s_uKillsShown;
    // Without the x-ray view no fragments are built and the victim is not taken under control,
    // which is why the readers of m_xFragments test for an empty list.
    if (!pxVictim || !m_bXRay || !pxVictimBP)
        return;
    // The blast's x-ray radius is the view's, inner and outer.
    m_fXRayRadius = m_fShrapnelXRayRadius;
    m_fXRayRadiusInner = m_fShrapnelXRayRadius;
    m_xXRayValues.fRadius = m_xXRayValues.fInnerRadius = m_fShrapnelXRayRadius;
    // The radius fields above have to be in place before the view is set up for the blast's
    // victim.
    InitialiseXRay(m_uExplosionVictim);
    InitialiseOrganHitList();
    // Update gives the victim back once the exit time is passed, and the destructor does so if the
    // section ends earlier.
    pxVictim->RegisterControlledByBulletCam(pxVictim->GetCurrentPosition(), pxVictim->GetCurrentOrientation(), false, false,
                                           false, m_pxCamera && m_pxCamera->GetPathNodeCount() == 1);
}

// Tries body parts until the limit is reached or the second group runs out. The first group serves
// to find the leading fragment, which the camera and x-ray later follow.
void ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::InitialiseOrganHitList()
{
    using namespace ZT_BulletCam2_Guaranteed_ShrapnelKill_Local;
    DetachContainers();
    m_xInternalParts.clear();
    m_xInternalParts.reserve(m_uFragmentLimit);
    m_xFragments.clear();
    m_xFragments.reserve(m_uFragmentLimit);
    ZT_BulletCam2_Neighbours::Explosive xExplosive;
    // For a projectile that has a parent, its position is the reference point from the start, so
    // even the first part must lie within the x-ray radius. Otherwise the first accepted part
    // becomes the reference.
    bool const bProjectileMode = ZT_BulletCam2_Neighbours::Get().GetTrapOrProjectileExplosion(GetVictimGuid(), xExplosive) &&
                                 xExplosive.bProjectile && xExplosive.uParentGuid != ZT_BulletCam2::kuNoGuid;
    Tolva_Vector_3 xReference = xExplosive.xPosition;
    bool bHaveReference = bProjectileMode;
    unsigned int const uType = kuBodyPartType;
    unsigned int const auGroups[2] = {kuFirstGroup, Tolva_GetHashID("actor")};
    Tolva_PrimeSearch axSearches[2];
    bool abExhausted[2] = {false, false};
    for (unsigned int u = 0; u < 2; ++u)
        axSearches[u].Recreate(static_cast<int>(Tolva_Blueprint_System::GetNumChildBlueprints(uType, auGroups[u], true)));
    while (!abExhausted[1] && m_xFragments.size() < m_uFragmentLimit)
    {
        // If the first group's third part is the first to be accepted, all later picks come from
        // the second group and the rest of the first is left alone. If the first group runs out
        // with nothing accepted, the second takes over.
        unsigned int const uFrom = (m_xFragments.empty() && !abExhausted[0]) ? 0u : 1u;
        int const iNext = axSearches[uFrom].GetNext();
        if (iNext < 0)
        {
            // A negative index means that the group has nothing left. Marking it is what ends the
            // loop, or moves the search to the second group.
            abExhausted[uFrom] = true;
            continue;
        }
        Tolva_Blueprint const* const pxPart =
            Tolva_Blueprint_System::GetChildBlueprint(uType, auGroups[uFrom], true, static_cast<unsigned int>(iNext));
        if (pxPart)
            AddFragmentForPart(*pxPart, bProjectileMode, bHaveReference, xReference);
    }
}

// Turns one body part into a fragment, or returns false and changes neither the lists nor the
// reference. The tests come first, so a refused part cannot become the reference for later ones.
bool ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::AddFragmentForPart(Tolva_Blueprint const& rxPart, bool bProjectileMode,
                                                                  bool& rbHaveReference, Tolva_Vector_3& rxReference)
{
    using namespace ZT_BulletCam2_Guaranteed_ShrapnelKill_Local;
    ZT_BulletCam2_BodyPartBox xBox;
    unsigned int const uMarker = rxPart.GetParameterAsHash(Tolva_GetHashID("Location"), 0);
    if (!uMarker || !FillDamagedBodyPartOBB(xBox, rxPart, m_uExplosionVictim, Tolva_Vector_3()))
        return false;
    Tolva_Vector_3 const xCentre = xBox.m_xCentre;
    // Keeps the chosen parts close enough together to fit into the x-ray sphere.
    if (rbHaveReference && (xCentre - rxReference).Magnitude() > m_fShrapnelXRayRadius)
        return false;
    int const iBone = ZT_BulletCam2_Neighbours::Get().GetMarkerBone(m_uExplosionVictim, uMarker);
    // Index 0 is refused along with negative ones, so a part on the root bone gets no fragment.
    if (iBone <= 0)
        return false;
    // Every fragment after the first draws its delay, whatever the mode, so
    // the draws do not depend on it.
    float fDelay = m_xFragments.empty() ? 0.0f : UnitDraw() * m_fMaxFragmentDelay;
    // In projectile mode the delay grows with distance: 0.5 away with a radius of 2 and a maximum
    // delay of 0.4 gives 0.1. The radius test above keeps it from passing the maximum.
    if (bProjectileMode && m_fShrapnelXRayRadius > 0.0f)
        fDelay = (xCentre - rxReference).Magnitude() * m_fMaxFragmentDelay / m_fShrapnelXRayRadius;
    if (!rbHaveReference)
    {
        rxReference = xCentre;
        rbHaveReference = true;
    }
    if (m_xInternalParts.size() < kuMaxInternalFragments)
    {
        // The size is read before the part is added, so it is the index of the new part. Parts
        // beyond the last time slot share that slot, and the latest one's time stays in it.
        m_afInternalPartTimes[m_xInternalParts.size() < kuMaxPartTimes ? m_xInternalParts.size() : kuMaxPartTimes - 1] =
            m_fExitTime + fDelay;
        m_xInternalParts.push_back({rxPart.GetHashID(), xCentre, Tolva_Vector_3(), 0});
    }
    unsigned int const uDraw = Tolva_Random::s_xSharedGenerator.Step();
    Tolva_Vector_3 xBall;
    // Draws points in a cube until one falls inside the unit ball, which spreads the starts evenly
    // without crowding the corners. A draw of (0.9, 0.9, 0) has a squared length of 1.62 and is
    // thrown away, so the number of draws varies.
    do
        xBall = Tolva_Vector_3(UnitDraw() * 2.0f - 1.0f, UnitDraw() * 2.0f - 1.0f, UnitDraw() * 2.0f - 1.0f);
    while (xBall.MagnitudeSqd() > 1.0f);
    unsigned int const uTypes = static_cast<unsigned int>(m_xShrapnelTypes.size());
    // The lowest bit is dropped before the remainder picks a model: a draw of 11 becomes 5, and
    // with 3 models that picks index 2.
    unsigned int const uModel = uTypes ? m_xShrapnelTypes[(uDraw >> 1) % uTypes] : 0;
    // The same delay is added to start and arrival, so all fragments fly for equally long. With
    // impact at 1, exit at 1.5 and a delay of 0.2, this one flies from 1.2 to 1.7.
    m_xFragments.emplace_back(uModel, m_xExplosionCentre + xBall * m_fFragmentSpread, xCentre, m_fImpactTime + fDelay,
                              m_fExitTime + fDelay, uMarker, m_fEndOffset, m_fDuration, m_bAttachFragments,
                              m_uExplosionVictim, iBone);
    return true;
}

// Works in section time with the stretch taken off, so fLocal is negative while the stretch plays.
// Events are tested against the end of the step, while the fragments are placed at its start.
bool ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::Update(float fTime, float fStep)
{
    float const fLocal = fTime - GetStretchDuration();
    float const fNext = fLocal + fStep;
    ZT_ClientEntity_Actor* const pxVictim = GetExplosionVictim();
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    // True in the step that reaches the impact time; the handle test keeps a second effect from
    // starting.
    if (pxVictim && fLocal < m_fImpactTime && m_fImpactTime <= fNext && m_uExplosionEffect && !m_uExplosionEffectHandle)
        m_uExplosionEffectHandle =
            rxNeighbours.CreateParticleEffect(m_uExplosionEffect, m_xExplosionCentre, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    ZT_BulletCam2_Guaranteed_Hit::Update(fTime, fStep);
    if (pxVictim && fNext > m_fExitTime)
    {
        // Control is given back before the ragdoll is made below.
        if (pxVictim->IsBulletCamControlled())
            pxVictim->UnregisterControlledByBulletCam();
        bool const bStretchPlaying = m_pxStretch && !(fLocal > 0.0f);
        // The fall happens once and waits for the health to reach zero, so a victim still alive at
        // the exit time is tested again on later steps.
        if (!m_bRagdolled && !bStretchPlaying && !pxVictim->IsRagdoll() && !(pxVictim->GetHealth() > 0.0f))
        {
            pxVictim->MakeRagdollWithImpactBoneID(GetRagdollImpulseScale());
            m_bRagdolled = true;
            for (ZT_BulletCam2_Shrapnel_Effect const& rxFragment : m_xFragments)
                rxFragment.ApplyBoneDamage();
        }
    }
    // The fragments stay where they are from the step that would reach the end of the section.
    if (fNext < m_fDuration)
        for (ZT_BulletCam2_Shrapnel_Effect& rxFragment : m_xFragments)
            rxFragment.Update(fLocal, m_fFragmentPower);
    return true;
}

// Needs at least one fragment. Asks for the marker's present position, so the result follows a
// moving body; the target stored when the fragment was built is the fallback.
Tolva_Vector_3 ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::FirstFragmentOrgan() const
{
    ZT_BulletCam2_Shrapnel_Effect const& rxFirst = m_xFragments[0];
    Tolva_Vector_3 xOrgan;
    if (!ZT_BulletCam2_Neighbours::Get().GetEntityMarker(m_uExplosionVictim, rxFirst.GetOrganMarker(), xOrgan, nullptr))
        xOrgan = rxFirst.GetTarget();
    return xOrgan;
}

void ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::GetXRayPositions(float fTime, Tolva_Vector_3& rxPos, Tolva_Vector_3& rxPos2,
                                                                 Tolva_Matrix_3x3& rxOrientation, float& rfRadius,
                                                                 float& rfRadius2) const
{
    float const fStretch = GetStretchDuration();
    // The last output receives the flight fraction, from 0 at the impact towards 1 at the exit,
    // and not a second radius.
    GetDefaultXRayPositions(m_pxStretch && fTime < fStretch ? fTime : fTime - fStretch, rxPos, rxPos2, rxOrientation, rfRadius,
                            rfRadius2);
}

void ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::GetInnerXRayPosition(float fTime, Tolva_Vector_3& rxPos,
                                                                     Tolva_Matrix_3x3& rxOrientation, float& rfRadius) const
{
    float const fStretch = GetStretchDuration();
    // The outputs are left as the caller set them while the stretch plays.
    if (m_pxStretch && fTime < fStretch)
        return;
    GetDefaultInnerXRayPosition(fTime - fStretch, rxPos, rxOrientation, rfRadius);
}

void ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::GetDefaultXRayPositions(float fLocal, Tolva_Vector_3& rxPos, Tolva_Vector_3& rxPos2,
                                                                        Tolva_Matrix_3x3& rxOrientation, float& rfRadius,
                                                                        float& rfFade) const
{
    rfRadius = m_fXRayRadius;
    rxOrientation = Tolva_Matrix_3x3();
    // Without fragments the position and the fade keep the caller's values, so these have to be
    // set before the call. After the exit time the fade is left untouched as well.
    if (!m_xFragments.empty())
    {
        float const fSpan = m_fExitTime - m_fImpactTime;
        if (fLocal < m_fImpactTime)
        {
            rxPos = m_xExplosionCentre;
            rfFade = 0.0f;
        }
        else if (fLocal < m_fExitTime && fSpan > kfTiny)
        {
            // Uses the same curve as the look target in UpdatePositions, so the x-ray and the
            // camera stay on the same point of the flight.
            float const fK = std::pow((fLocal - m_fImpactTime) / fSpan, m_fFragmentPower);
            rxPos = m_xFragments[0].GetInterpolatedPosition(fK);
            rfFade = fK;
        }
        else
            rxPos = FirstFragmentOrgan();
    }
    rxPos2 = rxPos;
}

void ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::GetDefaultInnerXRayPosition(float fLocal, Tolva_Vector_3& rxPos,
                                                                            Tolva_Matrix_3x3& rxOrientation, float& rfRadius) const
{
    rfRadius = m_fXRayRadius;
    rxOrientation = Tolva_Matrix_3x3();
    // Before the impact there is no inner position to show, and rxPos stays as it came in.
    if (m_xFragments.empty() || fLocal < m_fImpactTime)
        return;
    float const fSpan = m_fExitTime - m_fImpactTime;
    // The time fraction is used directly, without the power: halfway through the flight this gives
    // the midpoint.
    if (fLocal < m_fExitTime && fSpan > kfTiny)
        rxPos = m_xFragments[0].GetInterpolatedPosition((fLocal - m_fImpactTime) / fSpan);
    else
        rxPos = FirstFragmentOrgan();
}

void ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos,
                                                                Tolva_Vector_3& rxBulletDir, Tolva_Vector_3& rxCameraPos,
                                                                Tolva_Matrix_3x3& rxCameraOrientation,
                                                                Tolva_Vector_3& rxLookTarget)
{
    ZT_Ballistics_PathNodeExtended const* const pxNode = GetImpactNode();
    if (!m_pxCamera || !pxNode)
        return;
    float const fStretch = GetStretchDuration();
    // The stretch has its own camera, so it fills in all the outputs while it plays.
    if (m_pxStretch && fTime < fStretch)
    {
        m_pxStretch->UpdatePositions(fTime, rxBulletPos, rxBulletDir, rxCameraPos, rxCameraOrientation, rxLookTarget);
        return;
    }
    float const fLocal = fTime - fStretch;
    // Spans of no time are crossed at once.
    rxCameraPos = m_fDuration > kfTiny ? m_xCameraStart + (m_xCameraEnd - m_xCameraStart) * (fLocal / m_fDuration) : m_xCameraEnd;
    // Holds until the impact, and afterwards too if no fragments were built.
    rxLookTarget = m_xExplosionCentre;
    if (fLocal < m_fImpactTime)
    {
        // A direction of flight needs two path nodes; with fewer, the bullet's position and
        // direction keep the caller's values.
        if (m_pxCamera->GetPathNodeCount() >= 2)
        {
            Tolva_Vector_3 xPoint;
            // The call is made for the direction; the point itself is not used. The bullet is then
            // drawn on a straight line that ends at the impact node exactly at the impact time.
            m_pxCamera->GetTrajectoryPoint(GetDistanceFromTime(0.0f), xPoint, &rxBulletDir);
            rxBulletDir.Normalise();
            Tolva_Vector_3 const xB0 = pxNode->m_xPosition + rxBulletDir * m_fCameraOffsetInitial;
            rxBulletPos = m_fImpactTime > kfTiny ? xB0 + (pxNode->m_xPosition - xB0) * (fLocal / m_fImpactTime) : pxNode->m_xPosition;
        }
    }
    else
    {
        rxBulletPos = m_xExplosionCentre;
        if (!m_xFragments.empty())
        {
            ZT_BulletCam2_Shrapnel_Effect const& rxFirst = m_xFragments[0];
            float const fSpan = m_fExitTime - m_fImpactTime;
            // Between impact and exit the camera looks at the first fragment's curved flight, then
            // at the organ it was aimed at, by its marker or by the stored target if the marker is
            // missing.
            if (fLocal < m_fExitTime && fSpan > kfTiny)
                rxLookTarget = rxFirst.GetInterpolatedPosition(std::pow((fLocal - m_fImpactTime) / fSpan, m_fFragmentPower));
            else if (!ZT_BulletCam2_Neighbours::Get().GetEntityMarker(m_uExplosionVictim, rxFirst.GetOrganMarker(),
                                                                      rxLookTarget, nullptr))
                rxLookTarget = rxFirst.GetTarget();
        }
    }
    // Comes last because it needs the final camera position and look target.
    Tolva_Maths::OrientationFromDirection(rxCameraOrientation, rxLookTarget - rxCameraPos);
}
