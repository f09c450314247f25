/*
 * Groups actors into a squad that has its own brain, a list of pooled member records and a few
 * facts shared by the members: living count, casualties, VIP, shoot-at target and captured post.
 * Squads register themselves in one table by guid, and the brain, the actors and the vision code
 * look them up there. Membership normally changes by message: RequestMember builds one,
 * HandleAddRemove checks it, and AddMember or RemoveMember then updates the record, the VIP state
 * and the living count. A death comes in through OnMemberDeath, which raises the events before it
 * drops the record. The record pool must be set up before members are added and must outlive their
 * records.
 */
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_VisualEvents.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Memory/Tolva_Mempool.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>
#include <new>

namespace ZT_ServerEntity_Squad_Local
{
// One pool serves the records of all squads. It is null before InitialiseMempools and after
// ShutdownMempools; AllocateMemberData then returns null and no member can be added.
Tolva_Mempool* g_pxSquadMemberPool = nullptr;

// What the squad brain asks of its squad, answered from the squads.
class BrainAnswers final : public ZT_Squad_BrainNeighbours
{
public:
    // The number given is the strength, so members that are dead or inactive at the last count are
    // left out. When the squad is gone, ruMembers keeps the caller's value.
    bool FindSquad(unsigned int uGuid, unsigned int& ruMembers) const override
    {
        ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uGuid);
        if (!pxSquad)
            return false;
        ruMembers = pxSquad->GetStrength();
        return true;
    }
    void UpdateMembersKnowledge(unsigned int uGuid) override
    {
        if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uGuid))
            pxSquad->UpdateAllMemberKnowledge();
    }
    // The pointer is only compared, not followed. The comparison keeps a behaviour that is no
    // longer tracked from clearing its successor, and clearing matters because AddMember and
    // OnMemberDeath dereference the tracked pointer.
    void ForgetCurrentBehaviour(unsigned int uGuid, Kovo_Behaviour const* pxBehaviour) override
    {
        ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uGuid);
        if (pxSquad && pxSquad->GetCurrentTrackedBehaviour() == pxBehaviour)
            pxSquad->SetTrackedBehaviour(nullptr);
    }
};
} // namespace ZT_ServerEntity_Squad_Local

ZT_Squad_BrainNeighbours& ZT_Squad_BrainNeighbours_SquadAnswers();
// The single object holds no state. Each answer looks the squad up by guid again, so a brain that
// asks about a destroyed squad gets false or no effect instead of a stale pointer.
ZT_Squad_BrainNeighbours& ZT_Squad_BrainNeighbours_SquadAnswers()
{
    static ZT_ServerEntity_Squad_Local::BrainAnswers s_xAnswers;
    return s_xAnswers;
}

ZT_Squad_Neighbours& ZT_ServerEntity_Squad::Neighbours() { return ZT_Squad_Neighbours::Get(); }

ZT_ServerEntity_Actor* ZT_ServerEntity_Squad::FindActor(unsigned int uGuid) { return ZT_ServerEntity_Actor::GetList().FindEntity(uGuid, true); }

// The table is a function-local static, so it is built on first use and does not depend on the
// order in which other source files initialise their globals.
Tolva_EntityHashTable<ZT_ServerEntity_Squad>& ZT_ServerEntity_Squad::GetList()
{
    static Tolva_EntityHashTable<ZT_ServerEntity_Squad> s_xList;
    return s_xList;
}

ZT_ServerEntity_Squad* ZT_ServerEntity_Squad::FindSquad(unsigned int uGuid) { return GetList().FindEntity(uGuid, true); }

// The squad is findable by guid from here on, but it has no brain yet: Create adds that once
// construction is complete.
ZT_ServerEntity_Squad::ZT_ServerEntity_Squad(unsigned short usClassID, unsigned int uGuid) : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdateClient();
    m_apxMembers.reserve(kuDefaultMemberVectorSize);
    GetList().InternalInsert(GetGuid(), this);
    Tolva_Entity_MultiThreadSystem::AddToList(this);
}

// Repeats the brain and member steps of PreDestructionShutdown for a squad destroyed without it.
// After that call both find nothing left to do, since the pointers are null and the list is empty.
ZT_ServerEntity_Squad::~ZT_ServerEntity_Squad()
{
    ShutdownAndDestroyBrain();
    ClearAllMembers();
    Tolva_Entity_MultiThreadSystem::RemoveFromList(this);
    GetList().InternalErase(GetGuid(), this);
}

