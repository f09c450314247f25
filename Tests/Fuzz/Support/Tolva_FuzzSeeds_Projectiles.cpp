// Seeds of the projectile harnesses (part of tolva_fuzz_seeds).
// projectile_create_request: a thrown request, a held one and a request one
// byte short; an actor's throw whole, one without an orientation and one
// byte short. projectile_save_record: the writer's record with the saved
// flag set, an old record with its leading bool, a newer version and the
// writer's record without its last byte. projectile_client_messages: a
// first client update whole and one byte short, and to a made projectile an
// update, a throw whole and one byte short, a link, an impact and a
// triggered message.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Blueprint_ParameterEnumerator_CorpseItems.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ServerEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_ProjectileClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_Launch.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_SaveRecord.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Declared here by hand, not through a header, so the parameter list has to match the definition
// exactly; a mismatch would surface only at link time.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

// Requests and throws go to the same harness with no byte in front to tell them apart, unlike the
// client messages below, which start with a pick byte.
void ProjectileCreateRequests()
{
    ZT_Message_CreateGenericProjectile xThrown;
    xThrown.m_xPosition = Tolva_Vector_3(1.0f, -1.5f, 2.0f);
    xThrown.m_xVisualStartPosition = Tolva_Vector_3(1.0f, -1.6f, 2.1f);
    xThrown.m_xVelocity = Tolva_Vector_3(0.0f, -4.0f, 8.0f);
    xThrown.m_uBlueprintHash = 0xC0DE0001u;
    xThrown.m_uLauncherItemHash = 0xC0DE0002u;
    xThrown.m_bLaunchNow = true;
    // One buffer serves both requests. Put is handed a fresh vector copy each time, so writing the
    // held request over the thrown one leaves the earlier seeds as they were.
    unsigned char aucBytes[ZT_Message_CreateGenericProjectile::kuBytes];
    xThrown.Write(aucBytes);
    Put("projectile_create_request", "seed_thrown", Bytes(aucBytes, aucBytes + sizeof(aucBytes)));
    Put("projectile_create_request", "seed_short", Bytes(aucBytes, aucBytes + sizeof(aucBytes) - 1));
    // Copying keeps the positions and both hashes, so the held seed differs from the thrown one
    // only in velocity and the two flags.
    ZT_Message_CreateGenericProjectile xHeld = xThrown;
    xHeld.m_xVelocity = Tolva_Vector_3();
    xHeld.m_bLaunchNow = false;
    xHeld.m_bNoClientFuse = true;
    xHeld.Write(aucBytes);
    Put("projectile_create_request", "seed_held", Bytes(aucBytes, aucBytes + sizeof(aucBytes)));
    // A throw: u32, projectile guid, position, quaternion, velocity, multiplier, client fuse.
    float afThrow[12] = {1.0f, -1.5f, 2.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -4.0f, 8.0f, 1.0f, 3.0f};
    // Zero filling supplies the leading u32, which is never written. The guid takes bytes 4 to 7
    // and the twelve floats bytes 8 to 55, so kuThrowBytes must be at least 56 or the copies below
    // overrun the array.
    unsigned char aucThrow[ZT_ServerProjectile_Launch::kuThrowBytes] = {};
    unsigned int const uGuid = 4601u;
    std::memcpy(aucThrow + 4, &uGuid, 4);
    std::memcpy(aucThrow + 8, afThrow, sizeof(afThrow));
    Put("projectile_create_request", "seed_throw", Bytes(aucThrow, aucThrow + sizeof(aucThrow)));
    Put("projectile_create_request", "seed_throw_short", Bytes(aucThrow, aucThrow + sizeof(aucThrow) - 1));
    // Index 6 is the last quaternion component, after three position floats and three zeros. It
    // was the only nonzero one, so the quaternion now has length zero while position and velocity
    // stay valid. The floats must be copied into aucThrow again for this to reach the seed.
    afThrow[6] = 0.0f;
    std::memcpy(aucThrow + 8, afThrow, sizeof(afThrow));
    Put("projectile_create_request", "seed_throw_no_orientation", Bytes(aucThrow, aucThrow + sizeof(aucThrow)));
}

