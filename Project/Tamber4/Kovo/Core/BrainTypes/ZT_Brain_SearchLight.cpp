/*
 * Runs a search light's brain on top of Kovo_Brain and answers its questions about the world
 * through a replaceable neighbours object. Reaction messages switch tracking on; the frame update
 * pushes the behaviour tree when none runs, tests whether tracking still holds, and counts two
 * timers down. A second path, the scheduler callback, refreshes the owned knowledge system, and
 * its handle is shared by the activation, pause and shutdown hooks. Threat and range questions
 * gather vision targets into one scratch list that is emptied before each use. Initialise has to
 * run before InitialiseFromBlueprint for the knowledge system to receive the blueprint.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SearchLight.h"

#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Scheduler.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_Behaviour_BTA_SearchLightSearching.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_SearchLightSearching_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace ZT_Brain_SearchLight_Local
{
namespace
{
// Node kinds this brain builds itself. GetBehaviourSize and CreateBehaviourHere both look here
// first and hand every other type to Kovo_Brain.
constexpr ZT_BehaviourTypes::ActorNodeKind kaxSearchLightNodes[] = {
    {1043, "BTA_SearchLightSearching", 1043, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SearchLightSearching)},
};
constexpr unsigned int kuParamHorizontalField = 0x1A652BC0u;
constexpr unsigned int kuParamVerticalField = 0xC25FE9EEu;
constexpr unsigned int kuParamNearRange = 0x0454F870u;
constexpr unsigned int kuParamFifthValue = 0xE6E0894Au;
// Radians per degree, for blueprint angles: 140 degrees becomes about 2.443 radians.
constexpr float kfSearchLightDegrees = 0.017453293f;
// These three are compared with Target::iTimer, a plain cast of the vision timer's eType, so they
// must keep step with that enum. Minus one there means no timer.
constexpr int kiTimerAcquiring = 1;
constexpr int kiTimerReacquiring = 2;
constexpr int kiTimerPropagating = 3;
// Compared with Target::iValidationState, which is likewise a cast of the relocation record's
// m_eState.
constexpr int kiValidationCombat = 4;

constexpr unsigned int kuPropagatingProperty = 0x0F269F9Cu;
constexpr unsigned int kuAcquiringProperty = 0xF2EE1789u;

// Not owned: Install only stores the pointer, so an installed object must outlive its use. Null
// selects the built-in default.
ZT_SearchLightBrain_Neighbours* s_pxSearchLightWorld = nullptr;

// One vision record's answer about this light.
bool SearchLightVisionAnswer(ZT_Knowledge_Vision& rxRecord, unsigned int uLight, ZT_SearchLightBrain_Neighbours::VisionQuestion eQuestion,
                             float fWindow, unsigned int uTimerType)
{
    using Question = ZT_SearchLightBrain_Neighbours::VisionQuestion;
    // The timer question is settled before sightings are looked at, because a target can have a
    // timer for this light without a sighting record.
    if (eQuestion == Question::Timer)
    {
        ZT_Knowledge_Vision::VisionTimer const* const pxTimer = rxRecord.GetVisionTimer(uLight);
        return pxTimer && static_cast<unsigned int>(pxTimer->eType) == uTimerType;
    }
    ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = rxRecord.GetSighting(uLight);
    if (!pxSighting)
        return false;
    // From here a sighting exists. The plain Sighting question falls to the default case, where
    // existence alone is the answer and the window is ignored.
    switch (eQuestion)
    {
    case Question::CouldSee:
        return pxSighting->CouldSeeTarget(fWindow);
    case Question::WasAware:
        return pxSighting->WasAwareOfTarget(fWindow);
    default:
        return true;
    }
}

// The turn from a towards b (unit vectors) by fStep radians.
Tolva_Vector_3 SearchLightTurned(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, float fAngle, float fStep)
{
    // The turn axis is perpendicular to both directions. The cross product has no length when they
    // are parallel, so a substitute axis is needed then. The early exit in
    // SetCurrentSearchPosition takes equal directions away, which leaves the opposite one.
    Tolva_Vector_3 xAxis = rxA.Cross(rxB);
    if (xAxis.Normalise() == 0.0f)
    {
        // Straight back: any axis across a.
        xAxis = std::fabs(rxA.y) < 0.9f ? rxA.Cross(Tolva_Vector_3(0.0f, 1.0f, 0.0f)) : rxA.Cross(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
        xAxis.Normalise();
    }
    (void)fAngle;
    // Rodrigues: a cos + (k x a) sin + k (k . a)(1 - cos).
    float const fCos = std::cos(fStep);
    float const fSin = std::sin(fStep);
    return rxA * fCos + xAxis.Cross(rxA) * fSin + xAxis * (xAxis.Dot(rxA) * (1.0f - fCos));
}
} // namespace
} // namespace ZT_Brain_SearchLight_Local

// ---- The world by default ----------------------------------------------------

void ZT_SearchLightBrain_Neighbours::Install(ZT_SearchLightBrain_Neighbours* pxNeighbours)
{
    // Passing null brings the default world back.
    ZT_Brain_SearchLight_Local::s_pxSearchLightWorld = pxNeighbours;
}

// The default is built on the first call and lives until the program ends. An installed object
// wins over it on every call, so callers see a change at their next Get.
ZT_SearchLightBrain_Neighbours& ZT_SearchLightBrain_Neighbours::Get()
{
    static ZT_SearchLightBrain_Neighbours s_xDefault;
    return ZT_Brain_SearchLight_Local::s_pxSearchLightWorld ? *ZT_Brain_SearchLight_Local::s_pxSearchLightWorld : s_xDefault;
}

// Angles are stored in the blueprint in degrees and leave here in radians, still as whole fields.
// The second argument of each read is the value for an absent parameter. Without the blueprint
// rxOut is left as it was and the caller must go by the false result.
bool ZT_SearchLightBrain_Neighbours::GetTuning(Tuning& rxOut) const
{
    using namespace ZT_Brain_SearchLight_Local;
    Tolva_Blueprint const* const pxBlueprint =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Brain_SearchLight::kuTuningType, ZT_Brain_SearchLight::kuTuningBlueprint);
    if (!pxBlueprint)
        return false;
    rxOut.fHorizontalField = pxBlueprint->GetParameterAsFloat(kuParamHorizontalField, 140.0f) * kfSearchLightDegrees;
    rxOut.fVerticalField = pxBlueprint->GetParameterAsFloat(kuParamVerticalField, 80.0f) * kfSearchLightDegrees;
    rxOut.fNearRange = pxBlueprint->GetParameterAsFloat(kuParamNearRange, 20.0f);
    rxOut.fFifthValue = pxBlueprint->GetParameterAsFloat(kuParamFifthValue, 5.0f);
    return true;
}

unsigned int ZT_SearchLightBrain_Neighbours::GetOperatorGuid(unsigned int uLightGuid) const
{
    // A light that cannot be found gives kuNoGuid, which OperatorExists then turns down without a
    // search.
    ZT_ServerEntity_SearchLight const* const pxLight = ZT_ServerEntity_SearchLight::Find(uLightGuid);
    return pxLight ? pxLight->GetOperatorGuid() : ZT_Brain_SearchLight::kuNoGuid;
}

float ZT_SearchLightBrain_Neighbours::GetGameTimeStep() const { return Tolva_Timers::GetGameTime(); }

bool ZT_SearchLightBrain_Neighbours::OperatorExists(unsigned int uOperatorGuid) const
{
    return uOperatorGuid != ZT_Brain_SearchLight::kuNoGuid && ZT_ServerEntity_Actor::FindActor(uOperatorGuid) != nullptr;
}

Tolva_Vector_3 ZT_SearchLightBrain_Neighbours::GetOperatorBestThreatPosition(unsigned int uOperatorGuid) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOperatorGuid);
    // An absent actor, an absent brain and a brain of another class all end as a null pointer
    // here, and the answer is then the zero vector.
    auto* const pxBrain = pxActor ? dynamic_cast<Kovo_Project_Brain*>(pxActor->GetBrain()) : nullptr;
    return pxBrain ? pxBrain->GetBestThreatPositionForOtherBrains() : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

bool ZT_SearchLightBrain_Neighbours::GetOperatorRecentSound(unsigned int uOperatorGuid, Tolva_Vector_3& rxOut) const
{
    ZT_Knowledge_Hearing::SoundData const* const pxSound = ZT_Knowledge_Hearing::Get().GetMostRecentSoundForEntity(uOperatorGuid);
    // An age of exactly the limit is already too old: at time 25 a sound from 15.0 is refused and
    // one from 15.5 is taken. rxOut is written only on success.
    if (!pxSound || Tolva_Timers::GetLocalScaledTime() - pxSound->fTime >= ZT_Brain_SearchLight::kfRecentSoundAge)
        return false;
    rxOut = pxSound->xPosition;
    return true;
}

// Appends one copied snapshot per vision record, so callers clear the list first. The copies let
// them work through the list after the read scope has ended.
void ZT_SearchLightBrain_Neighbours::GetTargets(unsigned int uLightGuid, std::vector<Target>& rxOut) const
{
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    for (unsigned int u = 0, uCount = ZT_Knowledge_Vision::GetNumTargets(); u < uCount; ++u)
    {
        ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::GetTarget(u);
        // Empty slots are skipped, so the list can be shorter than the target count.
        if (!pxVision)
            continue;
        Target xTarget;
        xTarget.uGuid = pxVision->GetTargetGuid();
        ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(xTarget.uGuid);
        xTarget.bActor = pxActor != nullptr;
        // A target with no actor keeps the default position; bActor tells callers whether
        // xPosition means anything.
        if (pxActor)
            xTarget.xPosition = pxActor->GetPosition();
        if (ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = pxVision->GetSighting(uLightGuid))
        {
            xTarget.bSighting = true;
            xTarget.bEverAware = pxSighting->WasAwareOfTarget(0.0f);
        }
        if (ZT_Knowledge_Vision::VisionTimer const* const pxTimer = pxVision->GetVisionTimer(uLightGuid))
            xTarget.iTimer = static_cast<int>(pxTimer->eType);
        ZT_Knowledge_RelocationData const& rxRecord = pxVision->GetRelocationData();
        xTarget.iValidationState = static_cast<int>(rxRecord.m_eState);
        xTarget.fLastDetectionTime = rxRecord.m_fLatestDetectionTime;
        xTarget.xLKP = rxRecord.m_xLKP;
        rxOut.push_back(xTarget);
    }
}

bool ZT_SearchLightBrain_Neighbours::AskVision(unsigned int uLightGuid, unsigned int uTargetGuid, VisionQuestion eQuestion,
                                               float fWindow, unsigned int uTimerType) const
{
    // The scope stays open until the function returns, because the record pointers found below are
    // used while the answer is worked out.
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    if (uTargetGuid != ZT_Brain_SearchLight::kuNoGuid)
    {
        ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uTargetGuid);
        return pxRecord && ZT_Brain_SearchLight_Local::SearchLightVisionAnswer(*pxRecord, uLightGuid, eQuestion, fWindow, uTimerType);
    }
    // With no particular target asked for, one record that answers yes is enough and the loop
    // stops there.
    for (unsigned int u = 0, uCount = ZT_Knowledge_Vision::GetNumTargets(); u < uCount; ++u)
        if (ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::GetTarget(u);
            pxRecord && ZT_Brain_SearchLight_Local::SearchLightVisionAnswer(*pxRecord, uLightGuid, eQuestion, fWindow, uTimerType))
            return true;
    return false;
}

void ZT_SearchLightBrain_Neighbours::FinishInvestigation(unsigned int uLightGuid)
{
    Kovo_Project_System::GetInvestigationManager().InvestigationFinished(uLightGuid);
}

Tolva_Vector_3 ZT_SearchLightBrain_Neighbours::GetDeadBodyPosition(unsigned int uLightGuid) const
{
    ZT_InvestigationData const* const pxData = Kovo_Project_System::GetInvestigationManager().FindActorInvestigatingData(uLightGuid);
    return pxData ? pxData->GetPosition() : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

void ZT_SearchLightBrain_Neighbours::SendDesignerEvent(unsigned int uLightGuid, int iEvent)
{
    if (ZT_ServerEntity_SearchLight* const pxLight = ZT_ServerEntity_SearchLight::Find(uLightGuid))
        pxLight->SendMessagesForEvent(iEvent);
}

// Builds an eight-byte payload: the reaction in bytes 0 to 3 and the extra word in bytes 4 to 7.
// HandleMessage reads the reaction from the front, so the order matters.
void ZT_SearchLightBrain_Neighbours::SendReaction(unsigned int uLightGuid, unsigned int uActorGuid, unsigned int uReaction,
                                                  unsigned int uWord)
{
    constexpr unsigned int kuBytes = 8;
    Tolva_Message* const pxMessage =
        Tolva_Network::CreateMessage(ZT_Brain_SearchLight::kusMsgTriggerAIReaction, kuBytes, ZT_ServerEntity_SearchLight::kusClassID, nullptr);
    if (!pxMessage)
        return;
    if (!pxMessage->pData)
    {
        // A message without a payload buffer is never sent, so it has to be destroyed here.
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, &uReaction, sizeof uReaction);
    std::memcpy(static_cast<unsigned char*>(pxMessage->pData) + sizeof uReaction, &uWord, sizeof uWord);
    pxMessage->uTargetGuid = uActorGuid;
    pxMessage->uEntityGuid = uLightGuid;
    Tolva_Network::Send(pxMessage, true, true);
}

// ---- The brain -----------------------------------------------------------------

ZT_Brain_SearchLight::ZT_Brain_SearchLight(Kovo_Brain_OwnerInterface* pxOwner) : Kovo_Brain(pxOwner) {}

ZT_Brain_SearchLight::~ZT_Brain_SearchLight()
{
    // The scheduler holds a raw pointer to this brain, so the callback goes first; a later tick
    // would otherwise reach a destroyed object.
    UnregisterKnowledgeCallback();
    delete m_pxKnowledge;
}

// Turns the whole fields into half angles and squares the range, which lets IsPlayerOutOfRange
// compare without a square root: 140 degrees becomes 70 degrees either side, and 20 becomes 400.
// If no tuning is found the members keep their values.
void ZT_Brain_SearchLight::ReadTuning()
{
    ZT_SearchLightBrain_Neighbours::Tuning xTuning;
    if (!ZT_SearchLightBrain_Neighbours::Get().GetTuning(xTuning))
        return;
    m_fHalfHorizontalField = 0.5f * xTuning.fHorizontalField;
    m_fHalfVerticalField = 0.5f * xTuning.fVerticalField;
    m_fNearRangeSqd = xTuning.fNearRange * xTuning.fNearRange;
    m_fFifthValue = xTuning.fFifthValue;
}

void ZT_Brain_SearchLight::Initialise()
{
    Kovo_Brain::Initialise();
    // The knowledge system is made once and kept until the destructor. The allocation may yield
    // null, which is why each use of the pointer is guarded.
    if (!m_pxKnowledge)
    {
        m_pxKnowledge = new (std::nothrow) ZT_Knowledge_System_SearchLight(*this);
        if (m_pxKnowledge)
            m_pxKnowledge->Initialise();
    }
    ReadTuning();
}

void ZT_Brain_SearchLight::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    Kovo_Brain::InitialiseFromBlueprint(rxBlueprint);
    if (m_pxKnowledge)
        m_pxKnowledge->InitialiseFromBlueprint(&rxBlueprint);
}

void ZT_Brain_SearchLight::Shutdown()
{
    // Stopped before the knowledge system shuts down, so no scheduled update runs on it
    // afterwards. The object itself remains.
    UnregisterKnowledgeCallback();
    Kovo_Brain::Shutdown();
    if (m_pxKnowledge)
        m_pxKnowledge->Shutdown();
}

unsigned int ZT_Brain_SearchLight::GetBehaviourSize(unsigned int uType) const
{
    // Must answer from the same table as CreateBehaviourHere, or a node could be built in memory
    // sized for another type.
    if (auto const* pxKind = ZT_BehaviourTypes::FindKindIn(ZT_Brain_SearchLight_Local::kaxSearchLightNodes, uType))
        return ZT_BehaviourTypes::GetNodeSize(*pxKind);
    return Kovo_Brain::GetBehaviourSize(uType);
}

Kovo_Behaviour* ZT_Brain_SearchLight::CreateBehaviourHere(unsigned int uType, void* pMemory)
{
    if (auto const* pxKind = ZT_BehaviourTypes::FindKindIn(ZT_Brain_SearchLight_Local::kaxSearchLightNodes, uType))
        return ZT_BehaviourTypes::CreateNodeHere(*pxKind, *this, pMemory);
    return Kovo_Brain::CreateBehaviourHere(uType, pMemory);
}

// The frame does not pause the brain: a pause would withdraw the knowledge
// update and the light would never learn what it sees.
void ZT_Brain_SearchLight::DoPerFrameUpdate(float fTimeStep)
{
    Kovo_Brain::DoPerFrameUpdate(fTimeStep);
    // A tree that is not loaded is not tried (and reported) again every frame.
    if (!GetTopBehaviour() && Kovo_BehaviourTree_System::GetBT(kuTreeHash))
        CreateAndPushBehaviourTree(kuTreeHash, true);
    // Tested before the timers move, so a lost-sight time started here already loses one step in
    // the same frame.
    UpdateTestHasLostSightOfPlayer();
    float const fStep = ZT_SearchLightBrain_Neighbours::Get().GetGameTimeStep();
    // Neither timer stops at zero. The tracking timer is set to 0 by a reaction, so 2 s later it
    // reads -2; the lost-sight timer falls below zero once its 5 s are over.
    m_fTrackingTimer -= fStep;
    m_fLostSightTimer -= fStep;
}

void ZT_Brain_SearchLight::DoKnowledgeUpdate(void* pBrain, float) { static_cast<ZT_Brain_SearchLight*>(pBrain)->UpdateKnowledge(); }

void ZT_Brain_SearchLight::UpdateKnowledge()
{
    ++m_uKnowledgeUpdates;
    if (m_pxKnowledge)
        m_pxKnowledge->Update(kfKnowledgeInterval);
}

void ZT_Brain_SearchLight::RegisterKnowledgeCallback()
{
    // Several hooks call this, in varying order. A second registration would overwrite the first
    // handle, which could then no longer be withdrawn.
    if (m_iKnowledgeCallback != -1)
        return;
    // Without a scheduler the handle stays at -1, so a later hook can try again.
    if (Kovo_Scheduler* const pxScheduler = Kovo_System::GetKnowledgeUpdateScheduler())
        m_iKnowledgeCallback = pxScheduler->Register(&DoKnowledgeUpdate, this, kfKnowledgeInterval);
}

void ZT_Brain_SearchLight::UnregisterKnowledgeCallback()
{
    if (m_iKnowledgeCallback == -1)
        return;
    if (Kovo_Scheduler* const pxScheduler = Kovo_System::GetKnowledgeUpdateScheduler())
        pxScheduler->Unregister(m_iKnowledgeCallback);
    // Cleared even when the scheduler has gone, which makes repeated calls harmless and allows a
    // new registration.
    m_iKnowledgeCallback = -1;
}

void ZT_Brain_SearchLight::RegisterCallbacks()
{
    Kovo_Brain::RegisterCallbacks();
    RegisterKnowledgeCallback();
}

void ZT_Brain_SearchLight::UnregisterCallbacks()
{
    Kovo_Brain::UnregisterCallbacks();
    UnregisterKnowledgeCallback();
}

void ZT_Brain_SearchLight::OnActivate()
{
    Kovo_Brain::OnActivate();
    // Activated while paused, the framework registers nothing: the light
    // still learns what it sees.
    if (IsActive())
        RegisterKnowledgeCallback();
}

void ZT_Brain_SearchLight::ResumeAfterLoad()
{
    Kovo_Brain::ResumeAfterLoad();
    if (IsActive())
        RegisterKnowledgeCallback();
}

void ZT_Brain_SearchLight::OnPause()
{
    Kovo_Brain::OnPause();
    // Paused, the light still keeps its knowledge current.
    if (IsActive())
        RegisterKnowledgeCallback();
}

void ZT_Brain_SearchLight::UpdateTestHasLostSightOfPlayer()
{
    using namespace ZT_Brain_SearchLight_Local;
    if (!m_bTrackingPlayer)
        return;
    m_axTargets.clear();
    ZT_SearchLightBrain_Neighbours::Get().GetTargets(GetLightGuid(), m_axTargets);
    // One target is enough to hold tracking. A reacquiring timer by itself does not count, nor
    // does a rousing one (0).
    for (ZT_SearchLightBrain_Neighbours::Target const& rxTarget : m_axTargets)
        if (rxTarget.bSighting || rxTarget.iTimer == kiTimerAcquiring || rxTarget.iTimer == kiTimerPropagating ||
            rxTarget.iValidationState == kiValidationCombat)
            return;
    // Clearing the flag makes the early return above take effect from the next frame, so the timer
    // and the investigation are touched once per spell of tracking.
    m_bTrackingPlayer = false;
    m_fLostSightTimer = kfLostSightTime;
    ZT_SearchLightBrain_Neighbours::Get().FinishInvestigation(GetLightGuid());
}

void ZT_Brain_SearchLight::HandleReaction(unsigned int uReaction)
{
    ZT_SearchLightBrain_Neighbours& rxWorld = ZT_SearchLightBrain_Neighbours::Get();
    switch (uReaction)
    {
    case kuReactionAcquired:
        // Only the acquired reaction sends the designer event; it then shares the tracking start
        // below.
        rxWorld.SendDesignerEvent(GetLightGuid(), kiAcquiredEvent);
        [[fallthrough]];
    case kuReactionAcquiring:
        // Each new reaction restarts the count, even when the light is tracking already.
        m_fTrackingTimer = 0.0f;
        m_bTrackingPlayer = true;
        break;
    case kuReactionCallOperator:
        rxWorld.SendReaction(GetLightGuid(), rxWorld.GetOperatorGuid(GetLightGuid()), kuReactionToOperator, 0);
        break;
    default:
        break;
    }
}

bool ZT_Brain_SearchLight::HandleMessage(Tolva_Message const* pxMessage)
{
    // Null and every other message id are left to the framework.
    if (!pxMessage || pxMessage->usMsgID != kusMsgTriggerAIReaction)
        return Kovo_Brain::HandleMessage(pxMessage);
    unsigned int uReaction = 0;
    if (pxMessage->pData && pxMessage->uDataSize >= sizeof uReaction)
    {
        std::memcpy(&uReaction, pxMessage->pData, sizeof uReaction);
        HandleReaction(uReaction);
    }
    // The message counts as handled even if its payload is missing or shorter than four bytes; no
    // reaction follows then.
    return true;
}

// Moves the aim point one frame's turn towards rxTarget and returns true once it is there.
// Direction and distance are handled apart: the direction rotates around the light while the
// distance is blended, so the point travels on an arc.
bool ZT_Brain_SearchLight::SetCurrentSearchPosition(Tolva_Vector_3 const& rxTarget)
{
    Tolva_Vector_3 xOrigin;
    GetPosition(xOrigin);
    Tolva_Vector_3 xA = m_xCurrentSearchPosition - xOrigin;
    Tolva_Vector_3 xB = rxTarget - xOrigin;
    float const fH = xA.Normalise();
    float const fO = xB.Normalise();
    // Rounding can push the dot product of two unit vectors slightly past 1, for which acos has no
    // answer; the clamp prevents that.
    float const fAngle = std::acos(std::clamp(xA.Dot(xB), -1.0f, 1.0f));
    ZT_SearchLightBrain_Neighbours const& rxWorld = ZT_SearchLightBrain_Neighbours::Get();
    float const fStep = rxWorld.GetTurnRate(GetLightGuid()) * rxWorld.GetGameTimeStep();
    // A beam with no direction yet (the light's own place) goes straight there.
    if (fStep >= fAngle || fH == 0.0f || fO == 0.0f)
    {
        m_xCurrentSearchPosition = rxTarget;
        return true;
    }
    // Distance changes by the same share as the angle. With a step of 0.05 and 0.2 radians left, a
    // beam going from 10 to 18 gets a quarter of the way: 10 + 8 * 0.25 = 12. The early exit has
    // already dealt with a zero angle.
    float const fLength = fH == fO ? fH : fH + (fO - fH) * (fStep / fAngle);
    m_xCurrentSearchPosition = xOrigin + ZT_Brain_SearchLight_Local::SearchLightTurned(xA, xB, fAngle, fStep) * fLength;
    return false;
}

// Picks a position in order of strength: the operator's own threat, then an acquiring or
// reacquiring actor, then the newest last known position, then the operator's recent sound.
// Without an existing operator there is no answer at all.
bool ZT_Brain_SearchLight::DetermineBestThreatPosition(Tolva_Vector_3& rxPosition) const
{
    using namespace ZT_Brain_SearchLight_Local;
    ZT_SearchLightBrain_Neighbours const& rxWorld = ZT_SearchLightBrain_Neighbours::Get();
    unsigned int const uOperator = rxWorld.GetOperatorGuid(GetLightGuid());
    if (!rxWorld.OperatorExists(uOperator))
        return false;
    m_axTargets.clear();
    rxWorld.GetTargets(GetLightGuid(), m_axTargets);
    bool bFound = false;
    float fBestTime = 0.0f;
    for (ZT_SearchLightBrain_Neighbours::Target const& rxTarget : m_axTargets)
    {
        if (!rxTarget.bActor)
            continue;
        if (rxTarget.iTimer == kiTimerAcquiring || rxTarget.iTimer == kiTimerReacquiring)
        {
            // The search goes on after this, since a later target may still hand the choice to the
            // operator's brain. Among several such actors the last in the list wins.
            rxPosition = rxTarget.xPosition;
            bFound = true;
            continue;
        }
        // Propagating, or once aware with no timer running, ends the search at once and overrides
        // whatever earlier targets wrote to rxPosition.
        if (rxTarget.iTimer == kiTimerPropagating || (rxTarget.iTimer < 0 && rxTarget.bEverAware))
        {
            rxPosition = rxWorld.GetOperatorBestThreatPosition(uOperator);
            return true;
        }
        if (rxTarget.iTimer < 0 && !bFound && (rxTarget.bSighting || rxTarget.iValidationState == kiValidationCombat) &&
            rxTarget.fLastDetectionTime > fBestTime)
        {
            // Keeps the latest detection: with times 12 and 15 the second position wins, in either
            // order. The best time starts at 0, so a target never detected cannot win.
            rxPosition = rxTarget.xLKP;
            fBestTime = rxTarget.fLastDetectionTime;
        }
    }
    if (bFound || fBestTime > 0.0f)
        return true;
    return rxWorld.GetOperatorRecentSound(uOperator, rxPosition);
}

// True when a threat is nearer than the tuned range yet lies outside the angular field. A threat
// at or beyond that range, or no threat, gives false.
bool ZT_Brain_SearchLight::IsPlayerOutOfRange() const
{
    Tolva_Vector_3 xThreat;
    if (!DetermineBestThreatPosition(xThreat))
        return false;
    Tolva_Vector_3 xOrigin;
    GetPosition(xOrigin);
    Tolva_Vector_3 xDirection = xThreat - xOrigin;
    // While no tuning has been read the squared range is 0, which no distance is below, so the
    // answer is false.
    if (!(xDirection.MagnitudeSqd() < m_fNearRangeSqd))
        return false;
    xDirection.Normalise();
    // Yaw is zero along +z. With the light at the origin, fields of 140 and 80 degrees and a range
    // of 20, a threat at (10, 0, 2) has squared distance 104 and yaw about 78.7 degrees, beyond
    // the 70 allowed, so the result is true.
    float const fYaw = std::atan2(xDirection.x, xDirection.z);
    float const fPitch = std::asin(std::clamp(xDirection.y, -1.0f, 1.0f));
    return std::fabs(fYaw) > m_fHalfHorizontalField || std::fabs(fPitch) > m_fHalfVerticalField;
}

Tolva_Vector_3 ZT_Brain_SearchLight::GetDeadBodyPosition() const
{
    return ZT_SearchLightBrain_Neighbours::Get().GetDeadBodyPosition(GetLightGuid());
}

bool ZT_Brain_SearchLight::IsInCombat(unsigned int uTargetGuid) const
{
    using Question = ZT_SearchLightBrain_Neighbours::VisionQuestion;
    // The mere existence of a sighting record counts, however old it is, so the window passed is a
    // dummy.
    return ZT_SearchLightBrain_Neighbours::Get().AskVision(GetLightGuid(), uTargetGuid, Question::Sighting, 0.0f, 0);
}

bool ZT_Brain_SearchLight::CanSee(unsigned int uTargetGuid, float fWindow) const
{
    using Question = ZT_SearchLightBrain_Neighbours::VisionQuestion;
    return ZT_SearchLightBrain_Neighbours::Get().AskVision(GetLightGuid(), uTargetGuid, Question::CouldSee, fWindow, 0);
}

bool ZT_Brain_SearchLight::CanSee(Tolva_GuidAndUserData const& rxTarget, float fThreshold) const
{
    // The engine's empty guid is mapped to this brain's own, so a call without a target asks about
    // any target.
    return CanSee(rxTarget.m_uGuid == TOLVA_GUID_NONE ? kuNoGuid : rxTarget.m_uGuid, fThreshold);
}

bool ZT_Brain_SearchLight::IsAwareOf(unsigned int uTargetGuid, float fWindow) const
{
    using Question = ZT_SearchLightBrain_Neighbours::VisionQuestion;
    return ZT_SearchLightBrain_Neighbours::Get().AskVision(GetLightGuid(), uTargetGuid, Question::WasAware, fWindow, 0);
}

bool ZT_Brain_SearchLight::CheckVisionSystemHasTimer(unsigned int uTargetGuid, unsigned int uTimerType) const
{
    using Question = ZT_SearchLightBrain_Neighbours::VisionQuestion;
    // Types past the last known timer are turned down before the vision records are read.
    if (uTimerType > ZT_Knowledge_Vision::TIMER_PROPAGATING)
        return false;
    return ZT_SearchLightBrain_Neighbours::Get().AskVision(GetLightGuid(), uTargetGuid, Question::Timer, 0.0f, uTimerType);
}

bool ZT_Brain_SearchLight::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxValue, Tolva_Any_Type const&) const
{
    using namespace ZT_Brain_SearchLight_Local;
    // Both properties ask about any target. An unknown name returns false, leaves rxValue alone
    // and does not go to the base class.
    if (uNameHash == kuPropagatingProperty)
    {
        rxValue = IsPropagating(kuNoGuid);
        return true;
    }
    if (uNameHash == kuAcquiringProperty)
    {
        rxValue = IsAcquiring(kuNoGuid);
        return true;
    }
    return false;
}

void ZT_Brain_SearchLight::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version comes first, ahead of the framework's part, and the own fields follow in the
    // order ReadOwnFields takes them. A new field belongs at the end, with a higher version and a
    // read guarded by it.
    rxStream << kuRecordVersion;
    Kovo_Brain::WriteToChunkStream(rxStream);
    rxStream << m_uSearchNodeGuid << m_xCurrentSearchPosition.x << m_xCurrentSearchPosition.y << m_xCurrentSearchPosition.z
             << IsPaused();
}

bool ZT_Brain_SearchLight::ReadOwnFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    Tolva_RecordReader xIn(rxStream);
    // Everything is read into locals that start from the current state. Fields an older version
    // lacks therefore keep their values, and a record cut short changes none of these members.
    unsigned int uNode = kuNoGuid;
    float afPosition[3] = {m_xCurrentSearchPosition.x, m_xCurrentSearchPosition.y, m_xCurrentSearchPosition.z};
    bool bPaused = IsPaused();
    if (!xIn.Read(uNode) || (uVersion >= 1 && !xIn.Read(afPosition)) || (uVersion >= 2 && !xIn.ReadBool(bPaused)))
    {
        Tolva_CommandConsole::Printf("Search light brain record: cut short after the framework's record");
        return false;
    }
    m_uSearchNodeGuid = uNode;
    m_xCurrentSearchPosition = Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]);
    // The hooks run only when the state differs. OnPause is this class's own override, so a brain
    // paused by the record keeps its knowledge callback if it is active.
    if (bPaused && !IsPaused())
        OnPause();
    else if (!bPaused && IsPaused())
        OnUnpause();
    return true;
}

bool ZT_Brain_SearchLight::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Search light brain record: cut short");
            return false;
        }
    }
    // Refused before the framework's part is read, so nothing in the brain has changed yet.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Search light brain record: version %u is newer than %u", uVersion, kuRecordVersion);
        return false;
    }
    // The order follows the record. If the framework's part fails, the own fields are not
    // attempted, as the stream would not stand at their start.
    return Kovo_Brain::ReadFromChunkStream(rxStream) && ReadOwnFields(rxStream, uVersion);
}