// Returns null when memory runs out. A squad whose brain could not be made is still returned, so
// code using m_pxBrain has to test it.
Tolva_Entity_Server* ZT_ServerEntity_Squad::Create(unsigned int uGuid)
{
    ZT_ServerEntity_Squad* const pxSquad = new (std::nothrow) ZT_ServerEntity_Squad(kusClassID, uGuid);
    if (pxSquad && !pxSquad->m_pxBrain)
        pxSquad->CreateAndInitialiseBrain();
    return pxSquad;
}

// A second call keeps the existing pool, because replacing it would strand the records already
// handed out.
void ZT_ServerEntity_Squad::InitialiseMempools()
{
    if (!ZT_ServerEntity_Squad_Local::g_pxSquadMemberPool)
        ZT_ServerEntity_Squad_Local::g_pxSquadMemberPool = new Tolva_Mempool(sizeof(ZT_SquadMember), kuPoolSize, Tolva_Allocator::DefaultAllocator(), false);
}

void ZT_ServerEntity_Squad::ShutdownMempools()
{
    // Squads still alive give their records back first.
    GetList().ForEach([](ZT_ServerEntity_Squad* pxSquad) { pxSquad->ClearAllMembers(); });
    delete ZT_ServerEntity_Squad_Local::g_pxSquadMemberPool;
    // With the pointer back at null, the records in use read as 0 and InitialiseMempools can build
    // a new pool.
    ZT_ServerEntity_Squad_Local::g_pxSquadMemberPool = nullptr;
}

unsigned int ZT_ServerEntity_Squad::GetNumMemberRecordsInUse() { return ZT_ServerEntity_Squad_Local::g_pxSquadMemberPool ? ZT_ServerEntity_Squad_Local::g_pxSquadMemberPool->GetNumAllocated() : 0; }

// -- Brain -------------------------------------------------------------------

void ZT_ServerEntity_Squad::CreateAndInitialiseBrain()
{
    if (m_pxBrain)
        return;
    // The squad owns both the brain and its owner object through raw pointers. The owner comes
    // first because the brain is constructed with it, and without an owner no brain is made.
    m_pxBrainOwner = Neighbours().CreateBrainOwner(*this);
    m_pxBrain = m_pxBrainOwner ? new (std::nothrow) ZT_Brain_Squad(m_pxBrainOwner) : nullptr;
    if (m_pxBrain)
        m_pxBrain->Initialise();
}

void ZT_ServerEntity_Squad::ShutdownAndDestroyBrain()
{
    if (m_pxBrain)
    {
        // The brain is shut down and deleted while its owner object still exists, since it was
        // given that pointer. The owner is deleted outside the test, so one left without a brain
        // is freed too.
        m_pxBrain->Shutdown();
        delete m_pxBrain;
    }
    delete m_pxBrainOwner;
    m_pxBrain = nullptr;
    m_pxBrainOwner = nullptr;
}

// The message goes straight to the brain. Sent through HandleMessage, the same id would also be
// passed on to the squad's actors.
bool ZT_ServerEntity_Squad::SetBrainActive(bool bActive)
{
    if (!m_pxBrain)
        return false;
    Tolva_Message xMessage;
    xMessage.usMsgID = bActive ? kusMsgActivate : kusMsgDeactivate;
    xMessage.uTargetGuid = GetGuid();
    xMessage.uEntityGuid = GetGuid();
    m_pxBrain->DoHandleMessage(&xMessage);
    return true;
}

void ZT_ServerEntity_Squad::SetBrainPaused(bool bPaused)
{
    if (!m_pxBrain)
        return;
    // The flag sits in byte 4 of the 8-byte payload and the other bytes stay zero. The array lives
    // on the stack, so it is valid only during the DoHandleMessage call.
    unsigned char aucPayload[8] = {};
    aucPayload[4] = bPaused ? 1 : 0;
    Tolva_Message xMessage;
    xMessage.usMsgID = 42;
    xMessage.uTargetGuid = GetGuid();
    xMessage.uEntityGuid = GetGuid();
    xMessage.uDataSize = sizeof aucPayload;
    xMessage.pData = aucPayload;
    m_pxBrain->DoHandleMessage(&xMessage);
}