void ProjectileSaveRecords()
{
    ZT_ServerEntity_PhysicalObject xObject(ZT_ServerEntity_PhysicalObject::kusClassID, 4400u);
    Tolva_Chunk_Memory_Stream xBody(512u);
    // The qualified name bypasses virtual dispatch, so just the physical object's own part is
    // written. The records below put their version words and flags around it themselves.
    xObject.ZT_ServerEntity_PhysicalObject::WriteToChunkStream(xBody);
    // The stream's position after writing is the number of bytes used; the 512 given to the
    // constructor is not the record's length.
    Bytes const axBody(xBody.GetBuffer(), xBody.GetBuffer() + xBody.GetPosition());
    // Builds a record by hand around the shared body: version word, optional bool, body, optional
    // closing byte of 1. This gives layouts the current writer does not produce, and version and
    // layout are chosen separately, so the caller has to pair them correctly.
    auto Record = [&](unsigned int uVersion, bool bLeadingBool, bool bTail) {
        Tolva_Chunk_Memory_Stream xOut(512u);
        xOut << uVersion;
        if (bLeadingBool)
            xOut << true;
        Bytes axBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        axBytes.insert(axBytes.end(), axBody.begin(), axBody.end());
        if (bTail)
            axBytes.push_back(1);
        return axBytes;
    };
    // The current form comes from the save record's own WriteHead and WriteTail, so it follows the
    // writer when the format changes. The order head, body, tail is the layout itself; the
    // hand-built records keep their literal version numbers and do not follow.
    Tolva_Chunk_Memory_Stream xWritten(512u);
    ZT_ServerProjectile_SaveRecord::WriteHead(xWritten);
    xObject.ZT_ServerEntity_PhysicalObject::WriteToChunkStream(xWritten);
    ZT_ServerProjectile_SaveRecord::WriteTail(xWritten, true);
    Bytes const axWritten(xWritten.GetBuffer(), xWritten.GetBuffer() + xWritten.GetPosition());
    Put("projectile_save_record", "seed_written", axWritten);
    Put("projectile_save_record", "seed_v1", Record(1, true, false));
    Put("projectile_save_record", "seed_v3", Record(3, false, false));
    Put("projectile_save_record", "seed_newer", Record(5, false, true));
    Put("projectile_save_record", "seed_short", Bytes(axWritten.begin(), axWritten.end() - 1));
}

void ProjectileClientMessages()
{
    ZT_Message_GenericProjectileClientUpdate xUpdate;
    xUpdate.xProjectile.uBlueprintTypeHash = 0x818AD146u;
    xUpdate.xProjectile.uOwnerGuid = 4401u;
    xUpdate.xProjectile.xVisualStartPosition = Tolva_Vector_3(1.0f, -1.5f, 2.0f);
    xUpdate.xProjectile.xLaunchVelocity = Tolva_Vector_3(0.0f, -4.0f, 8.0f);
    xUpdate.xProjectile.uFlags = ZT_Message_ProjectileClientUpdate::kuFlagLaunched | ZT_Message_ProjectileClientUpdate::kuFlagExplosive;
    // The seed is the message's raw memory, so its size, padding and field order are those of the
    // struct in this build. Changing the struct changes these seeds.
    unsigned char const* pucUpdate = reinterpret_cast<unsigned char const*>(&xUpdate);
    // Puts the pick byte before uBytes raw bytes. The caller must make sure that puc really has
    // that many, since nothing here checks it.
    auto Picked = [](unsigned char ucPick, unsigned char const* puc, unsigned int uBytes) {
        Bytes axBytes{ucPick};
        axBytes.insert(axBytes.end(), puc, puc + uBytes);
        return axBytes;
    };
    Put("projectile_client_messages", "seed_create", Picked(0x00, pucUpdate, sizeof(xUpdate)));
    Put("projectile_client_messages", "seed_create_short", Picked(0x00, pucUpdate, sizeof(xUpdate) - 1));
    Put("projectile_client_messages", "seed_update", Picked(0x80, pucUpdate, sizeof(xUpdate)));
    // Two zero words, position, quaternion (0, 0, 0, 1) and velocity make 48 bytes. Unlike the
    // server's throw above, no multiplier or fuse follows. kuThrowBytes must not exceed 48, or
    // Picked reads past the array.
    float const afThrow[12] = {0.0f, 0.0f, 1.0f, -1.5f, 2.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -4.0f, 8.0f};
    unsigned char const* pucThrow = reinterpret_cast<unsigned char const*>(afThrow);
    Put("projectile_client_messages", "seed_throw", Picked(0x81, pucThrow, ZT_ClientProjectile_GenericProjectile::kuThrowBytes));
    Put("projectile_client_messages", "seed_throw_short", Picked(0x81, pucThrow, ZT_ClientProjectile_GenericProjectile::kuThrowBytes - 1));
    // The first word repeats the owner guid used in the update above.
    unsigned int const auLink[2] = {4401u, 0x1A7D2u};
    Put("projectile_client_messages", "seed_link", Picked(0x82, reinterpret_cast<unsigned char const*>(auLink), sizeof(auLink)));
    // Impact and triggered carry no payload, so the pick byte is the whole seed.
    Put("projectile_client_messages", "seed_impact", Bytes{0x84});
    Put("projectile_client_messages", "seed_triggered", Bytes{0x85});
}
} // namespace Tolva_FuzzSeeds

