/*
 * Presents a trap on the client: a create stream fills the fields, the blueprint then picks the
 * effects, sounds and models, and the frame update starts and ages them. The stream must come
 * before the blueprint, and both before PostCreateInitialise, since each step reads what the last
 * one set. Particle, sound and surface effects go out through the ZT_ClientTrap_Neighbours
 * singleton or the sound system, and integer handles with -1 for none track what is still running.
 * Each trap enters a static list for as long as it lives; a change to that list makes the shared
 * tree of defuse boxes gather its traps afresh.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"

#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientTrap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Messages.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <cstring>
#include <mutex>
#include <new>

Tolva_EntityHashTable<ZT_ClientEntity_Trap> ZT_ClientEntity_Trap::s_xList(16);
// Starts true so that the first call for the tree builds it. The constructor and destructor set
// it, and GetTrapObjectBVH clears it.
bool ZT_ClientEntity_Trap::s_bListHasChanged = true;

namespace ZT_ClientEntity_Trap_Local
{
namespace
{
// Held by GetTrapObjectBVH from the test of the changed flag to the end of the refit, so two
// callers cannot build the tree at once.
std::mutex g_xTrapTreeMutex;
Tolva_DynamicBVH<ZT_ClientEntity_Trap> g_xTrapTree;
// Raw pointers kept between calls, because a refit is handed the same traps as the last build. A
// trap that dies sets the changed flag, so the list is gathered again before it is next used.
std::vector<ZT_ClientEntity_Trap*> g_apxTreeTraps;

// Indices into the kauParam pairs of the class: the order here must match the order in those
// arrays.
constexpr unsigned int kuPlayerVariant = 0, kuAIVariant = 1;
// Numbered blueprint lists: two digits after the base name.
constexpr unsigned int kuListDigits = 2;
// A list longer than this is data gone wrong: the rest is not started.
constexpr size_t kuMaxActivationEffects = 16;
// The ray starts 0.25 before the point and runs 0.5, so it covers 0.25 on either side. A trap sunk
// slightly into the ground still finds the surface.
constexpr float kfGroundRayLength = 0.5f;
constexpr float kfGroundRayBack = 0.25f;
// A squared distance: about 0.032 units between the two ends.
constexpr float kfMinConnectorDistanceSq = 0.001f;
// Up is negative Y here. This agrees with the ground rays below, which run along the positive
// second axis of the orientation and give its negative as the surface normal.
const Tolva_Vector_3 kxUp(0.0f, -1.0f, 0.0f);

// The values of a numbered blueprint list, in order.
struct NumberedValues final : Tolva_Blueprint_ParameterEnumerator_ByHash
{
    std::vector<Tolva_Value> axValues;
    bool Enumerate(unsigned int, unsigned int, Tolva_Value const& xValue) override
    {
        axValues.push_back(xValue);
        // The value is stored before the test, so the 16th is kept and the false returned with it
        // asks the enumeration to stop.
        return axValues.size() < kuMaxActivationEffects;
    }
};

Tolva_Vector_3 Column(Tolva_Matrix_3x3 const& rxMatrix, unsigned int uColumn)
{
    return rxMatrix.GetColumn(static_cast<int>(uColumn));
}
}  // namespace
}  // namespace ZT_ClientEntity_Trap_Local

// ---- the connector ----------------------------------------------------------

ZT_TripWire_Connector::ZT_TripWire_Connector(Tolva_Animation* pxAnimation, ZT_ClientEntity_Trap const* pxTrap)
    : ZT_ItemPercept_Connector(pxAnimation, nullptr), m_pxTrap(pxTrap)
{
}

void ZT_TripWire_Connector::GetWireEndPosition(Tolva_Vector_3& rxPosition) const
{
    // The pointer is not owned. The trap owns this connector and releases it in its own
    // destructor, so the trap is still there whenever the connector reads it.
    if (m_pxTrap)
        m_pxTrap->GetWireEndPosition(rxPosition);
}

// ---- life --------------------------------------------------------------------

ZT_ClientEntity_Trap::ZT_ClientEntity_Trap(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_PhysicalObject(kusClassID, uGuid)
{
    s_xList.InternalInsert(uGuid, this);
    s_bListHasChanged = true;
    AddToUpdateableList();
}

ZT_ClientEntity_Trap::~ZT_ClientEntity_Trap()
{
    // The model outlives the glow's project data (the base frees it).
    if (Tolva_Animation* const pxAnimation = GetAnimation())
        if (pxAnimation->GetCustomRenderer() == &m_xGlowProjectData)
            pxAnimation->SetCustomRenderer(nullptr);
    // A destroy message has already reset the defuser's guid, so this matters for a trap deleted
    // while a defuse is still recorded: without it that actor would stay in the defusing state.
    ZT_ClientTrap_Neighbours& rxWorld = ZT_ClientTrap_Neighbours::Get();
    if (m_uDefusingActorGuid != kuNoGuid)
        if (ZT_ClientEntity_Actor* const pxDefuser = rxWorld.FindActor(m_uDefusingActorGuid))
            rxWorld.ClearInteractStateFromDefuse(*pxDefuser);
    // A handle of -1 means the effect was never started, or that UpdateActivationEffects has
    // stopped it already.
    for (ActivationEffect& rxEffect : m_axEffects)
        if (rxEffect.iHandle != -1)
        {
            rxWorld.DestroyParticleEffectDelayed(rxEffect.iHandle);
            rxWorld.StopParticleEffect(rxEffect.iHandle);
            rxEffect.iHandle = -1;
        }
    m_axEffects.clear();
    StopSoundEvent(&m_iActivateSoundHandle);
    // The connector goes before the connector model, because it was built on a raw pointer to that
    // model.
    m_pxConnector.reset();
    m_pxConnectorModel.reset();
    m_pxWireModel.reset();
    // The tree still holds this trap's raw pointer at this point; the flag set next makes the
    // following tree request drop it.
    s_xList.InternalErase(Tolva_Entity::GetGuid(), this);
    s_bListHasChanged = true;
}

Tolva_Entity* ZT_ClientEntity_Trap::Create(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload || !pxMessage->pData)
        return nullptr;
    // The allocation gives null instead of throwing, hence the test below. The result of
    // HandleMessage has no effect on what is returned.
    ZT_ClientEntity_Trap* const pxTrap = new (std::nothrow) ZT_ClientEntity_Trap(pxMessage->uEntityGuid);
    if (pxTrap)
        pxTrap->HandleMessage(pxMessage);
    return pxTrap;
}

// Everything is read into locals first and copied to the members only after the last read and the
// base class have succeeded. A refused stream therefore leaves this class's own fields as they
// were.
bool ZT_ClientEntity_Trap::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uPhysicalObjectBytes = 0;
    std::vector<unsigned char> aucPhysicalObject;
    unsigned int uOwner = kuNoGuid;
    float fPlacementTime = 0.0f;
    Tolva_Vector_3 xWireEnd;
    Tolva_Quat xWireOrientation;
    bool bHasWire = false, bBodyTrap = false, bChained = false;
    // The byte count comes from the stream and sizes the buffer below, so it is checked against
    // the data left before anything is allocated.
    bool bRead = xIn.Read(uPhysicalObjectBytes) && xIn.HasRoomFor(uPhysicalObjectBytes, 1);
    if (bRead)
    {
        aucPhysicalObject.resize(uPhysicalObjectBytes);
        // The order of the reads is the stream's layout and must match the sender. The chain stops
        // at the first read that fails.
        bRead = xIn.ReadBytes(aucPhysicalObject.data(), uPhysicalObjectBytes) && xIn.Read(uOwner) && xIn.Read(fPlacementTime) &&
                xIn.Read(xWireEnd) && xIn.Read(xWireOrientation) && xIn.ReadBool(bHasWire) && xIn.ReadBool(bBodyTrap) &&
                xIn.ReadBool(bChained);
    }
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Trap %u: create data cut short; trap unchanged\n", Tolva_Entity::GetGuid());
        return false;
    }
    // An empty physical block is allowed: the base read is skipped and the trap's own fields are
    // still taken.
    if (uPhysicalObjectBytes != 0)
    {
        Tolva_BitUnpacker xUnpacker(aucPhysicalObject.data(), uPhysicalObjectBytes);
        if (!ZT_ClientEntity_PhysicalObject::ReadFromClientCreateStream(xUnpacker, fTime))
            return false;
    }
    m_uOwnerGuid = uOwner;
    m_fPlacementTime = fPlacementTime;
    m_xWireEndPosition = xWireEnd;
    m_xWireEndOrientation = xWireOrientation;
    m_bHasWire = bHasWire;
    m_bBodyTrap = bBodyTrap;
    m_bChained = bChained;
    // The age counts from the placement, not from the arrival of the message. With the server
    // clock at 12.5 and a placement at 10 the age is 2.5, so an activation delay of 2 has already
    // passed and the first Update starts the effects.
    m_fAge = Tolva_Timers::GetServerAbsoluteTime() - fPlacementTime;
    // Must follow the assignments above: the blueprint step reads the owner to choose the variant,
    // the body-trap flag for visibility and the wire flag for the models.
    if (Tolva_Blueprint const* const pxBlueprint = GetBlueprint())
        InitialiseFromBlueprint(*pxBlueprint);
    return true;
}

// ---- the presentation from the blueprint -------------------------------------

void ZT_ClientEntity_Trap::ReadPresentation(Tolva_Blueprint const& rxBlueprint, unsigned int uVariant)
{
    // Each value missing from the blueprint gets its default, so a second call with the other
    // variant replaces all six fields and does not merge with the first.
    m_uExplosionEffectHash = rxBlueprint.GetParameterAsHash(kauParamExplosion[uVariant], 0);
    // A body trap is hidden unless the blueprint shows it; other traps are shown unless the
    // blueprint hides them.
    m_bVisible = rxBlueprint.GetParameterAsBool(kauParamVisible[uVariant], !m_bBodyTrap);
    m_fActivationDelay = rxBlueprint.GetParameterAsFloat(kauParamActivationDelay[uVariant], 0.0f);
    m_uPlacementEffectHash = rxBlueprint.GetParameterAsHash(kauParamPlacementEffect[uVariant], 0);
    m_uActivateSoundHash = rxBlueprint.GetParameterAsHash(kauParamActivateSound[uVariant], 0);
    m_uShakeHash = rxBlueprint.GetParameterAsHash(kauParamShake[uVariant], 0);
}

void ZT_ClientEntity_Trap::ReadActivationEffects(Tolva_Blueprint const& rxBlueprint, unsigned int uVariant)
{
    using namespace ZT_ClientEntity_Trap_Local;
    NumberedValues xHashes, xDurations;
    rxBlueprint.EnumerateParameters(kauParamEffects[uVariant], kuListDigits, xHashes);
    // Returning before the clear keeps a list read earlier. A forced trap of the AI relies on
    // this: its player effects survive the AI read that finds nothing.
    if (xHashes.axValues.empty())
        return;
    rxBlueprint.EnumerateParameters(kauParamEffectDurations[uVariant], kuListDigits, xDurations);
    // The list replaces any read before; a missing duration runs until the
    // trap goes.
    m_axEffects.clear();
    // Hashes and durations are paired by their place in the two lists. With three hashes and the
    // durations 4 and 2, the third effect keeps the default of -1.
    for (size_t u = 0; u < xHashes.axValues.size() && m_axEffects.size() < kuMaxActivationEffects; ++u)
    {
        ActivationEffect xEffect;
        xEffect.uHash = xHashes.axValues[u].GetHash();
        // The blueprint may hold a duration as an integer or a float, so the stored type is tested
        // before the value is taken.
        if (u < xDurations.axValues.size())
            xEffect.fDuration = xDurations.axValues[u].GetValueType() == Tolva_Value::VALUE_TYPE_INT
                                    ? static_cast<float>(xDurations.axValues[u].GetInt())
                                    : xDurations.axValues[u].GetFloat();
        m_axEffects.push_back(xEffect);
    }
}

void ZT_ClientEntity_Trap::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    using namespace ZT_ClientEntity_Trap_Local;
    ZT_ClientEntity_Actor const* const pxOwner = ZT_ClientTrap_Neighbours::Get().FindActor(m_uOwnerGuid);
    // An owner that cannot be found counts as the AI, so the result depends on the owner being
    // known to this client when the blueprint is read.
    bool const bPlayer = pxOwner && pxOwner->IsPlayer();
    bool const bForced = rxBlueprint.GetParameterAsBool(kuParamForcePlayerVariant, false);
    m_axEffects.clear();
    // A blueprint may be applied again, so results of an earlier pass are wiped first. The
    // presentation fields not listed here are rewritten in any case, because at least one of the
    // two ReadPresentation calls below runs.
    m_uShakeHash = m_uExplosionEffectHash = m_uActivateSoundHash = 0;
    m_bVisible = !m_bBodyTrap;
    m_fDefuseRadius = rxBlueprint.GetParameterAsFloat(kuParamDefuseRadius, 0.0f);
    m_fOuterRadius = rxBlueprint.GetParameterAsFloat(kuParamOuterRadius, 0.0f);
    m_fInnerRadius = rxBlueprint.GetParameterAsFloat(kuParamInnerRadius, 0.0f);
    m_fDamage = rxBlueprint.GetParameterAsFloat(kuParamDamage, 0.0f);
    // The AI's variant wins for a trap the AI owns, forced or not.
    if (bPlayer || bForced)
        ReadPresentation(rxBlueprint, kuPlayerVariant);
    if (!bPlayer)
        ReadPresentation(rxBlueprint, kuAIVariant);
    NumberedValues xAIEffects;
    rxBlueprint.EnumerateParameters(kauParamEffects[kuAIVariant], kuListDigits, xAIEffects);
    // The AI's list is looked at before any effects are read, so that a forced trap falls back to
    // the player's effects only when the AI has none.
    bool const bNoAIEffects = xAIEffects.axValues.empty();
    if (bPlayer || (bForced && bNoAIEffects))
        ReadActivationEffects(rxBlueprint, kuPlayerVariant);
    if (!bPlayer)
        ReadActivationEffects(rxBlueprint, kuAIVariant);
    // The choice differs from the one above: a forced trap of the AI takes the player's launch
    // effect and unlaunched explosion, though its presentation comes from the AI's variant.
    unsigned int const uPair = (bPlayer || bForced) ? kuPlayerVariant : kuAIVariant;
    m_uLaunchGroundEffectHash = rxBlueprint.GetParameterAsHash(kauParamLaunchGroundEffect[uPair], 0);
    m_uUnlaunchedExplosionHash = rxBlueprint.GetParameterAsHash(kauParamUnlaunchedExplosion[uPair], 0);
    // No separate flag marks a bounding mine; a launch delay above zero does.
    m_bBounding = rxBlueprint.GetParameterAsFloat(kuParamLaunchDelay, 0.0f) > 0.0f;
    if (m_bHasWire)
    {
        m_uWireModelHash = rxBlueprint.GetParameterAsHash(kuParamWireModel, 0);
        m_uConnectorModelHash = rxBlueprint.GetParameterAsHash(kuParamConnectorModel, 0);
    }
    m_bDefusable = rxBlueprint.GetParameterAsBool(kuParamDefusable, true);
}

void ZT_ClientEntity_Trap::PostCreateInitialise()
{
    ZT_ClientEntity_PhysicalObject::PostCreateInitialise();
    ZT_ClientTrap_Neighbours& rxWorld = ZT_ClientTrap_Neighbours::Get();
    UseGlowingSkin();
    // Read once from the owner and kept. SetOwnerGuid changes the guid alone, not the team.
    m_uTeam = rxWorld.GetActorTeam(m_uOwnerGuid);
    CreateGroundEffect(m_uPlacementEffectHash);
    // A trap without a delay shows its effects at once; the others wait for Update to see the age
    // pass the delay.
    if (m_fActivationDelay <= 0.0f)
        CreateActivateEffects();
    if (Tolva_Animation* const pxAnimation = GetAnimation())
        pxAnimation->SetPositionAndOrientation(GetCurrentPosition(), GetCurrentOrientation());
    // The test for an existing model keeps a second call from building the wire again.
    if (m_bHasWire && m_uWireModelHash && !m_pxWireModel)
    {
        Tolva_Matrix_3x3 xOrientation;
        m_xWireEndOrientation.ToMatrix(xOrientation);
        m_pxWireModel.reset(new (std::nothrow) Tolva_Animation(m_uWireModelHash, m_xWireEndPosition, xOrientation));
        if (m_pxWireModel)
            m_pxWireModel->SetPositionAndOrientation(m_xWireEndPosition, xOrientation);
    }
}

// ---- the frame ----------------------------------------------------------------

void ZT_ClientEntity_Trap::UpdateActivationEffects(float fDt)
{
    ZT_ClientTrap_Neighbours& rxWorld = ZT_ClientTrap_Neighbours::Get();
    for (ActivationEffect& rxEffect : m_axEffects)
    {
        // Zero or less means nothing to count down: an effect that has run out, one with no hash
        // to time, or one whose duration of -1 lets it play until the destructor stops it.
        if (rxEffect.fRemaining <= 0.0f)
            continue;
        rxEffect.fRemaining -= fDt;
        if (rxEffect.fRemaining <= 0.0f)
        {
            // With a duration of 2 and steps of 0.5 the effect stops in the fourth update. The
            // zero keeps it from being counted again, and the handle of -1 keeps the destructor
            // from stopping it twice.
            rxEffect.fRemaining = 0.0f;
            rxWorld.StopParticleEffect(rxEffect.iHandle);
            rxEffect.iHandle = -1;
        }
    }
}

void ZT_ClientEntity_Trap::Update()
{
    ZT_ClientEntity_PhysicalObject::Update();
    // Added to the age and taken off the effects, so it serves as the time passed since the last
    // frame.
    float const fDt = Tolva_Timers::GetGameTime();
    m_fAge += fDt;
    // Starting and counting are exclusive, so effects started in this frame lose no time until the
    // next one.
    if (m_bMineActive)
        UpdateActivationEffects(fDt);
    else if (m_fAge > m_fActivationDelay)
        CreateActivateEffects();
    if (m_iActivateSoundHandle != -1)
        Tolva_Sound_Event_System::SetPosition(m_iActivateSoundHandle, GetCurrentPosition());
    CreateConnectorOnce();
}

void ZT_ClientEntity_Trap::CreateConnectorOnce()
{
    using namespace ZT_ClientEntity_Trap_Local;
    // The flag allows one attempt per trap, while the checks on the wire and the hash simply end
    // the call.
    if (m_bConnectorTried || !m_bHasWire || !m_uConnectorModelHash)
        return;
    Tolva_Animation* const pxAnimation = GetAnimation();
    if (!pxAnimation)
        return;
    // Set only once the animation exists, so a model still loading is tried again next frame, but
    // set before the allocations, so a failed one is not repeated every frame.
    m_bConnectorTried = true;
    Tolva_Vector_3 xTrapPoint = GetCurrentPosition();
    Tolva_Matrix_3x3 xTrapOrientation = GetCurrentOrientation();
    if (!pxAnimation->GetMarkerLocationInWorldSpace(kuConnectorMarker, xTrapPoint, xTrapOrientation))
    {
        // Both values are set again so that the fallback does not depend on what the failed lookup
        // left in them.
        xTrapPoint = GetCurrentPosition();
        xTrapOrientation = GetCurrentOrientation();
    }
    Tolva_Vector_3 xWireEnd;
    Tolva_Matrix_3x3 xWireOrientation;
    // The lookup writes to locals, so a failure leaves the wire end from the create stream. On
    // success the marker replaces it for everyone who reads the wire end afterwards, the connector
    // included.
    if (m_pxWireModel && m_pxWireModel->GetMarkerLocationInWorldSpace(kuConnectorMarker, xWireEnd, xWireOrientation))
    {
        m_xWireEndPosition = xWireEnd;
        m_xWireEndOrientation = Tolva_Quat(xWireOrientation);
    }
    Tolva_Vector_3 const xToEnd = m_xWireEndPosition - xTrapPoint;
    Tolva_Matrix_3x3 xConnectorOrientation = xTrapOrientation;
    // Ends that nearly touch give no usable direction to normalise. At 0.02 apart the square is
    // 0.0004 and the trap's orientation stays; at 0.1 it is 0.01 and the connector turns towards
    // the wire end.
    if (xToEnd.MagnitudeSqd() >= kfMinConnectorDistanceSq)
        Tolva_Maths::OrientationFromDirection(xConnectorOrientation, xToEnd.GetNormalised());
    m_pxConnectorModel.reset(new (std::nothrow) Tolva_Animation(m_uConnectorModelHash, xTrapPoint, xConnectorOrientation));
    if (!m_pxConnectorModel)
        return;
    m_pxConnectorModel->SetPositionAndOrientation(xTrapPoint, xConnectorOrientation);
    // Needs the finished model, whose raw pointer it takes. If this allocation fails, the model
    // stays and is still drawn.
    m_pxConnector.reset(new (std::nothrow) ZT_TripWire_Connector(m_pxConnectorModel.get(), this));
}

void ZT_ClientEntity_Trap::CreateActivateEffects()
{
    // Both PostCreateInitialise and Update call this; the flag makes sure that the sound and the
    // effects start once.
    if (m_bMineActive)
        return;
    m_bMineActive = true;
    Tolva_Vector_3 const xPosition = GetCurrentPosition();
    if (m_uActivateSoundHash)
        PlaySoundEvent(m_uActivateSoundHash, 1.0f, &m_iActivateSoundHandle, &xPosition);
    for (ActivationEffect& rxEffect : m_axEffects)
    {
        rxEffect.iHandle = CreatePFXEvent(rxEffect.uHash);
        // Loads the countdown that UpdateActivationEffects runs down. The list keeps fDuration
        // untouched.
        rxEffect.fRemaining = rxEffect.fDuration;
    }
}

// ---- effects ---------------------------------------------------------------------

int ZT_ClientEntity_Trap::CreatePFXEvent(unsigned int uHash)
{
    using namespace ZT_ClientEntity_Trap_Local;
    if (!uHash)
        return -1;
    // Varies the size by up to a fifth either way: a draw of 0 gives 0.8, 0.5 gives 1.0 and 1
    // gives 1.2.
    float const fScale = 0.8f + 0.4f * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    return ZT_ClientTrap_Neighbours::Get().CreateParticleEffect(uHash, GetCurrentPosition(), kxUp, fScale, Tolva_Entity::GetGuid());
}

void ZT_ClientEntity_Trap::CreateGroundEffect(unsigned int uHash)
{
    using namespace ZT_ClientEntity_Trap_Local;
    if (!uHash)
        return;
    ZT_ClientTrap_Neighbours& rxWorld = ZT_ClientTrap_Neighbours::Get();
    // The second axis points from the trap into the surface it stands on, so a mine on a wall
    // searches the wall and not the floor.
    Tolva_Vector_3 const xAxis = Column(GetCurrentOrientation(), 1);
    Tolva_Vector_3 xPoint;
    unsigned int uSurface = 0;
    // A hit alone is not enough: surface 0 plays nothing, because the effect is chosen with the
    // surface.
    if (rxWorld.CastEnvironmentRay(GetCurrentPosition() - xAxis * kfGroundRayBack, xAxis, kfGroundRayLength, Tolva_Entity::GetGuid(), xPoint,
                                   uSurface) &&
        uSurface != 0)
        rxWorld.RegisterCollisionEffect(uHash, xPoint, -xAxis, uSurface);
}

// Plays the placement effect at the wire's far end, using the orientation there. The effect at the
// trap itself comes from PostCreateInitialise through CreateGroundEffect.
void ZT_ClientEntity_Trap::CreatePlacementEffect()
{
    using namespace ZT_ClientEntity_Trap_Local;
    if (!m_uPlacementEffectHash)
        return;
    ZT_ClientTrap_Neighbours& rxWorld = ZT_ClientTrap_Neighbours::Get();
    Tolva_Matrix_3x3 xOrientation;
    m_xWireEndOrientation.ToMatrix(xOrientation);
    Tolva_Vector_3 const xAxis = Column(xOrientation, 1);
    Tolva_Vector_3 xPoint;
    unsigned int uSurface = 0;
    if (rxWorld.CastEnvironmentRay(m_xWireEndPosition - xAxis * kfGroundRayBack, xAxis, kfGroundRayLength, Tolva_Entity::GetGuid(), xPoint,
                                   uSurface) &&
        uSurface != 0)
        rxWorld.RegisterCollisionEffect(m_uPlacementEffectHash, xPoint, -xAxis, uSurface);
}

void ZT_ClientEntity_Trap::MakeExplosion(unsigned int uHash)
{
    // The choice rests on the launched flag of the last client update. The result can still be 0;
    // then no particles appear, but the shake and the report go out all the same.
    if (!uHash)
        uHash = (m_bBounding && !m_bLaunched) ? m_uUnlaunchedExplosionHash : m_uExplosionEffectHash;
    CreatePFXEvent(uHash);
    ZT_ClientTrap_Neighbours& rxWorld = ZT_ClientTrap_Neighbours::Get();
    rxWorld.StartShake(m_uShakeHash, Tolva_Entity::GetGuid(), GetCurrentPosition());
    // The shot flag is set in OnDeath, so a death must be handled before the explosion for the
    // report to carry it.
    rxWorld.ReportDetonated(m_bWasShot);
}

// ---- messages ------------------------------------------------------------------------

void ZT_ClientEntity_Trap::ProcessUpdate(unsigned char const* pucPayload, float fTime)
{
    ZT_Message_TrapClientUpdate xUpdate;
    // Copied out because the payload bytes need not be aligned for the struct. The size is not
    // checked here: a caller must have at least the whole struct, as HandleMessage ensures through
    // kuUpdateBytes.
    std::memcpy(static_cast<void*>(&xUpdate), pucPayload, sizeof(xUpdate));
    bool const bLaunched = xUpdate.ucLaunched != 0;
    // Compares with the old flag before it is overwritten, so repeated updates with the flag set
    // play the launch effect once. It plays where the trap stood before this update's physical
    // state is applied.
    if (bLaunched && !m_bLaunched)
        CreateGroundEffect(m_uLaunchGroundEffectHash);
    m_bLaunched = bLaunched;
    m_bChained = xUpdate.ucChained != 0;
    Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate.xPhysical, fTime, true, kusMsgClientUpdate);
}

bool ZT_ClientEntity_Trap::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // Missing data counts as size 0, so the size tests below also guard against a null pointer.
    unsigned int const uSize = pxMessage->pData ? pxMessage->uDataSize : 0u;
    switch (pxMessage->usMsgID)
    {
    case kusMsgDestroy:
        // The explosion comes before the base class handles the destruction, since it needs the
        // trap's position and effects. An empty message destroys the trap without an explosion.
        if (uSize >= 1 && static_cast<unsigned char const*>(pxMessage->pData)[0] != 0)
            MakeExplosion(0);
        m_uDefusingActorGuid = kuNoGuid;
        return ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
    case kusMsgClientUpdate:
        if (uSize < kuUpdateBytes)
        {
            Tolva_CommandConsole::Printf("Trap %u: client update of %u bytes is shorter than %u; ignored\n", Tolva_Entity::GetGuid(), uSize,
                                         kuUpdateBytes);
            // A refused update still counts as handled and goes no further.
            return true;
        }
        ProcessUpdate(static_cast<unsigned char const*>(pxMessage->pData), pxMessage->fTime);
        return true;
    case kusMsgTag:
    {
        // The base class goes first so that the tag is in place when the glow is worked out from
        // it.
        bool const bHandled = ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
        if (!ZT_ClientTrap_Neighbours::Get().IsInBinoculars() && GetAnimation())
            UpdateMaterialResponseOverrides();
        return bHandled;
    }
    case kusMsgDefuseStartResponse:
        HandleStartResponse(pxMessage);
        return true;
    case kusMsgDefuseEndResponse:
        HandleEndResponse(pxMessage);
        return true;
    default:
        return ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
    }
}

void ZT_ClientEntity_Trap::OnDeath(DamageResult const& rxResult)
{
    ZT_ClientTrap_Neighbours& rxWorld = ZT_ClientTrap_Neighbours::Get();
    // The source guid is tried as an actor first and then as a trap. If it is neither, the killer
    // stays as it was.
    if (ZT_ClientEntity_Actor const* const pxShooter = rxWorld.FindActor(rxResult.uSourceGuid))
    {
        m_bWasShot = true;
        m_uKillerPlayerInfoGuid = pxShooter->GetPlayerInfoGuid();
    }
    else if (ZT_ClientEntity_Trap const* const pxTrap = Find(rxResult.uSourceGuid))
    {
        // A trap set off by another trap credits that trap's owner and does not count as shot. If
        // the owner is gone, the killer becomes kuNoGuid.
        ZT_ClientEntity_Actor const* const pxOwner = rxWorld.FindActor(pxTrap->GetOwnerGuid());
        m_uKillerPlayerInfoGuid = pxOwner ? pxOwner->GetPlayerInfoGuid() : kuNoGuid;
    }
    StopSoundEvent(&m_iActivateSoundHandle);
    ZT_ClientEntity_PhysicalObject::OnDeath(rxResult);
}

// ---- drawing ------------------------------------------------------------------------------

void ZT_ClientEntity_Trap::Render()
{
    using namespace ZT_ClientEntity_Trap_Local;
    // A hidden trap hides its wire and connector too.
    if (!m_bVisible)
        return;
    ZT_ClientEntity_PhysicalObject::Render();
    if (m_pxWireModel)
        Tolva_Animation_System::AddToRenderList(m_pxWireModel.get(), m_bChained ? kuChainedWireFlags : 0u);
    if (m_pxConnectorModel)
        Tolva_Animation_System::AddToRenderList(m_pxConnectorModel.get(), kuConnectorFlags);
}

// ---- the tree ------------------------------------------------------------------------------

Tolva_DynamicBVH<ZT_ClientEntity_Trap> const& ZT_ClientEntity_Trap::GetTrapObjectBVH()
{
    using namespace ZT_ClientEntity_Trap_Local;
    std::lock_guard<std::mutex> xLock(g_xTrapTreeMutex);
    // Clearing the tree forces the build below, which is what removes pointers to dead traps and
    // brings in new ones.
    if (s_bListHasChanged)
    {
        g_xTrapTree.Clear();
        s_bListHasChanged = false;
    }
    // A refit moves the boxes of the traps the tree holds: the list is
    // gathered only for a build.
    if (!g_xTrapTree.HasTree() || g_xTrapTree.GetRefitCount() >= Tolva_DynamicBVH<ZT_ClientEntity_Trap>::kuRefitsBeforeRebuild)
    {
        g_apxTreeTraps.clear();
        // Traps already marked destroyed may still be in the list until their destructor runs, so
        // they are left out here.
        for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Trap> xIt(s_xList, true); xIt.GetCurrent(); xIt.Next())
            if (!xIt.GetCurrent()->IsDestroyed())
                g_apxTreeTraps.push_back(xIt.GetCurrent());
    }
    // The frame number lets the tree tell a second call in the same frame from a new one. The
    // boxes come from GetDefuseAABB, so they follow a moving trap at each refit.
    g_xTrapTree.CreateOrRefit(g_apxTreeTraps, Tolva_Timers::GetFrameNumber(), [](ZT_ClientEntity_Trap& rxTrap) {
        Tolva_Bounding_Box xBox;
        rxTrap.GetDefuseAABB(xBox);
        return xBox;
    });
    return g_xTrapTree;
}

void ZT_ClientEntity_Trap::GetDefuseAABB(Tolva_Bounding_Box& rxBox) const
{
    ZT_ClientTrap_Neighbours& rxWorld = ZT_ClientTrap_Neighbours::Get();
    ZT_ClientEntity_Actor const* const pxOwner = rxWorld.FindActor(m_uOwnerGuid);
    // The scale depends on who owns the trap, not on who defuses it; an unknown owner gives 1.
    // With a radius of 1.5 and a scale of 2 the half size is 3, a cube 6 wide that does not turn
    // with the trap.
    float const fScale = (pxOwner && pxOwner->IsPlayer()) ? rxWorld.GetPlayerDefuseScale() : 1.0f;
    float const fHalf = m_fDefuseRadius * fScale;
    Tolva_Vector_3 const xCentre = GetCurrentPosition();
    Tolva_Vector_3 const xHalf(fHalf, fHalf, fHalf);
    rxBox = Tolva_Bounding_Box(xCentre - xHalf, xCentre + xHalf);
}