// The entity is activated before its brain is switched on. OnEntityDeactivate goes the other way
// round, so the brain is switched off first.
void ZT_ServerEntity_Squad::OnEntityActivate()
{
    Tolva_Entity_Server::OnEntityActivate();
    SetBrainActive(true);
}

void ZT_ServerEntity_Squad::OnEntityDeactivate()
{
    SetBrainActive(false);
    Tolva_Entity_Server::OnEntityDeactivate();
}

// The brain goes before the members, so it does not run on a squad that is being emptied.
void ZT_ServerEntity_Squad::PreDestructionShutdown()
{
    ShutdownAndDestroyBrain();
    Neighbours().ShutdownBarks(*this);
    ClearAllMembers();
    Tolva_Entity_Server::PreDestructionShutdown();
}

void ZT_ServerEntity_Squad::OnKovoSystemPostLoadInitialise()
{
    if (m_pxBrain)
        m_pxBrain->PostLoadInitialise();
    // Forgetting the VIP makes CheckForVIP see a change if one is found, so the escort state is
    // set again on the members. With the old guid kept, it would return early and set nothing.
    m_uVIPGuid = kuNoGuid;
    for (ZT_SquadMember* const pxMember : m_apxMembers)
        if (ZT_ServerEntity_Actor* const pxActor = pxMember->GetActor())
            Neighbours().PostLoadKnowledge(*pxActor);
    CheckForVIP();
    UpdateSquadThreat();
}

// -- Members -----------------------------------------------------------------

bool ZT_ServerEntity_Squad::IsLiving(ZT_ServerEntity_Actor const* pxActor)
{
    return pxActor && pxActor->IsEntityActive() && pxActor->GetHealth() > 0.0f;
}

// The living count is a stored figure from the last UpdateNumSquadMembers, not a fresh look at the
// actors. Taking the smaller number keeps the strength from exceeding the records held.
unsigned int ZT_ServerEntity_Squad::GetStrength() const
{
    unsigned int const uMembers = GetNumMembers();
    return uMembers < m_uNumLivingMembers ? uMembers : m_uNumLivingMembers;
}

bool ZT_ServerEntity_Squad::IsMemberOfSquad(unsigned int uGuid) const { return GetSquadMember(uGuid) != nullptr; }

// Compares the guid stored in the record, so a member counts as one even when its actor can no
// longer be found. Returns null when no record matches.
ZT_SquadMember const* ZT_ServerEntity_Squad::GetSquadMember(unsigned int uGuid) const
{
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
        if (pxMember->GetActorGuid() == uGuid)
            return pxMember;
    return nullptr;
}

ZT_SquadMember* ZT_ServerEntity_Squad::GetSquadMember(unsigned int uGuid)
{
    return const_cast<ZT_SquadMember*>(static_cast<ZT_ServerEntity_Squad const*>(this)->GetSquadMember(uGuid));
}

// Packs byte 0 as 1 for add and the guid into bytes 4 to 7, the layout HandleAddRemove reads.
// Going through the message applies its checks on allegiance and former squad, which AddMember
// itself does not make.
void ZT_ServerEntity_Squad::RequestMember(unsigned int uActorGuid)
{
    unsigned char aucPayload[8] = {1, 0, 0, 0};
    std::memcpy(aucPayload + 4, &uActorGuid, sizeof uActorGuid);
    Tolva_Message xMessage;
    xMessage.usMsgID = kusMsgAddRemoveMember;
    xMessage.uTargetGuid = GetGuid();
    xMessage.uEntityGuid = uActorGuid;
    xMessage.uDataSize = sizeof aucPayload;
    xMessage.pData = aucPayload;
    HandleMessage(&xMessage);
}

// An actor that cannot be found is refused, as is one whose allegiance differs from the squad's.
bool ZT_ServerEntity_Squad::CanBeAddedToThisSquad(unsigned int uGuid) const
{
    ZT_ServerEntity_Actor const* const pxActor = FindActor(uGuid);
    return pxActor && pxActor->GetAllegianceID() == m_uAllegianceHash;
}

// The record is constructed in pool memory, so it must go back through ReturnMemberData and never
// through delete. Null means there is no pool or it gave no memory.
ZT_SquadMember* ZT_ServerEntity_Squad::AllocateMemberData(unsigned int uGuid)
{
    void* const pMemory = ZT_ServerEntity_Squad_Local::g_pxSquadMemberPool ? ZT_ServerEntity_Squad_Local::g_pxSquadMemberPool->Allocate() : nullptr;
    if (!pMemory)
        return nullptr;
    return new (pMemory) ZT_SquadMember(uGuid);
}

