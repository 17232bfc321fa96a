#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "res/Menus.h"

// Accelerator entry flags, with the values the system keeps.
constexpr std::uint8_t FVIRTKEY = 0x01;
constexpr std::uint8_t FSHIFT = 0x04;
constexpr std::uint8_t FCONTROL = 0x08;
constexpr std::uint8_t FALT = 0x10;

// One accelerator entry: the flags, the key (a virtual-key code with FVIRTKEY, otherwise a
// character code) and the command.
struct ACCEL {
    std::uint8_t fVirt = 0;
    std::uint16_t key = 0;
    std::uint16_t cmd = 0;
};

// An accelerator table as the system holds it: its entries in table order.
class CAcceleratorTable {
public:
    CAcceleratorTable() = default;
    explicit CAcceleratorTable(std::vector<ACCEL> entries) : m_entries(std::move(entries)) {}
    // The table of accelerator definitions in their portable key text ("Ctrl+O", "Shift+Del").
    static CAcceleratorTable FromDefinitions(std::span<const px::AcceleratorDef> definitions);

    // Copies up to `count` entries into `out` and returns how many it copied; with no buffer
    // returns the number of entries.
    int CopyAcceleratorTable(ACCEL* out, int count) const;
    const std::vector<ACCEL>& Entries() const { return m_entries; }

private:
    std::vector<ACCEL> m_entries;
};

// The accelerator table of a resource id (128, the frame's), or null when there is none.
const CAcceleratorTable* LoadAccelTable(int resourceId);

// Virtual-key codes used by the tables.
constexpr std::uint16_t VK_BACK = 0x08;
constexpr std::uint16_t VK_RETURN = 0x0D;
constexpr std::uint16_t VK_ESCAPE = 0x1B;
constexpr std::uint16_t VK_SPACE = 0x20;
constexpr std::uint16_t VK_INSERT = 0x2D;
constexpr std::uint16_t VK_DELETE = 0x2E;
constexpr std::uint16_t VK_F1 = 0x70;

// The name of a key as the keyboard shows it ("O", "F1", "Del"); empty for an unknown code.
QString GetKeyNameText(std::uint16_t virtualKey);
