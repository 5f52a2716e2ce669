#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Fuzzing {

/// Reads a fuzzer's bytes as a little program. Past the end every read gives zeros, so that any input
/// decodes.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : mBytes(data, size) {}

    bool Empty() const { return mBytes.empty(); }
    std::size_t Left() const { return mBytes.size(); }

    std::uint8_t Byte() {
        if (mBytes.empty()) {
            return 0;
        }
        const std::uint8_t byte = mBytes.front();
        mBytes = mBytes.subspan(1);
        return byte;
    }

    bool Bit() { return (Byte() & 1) != 0; }

    /// Big-endian, as the instruments store them.
    std::uint32_t Number(std::size_t width) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value = value << 8 | Byte();
        }
        return value;
    }

    float Float() { return std::bit_cast<float>(Number(4)); }

    std::vector<std::uint8_t> Bytes(std::size_t count) {
        std::vector<std::uint8_t> bytes;
        while (bytes.size() < count && !mBytes.empty()) {
            bytes.push_back(Byte());
        }
        return bytes;
    }

    /// A text of up to 255 bytes, which may hold any of them but 0.
    std::string Text() {
        std::string text;
        for (const std::uint8_t byte : Bytes(Byte())) {
            text.push_back(static_cast<char>(byte == 0 ? ' ' : byte));
        }
        return text;
    }

    /// One of these.
    template <typename T, std::size_t N>
    const T& Pick(const T (&choices)[N]) {
        return choices[Byte() % N];
    }

    template <typename T>
    const T& Pick(std::span<const T> choices) {
        return choices[Byte() % choices.size()];
    }

private:
    std::span<const std::uint8_t> mBytes;
};

}  // namespace Fuzzing