// The pool frees raw memory only, so the destructor is called by hand first. The pool pointer is
// not tested: it must still exist, which is why ShutdownMempools empties the squads before
// deleting it.
void ZT_ServerEntity_Squad::ReturnMemberData(ZT_SquadMember* pxMember)
{
    pxMember->~ZT_SquadMember();
    ZT_ServerEntity_Squad_Local::g_pxSquadMemberPool->Deallocate(pxMember);
}

void ZT_ServerEntity_Squad::ReserveForMembers(unsigned int uCount)
{
    // Capacity grows in whole steps of the default size.
    if (uCount <= m_apxMembers.capacity())
        return;
    // The division rounds down and one step is added, so the result always exceeds uCount. If the
    // step were 8, a ninth member would give 9 / 8 + 1 = 2 steps, or 16 slots.
    unsigned int const uSteps = uCount / kuDefaultMemberVectorSize + 1;
    m_apxMembers.reserve(uSteps * kuDefaultMemberVectorSize);
}

// Duplicates and actors without health are turned away. A guid with no actor, or a failed
// allocation, adds no record but still leads to a recount.
void ZT_ServerEntity_Squad::AddMember(unsigned int uGuid)
{
    if (IsMemberOfSquad(uGuid))
        return;
    ReserveForMembers(GetNumMembers() + 1);
    ZT_ServerEntity_Actor* const pxActor = FindActor(uGuid);
    if (pxActor && pxActor->GetHealth() <= 0.0f)
        return;
    if (pxActor)
    {
        if (ZT_SquadMember* const pxMember = AllocateMemberData(uGuid))
        {
            // The actor is tied to the squad only once its record exists. If the squad already has
            // a VIP, the newcomer becomes an escort here, because CheckForVIP is not run again
            // below in that case.
            pxActor->SetSquadGuid(GetGuid());
            if (m_uVIPGuid != kuNoGuid)
                Neighbours().SetVIPEscort(*pxActor, true);
            m_apxMembers.push_back(pxMember);
            // The peak only rises here, and removals leave it alone: a squad that grew to 6 and
            // fell to 2 still has a peak of 6.
            if (m_uPeakMemberCount < GetNumMembers())
                m_uPeakMemberCount = GetNumMembers();
            if (m_pxTrackedBehaviour)
                Neighbours().OnMemberAdded(*m_pxTrackedBehaviour, uGuid);
        }
    }
    UpdateNumSquadMembers();
    if (m_uVIPGuid == kuNoGuid)
        CheckForVIP();
}

// Unlike RemoveMemberFromCollection, this also ends the actor's current reaction and its escort
// state. Both need the actor, so they come before the record is returned.
void ZT_ServerEntity_Squad::RemoveMember(unsigned int uGuid)
{
    for (unsigned int u = 0; u < GetNumMembers(); ++u)
    {
        if (m_apxMembers[u]->GetActorGuid() != uGuid)
            continue;
        if (ZT_ServerEntity_Actor* const pxActor = m_apxMembers[u]->GetActor())
        {
            Neighbours().StopCurrentReaction(*pxActor, false);
            Neighbours().SetVIPEscort(*pxActor, false);
        }
        RemoveMemberAt(u);
        break;
    }
    // If the one removed was the VIP, this picks another from those left, or clears the escort
    // state on them when there is none.
    CheckForVIP();
}

// The index must be below the member count, as it is not checked. The record is freed and later
// entries move down by one, so pointers to that record and later indices are stale afterwards.
void ZT_ServerEntity_Squad::RemoveMemberAt(unsigned int uIndex)
{
    ReturnMemberData(m_apxMembers[uIndex]);
    m_apxMembers.erase(m_apxMembers.begin() + uIndex);
    if (m_apxMembers.empty())
        m_uFlags &= ~kuFlagMembers;
    UpdateNumSquadMembers();
}

void ZT_ServerEntity_Squad::RemoveMemberFromCollection(unsigned int uGuid)
{
    // Walking down keeps the indices still to be visited valid after an erase. The test comes
    // before the decrement: with 3 records u is 2, 1, 0, and an empty list is not entered although
    // u is unsigned.
    for (unsigned int u = GetNumMembers(); u-- > 0;)
        if (m_apxMembers[u]->GetActorGuid() == uGuid)
            RemoveMemberAt(u);
}

