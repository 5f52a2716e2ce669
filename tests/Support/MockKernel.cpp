#include "Support/MockKernel.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "Support/MockUsbNode.h"

namespace Testing {
namespace {

using Simulator::Bytes;
using Simulator::UsbInstrument;

std::uint8_t Low(std::size_t value) {
    return static_cast<std::uint8_t>(value);
}

std::uint8_t High(std::size_t value) {
    return Low(value >> 8);
}

/// A full-speed device with one configuration and one vendor-specific interface (USB 2.0, section 9.6).
Bytes DescriptorsOf(const UsbInstrument& instrument) {
    const auto vendor = Corvane::Platform::kUsbVendorId;
    const auto product = instrument.ProductId();
    const std::size_t endpoints = instrument.Endpoints().size();
    Bytes bytes = {18, 1, 0x10, 1, 0, 0, 0, 64, Low(vendor), High(vendor), Low(product), High(product),
                   0,  1, 0,    0, 0, 1};
    bytes.insert(bytes.end(), {9, 2, Low(18 + 7 * endpoints), 0, 1, 1, 0, 0x80, 250});
    bytes.insert(bytes.end(), {9, 4, 0, 0, Low(endpoints), 0xFF, 0, 0, 0});
    for (const auto& endpoint : instrument.Endpoints()) {
        bytes.insert(bytes.end(), {7, 5, endpoint.address, Low(endpoint.interrupt ? 3 : 2), 64, 0, 1});
    }
    return bytes;
}

std::string NodePath(int address) {
    std::ostringstream path;
    path << "/dev/bus/usb/001/" << std::setfill('0') << std::setw(3) << address;
    return path.str();
}

std::string DevicePath(std::size_t port) {
    return "/devices/usb1/1-" + std::to_string(port);
}

/// In the format of umockdev-record.
std::string RecordOf(const UsbInstrument& instrument, std::size_t port, int address) {
    std::ostringstream record;
    record << "P: " << DevicePath(port)
           << "\nN: " << NodePath(address).substr(std::string_view("/dev/").size())
           << "\nE: SUBSYSTEM=usb\nE: DRIVER=usb\nE: DEVTYPE=usb_device\nE: DEVNAME=" << NodePath(address)
           << "\nA: busnum=1\\n\nA: devnum=" << address << "\\n\nA: speed=12\\n\nA: bConfigurationValue=1\\n"
           << "\nH: descriptors=" << std::hex << std::setfill('0');
    for (const int byte : DescriptorsOf(instrument)) {
        record << std::setw(2) << byte;
    }
    return record.str() + '\n';
}

void Require(gboolean succeeded, const char* what) {
    if (succeeded == FALSE) {
        throw std::runtime_error(what);
    }
}

}  // namespace

struct MockKernel::Port {
    std::shared_ptr<UsbInstrument> instrument;
    std::size_t number = 0;
    std::string node;  ///< Of the last time that it was plugged in.
    /// One for each time that it was plugged in. The earlier ones still answer whoever has them open.
    std::vector<std::shared_ptr<MockUsbNode>> nodes;
};

MockKernel::MockKernel() {
    const char* preload = std::getenv("LD_PRELOAD");
    Require(preload != nullptr && std::string_view(preload).find("umockdev") != std::string_view::npos,
            "Run this program under umockdev-wrapper, as ctest does");
    mTestbed = umockdev_testbed_new();
}

MockKernel::~MockKernel() {
    // This joins the thread that calls the nodes.
    g_object_unref(mTestbed);
}

void MockKernel::Attach(std::shared_ptr<UsbInstrument> instrument) {
    mPorts.push_back({std::move(instrument), mPorts.size() + 1});
    PlugIn(*mPorts.back().instrument);
}

void MockKernel::PlugIn(UsbInstrument& instrument) {
    Port& port = PortOf(instrument);
    const int address = mNextAddress++;
    instrument.PlugIn();
    port.node = NodePath(address);
    port.nodes.push_back(std::make_shared<MockUsbNode>(port.instrument));
    Require(umockdev_testbed_attach_ioctl(mTestbed, NodePath(address).c_str(), port.nodes.back()->Handler(),
                                          nullptr),
            "umockdev refuses the handler");
    Require(umockdev_testbed_add_from_string(mTestbed, RecordOf(instrument, port.number, address).c_str(),
                                             nullptr),
            "umockdev refuses the device");
}

void MockKernel::Unplug(UsbInstrument& instrument) {
    umockdev_testbed_remove_device(mTestbed, ("/sys" + DevicePath(PortOf(instrument).number)).c_str());
    instrument.Unplug();
}

void MockKernel::AllowAccess(UsbInstrument& instrument, bool allowed) {
    using std::filesystem::perms;
    const std::unique_ptr<gchar, decltype(&g_free)> root(umockdev_testbed_get_root_dir(mTestbed), g_free);
    const perms readWrite = perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
                            perms::others_read | perms::others_write;
    std::filesystem::permissions(root.get() + PortOf(instrument).node, allowed ? readWrite : perms::none);
}

void MockKernel::BindKernelDriver(UsbInstrument& instrument) {
    PortOf(instrument).nodes.back()->BindKernelDriver();
}

bool MockKernel::HasKernelDriver(UsbInstrument& instrument) {
    return PortOf(instrument).nodes.back()->HasKernelDriver();
}

MockKernel::Port& MockKernel::PortOf(const UsbInstrument& instrument) {
    return *std::find_if(mPorts.begin(), mPorts.end(),
                         [&](const Port& port) { return port.instrument.get() == &instrument; });
}

}  // namespace Testing

// GLib locks with bare futexes, which the thread sanitizer cannot see, so it takes umockdev's own hand-overs
// between threads for races. Naming all of GLib would also hide the races of our callbacks.
// libusb's synchronous calls wait for a plain flag, which whichever thread handles the context's events sets
// once it is done with the transfer, so freeing the transfer looks like a race with that thread's last lock.
// NOLINTNEXTLINE(bugprone-reserved-identifier, readability-identifier-naming): the sanitizer's hook.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libumockdev.so\n"
           "race:^g_*alloc\n"
           "race:^g_strdup$\n"
           "race:^libusb_free_transfer$\n";
}
