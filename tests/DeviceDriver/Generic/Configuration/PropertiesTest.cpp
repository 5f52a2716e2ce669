/*
 * Checks how configuration values become big-endian bytes and back, from the bare conversions
 * through a single property to an ordered set of them. A property has a type that decides how its
 * bytes are read, and a set dumps its properties one after another, with or without their ids.
 * Requests that don't fit the type or the target must throw.
 */
#include <gmock/gmock.h>

#include "DeviceDriver/Generic/Configuration/EndianConversion.h"
#include "DeviceDriver/Generic/Configuration/Properties.h"
#include "Support/Expect.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver {
namespace {

using testing::Each;
using testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;
using Style = Properties::DumpStyleType;

constexpr const char* kInvalidType = "Invalid configuration data type.";

TEST(EndianConversion, PutsTheMostSignificantByteFirstAndTouchesNothingElse) {
    using namespace qx::LowLevel::EndianConversion;
    // The filler 0x55 shows any byte written out of place: two bytes for the short and four for
    // the float leave the seventh as it was. The same two leading bytes read back as 65534 because
    // the short is read unsigned.
    Bytes bytes(7, 0x55);
    ShortToByteArray(std::int16_t{-2}, bytes);
    FloatToByteArray(-1000.0f, std::span(bytes).subspan(2));

    EXPECT_THAT(bytes, ElementsAre(0xFF, 0xFE, 0xC4, 0x7A, 0x00, 0x00, 0x55));
    EXPECT_EQ(ByteArrayToShort(bytes), 65534);
    EXPECT_EQ(ByteArrayToLong(bytes), -80774);
    EXPECT_EQ(ByteArrayToLong<std::uint32_t>(bytes), 0xFFFEC47AU);
    EXPECT_EQ(ByteArrayToFloat(std::span(bytes).subspan(2)), -1000.0f);
}

TEST(Property, HasAByteFormThatReadsBack) {
    // The 16-bit -5 is widened with its sign to the four bytes of a long, and an empty vector has
    // no bytes at all.
    const std::pair<Property, Bytes> cases[] = {
        {1000, {0x00, 0x00, 0x03, 0xE8}},
        {std::int16_t{-5}, {0xFF, 0xFF, 0xFF, 0xFB}},
        {0.02f, {0x3C, 0xA3, 0xD7, 0x0A}},
        {std::vector{1.0f, -1.0f}, {0x3F, 0x80, 0x00, 0x00, 0xBF, 0x80, 0x00, 0x00}},
        {std::vector<std::int32_t>{}, {}},
    };
    for (const auto& [value, bytes] : cases) {
        EXPECT_EQ(value.AsByteVector(), bytes);
        EXPECT_EQ(value.SizeOf(), bytes.size());
        // The copy supplies the type by which the bytes are read. Both vectors are requested in
        // each case, so asking for the other type's vector must not throw.
        EXPECT_EQ(Property(value).Assign(bytes).AsLongVector(), value.AsLongVector());
        EXPECT_EQ(Property(value).Assign(bytes).AsFloatVector(), value.AsFloatVector());
    }
}

TEST(Property, KeepsItsTypeAndTakesItsLengthFromTheBytes) {
    Property value(0);
    // Eleven bytes hold two whole longs; the three left over are dropped.
    value.Assign(Bytes{0, 0, 0, 1, 0, 0, 0, 2, 9, 9, 9});

    EXPECT_EQ(value.GetType(), ConfigData_Type::Long);
    EXPECT_THAT(value.AsLongVector(), ElementsAre(1, 2));
}

TEST(Property, RefusesToYieldWhatItDoesNotHold) {
    EXPECT_FAILURE(Property(1).AsFloat(), DataException, kInvalidType);
    EXPECT_FAILURE(Property(1.0f).AsLong(), DataException, kInvalidType);
    // Three bytes are too few for a long. In the next line the float replaces the type along with
    // the value, whereas bytes keep the type; a property without a type can therefore take no
    // bytes.
    EXPECT_FAILURE(Property(1).Assign(Bytes{1, 2, 3}).AsLong(), DataException, kInvalidType);
    EXPECT_FAILURE(Property(1).Assign(2.0f).AsLong(), DataException, kInvalidType);
    EXPECT_FAILURE(Property().AsByteVector(), DataException, kInvalidType);
    EXPECT_FAILURE(Property().Assign(Bytes(4)), DataException, kInvalidType);
}

TEST(Property, CarriesAPayloadOutsideItsByteForm) {
    Property value = Property::WithPayload(std::string("list"));

    // A copy carries the payload too. Asking for another type gives null, the byte form is four
    // zeros, and assigning a number drops the payload.
    EXPECT_EQ(*Property(value).GetPayload<std::string>(), "list");
    EXPECT_EQ(value.GetPayload<int>(), nullptr);
    EXPECT_EQ(value.AsByteVector(), Bytes(4));
    EXPECT_EQ(value.Assign(7).GetPayload<std::string>(), nullptr);
}

Properties TimeAndCount() {
    Properties properties("Conditions");
    properties.SetProperty(2009, 0.02f);
    properties.SetProperty(2010, 2);
    return properties;
}

TEST(Properties, KeepsTheOrderOfFirstSettingAndItsReferences) {
    Properties properties = TimeAndCount();
    // Taken before an insertion and a change, this reference must survive the first and show the
    // second.
    const Property& time = properties.GetProperty(2009);
    properties.SetProperty(1000, 1);
    properties.SetProperty(2009, 0.5f);

    EXPECT_THAT(properties.GetPropertyKeys(), ElementsAre(2009, 2010, 1000));
    EXPECT_EQ(time.AsFloat(), 0.5f);
    EXPECT_FALSE(properties.Contains(7));
    EXPECT_FAILURE(properties.GetProperty(7), ResourceException, "id 7 doesn't exist");
}

TEST(Properties, DumpsWithAndWithoutIds) {
    // Each property takes two bytes for its id and four for its value; 2009 is 0x07D9.
    Bytes withIds(12);
    TimeAndCount().Dump(withIds, Style::WithId);
    EXPECT_THAT(withIds, ElementsAre(0x07, 0xD9, 0x3C, 0xA3, 0xD7, 0x0A, 0x07, 0xDA, 0x00, 0x00, 0x00, 0x02));

    Bytes roomy(9, 0x55);
    TimeAndCount().Dump(roomy, Style::WithoutId);
    EXPECT_THAT(roomy, ElementsAre(0x3C, 0xA3, 0xD7, 0x0A, 0x00, 0x00, 0x00, 0x02, 0x55));
}

TEST(Properties, WritesNothingIntoATargetThatIsTooSmall) {
    // One byte short of the 12 needed. The first property would fit, so the size has to be checked
    // before anything is written.
    Bytes target(11, 0x55);
    EXPECT_FAILURE(TimeAndCount().Dump(target, Style::WithId), ResourceException,
                   "Configuration data dump target too small");
    EXPECT_THAT(target, Each(0x55));
}

}  // namespace
}  // namespace Corvane::DeviceDriver
