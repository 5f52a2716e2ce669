#pragma once

#include <list>
#include <memory>
#include <mutex>

#include <umockdev.h>

#include "Bench/UsbInstrument.h"

namespace Testing {

/// One node under /dev/bus/usb: answers libusb's ioctls as usbfs would, from a simulated instrument.
class MockUsbNode {
public:
    explicit MockUsbNode(std::shared_ptr<Simulator::UsbInstrument> instrument);
    ~MockUsbNode();

    UMockdevIoctlBase* Handler() const { return mHandler.get(); }

    void BindKernelDriver();
    bool HasKernelDriver();

private:
    struct Unref {
        void operator()(gpointer object) const { g_object_unref(object); }
    };
    /// A copy of some of the client's memory, written back when the ioctl that points at it completes.
    using ClientMemory = std::unique_ptr<UMockdevIoctlData, Unref>;

    /// A USB request block between its submission and its reaping.
    struct Request {
        ClientMemory urb;
        ClientMemory buffer;
        Simulator::Transfer transfer;
        Simulator::Answer answer;
    };

    static gboolean OnIoctl(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, MockUsbNode* node);
    static void OnClose(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, MockUsbNode* node);
    static ClientMemory Follow(UMockdevIoctlData* pointer, std::size_t offset, std::size_t length);
    static void Complete(Request& request);

    // Each returns 0 or an errno value.
    int Dispatch(UMockdevIoctlClient* client);
    int Claim(UMockdevIoctlClient* client);
    int Release(UMockdevIoctlClient* client);
    int NameDriver(UMockdevIoctlData* argument) const;
    int SwitchDriver(UMockdevIoctlData* argument);
    int Submit(UMockdevIoctlData* argument);
    int Discard(UMockdevIoctlData* argument);
    int Reap(UMockdevIoctlData* argument);

    bool FitsEndpoint(unsigned type, unsigned address) const;

    const std::shared_ptr<Simulator::UsbInstrument> mInstrument;
    const std::unique_ptr<UMockdevIoctlBase, Unref> mHandler;

    std::mutex mMutex;  // guards everything below
    bool mKernelDriverBound = false;
    UMockdevIoctlClient* mClaimant = nullptr;
    Simulator::UsbInstrument::Session mSession = 0;
    std::list<Request> mRequests;
};

}  // namespace Testing
