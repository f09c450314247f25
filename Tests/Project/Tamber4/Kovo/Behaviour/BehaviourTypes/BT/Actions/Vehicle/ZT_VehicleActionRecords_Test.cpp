/*
 * Checks that the vehicle action records and the saved states of their behaviours read each listed
 * version at its exact length, and refuse short or invalid data. CheckLayouts writes a fresh
 * object in the newest version, reshapes those bytes into each older layout and reads them into
 * new objects. The second test damages one saved time and then has the factory make every record
 * type. Console output is captured because refusals are also recognised by their message.
 */
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Vehicle/ZT_BehaviourParams_BTA_VehicleActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_CarTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_HalfTrackMachineGun.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_TankMachineGun.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_TankTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_VehicleMovement.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_RecordBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zt_vehicleactionrecords_test
{
using namespace zt_record_bytes_test;

// Every version a reader takes: the bytes after the action base record it
// reads (-1: refused with a console line).
struct Layout
{
    unsigned int uVersion;
    int iFieldBytes;
};

// Args carries what the constructor of T needs: the brain for a behaviour, nothing for a record.
template <class T, class... Args>
void CheckLayouts(char const* szName, unsigned int uNewest, std::vector<Layout> const& raxLayouts, Args&... rxArgs)
{
    SCOPED_TRACE(szName);
    T xWritten(rxArgs...);
    Bytes const aucWritten = RecordOf(xWritten);
    // Only the first byte of the version is compared, which is enough while versions stay below
    // 256.
    EXPECT_EQ(aucWritten[0], uNewest);
    int iNewestFields = 0;
    // The list must contain uNewest; otherwise this stays 0 and the field bytes are counted as
    // part of the base below.
    for (Layout const& rxLayout : raxLayouts)
        iNewestFields = rxLayout.uVersion == uNewest ? rxLayout.iFieldBytes : iNewestFields;
    // What remains is the version and the base record, the part shared by the layouts. A saved
    // tank turret ends in 16 field bytes, so its base is the written size less 16.
    size_t const uBase = aucWritten.size() - static_cast<size_t>(iNewestFields);
    for (Layout const& rxLayout : raxLayouts)
    {
        SCOPED_TRACE(rxLayout.uVersion);
        Bytes aucOld = WithVersion(aucWritten, rxLayout.uVersion);
        // The newest bytes are cut or padded with zeros to the old length: for the tank turret,
        // version 4 keeps 7 of 16 and version 8 gains 5. This tests lengths, not the values an old
        // field would hold.
        aucOld.resize(uBase + static_cast<size_t>(std::max(rxLayout.iFieldBytes, 0)), 0);
        T xBack(rxArgs...);
        unsigned int uPosition = 0;
        testing::internal::CaptureStdout();
        bool const bRead = ReadInto(xBack, aucOld, uPosition);
        std::string const szOut = testing::internal::GetCapturedStdout();
        if (rxLayout.iFieldBytes < 0)
        {
            EXPECT_FALSE(bRead);
            EXPECT_NE(szOut.find("is not read"), std::string::npos);
            continue;
        }
        EXPECT_TRUE(bRead);
        EXPECT_EQ(uPosition, aucOld.size()) << "every byte of the layout read, none past it";
        // With no field bytes, cutting one off would damage the base record, which is not what the
        // short read is meant to test.
        if (rxLayout.iFieldBytes == 0)
            continue;
        aucOld.pop_back();
        T xCut(rxArgs...);
        EXPECT_FALSE(ReadInto(xCut, aucOld, uPosition)) << "one byte short";
    }
    T xNewer(rxArgs...);
    unsigned int uPosition = 0;
    testing::internal::CaptureStdout();
    // A version newer than the code knows is not an error to the caller: the read returns true
    // with a console line and consumes just the 4 bytes of the version. An old version marked -1
    // returns false instead.
    EXPECT_TRUE(ReadInto(xNewer, WithVersion(aucWritten, uNewest + 1), uPosition));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("is not read"), std::string::npos);
    EXPECT_EQ(uPosition, 4u);
}