// Taking the last record each time means that no others have to be moved. The actors are not told,
// and their escort state is not touched.
void ZT_ServerEntity_Squad::ClearAllMembers()
{
    while (!m_apxMembers.empty())
        RemoveMemberAt(GetNumMembers() - 1);
}

// Must follow each change to the list or to the members' activity, because GetStrength reads the
// stored result. A member whose actor is missing, inactive or without health is not counted.
void ZT_ServerEntity_Squad::UpdateNumSquadMembers()
{
    unsigned int uLiving = 0;
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
        uLiving += IsLiving(pxMember->GetActor()) ? 1u : 0u;
    m_uNumLivingMembers = uLiving;
}

// The first VIP in list order wins. When the result is unchanged nothing is sent; otherwise the
// members are all set as escorts, the VIP included, or all released when no VIP was found.
void ZT_ServerEntity_Squad::CheckForVIP()
{
    unsigned int uVIP = kuNoGuid;
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
    {
        ZT_ServerEntity_Actor const* const pxActor = pxMember->GetActor();
        if (pxActor && Neighbours().IsVIP(*pxActor))
        {
            uVIP = pxMember->GetActorGuid();
            break;
        }
    }
    if (uVIP == m_uVIPGuid)
        return;
    m_uVIPGuid = uVIP;
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
        if (ZT_ServerEntity_Actor* const pxActor = pxMember->GetActor())
            Neighbours().SetVIPEscort(*pxActor, m_uVIPGuid != kuNoGuid);
}

void ZT_ServerEntity_Squad::OnMemberDeath(unsigned int uGuid)
{
    // RemoveMember below drops the record, so a second report of the same death stops here and the
    // casualty is counted once.
    if (!IsMemberOfSquad(uGuid))
        return;
    ++m_uNumCasualties;
    SendMessagesForEvent(EVENT_MEMBER_DIED);
    bool bAnyAlive = false;
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
    {
        ZT_ServerEntity_Actor const* const pxActor = pxMember->GetActor();
        // Members without an actor or a brain are skipped, so they do not keep the squad alive.
        // With brains on two members at health 0 and 40, bAnyAlive ends true and EVENT_LAST_DIED
        // is not raised.
        if (!pxActor || !Neighbours().HasBrain(*pxActor))
            continue;
        if (pxMember->GetActorGuid() == uGuid && Neighbours().GetCharacterCategory(*pxActor) == 2)
            SendMessagesForEvent(EVENT_CATEGORY2_DIED);
        bAnyAlive = bAnyAlive || pxActor->GetHealth() > 0.0f;
    }
    if (!bAnyAlive)
    {
        SendMessagesForEvent(EVENT_LAST_DIED);
        if (m_uAllegianceHash == kuAxisAllegiance)
            ZT_Game_Core::RequestAIStateCheckpointSave();
        FreeUpCatpurePoint();
    }
    // The record has to last until here, because the loop above needs it to recognise the victim.
    // The tracked behaviour is told afterwards and so finds the squad without it.
    RemoveMember(uGuid);
    if (m_pxTrackedBehaviour)
        Neighbours().OnMemberDeath(*m_pxTrackedBehaviour, uGuid);
}

void ZT_ServerEntity_Squad::FreeUpCatpurePoint()
{
    // The guid is forgotten only when the post was really freed, so a failed attempt can be
    // repeated by a later call.
    if (m_uCapturedCommandPostGuid != kuNoGuid && Neighbours().FreeCommandPost(m_uCapturedCommandPostGuid))
        m_uCapturedCommandPostGuid = kuNoGuid;
}

// For goals 28, 27 and 25 the event raised on unassignment is the one raised here plus 3, as 10045
// and 10048 for goal 28. Goal 1 raises an event only when it is unassigned.
void ZT_ServerEntity_Squad::OnGoalAssigned(int iGoalType)
{
    switch (iGoalType)
    {
    case 28: SendMessagesForEvent(10045); break;
    case 27: SendMessagesForEvent(10046); break;
    case 25: SendMessagesForEvent(10047); break;
    default: break;
    }
}

