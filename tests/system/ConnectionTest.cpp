/*
 * Checks what a program learns when an instrument is pressed, unplugged, plugged in again or
 * cannot be opened. The fixture connects first and then collects the library's messages in a list
 * under a mutex, which the tests poll until enough have arrived. The later tests raise one
 * obstacle after another through objects that undo it when they are destroyed. They then check the
 * error that the library gives, and that it connects once the obstacles are gone.
 */
#include <array>
#include <functional>
#include <memory>
#include <mutex>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "Platform/LibusbBus.h"
#include "Support/Process.h"
#include "system/ShippedLibrary.h"

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;
using Message = std::pair<QX_DeviceMessage, std::string>;

class ShippedConnection : public ShippedLibrary {
protected:
    void SetUp() override {
        // The instrument is plugged in by the member initializer below, before SetUp runs, so this
        // call finds it. The handler comes after the connection, so the lists that the tests
        // compare start with the event they cause.
        ASSERT_EQ(QX_IsConnected(), QX_NoError) << LastError();
        OnMessage([this](QX_DeviceMessage message, const char* serialNumber) {
            const std::scoped_lock lock(mMutex);
            mMessages.emplace_back(message, serialNumber);
        });
    }

    std::vector<Message> Messages() {
        const std::scoped_lock lock(mMutex);
        // Returns a copy made under the lock, so a test can examine it while further messages
        // arrive.
        return mMessages;
    }

    bool MessagesArrive(std::size_t count) {
        // Waits for at least this many. The tests then compare the whole list, so a surplus
        // message that has already arrived fails them.
        return Eventually([&] { return Messages().size() >= count; });
    }

    Spectrophotometer& mInstrument =
        mKernel.Add<Spectrophotometer>(Spectrophotometer::Model{.serialNumber = 4711});

private:
    std::mutex mMutex;
    std::vector<Message> mMessages;  // guarded by mMutex
};

TEST_F(ShippedConnection, AButtonPressReachesTheMessageHandler) {
    mInstrument.PressButton();
    ASSERT_TRUE(MessagesArrive(1));
    EXPECT_THAT(Messages(), ElementsAre(Pair(QX_KeyPressedMessage, "4711")));
    EXPECT_EQ(QX_KeyPressed(), QX_NoError);
    // The first call uses up the press, so one press is reported once.
    EXPECT_EQ(QX_KeyPressed(), QX_KeyNotPressed);
}

TEST_F(ShippedConnection, AnUnplugIsOneMessageAndTheNextCallAfterAReplugReconnects) {
    mKernel.Unplug(mInstrument);
    // Waiting for the message first makes sure that the library has noticed the unplugging before
    // the next call asks.
    ASSERT_TRUE(MessagesArrive(1));
    EXPECT_EQ(QX_IsConnected(), QX_DeviceNotConnected);
    EXPECT_THAT(Messages(), ElementsAre(Pair(QX_DisconnectedMessage, "4711")));

    mKernel.PlugIn(mInstrument);
    EXPECT_EQ(QX_IsConnected(), QX_NoError) << LastError();
    EXPECT_EQ(Get(QX_KEY_SERIAL_NUMBER), "4711");
    mInstrument.PressButton();
    // The list still holds the disconnection, so the press after the replug is the second message.
    // It comes through the handler registered in SetUp, as nothing registers it again.
    ASSERT_TRUE(MessagesArrive(2));
    EXPECT_THAT(Messages(),
                ElementsAre(Pair(QX_DisconnectedMessage, "4711"), Pair(QX_KeyPressedMessage, "4711")));
}

/// While it lives, the calling thread obeys file modes as a user's does, also when it runs as root.
class ObeyingFileModes {
public:
    ObeyingFileModes() {
        EXPECT_EQ(syscall(SYS_capget, &mHeader, mSaved.data()), 0);
        auto reduced = mSaved;
        for (auto& set : reduced) {
            // Root passes file mode checks through these two capabilities, and with them a denied
            // node would still open. Shifts bind tighter than the bitwise or, so bits 1 and 2 give
            // the mask 6. The permitted set stays as it was, which lets the destructor raise the
            // effective set again.
            set.effective &= ~(1U << CAP_DAC_OVERRIDE | 1U << CAP_DAC_READ_SEARCH);
        }
        EXPECT_EQ(syscall(SYS_capset, &mHeader, reduced.data()), 0);
    }
    ~ObeyingFileModes() { syscall(SYS_capset, &mHeader, mSaved.data()); }