TEST(VehicleActionRecords, EachRecordAndSavedStateReadsItsVersionsLayouts)
{
    Kovo_Brain xBrain;
    CheckLayouts<ZT_BehaviourParams_BTA_TankTurret>("1022 record", 1, {{0, 0}, {1, 2}});
    CheckLayouts<ZT_BehaviourParams_BTA_CarTurret>("1033 record", 1, {{0, 0}, {1, 2}});
    CheckLayouts<ZT_BehaviourParams_BTA_TankMachineGun>("1024 record", 0, {{0, 0}});
    CheckLayouts<ZT_BehaviourParams_BTA_HalfTrackMachineGun>("1049 record", 0, {{0, 0}});
    CheckLayouts<ZT_BehaviourParams_BTA_VehicleMovement>("1018 record", 1, {{0, 0}, {1, 1}});
    // The lengths do not simply grow: 18 bytes in version 6, 17 in 7, 21 in 8 and 16 in 9. A new
    // version needs its own entry here and the newest number raised with it.
    CheckLayouts<ZT_Behaviour_BTA_TankTurret>("saved tank turret", 9,
                                              {{0, -1}, {1, 0}, {2, 0}, {3, 1}, {4, 7}, {5, 12}, {6, 18}, {7, 17}, {8, 21}, {9, 16}}, xBrain);
    CheckLayouts<ZT_Behaviour_BTA_CarTurret>("saved car turret", 5, {{0, -1}, {1, 0}, {2, 2}, {3, 1}, {4, 6}, {5, 1}}, xBrain);
    CheckLayouts<ZT_Behaviour_BTA_TankMachineGun>("saved tank machine gun", 1, {{0, 0}, {1, 0}}, xBrain);
    CheckLayouts<ZT_Behaviour_BTA_VehicleMovement>("saved vehicle movement", 1, {{0, 0}, {1, 0}}, xBrain);
    CheckLayouts<ZT_Behaviour_BTA_HalfTrackMachineGun>("saved half-track machine gun", 2, {{0, -1}, {1, 0}, {2, 5}}, xBrain);
}

TEST(VehicleActionRecords, NotFiniteSavedTimesAreRefusedAndTheFactoryMakesEachRecord)
{
    Kovo_Brain xBrain;
    ZT_Behaviour_BTA_TankTurret xTank(xBrain);
    Bytes aucBytes = RecordOf(xTank);
    // The last word is the reload timer.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // This relies on the reload timer staying last in the newest layout; a field added after it
    // would take the NaN instead.
    std::memcpy(&aucBytes[aucBytes.size() - 4], &fNaN, 4);
    ZT_Behaviour_BTA_TankTurret xBack(xBrain);
    unsigned int uPosition = 0;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ReadInto(xBack, aucBytes, uPosition));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("not finite"), std::string::npos);
    // The target starts at zero, so a reader that stored the value before checking it would leave
    // NaN here.
    EXPECT_FLOAT_EQ(xBack.GetReloadTimer(), 0.0f) << "a refused record changes nothing";

    ZT_BehaviourParams_BTA_VehicleMovement xDefault;
    EXPECT_TRUE(xDefault.m_bFlag) << "the movement flag defaults to true";
    for (unsigned int uType : {1018u, 1022u, 1024u, 1033u, 1049u})
    {
        // The caller owns the record the factory returns, so the unique_ptr frees it at the end of
        // each pass.
        std::unique_ptr<Kovo_BehaviourParams> pxRecord(ZT_BehaviourTypes::CreateParams(uType, uType));
        ASSERT_NE(pxRecord, nullptr) << uType;
        EXPECT_TRUE(pxRecord->IsBaseOrDerivativeOf(uType)) << uType;
    }
}
} // namespace zt_vehicleactionrecords_test