void ZT_ServerEntity_Squad::OnGoalUnassigned(int iGoalType)
{
    switch (iGoalType)
    {
    case 28: SendMessagesForEvent(10048); break;
    case 27: SendMessagesForEvent(10049); break;
    case 25: SendMessagesForEvent(10050); break;
    case 1: SendMessagesForEvent(10051); break;
    default: break;
    }
}

void ZT_ServerEntity_Squad::PlayCasualtyDialogue(ZT_ServerEntity_Actor* pxVictim, ZT_ServerEntity_Actor* pxWitness)
{
    if (!pxVictim || !pxWitness || Neighbours().IsBeingCarried(pxVictim->GetGuid()))
        return;
    if (Neighbours().GetCharacterCategory(*pxVictim) == 2)
    {
        if (Neighbours().IsSpecialVictimBlueprint(*pxVictim))
            Neighbours().PlayDialogue(19, *pxWitness);
        return;
    }
    if (m_uNumCasualties >= 2)
    {
        if (GetStrength() == 2)
        {
            Neighbours().PlayDialogue(54, *pxWitness);
            return;
        }
        // The generator is stepped before the combat test, so the shared random sequence advances
        // even when the witness is not in combat.
        if ((Tolva_Random::s_xSharedGenerator.Step() & 2u) && Neighbours().IsInCombat(*pxWitness))
        {
            Neighbours().PlayDialogue(2, *pxWitness);
            return;
        }
    }
    Neighbours().PlayDialogue(18, *pxWitness);
}

// -- Messages ----------------------------------------------------------------

bool ZT_ServerEntity_Squad::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // Activation and deactivation go to the actors first and then to the base class. The other ids
    // listed end here and return true, even if their handler refused the payload, so the base
    // class does not see them.
    switch (pxMessage->usMsgID)
    {
    case kusMsgActivate: HandleActivate(pxMessage); return Tolva_Entity_Server::HandleMessage(pxMessage);
    case kusMsgDeactivate: HandleDeactivate(pxMessage); return Tolva_Entity_Server::HandleMessage(pxMessage);
    case 104:
    case 0x8009:
    case 0x800A:
    case 0x800C:
    case 0x801B:
    case 0x801C:
    case 0x8041: ForwardToMembers(pxMessage); return true;
    case kusMsgAddRemoveMember: HandleAddRemove(pxMessage); return true;
    case kusMsgShootAt: HandleShootAt(pxMessage); return true;
    case kusMsgBarksOn: Neighbours().SetBarksEnabled(*this, true); return true;
    case kusMsgBarksOff: Neighbours().SetBarksEnabled(*this, false); return true;
    default: return Tolva_Entity_Server::HandleMessage(pxMessage);
    }
}

void ZT_ServerEntity_Squad::ForwardToMembers(Tolva_Message const* pxMessage)
{
    // A member may leave while it handles the message: walk a copy.
    std::vector<unsigned int> auGuids;
    auGuids.reserve(m_apxMembers.size());
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
        auGuids.push_back(pxMember->GetActorGuid());
    for (unsigned int const uGuid : auGuids)
        if (ZT_ServerEntity_Actor* const pxActor = FindActor(uGuid))
            pxActor->HandleMessage(pxMessage);
}

void ZT_ServerEntity_Squad::HandleActivate(Tolva_Message const* pxMessage)
{
    bool const bCoop = Neighbours().IsCoopGame();
    std::vector<ZT_ServerEntity_Actor*> apxActors;
    // Looks through all actors by their squad guid instead of the member list, so actors that name
    // this squad but have no record here are activated too. They are gathered first so that no
    // message is handled while the table is being walked.
    ZT_ServerEntity_Actor::GetList().ForEach([&](ZT_ServerEntity_Actor* pxActor) {
        if (!pxActor->IsDestroyed() && pxActor->GetSquadGuid() == GetGuid() && !pxActor->IsEntityActive() && pxActor->GetHealth() > 0.0f &&
            (bCoop || !Neighbours().IsCoopOnly(*pxActor)))
            apxActors.push_back(pxActor);
    });
    for (ZT_ServerEntity_Actor* const pxActor : apxActors)
        pxActor->HandleMessage(pxMessage);
}

