#include "Colorimeter/Factory.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Simulator::Display {
namespace {

using Image = std::vector<std::uint8_t>;

constexpr std::uint8_t kErased = 0xFF;
constexpr std::uint32_t kDataVersion = 13;
constexpr double kCalibrationRefresh = 60;
constexpr std::array<std::uint32_t, 3> kCalibrationFields{96, 102, 108};
constexpr std::uint32_t kCompactCalibrationTicks = 15625;

void Put(Image& image, std::size_t address, const Image& bytes) {
    for (const std::uint8_t byte : bytes) {
        image.at(address++) = byte;
    }
}

void PutFloats(Image& image, std::size_t address, std::span<const double> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        Put(image, address + 4 * i, FloatBytes(values[i]));
    }
}

/// Luminance meters keep their factors where a colorimeter has its matrix.
std::vector<double> FirstSlot(const Model& model) {
    if (model.optics == Optics::Colour) {
        return {kLcdMatrix.begin(), kLcdMatrix.end()};
    }
    if (model.optics == Optics::ThreeRanges) {
        const auto [high, mid, low] = kRangeFactors;
        return model.HasCompactLayout() ? std::vector{high, mid, low} : std::vector{mid, high, low};
    }
    if (model.commands == CommandSet::Wide) {
        // For red, green, blue and white patches, on a CRT and then on an LCD.
        return {0.021, 0.024, 0.019, kCrtLuminanceFactor, 0.018, 0.022, 0.017, kLuminanceFactor};
    }
    return {kLuminanceFactor};
}

std::vector<double> SecondSlot(const Model& model) {
    return model.optics == Optics::Colour ? std::vector(kCrtMatrix.begin(), kCrtMatrix.end())
                                          : FirstSlot(model);
}

void PutBasicLayout(Image& image, const Model& model) {
    Put(image, 0, IntegerBytes(kSerialNumber));
    PutFloats(image, 4, FirstSlot(model));
    Put(image, 40, IntegerBytes(static_cast<std::uint32_t>(std::round(model.integrationTick * 1e9)), 2));
    Put(image, 42, IntegerBytes(static_cast<std::uint32_t>(kCalibrationRefresh * 100), 2));
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const double dark = FactoryDarkCurrent(model)[channel];
        Put(image, 44 + 2 * channel, IntegerBytes(kCalibrationFields[channel], 2));
        Put(image, 103 + 4 * channel,
            model.IsLateSolen() ? IntegerBytes(static_cast<std::uint32_t>(dark)) : FloatBytes(dark));
    }
    Put(image, 50, IntegerBytes(kFirstSlotDate));
    PutFloats(image, 54, SecondSlot(model));
    Put(image, 90, IntegerBytes(kSecondSlotDate));
    Put(image, 94, FloatBytes(model.clockPeriod));
    Put(image, 98, IntegerBytes(kStationDate));
    image[102] = 3;  // the station
    image[115] = 1;  // the data format
}

void PutCompactLayout(Image& image, const Model& model) {
    constexpr std::array<std::size_t, 3> kFirstFactors{0, 28, 32};
    constexpr std::array<std::size_t, 3> kSecondFactors{16, 36, 40};
    const std::vector<double> factors = FirstSlot(model);
    for (std::size_t i = 0; i < factors.size(); ++i) {
        Put(image, kFirstFactors[i], FloatBytes(factors[i]));
        Put(image, kSecondFactors[i], FloatBytes(factors[i]));
    }
    Put(image, 6, IntegerBytes(kCompactCalibrationTicks, 2));
    Put(image, 8, IntegerBytes(kSerialNumber));
    Put(image, 12, IntegerBytes(kFirstSlotDate));
    Put(image, 24, IntegerBytes(kSecondSlotDate));
    PutFloats(image, 44, FactoryDarkCurrent(model));
}

void PutSecondPage(Image& image, const Model& model) {
    PutFloats(image, 128, FactoryDarkCurrent(model));
    PutFloats(image, 144, kAmbientFactors);
}

}  // namespace

Triple CalibrationTimes(const Model& model) {
    Triple seconds{1, 1, 1};
    if (model.optics == Optics::Colour) {
        std::transform(kCalibrationFields.begin(), kCalibrationFields.end(), seconds.begin(),
                       [](std::uint32_t fields) { return fields / kCalibrationRefresh; });
    } else if (model.optics == Optics::ThreeRanges && model.HasCompactLayout()) {
        seconds.fill(kCompactCalibrationTicks * model.integrationTick);
    }
    return seconds;
}

Triple FactoryDarkCurrent(const Model& model) {
    if (model.commands == CommandSet::Solen) {
        return {3, 2, 4};
    }
    return model.optics == Optics::Colour ? Triple{0.5, 0.375, 0.625} : Triple{0.25, 0.25, 0.25};
}

Image FactoryEeprom(const Model& model) {
    Image image(256, kErased);
    if (model.HasCompactLayout()) {
        PutCompactLayout(image, model);
    } else {
        PutBasicLayout(image, model);
    }
    image[121] = static_cast<std::uint8_t>(model.pod);
    Put(image, 126, IntegerBytes(kDataVersion, 2));
    if (model.commands == CommandSet::Wide) {
        PutSecondPage(image, model);
    }
    return image;
}

std::size_t DarkCurrentAddress(const Model& model) {
    return model.HasCompactLayout() ? 44 : 103;
}

Image FactoryExtendedEeprom(const Model& model) {
    if (model.commands != CommandSet::Solen) {
        return {};
    }
    Image image(65536, kErased);
    PutSecondPage(image, model);
    return image;
}

Image IntegerBytes(std::uint32_t value, std::size_t width) {
    Image bytes(width);
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte, value /= 256) {
        *byte = static_cast<std::uint8_t>(value % 256);
    }
    return bytes;
}

}  // namespace Simulator::Display
