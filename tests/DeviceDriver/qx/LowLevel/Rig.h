/*
 * Runs the low-level driver against a simulated spectrophotometer and turns the requests between
 * them into text that tests can compare. The constructor adds the instrument to the bench and
 * starts its log, while the driver is created by the first call that needs it. Measure merges
 * changes into default conditions and hands them to the driver. Requests empties the log and words
 * its control transfers in the format that WritesAt and WriteBack build for the expected side.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

#include <gmock/gmock.h>

#include "Bench/Bench.h"
#include "DeviceDriver/Generic/Configuration/PropertyId.h"
#include "DeviceDriver/qx/LowLevel/PontaroLowLevelDriver.h"
#include "Spectrophotometer/Spectrophotometer.h"
#include "Support/Expect.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::qx::LowLevel {

using Simulator::Bytes;
using Simulator::EepromImage;
using Simulator::Fault;
using Simulator::Spectrophotometer;
using Simulator::Transfer;
using Simulator::Words;
using Items = std::vector<std::pair<std::uint16_t, Property>>;
using enum PropertyIds::PropertyId;

// Applies the items on top of the container, so an id that is in both is set again. Conditions
// relies on this to let changes override its defaults.
inline Properties With(const Items& items, Properties container = {}) {
    for (const auto& [id, value] : items) {
        container.SetProperty(id, value);
    }
    return container;
}

/// The requests that write one copy of the standard log, as `Rig::Requests` words them.
inline std::string WritesAt(int address) {
    std::string text;
    // Four blocks of 256 bytes and a rest of 40 make 1064 bytes. For address 2048 the text runs
    // from "write 2048 256" to "write 3072 40".
    for (int offset = 0; offset < 1024; offset += 256) {
        text += "write " + std::to_string(address + offset) + " 256, ";
    }
    return text + "write " + std::to_string(address + 1024) + " 40";
}

inline std::string WriteBack() {
    return WritesAt(0x0000) + ", " + WritesAt(0x0800);
}

/// A simulated instrument, and a driver that opens it when it is first used.
class Rig {
public:
    explicit Rig(const Spectrophotometer::Model& model = {})
        : instrument(bench.Add<Spectrophotometer>(model)), mRevision(model.revision) {
        instrument.StartLog();
    }

    // Opens the instrument on the first call, and again on the first call after Close, which
    // empties the optional.
    PontaroLowLevelDriver& Driver() { return mDriver ? *mDriver : mDriver.emplace(nullptr, 0); }
    void Close() { mDriver.reset(); }

    /// Opens, and forgets the requests so far.
    Rig& Open() {
        Driver();
        Requests();
        return *this;
    }

    Properties Load(Properties container) { return Driver().LoadData(container); }
    void Store(Properties container) { Driver().StoreData(container); }

    /// One reading of 0.02 s with the lamp on and at low gain, but for the changes.
    Properties Conditions(const Items& changes = {}) const {
        return With(changes, With({{DeviceRevision, mRevision},
                                   {IntegrationTime, 0.02f},
                                   {ExtraTime, 0.2f},
                                   {ReadingCount, 1},
                                   {ScanMode, 0},
                                   {LampOff, 0},
                                   {Gain, 1},
                                   {SkipDarkMeasurement, 0},
                                   {SimulatedDark, 0},
                                   {AllowLogDump, 0}}));
    }

    std::vector<SensorData> Measure(const Items& changes = {}) {
        Properties conditions = Conditions(changes);
        return Driver().ExecuteMeasurement(conditions);
    }

    /// The control requests since the last call. The instrument itself checks what follows each on the pipes.
    std::string Requests() {
        std::string text;
        for (const Transfer& transfer : instrument.TakeLog()) {
            if (transfer.IsControl()) {
                text += (text.empty() ? "" : ", ") + Describe(transfer);
            }
        }
        // The log is started again at once, so that the next call reports just what came after
        // this one.
        instrument.StartLog();
        return text;
    }

    double Seconds() { return std::chrono::duration<double>(bench.Clock().Elapsed()).count(); }

    // Members are destroyed in reverse order, so the driver goes before the bench that holds its
    // instrument. The instrument's initializer also needs the bench to exist already.
    Simulator::Bench bench;
    Spectrophotometer& instrument;

private:
    static std::string Describe(const Transfer& transfer) {
        struct Form {
            std::string name;
            std::vector<std::size_t> fieldWidths;
        };
        // The widths are the sizes in bytes of the big-endian fields in the data. With {4, 2}, the
        // bytes 00 00 08 00 01 00 are worded as "read 2048 256". Requests without widths give
        // their name alone, and at() throws for a code that isn't listed.
        static const std::map<int, Form> forms{{0xC0, {"measure"}},      {0xC1, {"set", {2, 2, 2, 1}}},
                                               {0xC2, {"get"}},          {0xC3, {"write", {4, 2}}},
                                               {0xC4, {"read", {4, 2}}}, {0xC7, {"cpld", {2, 2, 2}}},
                                               {0xC8, {"cpld?"}},        {0xC9, {"misc"}},
                                               {0xCA, {"reset", {1}}},   {0xCF, {"mode", {1}}},
                                               {0xD1, {"mode?"}}};
        const Form& form = forms.at(transfer.setup.request);
        std::string text = form.name;
        std::size_t offset = 0;
        for (const std::size_t width : form.fieldWidths) {
            text += ' ' + std::to_string(Simulator::BigEndianAt(transfer.data, offset, width));
            offset += width;
        }
        return text;
    }

    const std::int32_t mRevision;
    std::optional<PontaroLowLevelDriver> mDriver;
};

inline std::string Repeated(const std::string& text, int times) {
    // The recursion ends at zero, so times must not be negative.
    return times == 0 ? "" : text + Repeated(text, times - 1);
}

}  // namespace Corvane::DeviceDriver::qx::LowLevel