// Works on copied guids, as a member may leave or vanish while the message is handled. Actors
// controlled by a player are left active, and coop-only actors are skipped outside a coop game.
void ZT_ServerEntity_Squad::HandleDeactivate(Tolva_Message const* pxMessage)
{
    bool const bCoop = Neighbours().IsCoopGame();
    std::vector<unsigned int> auGuids;
    for (ZT_SquadMember const* const pxMember : m_apxMembers)
        auGuids.push_back(pxMember->GetActorGuid());
    for (unsigned int const uGuid : auGuids)
    {
        ZT_ServerEntity_Actor* const pxActor = FindActor(uGuid);
        if (pxActor && !pxActor->IsControlledByAnyPlayer() && (bCoop || !Neighbours().IsCoopOnly(*pxActor)))
            pxActor->HandleMessage(pxMessage);
    }
    // Deactivated members no longer pass IsLiving, so the stored count has to be taken again.
    UpdateNumSquadMembers();
}

void ZT_ServerEntity_Squad::HandleAddRemove(Tolva_Message const* pxMessage)
{
    if (pxMessage->uDataSize == 0)
        return;
    // An empty message is dropped silently above, while a short one or one without data is
    // reported. Reading on would run past the payload, since the guid occupies bytes 4 to 7.
    if (pxMessage->uDataSize < 8 || !pxMessage->pData)
    {
        Tolva_CommandConsole::Printf("Squad %u: member message of %u bytes is refused (8 needed)", GetGuid(), pxMessage->uDataSize);
        return;
    }
    unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
    unsigned int uGuid = 0;
    // The payload is plain bytes that may not be aligned for an integer, hence the copy.
    std::memcpy(&uGuid, pucData + 4, sizeof uGuid);
    if (pucData[0] == 0)
    {
        if (IsMemberOfSquad(uGuid))
            RemoveMember(uGuid);
        return;
    }
    ZT_ServerEntity_Actor* const pxActor = FindActor(uGuid);
    if (IsMemberOfSquad(uGuid) || !pxActor || !CanBeAddedToThisSquad(uGuid))
        return;
    // The actor still carries its old squad's guid at this point. It leaves that squad before
    // AddMember overwrites the guid, otherwise both squads would hold a record for it.
    if (pxActor->GetSquadGuid() != kuNoGuid)
        if (ZT_ServerEntity_Squad* const pxOld = FindSquad(pxActor->GetSquadGuid()))
            pxOld->RemoveMember(uGuid);
    AddMember(uGuid);
    if ((m_uFlags & kuFlagMirrorToBrain) && Neighbours().HasBrain(*pxActor))
        Neighbours().MirrorSquadFlag(*pxActor);
}

void ZT_ServerEntity_Squad::HandleShootAt(Tolva_Message const* pxMessage)
{
    if (pxMessage->uDataSize == 0)
        return;
    if (pxMessage->uDataSize < 4 || !pxMessage->pData)
    {
        Tolva_CommandConsole::Printf("Squad %u: shoot-at message of %u bytes is refused (4 needed)", GetGuid(), pxMessage->uDataSize);
        return;
    }
    unsigned int uMarker = 0;
    std::memcpy(&uMarker, pxMessage->pData, sizeof uMarker);
    // The previous target is unregistered before its guid is overwritten, so registrations stay
    // paired with the one target the squad holds.
    if (m_uShootAtTargetGuid != kuNoGuid)
        Neighbours().UnregisterVisionTarget(m_uShootAtTargetGuid);
    unsigned int uTarget = kuNoGuid;
    // A marker that cannot be resolved leaves the squad with no shoot-at target; the old one is
    // not kept.
    if (!Neighbours().ResolveShootAtMarker(uMarker, uTarget))
        uTarget = kuNoGuid;
    m_uShootAtTargetGuid = uTarget;
    if (uTarget != kuNoGuid)
        Neighbours().RegisterVisionTarget(uTarget);
}

// -- What the actors ask of squads -------------------------------------------

void ZT_ServerActor_DeathNeighbours::OnSquadMemberDeath(unsigned int uSquadGuid, unsigned int uMemberGuid)
{
    if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid))
        pxSquad->OnMemberDeath(uMemberGuid);
}

bool ZT_Actor_Neighbours::SquadExists(unsigned int uSquadGuid) const { return ZT_ServerEntity_Squad::FindSquad(uSquadGuid) != nullptr; }

// Uses the request path, so the actor joins only if its allegiance matches the squad's.
void ZT_Actor_Neighbours::TellSquadOfTurret(unsigned int uSquadGuid, unsigned int uActorGuid)
{
    if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid))
        pxSquad->RequestMember(uActorGuid);
}

