/*
 * Runs the libusb bus and device against a mock kernel, with a simulated instrument that echoes
 * what it is sent. The fixture owns the kernel and the bus; each test plugs in instruments, opens
 * the first one listed and checks the status or byte count that comes back. Blocked reads run on a
 * second thread, and the tests wait until the instrument has seen such a read before they write,
 * cancel or unplug.
 */
#include <future>

#include <gmock/gmock.h>

#include "Platform/LibusbBus.h"
#include "Support/MockKernel.h"
#include "Support/Process.h"

namespace Corvane::Platform {
namespace {

using namespace std::chrono_literals;
using Simulator::Answer;
using Simulator::Bytes;
using Simulator::Fault;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint16_t kProduct = 0x1234;
// The top bit of an endpoint address gives its direction: 0x82 and 0x84 carry data to the host,
// 0x03 carries it to the device.
constexpr std::uint8_t kBulkIn = 0x82;
constexpr std::uint8_t kBulkOut = 0x03;
constexpr std::uint8_t kInterruptIn = 0x84;

/// Gives back, on any endpoint, what it was sent last, and is silent when it holds nothing.
class Echo final : public Simulator::UsbInstrument {
public:
    explicit Echo(Simulator::VirtualClock& clock, std::uint16_t product = kProduct)
        : UsbInstrument(clock, product, {{kBulkIn}, {kBulkOut}, {kInterruptIn, true}}) {}

    bool IsBeingWaitedFor() const {
        const auto lock = Lock();
        return mWaitedFor;
    }

private:
    Answer Exchange(const Simulator::Transfer& transfer) override {
        if (!transfer.IsIn()) {
            mHeld = transfer.data;
            return Answer::Reply();
        }
        // Changes on incoming transfers only, so it stays true after a write until the next read
        // is tried.
        mWaitedFor = mHeld.empty();
        return mWaitedFor ? Answer::Silence() : Answer::Reply(std::exchange(mHeld, {}));
    }

    Bytes mHeld;
    bool mWaitedFor = false;
};

class Libusb : public testing::Test {
protected:
    std::vector<UsbDeviceInfo> List() { return mBus.List(kUsbVendorId, kProduct).value; }
    UsbResult<std::unique_ptr<UsbDevice>> Open() { return mBus.Open(List().at(0)); }

    // Returns once the echo has met a read with nothing to give, so that the caller's next step
    // finds the read blocked. The flag must be false beforehand, or the wait would end too early.
    static std::future<UsbTransferResult> WaitForInterrupt(UsbDevice& device, const Echo& echo) {
        auto result = std::async(std::launch::async, [&device] {
            std::uint8_t byte = 0;
            return device.Read(kInterruptIn, {&byte, 1}, UsbDevice::kNoTimeout);
        });
        EXPECT_TRUE(Testing::Eventually([&] { return echo.IsBeingWaitedFor(); }));
        return result;
    }

    // Declared before the bus and therefore destroyed after it, so the bus never outlives the
    // kernel it talks to.
    Testing::MockKernel mKernel;
    LibusbBus mBus;
    Bytes mBuffer = Bytes(4);
};

TEST_F(Libusb, ListsNothingAndPrintsNothingWithoutAUsbSubsystem) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto listing = mBus.List(kUsbVendorId, kProduct);

