#include "machine/devices/DeviceKinds.h"

#include <array>

namespace tavrin {

namespace {

constexpr std::array<DeviceKind, 4> kKinds{{
    {"mc6850", "MC6850 ACIA (asynchronous serial)", 2},
    {"mc6821", "MC6821 PIA (two 8-bit parallel ports)", 4},
    {"teaching-screen", "the teaching machine's 54 x 20 screen (memory)", 1080},
    {"teaching-ports", "the teaching machine's key and mouse ports (memory)", 4},
}};

}  // namespace

std::span<const DeviceKind> deviceKinds() { return kKinds; }

}  // namespace tavrin
