/*
 * Builds and runs the client half of a physical object from what the server sends. The create
 * stream is first unpacked into a CreateData, then applied to the object, and PostCreateInitialise
 * later works from the tag, save and equipment state that this left behind. Position, orientation
 * and velocity come from the engine object, from the object's own physics body or from the
 * interpolator, whose result is cached once a frame and shared with the pose slots. Inventory,
 * equipment and a few game questions go through a replaceable neighbours object.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"

#include "Project/Kovo/Gamescene/Kovo_GS2_AnimTemplateData_Handler.h"
#include "Project/Tamber4/Kovo/Gamescene/ZT_GS2_AnimTemplateData_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObjectMovement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_AttachmentManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_PoseSlots.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_Classified_List.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <cmath>
#include <new>
#include <vector>

namespace ZT_ClientEntity_PhysicalObject_Local
{
namespace
{
typedef ZT_Compression C;

// Objects of this class read the compact position form whatever their flags say.
constexpr unsigned short kusPickupClassID = 0x005C;
constexpr unsigned int kuFlagCompactPosition = 0x2;
constexpr unsigned int kuFlagSkipLOS = 0x10000;
// The range codes of the compact position form: whole bits of each code.
constexpr unsigned int kauCompactWholeBits[4] = {0, 4, 9, 16};
// A compact float is a 2-bit range code, the whole bits of that code, these fraction bits and one
// more bit. Code 1 thus takes 4 + 10 + 1 = 15 bits after the code, and code 3 takes 27.
constexpr unsigned int kuCompactFractionBits = 10;

ZT_ClientPhysicalObject_Neighbours s_xDefaultNeighbours;
// Null selects the default above. The pointer is only borrowed and is not deleted here.
ZT_ClientPhysicalObject_Neighbours* s_pxNeighbours = nullptr;

// Reads the range code first, since it decides how many bits follow. False means the stream ended
// early, and rfValue is then not written.
bool UnpackCompactFloat(Tolva_BitUnpacker& rxUnpacker, float& rfValue)
{
    unsigned int uCode = 0;
    if (!C::UnpackUIntBits(rxUnpacker, uCode, 2))
        return false;
    unsigned int const uWhole = kauCompactWholeBits[uCode & 3u];
    // UnpackFloat's result is not checked, so the length has to be tested before it is called.
    if (C::IsCut(rxUnpacker, uWhole + kuCompactFractionBits + 1))
        return false;
    rxUnpacker.UnpackFloat(rfValue, uWhole, kuCompactFractionBits, true);
    return true;
}

// Reads either the full vector or three compact floats, each with a range code of its own. On a
// cut stream the components already read stay written, so the caller must drop the whole position.
bool UnpackPosition(Tolva_BitUnpacker& rxUnpacker, bool bCompact, Tolva_Vector_3& rxPosition)
{
    if (!bCompact)
        return C::UnpackPositionVector(rxUnpacker, rxPosition);
    // The && chain keeps the stream order x, y, z and stops at the first component that is cut.
    return UnpackCompactFloat(rxUnpacker, rxPosition.x) && UnpackCompactFloat(rxUnpacker, rxPosition.y) &&
           UnpackCompactFloat(rxUnpacker, rxPosition.z);
}
} // namespace
} // namespace ZT_ClientEntity_PhysicalObject_Local

// Replaces the neighbours for all client objects at once. The installed object must stay alive
// until another one or null is set.
void ZT_ClientPhysicalObject_Neighbours::Set(ZT_ClientPhysicalObject_Neighbours* pxNeighbours)
{
    ZT_ClientEntity_PhysicalObject_Local::s_pxNeighbours = pxNeighbours;
}

bool ZT_ClientPhysicalObject_Neighbours::IsBulletCamActive() { return ZT_Game_Core::IsBulletCamActive(); }

ZT_ClientPhysicalObject_Neighbours& ZT_ClientPhysicalObject_Neighbours::Get()
{
    using namespace ZT_ClientEntity_PhysicalObject_Local;
    return s_pxNeighbours ? *s_pxNeighbours : s_xDefaultNeighbours;
}

// The create data in the server's order, gathered before anything changes.
struct ZT_ClientEntity_PhysicalObject::CreateData
{
    // The engine's own update record, later handed to the engine object as if a normal client
    // update had arrived.
    Tolva_Message_PhysicalObject_ClientUpdate xRecord;
    unsigned int uBlueprintTypeHash = 0;
    bool bDamageEnabled = false;
    bool bOnGamescene = false;
    unsigned int uCFXHash = 0;
    unsigned int uSurfaceTypeHash = 0;
    unsigned int uAllegiance = 0;
    bool bHasBrain = false;
    unsigned int uBulletCamOverride = 0;
    bool bFromSaveBuffer = false;
    bool bHasInventory = false;
    // Read from 2 bits, so 0 to 3 can arrive. It is lowered to kuMaxEquipment once the data of all
    // of them has been read.
    unsigned int uEquipmentCount = 0;
    unsigned int auCarriedHashes[5] = {};
    bool abCarriedFlags[2] = {};
    bool bHasTag = false;
    // This and the next three fields keep their defaults when bHasTag is false, and are then not
    // applied.
    unsigned int uTagger = kuNoGuid;
    bool bTagged = false;
    bool bAutoTagged = false;
    bool bShootTagged = false;
    bool bFocused = false;
};

// The list is built at the first call, so it exists before the first object that adds itself,
// whatever the order in which statics are set up.
Tolva_Classified_List<ZT_ClientEntity_PhysicalObject>& ZT_ClientEntity_PhysicalObject::GetList()
{
    static Tolva_Classified_List<ZT_ClientEntity_PhysicalObject> s_xList(5);
    return s_xList;
}

ZT_ClientEntity_PhysicalObject* ZT_ClientEntity_PhysicalObject::Find(unsigned int uGuid)
{
    return GetList().FindEntity(uGuid, true);
}

// The pose slot is taken here and held for the object's whole life. The destructor gives it back.
ZT_ClientEntity_PhysicalObject::ZT_ClientEntity_PhysicalObject(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_PhysicalObject(usClassID, uGuid), m_uPoseSlot(ZT_PhysicalObject_PoseSlots::Acquire())
{
    // A failed listing is only reported: the object lives on, but a lookup by guid does not lead
    // to it.
    if (!GetList().AddToList(this))
        Tolva_CommandConsole::Printf("ZT_ClientEntity_PhysicalObject: guid %u is not listed (taken, or no list node)", GetGuid());
}

ZT_ClientEntity_PhysicalObject::~ZT_ClientEntity_PhysicalObject()
{
    // The animation outlives this part of the object: it must not draw
    // through the project data about to go.
    Tolva_Animation* const pxAnimation = GetAnimation();
    // Only a renderer that is this object's own project data is cleared. One set by somebody else
    // stays in place.
    if (pxAnimation && pxAnimation->GetCustomRenderer() == &m_xProjectData)
        pxAnimation->SetCustomRenderer(nullptr);
    // The body belongs to this object, so it is destroyed here and the pointer cleared before the
    // slot and the list entry are given up.
    if (m_pxOwnPhysicsObject)
        Tolva_Physics_Object::Destroy(m_pxOwnPhysicsObject);
    m_pxOwnPhysicsObject = nullptr;
    ZT_PhysicalObject_PoseSlots::Release(m_uPoseSlot);
    GetList().RemoveFromList(this);
}

// Makes the object under the message's guid and lets HandleMessage do the rest. Null comes back
// for a missing message, another message ID or failed memory. The result of HandleMessage is not
// looked at, so a returned object does not prove that its create data was accepted.
Tolva_Entity* ZT_ClientEntity_PhysicalObject::Create(Tolva_Message const* pxMessage)
{
    // 170 names create data the level holds; the object reads it as a 169.
    if (!pxMessage || (pxMessage->usMsgID != kusMsgCreate && pxMessage->usMsgID != kusMsgCreate + 1))
        return nullptr;
    auto* const pxObject = new (std::nothrow) ZT_ClientEntity_PhysicalObject(kusClassID, pxMessage->uEntityGuid);
    if (pxObject)
        pxObject->HandleMessage(pxMessage);
    return pxObject;
}

// Only the object's own body counts here; -1 stands for none, even where a server half has one.
int ZT_ClientEntity_PhysicalObject::GetPhysicsObjectHandle() const { return m_pxOwnPhysicsObject ? m_pxOwnPhysicsObject->GetHandle() : -1; }

// -------------------------------------------------------------------------
// The create stream.

bool ZT_ClientEntity_PhysicalObject::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    // A server half that writes no create data sends no bytes at all.
    if (rxStream.GetBytesLeft() == 0)
        return true;
    unsigned int uBytes = 0;
    if (rxStream.Read(4, &uBytes) != 4)
    {
        Tolva_CommandConsole::Printf("ZT_ClientEntity_PhysicalObject %u: create stream without its byte count; refused", GetGuid());
        return false;
    }
    if (uBytes == 0)
        return true;
    // The count is the sender's word: it must lie inside what arrived.
    unsigned int const uLeft = rxStream.GetBytesLeft();
    // The unknown marker is tested on its own because a count cannot be checked against it. With
    // 40 bytes left, a count of 40 passes and 41 is refused.
    if (uLeft == Tolva_Chunk_Stream::kuUnknownBytesLeft || uBytes > uLeft)
    {
        Tolva_CommandConsole::Printf("ZT_ClientEntity_PhysicalObject %u: create stream names %u bytes, %u arrived; refused", GetGuid(), uBytes,
                                     uLeft == Tolva_Chunk_Stream::kuUnknownBytesLeft ? 0u : uLeft);
        return false;
    }
    // The count has been checked by now, so this buffer is never larger than what arrived. The bit
    // unpacker below reads from it, so it must live until the call returns.
    std::vector<unsigned char> aucBytes(uBytes);
    if (rxStream.Read(uBytes, aucBytes.data()) != uBytes)
        return false;
    Tolva_BitUnpacker xUnpacker(aucBytes.data(), uBytes);
    return ReadFromClientCreateStream(xUnpacker, fTime);
}

// The fixed part and the tail must both unpack before anything in CreateData is applied, so a
// stream cut in the tail leaves those fields of the object as they were. Inventory and equipment
// are the exception: they are created and filled during unpacking.
bool ZT_ClientEntity_PhysicalObject::ReadFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker, float fTime)
{
    CreateData xData;
    if (!UnpackCreateData(rxUnpacker, xData) || !UnpackCreateTail(rxUnpacker))
    {
        Tolva_CommandConsole::Printf("ZT_ClientEntity_PhysicalObject %u: create stream cut short; refused", GetGuid());
        return false;
    }
    ApplyCreateData(xData, fTime);
    return true;
}

// Reads the fields strictly in the order they were written. Nothing in the stream names a field,
// so adding, dropping or moving a read here shifts everything after it and needs the same change
// in the writer. False means that the data ran out, and rxData is then only partly filled.
bool ZT_ClientEntity_PhysicalObject::UnpackCreateData(Tolva_BitUnpacker& rxUnpacker, CreateData& rxData)
{
    using namespace ZT_ClientEntity_PhysicalObject_Local;
    Tolva_BitUnpacker& u = rxUnpacker;
    Tolva_Message_PhysicalObject_ClientUpdate& r = rxData.xRecord;
    // 1. The engine's update record.
    if (!C::UnpackUIntBits(u, r.uPhysicalFlags, 32) || !C::UnpackQuat(u, r.xOrientation))
        return false;
    // The flags were read just above because they choose the form of the position that comes next.
    bool const bCompact = GetClassID() == kusPickupClassID || (r.uPhysicalFlags & kuFlagCompactPosition) != 0;
    if (!UnpackPosition(u, bCompact, r.xPosition) || !C::UnpackFloat(u, r.fHealth))
        return false;
    // Every skin slot is in the stream, used or not, so the loop length is part of the format.
    for (unsigned int& ruSkin : r.auSkinIDs)
        if (!C::UnpackHashID(u, ruSkin))
            return false;
    if (!C::UnpackHashID(u, r.uAnimHash) || !C::UnpackIntBits(u, r.iAnimFlags, 32) || !C::UnpackFloat(u, r.fAnimTime) ||
        !C::UnpackFloat(u, r.fAnimEndTime) || !C::UnpackGuid(u, r.uParentGuid) || !C::UnpackHashID(u, r.uParentMarkerHash) ||
        !C::UnpackHashID(u, r.uBlueprintHash) || !C::UnpackShortBits(u, r.sTextureAnimSpeed, 16) ||
        !C::UnpackUCharBits(u, r.ucTextureAnimSequence, 8) || !C::UnpackUCharBits(u, r.ucSkyboxOrder, 8))
        return false;
    // 2. to 6.
    if (!C::UnpackHashID(u, rxData.uBlueprintTypeHash) || !C::UnpackBool(u, rxData.bDamageEnabled) || !C::UnpackBool(u, rxData.bOnGamescene) ||
        !C::UnpackHashID(u, rxData.uCFXHash) || !C::UnpackHashID(u, rxData.uSurfaceTypeHash) || !C::UnpackHashID(u, rxData.uAllegiance) ||
        !C::UnpackBool(u, rxData.bHasBrain) || !C::UnpackHashID(u, rxData.uBulletCamOverride) || !C::UnpackBool(u, rxData.bFromSaveBuffer) ||
        !C::UnpackBool(u, rxData.bHasInventory))
        return false;
    // 7. Inventory and equipment: their own data goes to them as it comes.
    if (rxData.bHasInventory)
    {
        bool bMaster = false;
        if (!C::UnpackBool(u, bMaster))
            return false;
        ZT_ClientPhysicalObject_Neighbours& rxNeighbours = ZT_ClientPhysicalObject_Neighbours::Get();
        // True only for the local player or an object that holds a loadout copy, and then only if
        // the stream's master bit is off. The inventory is created with it before its data can be
        // read.
        bool const bFlag = (IsLocalPlayer() || ZT_ServerEntity_PhysicalObject::HoldsLoadoutCopy(GetGuid())) && !bMaster;
        rxNeighbours.CreateInventory(*this, bFlag);
        if (!rxNeighbours.ReadInventory(*this, u) || !C::UnpackUIntBits(u, rxData.uEquipmentCount, 2))
            return false;
        // A count of 3 creates interfaces 0 and 1 and reads the third into a temporary that is
        // thrown away. Its bits still have to be consumed, or the carried hashes after it would be
        // read from the wrong place.
        for (unsigned int uIndex = 0; uIndex < rxData.uEquipmentCount; ++uIndex)
        {
            if (uIndex < kuMaxEquipment)
                rxNeighbours.CreateEquipment(*this, uIndex);
            // Two interfaces exist: the data of a third is read past.
            bool const bRead = uIndex < kuMaxEquipment ? rxNeighbours.ReadEquipment(*this, uIndex, u)
                                                       : ZT_Equipment_Interface().UnpackFromClientCreateStream(u);
            if (!bRead)
                return false;
        }
        // Lowered only after the loop, which needs the sent count. Later loops run to the stored
        // count and so ask only for interfaces that were created.
        if (rxData.uEquipmentCount > kuMaxEquipment)
            rxData.uEquipmentCount = kuMaxEquipment;
    }
    // 8. to 11.
    for (unsigned int& ruHash : rxData.auCarriedHashes)
        if (!C::UnpackHashID(u, ruHash))
            return false;
    if (!C::UnpackBool(u, rxData.abCarriedFlags[0]) || !C::UnpackBool(u, rxData.abCarriedFlags[1]) || !C::UnpackBool(u, rxData.bHasTag))
        return false;
    // The tag fields are in the stream only when the bit before them is set. Reading them without
    // it would eat the focused bit.
    if (rxData.bHasTag && (!C::UnpackGuid(u, rxData.uTagger) || !C::UnpackBool(u, rxData.bTagged) || !C::UnpackBool(u, rxData.bAutoTagged) ||
                           !C::UnpackBool(u, rxData.bShootTagged)))
        return false;
    return C::UnpackBool(u, rxData.bFocused);
}

// Copies the gathered data onto the object. The order matters: the blueprint first, then the
// engine update, then the game's own state, and the hook at the end.
void ZT_ClientEntity_PhysicalObject::ApplyCreateData(CreateData const& rxData, float fTime)
{
    // Worked on as a copy because the parent may be cleared below while rxData is const.
    Tolva_Message_PhysicalObject_ClientUpdate xRecord = rxData.xRecord;
    // Such an object is applied without a parent, whatever guid the record carries.
    if (GetFlags() & kucIgnoreAnimData)
        xRecord.uParentGuid = kuNoGuid;
    // The record's blueprint is the object's from its creation on (what
    // the rest of the create stream reads from it needs it).
    bool const bNewBlueprint = xRecord.uBlueprintHash != 0 && xRecord.uBlueprintHash != GetBlueprintHash();
    // Whether the blueprint is new had to be settled before this call, which stores the hash it is
    // compared with. A record hash of 0 means none was named, and the object keeps the one it has.
    SetBlueprint(rxData.uBlueprintTypeHash, xRecord.uBlueprintHash ? xRecord.uBlueprintHash : GetBlueprintHash());
    // The update below finds the hash already stored, so the object takes
    // its blueprint's parameters here, as a client update naming a new
    // blueprint would have it do.
    if (bNewBlueprint)
        InitFromBlueprint();
    // Goes to the engine's version by name and takes the adjusted copy, so the cleared parent is
    // what it sees.
    Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xRecord, fTime, true, Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID);
    SetState(kusStateDamageEnabled, rxData.bDamageEnabled);
    SetState(kusStateOnGamescene, rxData.bOnGamescene);
    m_uCFXHash = rxData.uCFXHash;
    m_uSurfaceTypeHash = rxData.uSurfaceTypeHash;
    m_uAllegiance = rxData.uAllegiance;
    // Applies only to objects of exactly this class ID; other kinds that share this code get no
    // movement system from here. One that already exists is kept.
    if (rxData.bHasBrain && GetClassID() == kusClassID && !GetMovementSystem())
        InitialiseMovementSystem();
    m_uBulletCamOverride = rxData.uBulletCamOverride;
    SetState(kusStateFromSaveBuffer, rxData.bFromSaveBuffer);
    // Without an inventory in the stream the count is left alone, since the stream then carried no
    // equipment either.
    if (rxData.bHasInventory)
        m_uEquipmentCount = rxData.uEquipmentCount;
    for (unsigned int u = 0; u < 5; ++u)
        m_auCarriedHashes[u] = rxData.auCarriedHashes[u];
    m_abCarriedFlags[0] = rxData.abCarriedFlags[0];
    m_abCarriedFlags[1] = rxData.abCarriedFlags[1];
    // Kept as a state bit so that LOSTest can check it without the record.
    SetState(kusStateSkipLOS, (xRecord.uPhysicalFlags & ZT_ClientEntity_PhysicalObject_Local::kuFlagSkipLOS) != 0);
    // Without tag data the earlier tag states and tagger stay as they are; they are not cleared.
    if (rxData.bHasTag)
    {
        SetState(kusStateTagged, rxData.bTagged);
        SetState(kusStateAutoTagged, rxData.bAutoTagged);
        SetState(kusStateShootTagged, rxData.bShootTagged);
        m_uTagger = rxData.uTagger;
    }
    SetState(kusStateFocused, rxData.bFocused);
    // Runs last, so it finds the blueprint, the pose and the states above already in place.
    OnCreateStreamRead(xRecord.uPhysicalFlags);
}

// Finishes what needs the create data: tagging, the dead state, then inventory and equipment. It
// has to follow the create stream, because it reads the tag, the save-buffer state, the health and
// the equipment count which that stream sets.
void ZT_ClientEntity_PhysicalObject::PostCreateInitialise()
{
    SetState(kusStatePostCreateDone, true);
    // An object without an animation draws nothing already; it is not made
    // invisible, since a skin that a later update brings would stay hidden.
    ValidateTag();
    // Three cases: a tagged object is reported with its tagger, in survival an actor may be tagged
    // automatically, and anything else is reported as untagged.
    if (HasState(kusStateTagged))
        ReportToPlayerTaggingSystem(this, m_uTagger, true);
    else if (ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()))
    {
        // Stays false for objects that are not actors, so in survival they are still reported, but
        // as untagged.
        bool bTag = false;
        if (GetClassID() == kusActorClassID)
        {
            // The actor kinds answer SupportsTagging and hostility; the last
            // few enemies of a wave are tagged once the tagging system allows it.
            int const iTally = ZT_ClientPhysicalObject_Neighbours::Get().GetRemainingEnemyTally();
            // Every condition must hold. With a threshold of 3, a tally of 1, 2 or 3 can tag,
            // while 0 or 4 cannot. The number tests stand first and spare the later calls when
            // they fail.
            bTag = iTally >= 1 && iTally <= ZT_Actor_Tagging_System::GetKillTallyAutoTagThreshold() && SupportsTagging() &&
                   ZT_Actor_Tagging_System::GetAllowTagAllHostileEnemies() && !HasState(kusStateTagged) && IsHostileToPlayer(true);
        }
        ReportToPlayerTaggingSystem(this, kuNoGuid, bTag);
        // Written either way, so an automatic tag that came with the stream is dropped when the
        // conditions no longer hold.
        SetState(kusStateAutoTagged, bTag);
    }
    else
        ReportToPlayerTaggingSystem(this, kuNoGuid, false);
    SetState(kusStateDead, GetHealth() <= 0.0f);
    ZT_ClientPhysicalObject_Neighbours& rxNeighbours = ZT_ClientPhysicalObject_Neighbours::Get();
    // False for an object restored from a save buffer, so that its inventory and equipment can
    // tell a restore from a new start.
    bool const bFresh = !HasState(kusStateFromSaveBuffer);
    rxNeighbours.InitialiseInventory(*this, bFresh);
    for (unsigned int u = 0; u < m_uEquipmentCount; ++u)
        rxNeighbours.InitialiseEquipment(*this, u, bFresh);
}

// The inventory and equipment go first, while the engine part of the object is still up.
void ZT_ClientEntity_PhysicalObject::PreDestructionShutdown()
{
    ZT_ClientPhysicalObject_Neighbours::Get().ShutdownInventoryAndEquipment(*this);
    Tolva_ClientEntity_PhysicalObject::PreDestructionShutdown();
}

// -------------------------------------------------------------------------
// Frame.

void ZT_ClientEntity_PhysicalObject::Update()
{
    ZT_ClientPhysicalObject_Neighbours& rxNeighbours = ZT_ClientPhysicalObject_Neighbours::Get();
    rxNeighbours.UpdateInventory(*this);
    for (unsigned int u = 0; u < m_uEquipmentCount; ++u)
        rxNeighbours.UpdateEquipment(*this, u);
    Tolva_ClientEntity_PhysicalObject::Update();
}

// Here the engine object goes first, the reverse of Update, so equipment sees what its threaded
// step left.
void ZT_ClientEntity_PhysicalObject::ThreadedUpdate()
{
    Tolva_ClientEntity_PhysicalObject::ThreadedUpdate();
    ZT_ClientPhysicalObject_Neighbours& rxNeighbours = ZT_ClientPhysicalObject_Neighbours::Get();
    for (unsigned int u = 0; u < m_uEquipmentCount; ++u)
        rxNeighbours.ThreadedUpdateEquipment(*this, u);
}

void ZT_ClientEntity_PhysicalObject::Render()
{
    ZT_ClientPhysicalObject_Neighbours::Get().RenderInventory(*this);
    Tolva_ClientEntity_PhysicalObject::Render();
}

// Averages the newest velocity with two older samples, each times kfSampleWeight. The samples
// start at zero, so at a steady velocity v the result climbs from v to 2v to 3v times the weight
// as they fill. Velocity is measured from the change of position, not taken from the physics body.
void ZT_ClientEntity_PhysicalObject::UpdateSmoothedVelocity()
{
    if (!IsCurrentlyMoving())
    {
        m_xSmoothedVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        return;
    }
    // The first moving call has no earlier position to measure from, so it only records one and
    // reports zero velocity.
    if (m_uSampleIndex == kuNoSample)
    {
        m_axVelocitySamples[0] = m_axVelocitySamples[1] = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        m_uSampleIndex = 0;
        m_xLastSampledPosition = GetCurrentPosition();
        m_xSmoothedVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        m_fSampleTimer = 0.0f;
        return;
    }
    float const fTime = Tolva_Timers::GetGameTime();
    // Guards the division below when no game time passed. The last position is not moved on, so
    // the distance counts in the next call that has time. Written as a negation, the test also
    // turns away a value that is not a number.
    if (!(fTime > 0.0f))
        return;
    // Copied rather than held by reference, as GetCurrentPosition may hand out a cache that a
    // later call overwrites.
    Tolva_Vector_3 const xPosition = GetCurrentPosition();
    Tolva_Vector_3 const xVelocity = (xPosition - m_xLastSampledPosition) / fTime;
    m_xLastSampledPosition = xPosition;
    m_xSmoothedVelocity = (xVelocity + m_axVelocitySamples[0] + m_axVelocitySamples[1]) * kfSampleWeight;
    m_fSampleTimer += fTime;
    // Older samples are replaced only every kfSampleInterval, not each frame, so the average spans
    // the same time at any frame rate.
    if (m_fSampleTimer >= kfSampleInterval)
    {
        m_fSampleTimer = 0.0f;
        m_axVelocitySamples[m_uSampleIndex] = xVelocity;
        // Flips between 0 and 1, so the next store replaces the older of the two samples.
        m_uSampleIndex = 1 - m_uSampleIndex;
    }
}

// -------------------------------------------------------------------------
// Pose.

bool ZT_ClientEntity_PhysicalObject::SequenceSetsPositionDirectly() const
{
    Tolva_Animation_Layer_SequenceManager const* const pxManager = GetActiveSequenceManager();
    return pxManager && !UseInterpolationInExternalControl() && pxManager->IsPositionSetDirectly();
}

// Smoothing needs all of these: no parent, no sequence that sets the position, a body of the
// object's own, a movement system, and interpolation not disabled.
bool ZT_ClientEntity_PhysicalObject::IsInterpolating() const
{
    // Objects that move by messages alone answer as the engine object does.
    if (GetParentGuid() != kuNoGuid || SequenceSetsPositionDirectly() || !GetOwnPhysicsObject())
        return false;
    return GetMovementSystem() && !ShouldDisableMovementInterpolation();
}

// Fills the cached position, velocity and orientation together, at most once a frame, so the
// getters agree with each other within the frame. It is const because it changes only cached
// values.
void ZT_ClientEntity_PhysicalObject::RefreshInterpolation() const
{
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    // The flag is needed beside the frame number, because before the first read and after a
    // teleport the stored number means nothing.
    if (m_bInterpolatedOnce && m_uInterpolatedFrame == uFrame)
        return;
    Tolva_PosAndOriInterpolator const* const pxInterpolator = GetInterpolator();
    // With nothing to ask, the cached pose stays as it was and the slot's request is withdrawn.
    // The frame is not marked as done, so an interpolator that arrives later in the same frame is
    // still used.
    if (!pxInterpolator || IsRagDollAsleep())
    {
        ZT_PhysicalObject_PoseSlots::Want(m_uPoseSlot, nullptr, uFrame);
        return;
    }
    m_bInterpolatedOnce = true;
    m_uInterpolatedFrame = uFrame;
    ++m_uInterpolatorQueries;
    // The frame's pass usually asked already; otherwise ask now.
    ZT_PhysicalObject_PoseSlots::Want(m_uPoseSlot, pxInterpolator, uFrame);
    ZT_PhysicalObject_PoseSlots::Pose xPose;
    // Uses the pose already worked out for this frame when the slot has one. Otherwise the
    // interpolator is asked directly, so the caller gets a pose either way.
    if (!ZT_PhysicalObject_PoseSlots::Take(m_uPoseSlot, pxInterpolator, uFrame, xPose))
    {
        pxInterpolator->GetCurrentPosition(xPose.xPosition, xPose.xVelocity);
        pxInterpolator->GetCurrentOrientation(xPose.xOrientation);
    }
    // Holds a dead object's place on the ground but lets its height follow. With (10, 2, 5) cached
    // and (11, 3, 6) new, the result is (10, 3, 5). It must come before the cache is overwritten
    // below, since it reads the old x and z.
    if (DoesntUpdateRemotePositionWhenDeadAndIsDead())
        xPose.xPosition = Tolva_Vector_3(m_xCachedPosition.x, xPose.xPosition.y, m_xCachedPosition.z);
    m_xCachedPosition = xPose.xPosition;
    m_xCachedVelocity = xPose.xVelocity;
    m_xCachedOrientation = xPose.xOrientation;
}

// Chooses between the engine object's position, the body's own and the interpolated one. The
// reference may point at the cache, which a later call can change, so copy it to keep an old
// value.
Tolva_Vector_3 const& ZT_ClientEntity_PhysicalObject::GetCurrentPosition() const
{
    // The cheap tests first: objects without a body of their own (client
    // projectiles, pickups) ask no sequence.
    if (!GetOwnPhysicsObject() || GetParentGuid() != kuNoGuid || SequenceSetsPositionDirectly())
        return Tolva_ClientEntity_PhysicalObject::GetCurrentPosition();
    if (!IsInterpolating())
        m_xCachedPosition = GetOwnPhysicsObject()->GetPosition();
    else
        RefreshInterpolation();
    return m_xCachedPosition;
}

// Tests the sequence for orientation separately from position, so a sequence may steer one while
// the other still comes from the body or the interpolator.
Tolva_Matrix_3x3 const& ZT_ClientEntity_PhysicalObject::GetCurrentOrientation() const
{
    if (GetParentGuid() != kuNoGuid || !GetOwnPhysicsObject())
        return Tolva_ClientEntity_PhysicalObject::GetCurrentOrientation();
    Tolva_Animation_Layer_SequenceManager const* const pxManager = GetActiveSequenceManager();
    if (pxManager && !UseInterpolationInExternalControl() && pxManager->IsOrientationSetDirectly())
        return Tolva_ClientEntity_PhysicalObject::GetCurrentOrientation();
    // The local player turns itself: its orientation is never smoothed.
    bool const bDirect = !GetMovementSystem() || (!IsLocalPlayer() && ShouldDisableMovementInterpolation());
    if (bDirect)
        m_xCachedOrientation = GetOwnPhysicsObject()->GetOrientation();
    else
        RefreshInterpolation();
    return m_xCachedOrientation;
}

// Falls back to the engine object when a sequence places this one, when interpolation is disabled
// or when there is no own body. Otherwise the velocity comes from the same source as the position.
void ZT_ClientEntity_PhysicalObject::GetCurrentVelocity(Tolva_Vector_3& rxVelocity) const
{
    if (SequenceSetsPositionDirectly() || ShouldDisableMovementInterpolation() || !GetOwnPhysicsObject())
    {
        Tolva_ClientEntity_PhysicalObject::GetCurrentVelocity(rxVelocity);
        return;
    }
    // A sleeping ragdoll is answered with zero here, because RefreshInterpolation leaves the cache
    // alone for it and would hand back the velocity from before it slept.
    if (!IsInterpolating())
        rxVelocity = GetOwnPhysicsObject()->GetLinVelocity();
    else if (IsRagDollAsleep())
        rxVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    else
    {
        RefreshInterpolation();
        rxVelocity = m_xCachedVelocity;
    }
}

Tolva_Vector_3 const& ZT_ClientEntity_PhysicalObject::GetCurrentVelocity() const
{
    // The value is gathered in a local first, then stored, so the returned reference points at a
    // member and not at something that ends with the call. The next refresh overwrites it.
    Tolva_Vector_3 xVelocity;
    GetCurrentVelocity(xVelocity);
    m_xCachedVelocity = xVelocity;
    return m_xCachedVelocity;
}

// Gives the orientation last reported by the server as a matrix. It does not read
// m_xCachedOrientation, which holds the smoothed one.
Tolva_Matrix_3x3 ZT_ClientEntity_PhysicalObject::GetCachedOrientation() const
{
    Tolva_Matrix_3x3 xOrientation;
    GetLastReportedOrientationMatrix(xOrientation);
    return xOrientation;
}

// Moves the object at once, without smoothing. The object's own body goes first and loses its
// momentum, as it would otherwise carry its old motion on from the new place.
void ZT_ClientEntity_PhysicalObject::TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    if (Tolva_Physics_Object* const pxOwn = GetOwnPhysicsObject())
    {
        pxOwn->TeleportTo(xPosition);
        pxOwn->SetOrientation(xOrientation, false);
        pxOwn->ZeroMomentum();
    }
    Tolva_ClientEntity_PhysicalObject::TeleportTo(xPosition, xOrientation);
    // The next read takes the new pose.
    m_bInterpolatedOnce = false;
    // A pose worked out earlier in the frame still describes the old place, so the slot must not
    // hand it out.
    ZT_PhysicalObject_PoseSlots::Drop(m_uPoseSlot);
}

// The request is withdrawn before the engine object swaps the interpolator. The next
// RefreshInterpolation files a new one.
void ZT_ClientEntity_PhysicalObject::SetInterpolator(Tolva_PosAndOriInterpolator* pxInterpolator)
{
    // The pass must not ask an interpolator that is about to be deleted.
    ZT_PhysicalObject_PoseSlots::Want(m_uPoseSlot, nullptr, Tolva_Timers::GetFrameNumber());
    Tolva_ClientEntity_PhysicalObject::SetInterpolator(pxInterpolator);
}

// New server data makes a pose worked out ahead stale, so the slot's is dropped after the
// interpolator has been fed. Unlike in TeleportTo, a pose already cached for this frame stays
// until the next frame.
void ZT_ClientEntity_PhysicalObject::ProcessNewPositionAndOrientationData(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xOrientation,
                                                                          float fServerTime)
{
    Tolva_ClientEntity_PhysicalObject::ProcessNewPositionAndOrientationData(xPosition, xOrientation, fServerTime);
    ZT_PhysicalObject_PoseSlots::Drop(m_uPoseSlot);
}

// Gives the object a body of its own in the last reported pose, tied to its guid. The new body is
// made before the old one is destroyed, so a failure returns false and leaves the old body in use.
bool ZT_ClientEntity_PhysicalObject::CreatePhysicsObject(int iType)
{
    Tolva_Physics_Object* const pxObject = Tolva_Physics_Object::Create(static_cast<Tolva_Physics_Object::TOLVA_PHYSICS_OBJECT_TYPE>(iType));
    if (!pxObject)
        return false;
    if (m_pxOwnPhysicsObject)
        Tolva_Physics_Object::Destroy(m_pxOwnPhysicsObject);
    m_pxOwnPhysicsObject = pxObject;
    pxObject->TeleportTo(GetLastReportedPosition());
    pxObject->SetOrientation(GetCachedOrientation(), false);
    pxObject->SetAssociatedEntityGuid(GetGuid());
    // The collision shape comes from the animation's skin. If the animation, the skin or its
    // collision object is absent, the body is kept without one and the call still succeeds.
    if (Tolva_Animation const* const pxAnimation = GetAnimation())
        if (Tolva_Hierarchy_Skin const* const pxSkin = Tolva_Animation_System::GetSkin(pxAnimation->GetSkinHashID()))
            if (pxSkin->GetCollisionObject())
                pxObject->SetCollisionObject(pxSkin->GetCollisionObject(), false);
    return true;
}

// Prefers the object's own body and falls back to that of the server half with the same guid. Null
// is possible when neither exists, so callers must check.
Tolva_Physics_Object* ZT_ClientEntity_PhysicalObject::GetControllingPhysicsObject() const
{
    if (Tolva_Physics_Object* const pxOwn = GetOwnPhysicsObject())
        return pxOwn;
    Tolva_ServerEntity_PhysicalObject const* const pxServer = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(GetGuid(), true);
    return pxServer ? pxServer->GetPhysicsObject() : nullptr;
}

// Uses the body's box, or the drawn box when no body is found. For a box from (-1, -2, -1) to (1,
// 0, 3) the marker stands at (0, -2, 1).
void ZT_ClientEntity_PhysicalObject::GetTagMarkerPosition(Tolva_Vector_3& rxPosition) const
{
    Tolva_Bounding_Box xBox;
    if (Tolva_Physics_Object const* const pxPhysics = GetControllingPhysicsObject())
        xBox = pxPhysics->GetBroadphaseAABB();
    else
        GetRenderAABB(xBox);
    // The top centre: y grows downward.
    rxPosition = Tolva_Vector_3(0.5f * (xBox.GetMin().x + xBox.GetMax().x), xBox.GetMin().y, 0.5f * (xBox.GetMin().z + xBox.GetMax().z));
}

// Picks one of four diagonals around the object's facing, the one in the quarter where the target
// lies. Height plays no part in the choice.
void ZT_ClientEntity_PhysicalObject::GetBulletImpactCamPreferredInitialDirection(Tolva_Vector_3& rxDirection,
                                                                               Tolva_Vector_3 const& rxTarget) const
{
    Tolva_Matrix_3x3 const& rxOrientation = GetCurrentOrientation();
    Tolva_Vector_3 xFacing(rxOrientation(0, 2), 0.0f, rxOrientation(2, 2));
    // An object that looks almost straight up or down has no usable horizontal facing, so the
    // world's z direction stands in for it.
    if (xFacing.x * xFacing.x + xFacing.z * xFacing.z < 0.000001f)
        xFacing = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    Tolva_Vector_3 const& rxPosition = GetCurrentPosition();
    float const fDx = rxPosition.x - rxTarget.x;
    float const fDz = rxPosition.z - rxTarget.z;
    // Facing (0, 0, 1) at the origin with the target at (2, 0, 5), fDx is -2 and fDz is -5, which
    // gives (kfCos45, 0, kfCos45): ahead and towards the target's side. The tests are strict, so a
    // target at the object's own place gives (-kfCos45, 0, kfCos45).
    Tolva_Vector_3 const xLocal(fDz * xFacing.x - fDx * xFacing.z > 0.0f ? kfCos45 : -kfCos45, 0.0f,
                                fDx * xFacing.x + fDz * xFacing.z > 0.0f ? -kfCos45 : kfCos45);
    Tolva_Matrix_3x3 xFrame;
    Tolva_Maths::OrientationFromDirection(xFrame, xFacing);
    rxDirection = xFrame * xLocal;
}

// Only notes that the bullet camera has control and keeps the first option. The pose and the other
// options are ignored here.
void ZT_ClientEntity_PhysicalObject::RegisterControlledByBulletCam(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, bool bFirst, bool, bool, bool)
{
    m_bBulletCamControl = true;
    m_bBulletCamControlOption = bFirst;
}

bool ZT_ClientEntity_PhysicalObject::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    // Bit 0 of the options lets a request pass through objects marked to be skipped; without that
    // bit they are tested like any other.
    if (!pxInput || !IsOnLineOfSightList() || ((pxInput->ucOptions & 1u) && HasState(kusStateSkipLOS)))
        return false;
    // A bullet's detailed request: its test object walks this object's bones
    // and attachments and keeps the nearest entity's values.
    if (pxInput->uFlags & Tolva_LOS_InputData::kuFlagDetailed)
    {
        // The cast is not checked at run time: whoever sets the detailed flag must pass a
        // ZT_Ballistics_DetailedLOSTest as the output. A null one counts as no hit.
        auto* pxTest = static_cast<ZT_Ballistics_DetailedLOSTest*>(pxOutput);
        return pxTest && pxTest->ExecuteTest(pxInput, this);
    }
    return Tolva_ClientEntity_PhysicalObject::LOSTest(pxInput, pxOutput);
}

// -------------------------------------------------------------------------
// Movement, animation and attachments.

bool ZT_ClientEntity_PhysicalObject::InitialiseMovementSystem()
{
    if (GetMovementSystem())
        return true;
    ZT_PhysicalObjectMovement_System* const pxSystem = ZT_PhysicalObjectMovement_System::Create(this);
    if (!pxSystem)
        return false;
    SetMovementSystem(pxSystem);
    return true;
}

Kovo_GS2_AnimTemplateData_Handler* ZT_ClientEntity_PhysicalObject::CreateAnimTemplateHandler()
{
    // The game's handler: exits, props and the weapon stow.
    return new (std::nothrow) ZT_GS2_AnimTemplateData_Handler(this);
}

// Null when memory runs out, as with the handler above.
Tolva_PhysicalObject_AttachmentManager* ZT_ClientEntity_PhysicalObject::NewAttachmentManager()
{
    return new (std::nothrow) ZT_PhysicalObject_AttachmentManager(this);
}

// Recent means fewer than 6 frames ago: at frame 100 a stamp of 95 counts and 94 does not. An
// unknown guid, a missing animation or a negative stamp answers false, the last being caught
// before the cast to unsigned.
bool ZT_ClientEntity_PhysicalObject::HasAnimationUpdatedRecently(unsigned int uGuid)
{
    Tolva_ClientEntity_PhysicalObject const* const pxObject = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    Tolva_Animation const* const pxAnimation = pxObject ? pxObject->GetAnimation() : nullptr;
    if (!pxAnimation || pxAnimation->GetTimersFrameStamp() < 0)
        return false;
    return Tolva_Timers::GetFrameNumber() - static_cast<uint32_t>(pxAnimation->GetTimersFrameStamp()) < 6u;
}

// Either output may be null. The marker is read into locals first, so a marker that is not found
// leaves the caller's values untouched.
bool ZT_ClientEntity_PhysicalObject::GetWorldSpaceMarkerPoint(unsigned int uMarker, Tolva_Vector_3* pxPosition,
                                                              Tolva_Matrix_3x3* pxOrientation) const
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!GetMarkerLocation(uMarker, xPosition, xOrientation))
        return false;
    if (pxPosition)
        *pxPosition = xPosition;
    if (pxOrientation)
        *pxOrientation = xOrientation;
    return true;
}

// False when the hash is 0 or names no stored event, and piHandle is then not written. Without a
// position the sound starts at the object's current one.
bool ZT_ClientEntity_PhysicalObject::PlaySoundEvent(unsigned int uHash, float fVolume, int* piHandle, Tolva_Vector_3 const* pxPosition)
{
    Tolva_Sound_Event const* const pxEvent = uHash ? Tolva_Sound_Event_Storage::FindEvent(uHash) : nullptr;
    if (!pxEvent)
        return false;
    Tolva_Vector_3 const xPosition = pxPosition ? *pxPosition : GetCurrentPosition();
    // With a handle the caller holds the instance (to move or stop it);
    // without one it plays out and releases itself.
    Tolva_Sound_Event_System::PlayEvent(pxEvent, piHandle, &xPosition, fVolume, GetGuid(), 1.0f);
    return true;
}

void ZT_ClientEntity_PhysicalObject::StopSoundEvent(int* piHandle)
{
    if (piHandle)
        Tolva_Sound_Event_System::Stop(*piHandle, -1.0f, true);
}

// -------------------------------------------------------------------------
// Bullet camera.

unsigned int ZT_ClientEntity_PhysicalObject::GetBulletCamBlueprintHash() const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    return pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamBulletCam, 0) : 0u;
}

unsigned int ZT_ClientEntity_PhysicalObject::GetBulletCamSelectorBlueprintHash() const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    return pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamBulletCamSelector, 0) : 0u;
}

// The multiplayer value wins when it is set. With no blueprint or a 0 there, the ordinary bullet
// camera's hash is used, which may itself be 0.
unsigned int ZT_ClientEntity_PhysicalObject::GetMultiPlayerBulletCamBlueprintHash() const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    unsigned int const uHash = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamMPBulletCam, 0) : 0u;
    return uHash != 0 ? uHash : GetBulletCamBlueprintHash();
}

unsigned int ZT_ClientEntity_PhysicalObject::GetMultiPlayerBulletCamSelectorBlueprintHash() const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    unsigned int const uHash = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamMPBulletCamSelector, 0) : 0u;
    return uHash != 0 ? uHash : GetBulletCamSelectorBlueprintHash();
}

// -------------------------------------------------------------------------
// Sequence queries.

Tolva_Animation_Layer_SequenceManager* ZT_ClientEntity_PhysicalObject::GetActiveSequenceManager() const
{
    return GetLayerHandler() ? GetLayerHandler()->GetActiveSequenceManager() : nullptr;
}

// Covers both a running sequence and a queued one; the state value tells them apart. The handler
// is tested here, so the queries that call this one first can use it without a test of their own.
bool ZT_ClientEntity_PhysicalObject::IsSequenceActive() const
{
    return GetLayerHandler() && (GetLayerHandler()->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE) != 0;
}

// State 0xFFFF marks a sequence that has not started, so in progress and queued exclude each other
// and together make up active.
bool ZT_ClientEntity_PhysicalObject::IsSequenceInProgress() const
{
    return IsSequenceActive() && GetLayerHandler()->GetSequenceState() != 0xFFFF;
}

bool ZT_ClientEntity_PhysicalObject::IsSequenceInProgress(unsigned int uSequence) const
{
    return IsSequenceInProgress() && GetLayerHandler()->GetSequenceHash() == uSequence;
}

bool ZT_ClientEntity_PhysicalObject::IsSequenceQueued() const
{
    return IsSequenceActive() && GetLayerHandler()->GetSequenceState() == 0xFFFF;
}

// Asks the handler what it is waiting for instead of comparing the current hash, so it needs the
// handler test of its own.
bool ZT_ClientEntity_PhysicalObject::IsSequenceQueued(unsigned int uSequence) const
{
    return GetLayerHandler() && GetLayerHandler()->IsWaitingForSequence(uSequence);
}

bool ZT_ClientEntity_PhysicalObject::IsSequenceActive(unsigned int uSequence) const
{
    return IsSequenceQueued(uSequence) || IsSequenceInProgress(uSequence);
}

// With bFlag set this is the plain active test. Without it the sequence counts as over for the AI
// once its event flag has been hit, even while the animation plays on.
bool ZT_ClientEntity_PhysicalObject::IsSequenceActiveForAI(bool bFlag) const
{
    if (!IsSequenceActive() || bFlag)
        return IsSequenceActive();
    return !HasAIEventFlagBeenHit();
}

// The event flag is asked of the object and not of uSequence, so the sequence test has to come
// first.
bool ZT_ClientEntity_PhysicalObject::IsSequenceActiveForAI(unsigned int uSequence, bool bFlag) const
{
    return IsSequenceActive(uSequence) && (bFlag || !HasAIEventFlagBeenHit());
}