// The observer is an actor, and its squad is found through it. A missing actor or squad gives
// kuNoGuid.
unsigned int Kovo_Project_BrainNeighbours::GetSquadBestThreat(unsigned int uObserver) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(uObserver, true);
    ZT_ServerEntity_Squad const* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
    return pxSquad ? pxSquad->GetBestThreatGuid() : ZT_ServerEntity_Squad::kuNoGuid;
}

// On false rxAt is left as it was, so the caller must test the result before using it.
bool Kovo_Project_BrainNeighbours::GetSquadBestThreatPosition(unsigned int uObserver, Tolva_Vector_3& rxAt) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(uObserver, true);
    ZT_ServerEntity_Squad const* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
    if (!pxSquad)
        return false;
    rxAt = pxSquad->GetSquadBestThreatPosition();
    return true;
}

// Answers only in survival mode, and only when the observer, its squad and the squad's target can
// all be found. Otherwise it returns false and rxAt is untouched.
bool Kovo_Project_BrainNeighbours::GetSurvivalTargetPosition(unsigned int uObserver, Tolva_Vector_3& rxAt) const
{
    if (!ZT_Settings::GetGameModeRules().IsSurvival())
        return false;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(uObserver, true);
    ZT_ServerEntity_Squad const* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
    ZT_ServerEntity_Actor const* const pxTarget =
        pxSquad ? ZT_ServerEntity_Actor::GetList().FindEntity(pxSquad->GetSurvivalTargetGuid(), true) : nullptr;
    if (!pxTarget)
        return false;
    rxAt = pxTarget->GetPosition();
    return true;
}

// -- What vision's propagation asks of squads ----------------------------------

unsigned int ZT_Knowledge_VisionNeighbours::GetNumSquads() const { return ZT_ServerEntity_Squad::GetList().GetCount(); }

bool ZT_Knowledge_VisionNeighbours::GetSquad(unsigned int uIndex, unsigned int uTargetGuid, SquadView& rxView) const
{
    ZT_ServerEntity_Squad const* pxFound = nullptr;
    unsigned int uAt = 0;
    ZT_ServerEntity_Squad::GetList().ForEach([&](ZT_ServerEntity_Squad* pxSquad) {
        // The index counts destroyed squads too, which keeps it in step with GetNumSquads. With
        // three squads and the second destroyed, index 1 gives false and index 2 still gives the
        // third, so false does not mean the end of the list.
        if (uAt++ == uIndex && !pxSquad->IsDestroyed())
            pxFound = pxSquad;
    });
    if (!pxFound)
        return false;
    rxView.uGuid = pxFound->GetGuid();
    rxView.bActive = pxFound->IsEntityActive();
    rxView.uAllegiance = pxFound->GetAllegiance();
    rxView.xCentre = pxFound->GetPosition();
    rxView.ucHighestKnownState = pxFound->DetermineHighestMemberKnownLKPState(uTargetGuid);
    return true;
}

unsigned int ZT_Knowledge_VisionNeighbours::GetSquadMembers(unsigned int uSquadGuid, unsigned int* puOut, unsigned int uMax) const
{
    ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid);
    // Writes at most uMax guids and returns the number written, not the squad's size: 12 members
    // with uMax 8 give 8. The records are counted, living or not, and an unknown squad gives 0.
    unsigned int const uCount = pxSquad ? (pxSquad->GetNumMembers() < uMax ? pxSquad->GetNumMembers() : uMax) : 0u;
    for (unsigned int u = 0; u < uCount; ++u)
        puOut[u] = pxSquad->GetMember(u)->GetActorGuid();
    return uCount;
}

// The witness's squad decides what is said, so its casualties and strength count, not those of the
// victim's squad. A victim that cannot be found is passed as null, which the squad's method
// ignores.
void ZT_VisualEventNeighbours::PlayCasualtyDialogue(unsigned int uVictim, unsigned int uWitness)
{
    ZT_ServerEntity_Actor* const pxWitness = ZT_ServerEntity_Actor::GetList().FindEntity(uWitness, true);
    ZT_ServerEntity_Squad* const pxSquad = pxWitness ? ZT_ServerEntity_Squad::FindSquad(pxWitness->GetSquadGuid()) : nullptr;
    if (pxSquad)
        pxSquad->PlayCasualtyDialogue(ZT_ServerEntity_Actor::GetList().FindEntity(uVictim, true), pxWitness);
}