// ammo_crate: a crate record (version 4, and 3 and 0), the version-4 record
// one byte short and one with a count past 20, a client create stream whole
// and one byte short, and each message whole and one byte short.
namespace Tolva_FuzzSeeds
{
void AmmoCrateSeeds()
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    ZT_ServerEntity_AmmoCrate xCrate(4700u);
    // The empty initialiser zeroes every entry after the two set below. The count offset further
    // down relies on exactly two entries being written.
    ZT_Actor_DiscoveredCorpseItem axItems[ZT_ServerEntity_AmmoCrate::kuMaxEntries] = {};
    axItems[0] = {0xA770001u, -1.0f, 30, 0};
    axItems[1] = {0xA770002u, 2.5f, 1, 0};
    xCrate.SetGeneratedCrateItems(axItems);
    Tolva_Chunk_Memory_Stream xRecord(1024u);
    xCrate.WriteToChunkStream(xRecord);
    Bytes const axRecord(xRecord.GetBuffer(), xRecord.GetBuffer() + xRecord.GetPosition());
    Put("ammo_crate", "seed_record", Picked(0, axRecord));
    Put("ammo_crate", "seed_record_short", Short(Picked(0, axRecord)));
    Bytes axOld = axRecord;
    // Only the low byte of the leading version word changes: 04 00 00 00 becomes 03 00 00 00. This
    // works because the word is little-endian and the version fits in one byte.
    axOld[0] = 3;
    // Drops the record's last word, so the version 3 seed is four bytes shorter than the version 4
    // one.
    axOld.resize(axOld.size() - 4);
    Put("ammo_crate", "seed_record_v3", Picked(0, axOld));
    Bytes axV0 = axRecord;
    axV0[0] = 0;
    Put("ammo_crate", "seed_record_v0", Picked(0, axV0));
    // The count sits before the two entries and the three closing words.
    Bytes axCount = axRecord;
    // Counted back from the end: 12 bytes of closing words, two 12-byte entries and the 4 bytes of
    // the count itself, 40 in all. In a 100-byte record the count would start at byte 60. Another
    // entry in axItems or a new closing word moves it, and this sum must follow.
    unsigned int const uAt = static_cast<unsigned int>(axCount.size()) - 12u - 2u * 12u - 4u;
    unsigned int const uTooMany = 21;
    // The record keeps its length and its two entries, so the count of 21 is both over the limit
    // and more than the data behind it.
    std::memcpy(&axCount[uAt], &uTooMany, sizeof uTooMany);
    Put("ammo_crate", "seed_record_count", Picked(0, axCount));
    Tolva_Chunk_Memory_Stream xCreate(1024u);
    xCrate.WriteToClientCreateStream(xCreate);
    Bytes const axCreate(xCreate.GetBuffer(), xCreate.GetBuffer() + xCreate.GetPosition());
    Put("ammo_crate", "seed_create", Picked(1, axCreate));
    Put("ammo_crate", "seed_create_short", Short(Picked(1, axCreate)));
    // Each message is written into this one vector, so its seed has to be put before the next
    // Write.
    Bytes axPayload;
    ZT_AmmoCrate_SearchState xState{5515u, true, 4.0f, 3.8f};
    xState.Write(axPayload);
    // Picks from 2 up combine side and message kind: 2 + 2 * kind for the server, 3 + 2 * kind for
    // the client. Search is kind 2, giving 6 and 7; the contents message, kind 5, gives 13 on the
    // client side.
    Put("ammo_crate", "seed_search_server", Picked(2 + 2 * 2, axPayload));
    // Short is applied after Picked, so the payload loses its last byte and the pick byte stays.
    Put("ammo_crate", "seed_search_client", Short(Picked(3 + 2 * 2, axPayload)));
    ZT_AmmoCrate_TakeItem{0xA770001u, false}.Write(axPayload);
    Put("ammo_crate", "seed_taken", Picked(2 + 2 * 3, axPayload));
    ZT_AmmoCrate_RollRequest{5515u, 999u, 1.0f, -1.0f}.Write(axPayload);
    Put("ammo_crate", "seed_roll", Picked(2 + 2 * 4, axPayload));
    ZT_AmmoCrate_Contents xContents;
    // The same two items as in the crate above, without the fourth value.
    xContents.axEntries = {{0xA770001u, -1.0f, 30}, {0xA770002u, 2.5f, 1}};
    xContents.Write(axPayload);
    Put("ammo_crate", "seed_contents", Picked(3 + 2 * 5, axPayload));
    Put("ammo_crate", "seed_contents_short", Short(Picked(3 + 2 * 5, axPayload)));
    // Sets the payload's second byte, which is index 2 of the seed once the pick byte is in front,
    // to the same 21 as in the record seed.
    axPayload[1] = 21;
    Put("ammo_crate", "seed_contents_count", Picked(3 + 2 * 5, axPayload));
}
} // namespace Tolva_FuzzSeeds