    ObeyingFileModes(const ObeyingFileModes&) = delete;
    ObeyingFileModes& operator=(const ObeyingFileModes&) = delete;

private:
    // A pid of 0 means the calling thread. Version 3 splits each capability set over two 32-bit
    // words, hence the array below.
    __user_cap_header_struct mHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> mSaved{};
};

/// The instrument's node as a user finds it who lacks the udev rule.
class AccessDenied {
public:
    AccessDenied(MockKernel& kernel, Simulator::UsbInstrument& instrument)
        : mKernel(kernel), mInstrument(instrument) {
        // mObeying is built before this body runs, so the thread already obeys file modes when
        // access is withdrawn. On the way out the destructor's body gives access back before
        // mObeying restores the capabilities.
        mKernel.AllowAccess(mInstrument, false);
    }
    ~AccessDenied() { mKernel.AllowAccess(mInstrument, true); }

    AccessDenied(const AccessDenied&) = delete;
    AccessDenied& operator=(const AccessDenied&) = delete;

private:
    MockKernel& mKernel;
    Simulator::UsbInstrument& mInstrument;
    ObeyingFileModes mObeying;
};

/// What keeps a host from opening an instrument, for as long as the returned object lives.
struct Obstacle {
    const char* reason;
    // A shared_ptr<void> remembers how to destroy what it was made from, so obstacles of unrelated
    // types fit one signature.
    std::function<std::shared_ptr<void>(MockKernel&, Simulator::UsbInstrument&)> raise;
};

const Obstacle kObstacles[] = {
    {"access denied",
     [](MockKernel& kernel, Simulator::UsbInstrument& instrument) -> std::shared_ptr<void> {
         return std::make_shared<AccessDenied>(kernel, instrument);
     }},
    // Another program holds it, as any program does, through libusb.
    {"busy",
     [](MockKernel& /*kernel*/, Simulator::UsbInstrument& instrument) -> std::shared_ptr<void> {
         Corvane::Platform::LibusbBus bus;
         auto held = bus.Open(bus.List(Corvane::Platform::kUsbVendorId, instrument.ProductId()).value.at(0));
         EXPECT_TRUE(held.Ok());
         // The open device moves into the result and so outlives the local bus.
         return std::move(held.value);
     }},
};

TEST_F(ShippedLibrary, ASpectrophotometerThatCannotBeOpenedSaysWhy) {
    Spectrophotometer& instrument = mKernel.Add<Spectrophotometer>();
    for (const Obstacle& obstacle : kObstacles) {
        SCOPED_TRACE(obstacle.reason);
        // Lives until the end of the iteration, so the next obstacle, or the final check, starts
        // with this one lifted.
        const auto raised = obstacle.raise(mKernel, instrument);
        EXPECT_EQ(QX_IsConnected(), QX_DeviceNotConnected);
        EXPECT_THAT(LastError(), HasSubstr(obstacle.reason));
    }
    EXPECT_EQ(QX_IsConnected(), QX_NoError) << LastError();
}

// A busy colorimeter is tried for five seconds.
TEST_F(ShippedLibrary, AColorimeterThatCannotBeOpenedKeepsItsErrorAndPrintsWhy) {
    Colorimeter& instrument = mKernel.Add<Colorimeter>();
    Set(QX_KEY_DEVICE_TYPE, QX_DEVICE_COLORIMETER);
    for (const Obstacle& obstacle : kObstacles) {
        SCOPED_TRACE(obstacle.reason);
        const auto raised = obstacle.raise(mKernel, instrument);
        testing::internal::CaptureStdout();
        // The result is kept and checked after the capture, because GoogleTest prints failures to
        // standard output and they would be swallowed.
        const QX_ErrorType code = QX_IsConnected();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, QX_DeviceNotConnected);
        // This text is the same for both obstacles; the reason appears in the printed output.
        EXPECT_EQ(LastError(), "no qx-display connected (code -1)");
        EXPECT_THAT(printed, HasSubstr(obstacle.reason));
    }
    EXPECT_EQ(QX_IsConnected(), QX_NoError) << LastError();
}

}  // namespace
}  // namespace Testing
