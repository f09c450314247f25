#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_SaveRecord.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace zt_actor_saverecord_test
{
typedef ZT_Actor_SaveRecord Record;
typedef std::vector<unsigned char> Bytes;

// A little-endian byte builder for records of any version.
struct Builder
{
    Bytes xBytes;
    template <class T>
    Builder& operator<<(T xValue)
    {
        unsigned char const* p = reinterpret_cast<unsigned char const*>(&xValue);
        xBytes.insert(xBytes.end(), p, p + sizeof(T));
        return *this;
    }
    Builder& operator<<(bool bValue) { return *this << static_cast<unsigned char>(bValue ? 1 : 0); }
    void Zeros(unsigned int uCount) { xBytes.insert(xBytes.end(), uCount, 0); }
    void Vector(float f) { *this << f << f + 1.0f << f + 2.0f; }
};

// The fields of the newest versions (no client data): the movement speed,
// the aim and movement directions, the dropped weapons, the body given up,
// no published pose.
void NewestTail(Builder& s, unsigned int v)
{
    if (v >= 91)
        s << 2;
    if (v >= 92)
        s << 0.6f << 0.0f << -0.8f << 0.0f << 0.0f << 0.0f;
    if (v >= 94)
        s << true;
    if (v >= 95)
        s << true;
    if (v >= 98)
        s << false;
}

// The body of a record of version v as that version wrote it (no client
// data, no earlier inventory or loadout contents), every field distinct.
Bytes OldBody(unsigned int v, unsigned int uPackedVehicle)
{
    Builder s;
    auto From = [v](unsigned int uFrom) { return v >= uFrom; };
    s << 0x10u << 7u << 0u << true;
    s.Vector(1.0f);
    for (int i = 0; i < 9; ++i)
        s << float(i);
    if (From(46))
        s << 0.5f;
    if (From(45))
    {
        s.Vector(4.0f);
        s.Vector(7.0f);
    }
    if (v <= 82)
        s.Zeros(20);
    s << 0.75f;
    if (v <= 82)
        s.Zeros(4);
    if (v <= 53)
        s << 0u << false;   // an empty old inventory, no second one
    s << 11u << 12u;
    if (From(58))
        s << 13u;
    if (From(54))
        s << 14u;
    if (From(64))
        s << 15u;
    if (v <= 53)
        s << 10u;            // an old loadout of a version with no body
    s << 2u;
    if (From(53))
        s << 5u << 0xABCu;
    s << 21u << 22u << 23u << 24u;
    if (From(44))
        s << 1.0f << 2.0f;
    if (From(52))
        s << 27u;
    if (From(65))
        s << 0.25f;
    if (From(56))
        s << 3 << 4;
    else
        s << uPackedVehicle;
    if (From(47))
        s << 0xFFu;
    s << true << false << 34u << 35u;
    if (From(51))
        s << 0.125f;
    s << 999u << 5 << 6 << false;
    if (v <= 47)
        s << false << false;
    if (From(43))
        s << true;
    if (From(48))
        s << true;
    if (From(71))
        s << true;
    if (v >= 50 && v <= 62)
        s.Zeros(13);
    if (From(59))
        s << 0.1f << 0.2f << 1u << 0xDEADu << -1.0f << 3u;
    if (v >= 60 && v <= 68)
    {
        s.Zeros(12);
        s << 2u;
        s.Zeros(8);
    }
    if (From(61))
        s << 4;
    if (From(62))
    {
        s << 1;
        s.Vector(10.0f);
    }
    if (v >= 67 && v <= 87)
        s.Zeros(4);
    if (From(67))
        s << 3u << 0.5f << 0.5f;
    if (From(68))
        s << static_cast<unsigned char>(9);
    if (From(70))
        s << 0.9f;
    if (From(72))
        s << 77u << true;
    if (From(73))
        s << true;
    if (From(89))
        s << true;
    if (From(77))
        s << true;
    bool const bHUD = From(74);
    if (bHUD)
    {
        s << true << true << true;
        if (From(80))
            s << true;
        if (From(81))
            s << true;
        if (From(84))
            s << true;
    }
    if (From(bHUD ? 80 : 78))
        s << 0x5EEDu;
    if (From(bHUD ? 80 : 79))
        s << 5555u;
    if (From(82))
        s << 0.3f;
    if (From(85))
        s << true;
    if (From(86))
        s << true << true << true << true << -7 << 88u;
    if (From(87))
        s << 72.0f;
    NewestTail(s, v);
    return s.xBytes;
}

// A record with constructed values that no stored field holds.
Record Constructed()
{
    Record xRecord;
    xRecord.iHeadLookState = -5;
    xRecord.uCorpseItemCount = 2;
    xRecord.axCorpseItems[0].uItemHash = 0x1234u;
    xRecord.bWaypointWeightsModified = false;
    xRecord.fHeartRate = -1.0f;
    xRecord.uRepairingVehicleGuid = 42;
    xRecord.iMovementSpeed = 3;
    xRecord.xAimDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xRecord.xMovementDirection = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    return xRecord;
}

// Reads a body followed by a sentinel word; the reader must stop at the
// sentinel.
bool ReadBody(Bytes xBody, unsigned int v, Record& rxRecord)
{
    unsigned int const uEnd = static_cast<unsigned int>(xBody.size());
    Builder xTail;
    xTail << 0xFEEDFACEu;
    xBody.insert(xBody.end(), xTail.xBytes.begin(), xTail.xBytes.end());
    Tolva_Chunk_Memory_Stream xStream(xBody.data(), static_cast<unsigned int>(xBody.size()));
    bool const bOk = rxRecord.ReadBody(xStream, v, 5501);
    EXPECT_EQ(uEnd, xStream.GetPosition()) << "version " << v;
    return bOk;
}

TEST(ZTActorSaveRecordVersions, EveryVersionReadsExactlyItsOwnFields)
{
    for (unsigned int v = Record::kuOldestVersion; v <= Record::kuVersion; ++v)
    {
        Record xRecord = Constructed();
        ASSERT_TRUE(ReadBody(OldBody(v, 0), v, xRecord)) << v;
        EXPECT_EQ(7u, xRecord.uPlayerInfoGuid) << v;
        EXPECT_EQ(2u, xRecord.uStance) << v;
        EXPECT_EQ(v >= 53 ? 5u : 0u, xRecord.uObstacleTraversalState) << v;
        EXPECT_EQ(v >= 61 ? 4 : 0, xRecord.iSkinIndex) << v;
        EXPECT_EQ(v >= 62 ? 1 : -5, xRecord.iHeadLookState) << v;
        EXPECT_EQ(v >= 80 || (v == 79 && !xRecord.bHUDState) ? 5555u : 999u, xRecord.uRepairingVehicleGuid) << v;
        EXPECT_EQ(v >= 87 ? 72.0f : -1.0f, xRecord.fHeartRate) << v;
        EXPECT_EQ(v >= 91 ? 2 : 3, xRecord.iMovementSpeed) << v;
        // Older records keep the directions the actor has (no movement
        // direction stands in the newest).
        EXPECT_EQ(v >= 92 ? -0.8f : 0.0f, xRecord.xAimDirection.z) << v;
        EXPECT_EQ(v >= 92 ? 0.0f : 1.0f, xRecord.xMovementDirection.y) << v;
        EXPECT_EQ(v >= 89, xRecord.bKnockOutPending) << v;
        EXPECT_EQ(v >= 94, xRecord.bWeaponsDropped) << v;
        EXPECT_EQ(v >= 95, xRecord.bBodyGivenUp) << v;
        EXPECT_EQ(v >= 47 ? 0x1Fu : 0u, xRecord.uDesignerFlags) << v;
        // Before 59 the items keep their count and lose their data.
        EXPECT_EQ(v >= 59 ? 1u : 2u, xRecord.uCorpseItemCount) << v;
        EXPECT_EQ(v >= 59 ? 0xDEADu : 0u, xRecord.axCorpseItems[0].uItemHash) << v;
        EXPECT_FALSE(xRecord.bClientData);
    }
}

TEST(ZTActorSaveRecordVersions, RecordsThatEndEarlyKeepTheLaterFields)
{
    Record x61 = Constructed();
    ASSERT_TRUE(ReadBody(OldBody(61, 0), 61, x61));
    EXPECT_EQ(4, x61.iSkinIndex);
    EXPECT_EQ(-5, x61.iHeadLookState);
    EXPECT_EQ(0.0f, x61.xHeadLookDirection.x);
    EXPECT_EQ(999u, x61.uRepairingVehicleGuid);

    Record x72 = Constructed();
    ASSERT_TRUE(ReadBody(OldBody(72, 0), 72, x72));
    EXPECT_TRUE(x72.bNavigationLock);
    EXPECT_FALSE(x72.bWaypointWeightsModified);

    Record x85 = Constructed();
    ASSERT_TRUE(ReadBody(OldBody(85, 0), 85, x85));
    EXPECT_TRUE(x85.bDressingSequencePending);
    EXPECT_FALSE(x85.abMirroredCDEF[0]);
    EXPECT_EQ(999u, x85.uKeptGuidE);
}

TEST(ZTActorSaveRecordVersions, PackedVehicleWordOfOlderRecords)
{
    struct Case
    {
        unsigned int v, uPacked, uType, uSeat;
    };
    Case const axCases[] = {
        {55, 0x0042u, 1, 0},    // 55 stored both one too high
        {55, 0x0000u, 63, 63},  // and wraps 0 to none
        {53, 0x0047u, 63, 1},   // type 7 is none below 55
        {54, 0x0203u, 3, 63},   // seat 8 is none
        {42, 0x0145u, 5, 5},
        {55, 0x0FFFu, 13, 9},   // wrapped past the ranges: held to them
    };
    for (Case const& rxCase : axCases)
    {
        Record xRecord;
        ASSERT_TRUE(ReadBody(OldBody(rxCase.v, rxCase.uPacked), rxCase.v, xRecord));
        EXPECT_EQ(rxCase.uType, xRecord.uVehicleType) << rxCase.v << " " << rxCase.uPacked;
        EXPECT_EQ(rxCase.uSeat, xRecord.uPassengerSeat) << rxCase.v << " " << rxCase.uPacked;
    }
}

Bytes Written(Record const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteHead(xOut);
    rxRecord.WriteBody(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

Record Full()
{
    Record xRecord;
    xRecord.uFirstFlags = 0x10010u;
    xRecord.uPlayerInfoGuid = 3;
    xRecord.uVehicleType = 13;
    xRecord.uPassengerSeat = 63;
    xRecord.bClientData = true;
    xRecord.auAppearanceWords[12] = 0xA5A5u;
    xRecord.bMoveData = true;
    xRecord.aucMoveData = Bytes(1024, 0x5A);
    xRecord.bAnimSaveData = true;
    xRecord.xAnimSaveData.m_uLayerState = 4;
    xRecord.xAnimSaveData.m_uSequenceState = 6;
    xRecord.xAnimSaveData.m_uGraphHash = 0x77u;
    xRecord.bLayerStates = true;
    xRecord.xLayerStates.m_axLayers.resize(2);
    xRecord.xLayerStates.m_axLayers[1].uGraphIndex = 5;
    xRecord.xLayerStates.m_axLayers[1].bTimed = true;
    xRecord.xLayerStates.m_axLayers[1].fTimer = 0.75f;
    xRecord.uCorpseItemCount = Record::kuMaxCorpseItems;
    xRecord.axCorpseItems[19] = {0xBEEFu, 2.5f, 4};
    xRecord.bHUDState = true;
    xRecord.abHUDStatics[4] = true;
    xRecord.uRepairingVehicleGuid = 5502;
    xRecord.fHeartRate = 95.0f;
    xRecord.iMovementSpeed = 1;
    xRecord.xAimDirection = Tolva_Vector_3(0.0f, 0.6f, 0.8f);
    xRecord.xMovementDirection = Tolva_Vector_3(-0.8f, 0.0f, 0.6f);
    // The client half turned a quarter about the vertical, aiming and
    // looking up and to its side.
    xRecord.xClientOrientation = Tolva_Matrix_3x3(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    xRecord.xClientAimDirection = Tolva_Vector_3(0.8f, -0.6f, 0.0f);
    xRecord.xClientCameraDirection = Tolva_Vector_3(0.6f, -0.8f, 0.0f);
    xRecord.bWeaponsDropped = true;
    xRecord.bBodyGivenUp = true;
    // The client half's body rig, its head still turning.
    xRecord.bBodyRig = true;
    xRecord.xBodyRig.fApparentAimYaw = 0.4f;
    xRecord.xBodyRig.fHeadYaw = -1.2f;
    xRecord.xBodyRig.iYawState = 4;
    xRecord.xBodyRig.bSmoothed = true;
    xRecord.xBodyRig.xHead.xTarget = Tolva_Vector_3(0.6f, 0.0f, 0.8f);
    xRecord.xBodyRig.xHead.fElapsed = 0.1f;
    xRecord.xBodyRig.xHead.fDuration = 0.65f;
    return xRecord;
}
// The body rig's bytes near the end of a record with client data, and the
// client half's stance and camera byte after them (no camera state), then
// the bytes of no shown and no published pose.
constexpr size_t kuBodyRigBytes = 206;
constexpr size_t kuPosesBytes = 2;
constexpr size_t kuClientHalfBytes = 17 + kuPosesBytes;

TEST(ZTActorSaveRecordNewest, RoundTripWithClientDataMoveBytesAndHUD)
{
    Bytes const xBytes = Written(Full());
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    unsigned int uVersion = 0;
    ASSERT_TRUE(Record::ReadHead(xIn, uVersion, 5501));
    EXPECT_EQ(98u, uVersion);
    Record xRead;
    ASSERT_TRUE(xRead.ReadBody(xIn, uVersion, 5501));
    EXPECT_EQ(xBytes.size(), xIn.GetPosition());
    EXPECT_EQ(Written(Full()), Written(xRead));
    ASSERT_TRUE(xRead.bLayerStates);
    ASSERT_EQ(2u, xRead.xLayerStates.m_axLayers.size());
    EXPECT_EQ(5u, xRead.xLayerStates.m_axLayers[1].uGraphIndex);
    EXPECT_EQ(0.75f, xRead.xLayerStates.m_axLayers[1].fTimer);
    EXPECT_EQ(13u, xRead.uVehicleType);
    EXPECT_EQ(63u, xRead.uPassengerSeat);
    EXPECT_EQ(1024u, xRead.aucMoveData.size());
    EXPECT_EQ(0x77u, xRead.xAnimSaveData.m_uGraphHash);
    EXPECT_EQ(0xBEEFu, xRead.axCorpseItems[19].uItemHash);
    EXPECT_EQ(1, xRead.iMovementSpeed);
    EXPECT_EQ(0.6f, xRead.xAimDirection.y);
    EXPECT_EQ(-0.8f, xRead.xMovementDirection.x);
    EXPECT_TRUE(xRead.bClientFacing);
    EXPECT_EQ(-1.0f, xRead.xClientOrientation.GetColumn(0).z);
    EXPECT_EQ(-0.6f, xRead.xClientAimDirection.y);
    EXPECT_EQ(0.6f, xRead.xClientCameraDirection.x);
    EXPECT_TRUE(xRead.bWeaponsDropped);
    EXPECT_TRUE(xRead.bBodyGivenUp);
    EXPECT_TRUE(xRead.bBodyRig);
    EXPECT_EQ(-1.2f, xRead.xBodyRig.fHeadYaw);
    EXPECT_EQ(4, xRead.xBodyRig.iYawState);
    EXPECT_TRUE(xRead.xBodyRig.bSmoothed);
    EXPECT_EQ(0.65f, xRead.xBodyRig.xHead.fDuration);
}

TEST(ZTActorSaveRecordNewest, WithoutClientHalfNoMoveOrAnimationData)
{
    Record xRecord = Full();
    xRecord.bClientData = false;
    Bytes const xBytes = Written(xRecord);
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    unsigned int uVersion = 0;
    ASSERT_TRUE(Record::ReadHead(xIn, uVersion, 5501));
    Record xRead = Full();
    xRead.bWeaponsDropped = false;
    ASSERT_TRUE(xRead.ReadBody(xIn, uVersion, 5501));
    EXPECT_FALSE(xRead.bMoveData);
    EXPECT_TRUE(xRead.aucMoveData.empty());
    EXPECT_FALSE(xRead.bAnimSaveData);
    // Nor the client half's facing, which only its data carries.
    EXPECT_FALSE(xRead.bClientFacing);
    // The dropped weapons are the server half's own: carried without it.
    EXPECT_TRUE(xRead.bWeaponsDropped);
    EXPECT_EQ(xBytes.size(), xIn.GetPosition());
}

// A client half's record of the version before its facing was held: read
// without it, so a load keeps turning that half as its server half.
TEST(ZTActorSaveRecordVersions, AClientHalfsFacingOnlyFromItsVersion)
{
    Bytes xBytes = Written(Full());
    xBytes.resize(xBytes.size() - 62 - kuBodyRigBytes - kuClientHalfBytes);
    xBytes[0] = 92;
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    unsigned int uVersion = 0;
    ASSERT_TRUE(Record::ReadHead(xIn, uVersion, 5501));
    ASSERT_EQ(92u, uVersion);
    Record xRead = Full();
    ASSERT_TRUE(xRead.ReadBody(xIn, uVersion, 5501));
    EXPECT_EQ(xBytes.size(), xIn.GetPosition());
    EXPECT_TRUE(xRead.bClientData);
    EXPECT_FALSE(xRead.bClientFacing);
}

TEST(ZTActorSaveRecordRefusals, VersionsOutsideTheRangeAndCutRecords)
{
    for (unsigned int v : {0u, 41u, Record::kuVersion + 1, 0xFFFFFFFFu})
    {
        Builder s;
        s << v;
        Tolva_Chunk_Memory_Stream xIn(s.xBytes.data(), static_cast<unsigned int>(s.xBytes.size()));
        unsigned int uVersion = 0;
        EXPECT_FALSE(Record::ReadHead(xIn, uVersion, 5501)) << v;
    }
    // Every cut of a whole record fails, wherever it falls.
    Bytes const xBytes = Written(Full());
    for (size_t uCut = 4; uCut < xBytes.size(); uCut += 7)
    {
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(uCut));
        unsigned int uVersion = 0;
        ASSERT_TRUE(Record::ReadHead(xIn, uVersion, 5501));
        Record xRead;
        EXPECT_FALSE(xRead.ReadBody(xIn, uVersion, 5501)) << uCut;
    }
}

TEST(ZTActorSaveRecordRefusals, CountsAndLengthsPastTheirLimits)
{
    // A movement speed that is none of idle, walk, run or sprint: refused.
    for (int iSpeed : {-1, 4, 1000})
    {
        Bytes xBody = OldBody(91, 0);
        std::memcpy(xBody.data() + xBody.size() - 4, &iSpeed, 4);
        Tolva_Chunk_Memory_Stream xIn(xBody.data(), static_cast<unsigned int>(xBody.size()));
        Record xRead;
        EXPECT_FALSE(xRead.ReadBody(xIn, 91, 5501)) << iSpeed;
    }
    // An aim past the setter's clamps or not finite, a movement direction
    // neither of unit length nor of none: refused; the directions as the
    // setters leave them are read.
    float const fNaN = std::numeric_limits<float>::quiet_NaN(), fInfinity = std::numeric_limits<float>::infinity();
    struct DirectionCase
    {
        float afAim[3];
        float afMovement[3];
        bool bRead;
    };
    for (DirectionCase const& rxCase : std::vector<DirectionCase>{{{0, 0, 1}, {0, 0, 0}, true},
                                                                  {{0, 0, -0.5f}, {0.6f, 0, 0.8f}, true},
                                                                  {{0, 0, 0}, {0, 0, 1}, true},
                                                                  {{0, 0, 1.01f}, {0, 0, 1}, false},
                                                                  {{-2, 0, 0}, {0, 0, 1}, false},
                                                                  {{fNaN, 0, 1}, {0, 0, 1}, false},
                                                                  {{0, 0, fInfinity}, {0, 0, 1}, false},
                                                                  {{0, 0, 1}, {0, 0.5f, 0}, false},
                                                                  {{0, 0, 1}, {0, 0, fNaN}, false}})
    {
        Bytes xBody = OldBody(92, 0);
        std::memcpy(xBody.data() + xBody.size() - 24, rxCase.afAim, 12);
        std::memcpy(xBody.data() + xBody.size() - 12, rxCase.afMovement, 12);
        Tolva_Chunk_Memory_Stream xIn(xBody.data(), static_cast<unsigned int>(xBody.size()));
        Record xRead;
        EXPECT_EQ(rxCase.bRead, xRead.ReadBody(xIn, 92, 5501)) << rxCase.afAim[2] << " " << rxCase.afMovement[1];
    }
    // The client half's facing: one whose columns are not of unit length or
    // not square to each other or not finite, an aim past the clamps, or a
    // look direction neither of unit length nor of none: refused. Each case
    // names the facing's first column, the aim and the look direction.
    struct FacingCase
    {
        float afFirstColumn[3];
        float afAim[3];
        float afLook[3];
        bool bRead;
    };
    for (FacingCase const& rxCase : std::vector<FacingCase>{{{1, 0, 0}, {0, 0, 1}, {0, 0, 1}, true},
                                                            {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}, true},
                                                            {{0.9f, 0, 0}, {0, 0, 1}, {0, 0, 1}, false},
                                                            {{0.6f, 0.8f, 0}, {0, 0, 1}, {0, 0, 1}, false},
                                                            {{fNaN, 0, 0}, {0, 0, 1}, {0, 0, 1}, false},
                                                            {{1, 0, 0}, {0, fInfinity, 0}, {0, 0, 1}, false},
                                                            {{1, 0, 0}, {0, 0, 1}, {0, 0, 0.5f}, false},
                                                            {{1, 0, 0}, {0, 0, 1}, {fNaN, 0, 0}, false}})
    {
        Bytes xBody = Written(Full());
        xBody.erase(xBody.begin(), xBody.begin() + 4);
        unsigned char* const pucFacing = xBody.data() + xBody.size() - 62 - kuBodyRigBytes - kuClientHalfBytes;
        float const afIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::memcpy(pucFacing, afIdentity, 36);
        for (int i = 0; i < 3; ++i)
            std::memcpy(pucFacing + 12 * i, &rxCase.afFirstColumn[i], 4);
        std::memcpy(pucFacing + 36, rxCase.afAim, 12);
        std::memcpy(pucFacing + 48, rxCase.afLook, 12);
        Tolva_Chunk_Memory_Stream xIn(xBody.data(), static_cast<unsigned int>(xBody.size()));
        Record xRead;
        EXPECT_EQ(rxCase.bRead, xRead.ReadBody(xIn, 95, 5501))
            << rxCase.afFirstColumn[0] << " " << rxCase.afFirstColumn[1] << " " << rxCase.afAim[1] << " " << rxCase.afLook[2];
        EXPECT_EQ(rxCase.bRead, xRead.bClientFacing);
    }
    // The weapons-dropped byte: 0 and 1 are read, any other refused.
    for (unsigned char ucDropped : {0, 1, 2, 0xFF})
    {
        Bytes xBody = OldBody(94, 0);
        xBody.back() = ucDropped;
        Tolva_Chunk_Memory_Stream xIn(xBody.data(), static_cast<unsigned int>(xBody.size()));
        Record xRead;
        xRead.bWeaponsDropped = ucDropped == 0;
        EXPECT_EQ(ucDropped <= 1, xRead.ReadBody(xIn, 94, 5501)) << int(ucDropped);
        if (ucDropped <= 1)
            EXPECT_EQ(ucDropped == 1, xRead.bWeaponsDropped);
    }
    // The body-given-up byte likewise; a record before it says the body
    // was kept, whatever the record held before the read.
    for (unsigned char ucGivenUp : {0, 1, 2, 0xFF})
    {
        Bytes xBody = OldBody(95, 0);
        xBody.back() = ucGivenUp;
        Tolva_Chunk_Memory_Stream xIn(xBody.data(), static_cast<unsigned int>(xBody.size()));
        Record xRead;
        xRead.bBodyGivenUp = ucGivenUp == 0;
        EXPECT_EQ(ucGivenUp <= 1, xRead.ReadBody(xIn, 95, 5501)) << int(ucGivenUp);
        if (ucGivenUp <= 1)
            EXPECT_EQ(ucGivenUp == 1, xRead.bBodyGivenUp);
    }
    {
        Bytes xBody = OldBody(94, 0);
        Tolva_Chunk_Memory_Stream xIn(xBody.data(), static_cast<unsigned int>(xBody.size()));
        Record xRead;
        xRead.bBodyGivenUp = true;
        EXPECT_TRUE(xRead.ReadBody(xIn, 94, 5501));
        EXPECT_FALSE(xRead.bBodyGivenUp);
    }
    // 21 corpse items: refused.
    {
        Bytes xBody = OldBody(89, 0);
        // The item count of OldBody(89) follows the two search progresses.
        Builder xProgress;
        xProgress << 0.1f << 0.2f << 1u;
        auto it = std::search(xBody.begin(), xBody.end(), xProgress.xBytes.begin(), xProgress.xBytes.end());
        ASSERT_NE(xBody.end(), it);
        it[8] = 21;
        Tolva_Chunk_Memory_Stream xIn(xBody.data(), static_cast<unsigned int>(xBody.size()));
        Record xRead;
        EXPECT_FALSE(xRead.ReadBody(xIn, 89, 5501));
    }
    // Move data of 1,025 bytes, and a length past the bytes left: refused.
    for (unsigned int uLength : {1025u, 1024u})
    {
        Record xRecord = Full();
        xRecord.aucMoveData.assign(8, 0x5A);
        Bytes xBytes = Written(xRecord);
        Builder xEight;
        xEight << true << 8u;
        auto it = std::search(xBytes.begin(), xBytes.end(), xEight.xBytes.begin(), xEight.xBytes.end());
        ASSERT_NE(xBytes.end(), it);
        Builder xLength;
        xLength << uLength;
        std::copy(xLength.xBytes.begin(), xLength.xBytes.end(), it + 1);
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        unsigned int uVersion = 0;
        ASSERT_TRUE(Record::ReadHead(xIn, uVersion, 5501));
        Record xRead;
        EXPECT_FALSE(xRead.ReadBody(xIn, uVersion, 5501)) << uLength;
    }
}

// The client half's body rig: read as written; a damaged one refuses the
// record (each case writes one value at an offset into the rig's bytes);
// a record of the version before it reads none.
TEST(ZTActorSaveRecordRefusals, TheBodyRigsValuesAreHeldToTheRigsOwnRanges)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct RigCase
    {
        char const* szWhat;
        size_t uOffset;   // into the rig's bytes
        bool bByte;
        float fValue;
        int iValue;
        bool bRead;
    };
    constexpr size_t kuHeadElapsed = kuBodyRigBytes - 8;
    for (RigCase const& rxCase : std::vector<RigCase>{{"as written", 1, false, 0.4f, 0, true},
                                                      {"held byte 2", 0, true, 0.0f, 2, false},
                                                      {"aim yaw not finite", 1, false, fNaN, 0, false},
                                                      {"aim yaw past two turns", 1, false, 13.0f, 0, false},
                                                      {"yaw state 3", 21, false, 0.0f, 3, false},
                                                      {"desired aim past 1", 25, false, 1.5f, 0, false},
                                                      {"smoothed byte 2", 97, true, 0.0f, 2, false},
                                                      {"head past its duration", kuHeadElapsed, false, 0.7f, 0, false},
                                                      {"head time negative", kuHeadElapsed, false, -0.1f, 0, false},
                                                      {"head duration past a minute", kuHeadElapsed + 4, false, 61.0f, 0, false}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        Bytes xBytes = Written(Full());
        unsigned char* const pucAt = xBytes.data() + xBytes.size() - kuClientHalfBytes - kuBodyRigBytes + rxCase.uOffset;
        if (rxCase.bByte)
            *pucAt = static_cast<unsigned char>(rxCase.iValue);
        else if (rxCase.uOffset == 21)
            std::memcpy(pucAt, &rxCase.iValue, 4);
        else
            std::memcpy(pucAt, &rxCase.fValue, 4);
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        unsigned int uVersion = 0;
        ASSERT_TRUE(Record::ReadHead(xIn, uVersion, 5501));
        Record xRead;
        EXPECT_EQ(rxCase.bRead, xRead.ReadBody(xIn, uVersion, 5501));
        if (rxCase.bRead)
            EXPECT_TRUE(xRead.bBodyRig);
    }
    // A client half without a rig writes its byte alone.
    Record xNoRig = Full();
    xNoRig.bBodyRig = false;
    EXPECT_EQ(Written(Full()).size() - kuBodyRigBytes + 1, Written(xNoRig).size());
    Bytes xBytes = Written(Full());
    xBytes.resize(xBytes.size() - kuBodyRigBytes - kuClientHalfBytes);
    xBytes[0] = 95;
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    unsigned int uVersion = 0;
    ASSERT_TRUE(Record::ReadHead(xIn, uVersion, 5501));
    Record xRead = Full();
    ASSERT_TRUE(xRead.ReadBody(xIn, uVersion, 5501));
    EXPECT_EQ(xBytes.size(), xIn.GetPosition());
    EXPECT_FALSE(xRead.bBodyRig);
}

// A local player's half standing while its server half crouches (its
// request to crouch waiting), its camera blending from the third-person camera to the first aiming camera.
Record WithCamera()
{
    Record xRecord = Full();
    xRecord.uClientStance = 2;
    xRecord.uClientPreviousStance = 0;
    xRecord.uClientRequestedStance = 0;
    xRecord.fClientStanceTimer = 3.5f;
    xRecord.bCameraHandler = true;
    ZT_Camera_HandlerState& x = xRecord.xCameraHandler;
    x.uCurrent = 4;
    x.uPrevious = 0;
    x.uReported = 0;
    x.bBlending = true;
    x.bFirstUpdate = false;
    x.bLookAtInUse = true;
    x.fBlendElapsed = 0.1f;
    x.fBlendDuration = 0.4f;
    x.fBlendWeight = 0.25f;
    x.fSmoothedCollisionDistance = 2.5f;
    x.xLookAtPoint = Tolva_Vector_3(0.5f, -1.6f, 12.0f);
    x.xDataPosition = Tolva_Vector_3(0.1f, -1.5f, -11.0f);
    x.fDataHalfVerticalFOV = 0.4f;
    x.fDataNearClip = 0.1f;
    x.xCurrent.xDirection = Tolva_Vector_3(0.0f, -0.6f, 0.8f);
    x.xCurrent.fFOV = 0.6f;
    x.xCurrent.fEmergeWeight = 0.5f;
    x.xCurrent.uLastSet = 8;
    x.xPrevious.xLaggedPivot = Tolva_Vector_3(0.0f, -1.4f, -11.5f);
    x.xPrevious.uLastSet = 11;
    return xRecord;
}
// The client half's stance and the camera state's bytes after the rig (and
// those of no poses).
constexpr size_t kuCameraStateBytes = 16 + 1 + 112 + 2 * 231 + kuPosesBytes;

// The client half's own stance and the local player's camera handler: read
// as written; a damaged one refuses the record (each case writes one value
// at an offset into the bytes after the rig, the camera in use's from 129,
// the one blended from's from 360); a record of the version before them
// reads neither, and one whose camera blends from none holds one camera.
TEST(ZTActorSaveRecordRefusals, TheClientHalfsStanceAndCameraAreHeldToTheirRanges)
{
    Bytes const xWritten = Written(WithCamera());
    ASSERT_EQ(Written(Full()).size() - kuClientHalfBytes + kuCameraStateBytes, xWritten.size());
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct TailCase
    {
        char const* szWhat;
        size_t uOffset;   // into the bytes after the rig
        int iKind;        // 0 a float, 1 a word, 2 a byte
        float fValue;
        unsigned int uValue;
        bool bRead;
    };
    constexpr size_t kuCurrent = 129, kuPrevious = 360;
    for (TailCase const& rxCase : std::vector<TailCase>{{"as written", 12, 0, 3.5f, 0, true},
                                                        {"stance 4", 0, 1, 0.0f, 4, false},
                                                        {"previous stance 7", 4, 1, 0.0f, 7, false},
                                                        {"no stance asked for", 8, 1, 0.0f, 4, true},
                                                        {"stance asked for 5", 8, 1, 0.0f, 5, false},
                                                        {"stance time negative", 12, 0, -1.0f, 0, false},
                                                        {"camera byte 2", 16, 2, 0.0f, 2, false},
                                                        {"camera in use 13", 17, 1, 0.0f, 13, false},
                                                        {"blended from 14", 21, 1, 0.0f, 14, false},
                                                        {"reported type 14", 25, 1, 0.0f, 14, false},
                                                        {"blending byte 2", 29, 2, 0.0f, 2, false},
                                                        {"blend past a minute", 37, 0, 61.0f, 0, false},
                                                        {"weight past 1", 41, 0, 1.5f, 0, false},
                                                        {"smoothed distance -0.5", 45, 0, -0.5f, 0, false},
                                                        {"look direction not finite", 49, 0, fNaN, 0, false},
                                                        {"data field of view 0", 121, 0, 0.0f, 0, false},
                                                        {"camera past 1e6 m", kuCurrent, 0, 2e6f, 0, false},
                                                        {"camera direction past 1", kuCurrent + 12, 0, 1.5f, 0, false},
                                                        {"camera field of view 4", kuCurrent + 60, 0, 4.0f, 0, false},
                                                        {"just-begun byte 2", kuCurrent + 132, 2, 0.0f, 2, false},
                                                        {"emerge weight past 1", kuCurrent + 221, 0, 1.5f, 0, false},
                                                        {"aiming set 8", kuCurrent + 227, 1, 0.0f, 8, true},
                                                        {"aiming set 9", kuCurrent + 227, 1, 0.0f, 9, false},
                                                        {"third-person set 12", kuPrevious + 227, 1, 0.0f, 12, false}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        Bytes xBytes = xWritten;
        unsigned char* const pucAt = xBytes.data() + xBytes.size() - kuCameraStateBytes + rxCase.uOffset;
        if (rxCase.iKind == 2)
            *pucAt = static_cast<unsigned char>(rxCase.uValue);
        else if (rxCase.iKind == 1)
            std::memcpy(pucAt, &rxCase.uValue, 4);
        else
            std::memcpy(pucAt, &rxCase.fValue, 4);
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        unsigned int uVersion = 0;
        ASSERT_TRUE(Record::ReadHead(xIn, uVersion, 5501));
        Record xRead;
        ASSERT_EQ(rxCase.bRead, xRead.ReadBody(xIn, uVersion, 5501));
        if (!rxCase.bRead)
            continue;
        EXPECT_EQ(xBytes.size(), xIn.GetPosition());
        EXPECT_TRUE(xRead.bClientStance);
        EXPECT_EQ(2u, xRead.uClientStance);
        EXPECT_EQ(3.5f, xRead.fClientStanceTimer);
        ASSERT_TRUE(xRead.bCameraHandler);
        EXPECT_EQ(4u, xRead.xCameraHandler.uCurrent);
        EXPECT_EQ(0.25f, xRead.xCameraHandler.fBlendWeight);
        EXPECT_EQ(-0.6f, xRead.xCameraHandler.xCurrent.xDirection.y);
        EXPECT_EQ(-1.4f, xRead.xCameraHandler.xPrevious.xLaggedPivot.y);
        EXPECT_EQ(11u, xRead.xCameraHandler.xPrevious.uLastSet);
    }
    // A camera blended from none: the one camera's bytes.
    Record xAlone = WithCamera();
    xAlone.xCameraHandler.uPrevious = 13;
    EXPECT_EQ(xWritten.size() - 231, Written(xAlone).size());
    // The version before: neither is read, whatever the record held.
    Bytes xOlder = xWritten;
    xOlder.resize(xOlder.size() - kuCameraStateBytes);
    xOlder[0] = 96;
    Tolva_Chunk_Memory_Stream xIn(xOlder.data(), static_cast<unsigned int>(xOlder.size()));
    unsigned int uVersion = 0;
    ASSERT_TRUE(Record::ReadHead(xIn, uVersion, 5501));
    Record xRead = WithCamera();
    ASSERT_TRUE(xRead.ReadBody(xIn, uVersion, 5501));
    EXPECT_EQ(xOlder.size(), xIn.GetPosition());
    EXPECT_FALSE(xRead.bClientStance);
    EXPECT_FALSE(xRead.bCameraHandler);
}

// An AI half walking two frames behind its server half: the pose it shows,
// its interpolator's two-slot spline ring holding the one sample its
// worker gave it, and the pose its server half published last.
Record WithPoses()
{
    Record xRecord = Full();
    xRecord.bShownPose = true;
    xRecord.xShownPosition = Tolva_Vector_3(14.55f, -0.002f, -17.28f);
    xRecord.xShownVelocity = Tolva_Vector_3(0.6f, 0.0f, -1.3f);
    Tolva_PosAndOriInterpolator_State& x = xRecord.xShownInterpolator;
    x.uTotalEntries = 2;
    x.bSpline = true;
    x.iNewest = -1;
    x.axSamples[0].xPosition = Tolva_Vector_3(14.57f, -0.002f, -17.32f);
    x.axSamples[0].xOrientation = Tolva_Quat(0.0f, 0.6f, 0.0f, 0.8f);
    x.axSamples[0].fTime = 4.8333f;
    x.axSamples[0].xVelocity = Tolva_Vector_3(0.55f, 0.0f, -1.35f);
    xRecord.bPublishedPose = true;
    xRecord.xPublishedPosition = Tolva_Vector_3(14.59f, -0.002f, -17.37f);
    xRecord.xPublishedVelocity = Tolva_Vector_3(0.5f, 0.0f, -1.4f);
    return xRecord;
}
// The poses' bytes at the end: the shown pose's byte, place, facing and
// velocity, the ring's head and its two slots, then the published pose's
// byte, place, facing and velocity.
constexpr size_t kuRingAt = 61, kuSlotBytes = 44, kuPublishedAt = kuRingAt + 10 + 2 * kuSlotBytes;
constexpr size_t kuPosesWithBoth = kuPublishedAt + 61;

// The shown and published poses: read as written; a damaged one refuses
// the record (each case writes one value at an offset into the poses'
// bytes); a record of the version before reads neither, and one without
// the client data holds the published pose alone.
TEST(ZTActorSaveRecordRefusals, TheShownAndPublishedPosesAreHeldToTheirRanges)
{
    Bytes const xWritten = Written(WithPoses());
    ASSERT_EQ(Written(Full()).size() - kuPosesBytes + kuPosesWithBoth, xWritten.size());
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct PoseCase
    {
        char const* szWhat;
        size_t uOffset;   // into the poses' bytes
        int iKind;        // 0 a float, 1 a word, 2 a byte
        float fValue;
        int iValue;
        bool bRead;
    };
    constexpr size_t kuSlot = kuRingAt + 10;
    for (PoseCase const& rxCase : std::vector<PoseCase>{{"as written", kuSlot + 28, 0, 4.8333f, 0, true},
                                                        {"shown byte 2", 0, 2, 0.0f, 2, false},
                                                        {"shown place past 1e6", 1, 0, 2e6f, 0, false},
                                                        {"shown facing stretched", 13, 0, 2.0f, 0, false},
                                                        {"shown velocity not finite", 49, 0, fNaN, 0, false},
                                                        {"ring of 1", kuRingAt, 1, 0.0f, 1, false},
                                                        {"ring of 17", kuRingAt, 1, 0.0f, 17, false},
                                                        {"spline byte 2", kuRingAt + 4, 2, 0.0f, 2, false},
                                                        {"newest slot 2 of 2", kuRingAt + 5, 1, 0.0f, 2, false},
                                                        {"newest -3", kuRingAt + 5, 1, 0.0f, -3, false},
                                                        {"newest slot 1", kuRingAt + 5, 1, 0.0f, 1, true},
                                                        {"wrapped byte 2", kuRingAt + 9, 2, 0.0f, 2, false},
                                                        {"slot place not finite", kuSlot, 0, fNaN, 0, false},
                                                        {"slot orientation too long", kuSlot + 12, 0, 0.7f, 0, false},
                                                        {"slot time past 1e7 s", kuSlot + 28, 0, -2e7f, 0, false},
                                                        {"slot velocity past 1e6", kuSlot + 32, 0, 2e6f, 0, false},
                                                        {"second slot orientation of none", kuSlot + kuSlotBytes + 24, 0, 0.0f, 0, false},
                                                        {"published byte 2", kuPublishedAt, 2, 0.0f, 2, false},
                                                        {"published place not finite", kuPublishedAt + 1, 0, fNaN, 0, false},
                                                        {"published facing stretched", kuPublishedAt + 13, 0, 2.0f, 0, false},
                                                        {"published velocity past 1e6", kuPublishedAt + 49, 0, -2e6f, 0, false}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        Bytes xBytes = xWritten;
        unsigned char* const pucAt = xBytes.data() + xBytes.size() - kuPosesWithBoth + rxCase.uOffset;
        if (rxCase.iKind == 2)
            *pucAt = static_cast<unsigned char>(rxCase.iValue);
        else if (rxCase.iKind == 1)
            std::memcpy(pucAt, &rxCase.iValue, 4);
        else
            std::memcpy(pucAt, &rxCase.fValue, 4);
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        unsigned int uVersion = 0;
        ASSERT_TRUE(Record::ReadHead(xIn, uVersion, 19760));
        Record xRead;
        ASSERT_EQ(rxCase.bRead, xRead.ReadBody(xIn, uVersion, 19760));
        if (!rxCase.bRead)
            continue;
        EXPECT_EQ(xBytes.size(), xIn.GetPosition());
        ASSERT_TRUE(xRead.bShownPose);
        EXPECT_EQ(14.55f, xRead.xShownPosition.x);
        EXPECT_EQ(-1.3f, xRead.xShownVelocity.z);
        EXPECT_EQ(2u, xRead.xShownInterpolator.uTotalEntries);
        EXPECT_TRUE(xRead.xShownInterpolator.bSpline);
        EXPECT_EQ(0.6f, xRead.xShownInterpolator.axSamples[0].xOrientation.y);
        EXPECT_EQ(4.8333f, xRead.xShownInterpolator.axSamples[0].fTime);
        EXPECT_EQ(-1.35f, xRead.xShownInterpolator.axSamples[0].xVelocity.z);
        ASSERT_TRUE(xRead.bPublishedPose);
        EXPECT_EQ(-17.37f, xRead.xPublishedPosition.z);
        EXPECT_EQ(-1.4f, xRead.xPublishedVelocity.z);
    }
    // A writer holds back a pose its reader would refuse (none follows).
    Record xStretched = WithPoses();
    xStretched.xShownInterpolator.axSamples[1].xOrientation = Tolva_Quat(0.0f, 0.0f, 0.0f, 2.0f);
    xStretched.xPublishedVelocity.x = fNaN;
    EXPECT_EQ(Written(Full()), Written(xStretched));
    // The version before: neither is read, whatever the record held.
    Bytes xOlder = xWritten;
    xOlder.resize(xOlder.size() - kuPosesWithBoth);
    xOlder[0] = 97;
    Tolva_Chunk_Memory_Stream xIn(xOlder.data(), static_cast<unsigned int>(xOlder.size()));
    unsigned int uVersion = 0;
    ASSERT_TRUE(Record::ReadHead(xIn, uVersion, 19760));
    Record xRead = WithPoses();
    ASSERT_TRUE(xRead.ReadBody(xIn, uVersion, 19760));
    EXPECT_EQ(xOlder.size(), xIn.GetPosition());
    EXPECT_FALSE(xRead.bShownPose);
    EXPECT_FALSE(xRead.bPublishedPose);
    // Without the client data: the published pose alone, read as written.
    Record xServerOnly = WithPoses();
    xServerOnly.bClientData = false;
    Bytes const xServerBytes = Written(xServerOnly);
    Tolva_Chunk_Memory_Stream xServerIn(xServerBytes.data(), static_cast<unsigned int>(xServerBytes.size()));
    ASSERT_TRUE(Record::ReadHead(xServerIn, uVersion, 19760));
    Record xServerRead;
    ASSERT_TRUE(xServerRead.ReadBody(xServerIn, uVersion, 19760));
    EXPECT_EQ(xServerBytes.size(), xServerIn.GetPosition());
    EXPECT_FALSE(xServerRead.bShownPose);
    ASSERT_TRUE(xServerRead.bPublishedPose);
    EXPECT_EQ(14.59f, xServerRead.xPublishedPosition.x);
}

// A damaged layer state record fails the actor's record, as a damaged
// sequence record does: the actor keeps what it held.
TEST(ZTActorSaveRecordRefusals, ADamagedLayerStateRecordFailsTheRecord)
{
    Record xRecord = Full();
    Bytes xBytes = Written(xRecord);
    float const fTimer = 0.75f, fDamaged = 1.5f;
    unsigned char aucTimer[4], aucDamaged[4];
    std::memcpy(aucTimer, &fTimer, 4);
    std::memcpy(aucDamaged, &fDamaged, 4);
    auto const it = std::search(xBytes.begin(), xBytes.end(), std::begin(aucTimer), std::end(aucTimer));
    ASSERT_NE(xBytes.end(), it);
    std::copy(std::begin(aucDamaged), std::end(aucDamaged), it);
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    unsigned int uVersion = 0;
    ASSERT_TRUE(Record::ReadHead(xIn, uVersion, 5501));
    Record xRead;
    EXPECT_FALSE(xRead.ReadBody(xIn, uVersion, 5501));
}
} // namespace zt_actor_saverecord_test
