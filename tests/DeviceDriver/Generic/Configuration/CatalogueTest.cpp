/*
 * Pins down which property ids the catalogue assigns to each category, and the default value it
 * gives for an id. The category tests run a predicate over a range of ids and compare the full
 * list that passes, so an id too many fails as surely as one missing.
 */
#include <gmock/gmock.h>

#include "DeviceDriver/Generic/Configuration/ConfigurationDataConverter.h"
#include "Support/Expect.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

using Catalogue = ConfigurationDataConverter;
using testing::ElementsAre;

// Tries each id from 0 to 20100, which goes past 20003, the highest id expected below. Ids beyond
// 20100 are not tried.
std::vector<int> IdsThatPass(bool (*test)(std::uint16_t)) {
    std::vector<int> ids;
    for (int id = 0; id <= 20100; ++id) {
        if (test(static_cast<std::uint16_t>(id))) {
            ids.push_back(id);
        }
    }
    return ids;
}

TEST(Catalogue, SortsIdsIntoTheirCategories) {
    EXPECT_THAT(
        IdsThatPass(Catalogue::IsCalibrationParameter),
        ElementsAre(1000, 1001, 1002, 1003, 1004, 1100, 1101, 1102, 1204, 1205, 1207, 1208, 1211, 1212, 1213,
                    1221, 1222, 3001, 3002, 3007, 3008, 3009, 3010, 3011, 3012, 3013, 3014, 4000));
    EXPECT_THAT(
        IdsThatPass(Catalogue::IsLogParameter),
        ElementsAre(10000, 10001, 10002, 10003, 10004, 10005, 10010, 10011, 10012, 10013, 10020, 10021));
    EXPECT_THAT(IdsThatPass(Catalogue::IsMiscParameter),
                ElementsAre(2004, 2006, 2012, 2013, 2016, 2017, 2020));
    EXPECT_THAT(IdsThatPass(Catalogue::IsMeasureParameter),
                ElementsAre(2000, 2001, 2002, 2003, 2008, 2009, 2010, 2021));
    // Categories may overlap: this one holds all the measure parameters, and also 2011, 2014, 2015
    // and 7014.
    EXPECT_THAT(IdsThatPass(Catalogue::IsModeDependent),
                ElementsAre(2000, 2001, 2002, 2003, 2008, 2009, 2010, 2011, 2014, 2015, 2021, 7014));
    EXPECT_THAT(IdsThatPass(Catalogue::IsResetParameter), ElementsAre(2007));
    EXPECT_THAT(IdsThatPass(Catalogue::IsCPLDParameter), ElementsAre(20000));
    EXPECT_THAT(IdsThatPass(Catalogue::IsFirmwareDownloadParameter), ElementsAre(20003));
}

TEST(Catalogue, GivesAZeroOfTheIdsType) {
    EXPECT_EQ(Catalogue::GetDefaultProperty(2010).GetType(), ConfigData_Type::Long);
    EXPECT_EQ(Catalogue::GetDefaultProperty(2009).GetType(), ConfigData_Type::Float);
    // The default has the length of the id's value as well as its type: two floats here, 128 longs
    // for 10010.
    EXPECT_THAT(Catalogue::GetDefaultProperty(1000).AsFloatVector(), ElementsAre(0.0f, 0.0f));
    EXPECT_EQ(Catalogue::GetDefaultProperty(10010).AsLongVector(), std::vector<std::int32_t>(128));

    // Belonging to a category does not imply a default: 20003 is the firmware download parameter
    // and still throws. 0 and 65535 are the ends of the 16-bit range.
    for (const std::uint16_t id : std::initializer_list<std::uint16_t>{0, 1005, 9189, 20003, 65535}) {
        EXPECT_FAILURE(Catalogue::GetDefaultProperty(id), DataException,
                       "invalid property id " + std::to_string(id));
    }
}

}  // namespace
}  // namespace Corvane::DeviceDriver::qx::LowLevel