    EXPECT_EQ(testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(listing.Ok());
    EXPECT_THAT(listing.value, IsEmpty());
}

TEST_F(Libusb, ListsOneProductByPortWhateverTheOrderOfPlugging) {
    Echo& first = mKernel.Add<Echo>();
    mKernel.Add<Echo>(std::uint16_t{0x4321});
    mKernel.Add<Echo>();
    // Plugging in again gives the first instrument a later address but the same port 1, so a
    // listing by address would put it last.
    mKernel.Unplug(first);
    mKernel.PlugIn(first);

    const auto devices = List();
    ASSERT_EQ(devices.size(), 2U);
    EXPECT_THAT(devices[0].ports, ElementsAre(1));
    EXPECT_THAT(devices[1].ports, ElementsAre(3));
}

TEST_F(Libusb, MovesBytesOnEveryKindOfEndpointAndCountsThem) {
    Echo& echo = mKernel.Add<Echo>();
    const auto device = Open().value;
    ASSERT_TRUE(device);
    echo.StartLog();

    EXPECT_EQ(device->ControlOut({0x40, 0xC1, 0x0102, 0x0304}, Bytes{1, 2, 3}, 5s).value, 3U);
    EXPECT_EQ(device->Read(kBulkIn, mBuffer, 5s).value, 3U);
    EXPECT_THAT(mBuffer, ElementsAre(1, 2, 3, 0));
    EXPECT_EQ(echo.TakeLog().at(0).setup, (UsbSetup{0x40, 0xC1, 0x0102, 0x0304}));

    EXPECT_EQ(device->Write(kBulkOut, Bytes{4, 5}, 5s).value, 2U);
    EXPECT_EQ(device->ControlIn({0xC0, 0xC2}, mBuffer, 5s).value, 2U);
    // Two bytes arrived, so the 3 from the earlier read is still in place behind them.
    EXPECT_THAT(mBuffer, ElementsAre(4, 5, 3, 0));

    auto interrupt = WaitForInterrupt(*device, echo);
    EXPECT_TRUE(device->Write(kBulkOut, Bytes{6}, 5s).Ok());
    EXPECT_EQ(interrupt.get().value, 1U);

    EXPECT_EQ(device->Read(0x85, mBuffer, 5s).status, UsbStatus::NotFound);
    EXPECT_EQ(device->ClearHalt(kBulkIn), UsbStatus::Ok);
}

TEST_F(Libusb, TimesOutAlsoWhenGivenNoTimeAtAll) {
    mKernel.Add<Echo>();
    const auto device = Open().value;

    // To libusb a timeout of 0 means waiting without limit, so handing it on unchanged would block
    // here.
    EXPECT_EQ(device->Read(kBulkIn, mBuffer, 0ms).status, UsbStatus::TimedOut);
    EXPECT_EQ(device->ControlIn({0xC0, 0xC2}, mBuffer, 5ms).status, UsbStatus::TimedOut);
}

TEST_F(Libusb, CancelsOneReadWhetherItIsBlockedOrYetToBegin) {
    Echo& echo = mKernel.Add<Echo>();
    const auto device = Open().value;

    auto blocked = WaitForInterrupt(*device, echo);
    device->CancelRead(kInterruptIn);
    EXPECT_EQ(blocked.get().status, UsbStatus::Cancelled);

    // With no read in progress the request is kept for the next one, which uses it up. The read
    // after that times out as usual.
    device->CancelRead(kInterruptIn);
    EXPECT_EQ(device->Read(kInterruptIn, mBuffer, UsbDevice::kNoTimeout).status, UsbStatus::Cancelled);
    EXPECT_EQ(device->Read(kInterruptIn, mBuffer, 1ms).status, UsbStatus::TimedOut);
}

TEST_F(Libusb, TellsAnUnplugFromOtherFailures) {
    Echo& echo = mKernel.Add<Echo>();
    const UsbDeviceInfo info = List().at(0);
    const auto device = Open().value;

    echo.Inject({.fault = Fault::Fail});
    EXPECT_EQ(device->Write(kBulkOut, mBuffer, 5s).status, UsbStatus::Other);

    auto blocked = WaitForInterrupt(*device, echo);
    mKernel.Unplug(echo);
    EXPECT_EQ(blocked.get().status, UsbStatus::Gone);
    EXPECT_EQ(device->ControlIn({0xC0, 0xC2}, mBuffer, 5s).status, UsbStatus::Gone);
    // The information was listed before the unplugging, so it names a device that is no longer
    // there.
    EXPECT_EQ(mBus.Open(info).status, UsbStatus::NotFound);

    mKernel.PlugIn(echo);
    EXPECT_TRUE(Open().Ok());
}

TEST_F(Libusb, OpensExclusively) {
    mKernel.Add<Echo>();
    auto first = Open();
    EXPECT_EQ(Open().status, UsbStatus::Busy);

    first.value.reset();
    EXPECT_TRUE(Open().Ok());
}

TEST_F(Libusb, GivesAKernelDriverItsInterfaceBackOnEveryWayOut) {
    Echo& echo = mKernel.Add<Echo>();
    mKernel.BindKernelDriver(echo);

    auto opened = Open();
    EXPECT_TRUE(opened.Ok());
    EXPECT_FALSE(mKernel.HasKernelDriver(echo));
    opened.value.reset();
    EXPECT_TRUE(mKernel.HasKernelDriver(echo));

    // Makes the next opening fail once, to see that the kernel driver holds the interface after a
    // failure too.
    echo.RefuseOpens(UsbStatus::Busy, 1);
    EXPECT_EQ(Open().status, UsbStatus::Busy);
    EXPECT_TRUE(mKernel.HasKernelDriver(echo));
}

TEST_F(Libusb, KeepsItsClaimAcrossSettingAConfiguration) {
    mKernel.Add<Echo>();
    const auto device = Open().value;

    // The kernel refuses to set a configuration while an interface is claimed, so the claim has to
    // be given up and taken again around the call. The write then needs it.
    EXPECT_EQ(device->SetConfiguration(device->FirstConfiguration().value), UsbStatus::Ok);
    EXPECT_TRUE(device->Write(kBulkOut, mBuffer, 5s).Ok());
}

}  // namespace
}  // namespace Corvane::Platform
