/*
 * Turns accelerator definitions written as portable key text into table entries of modifier flags,
 * virtual-key code and command id, and turns a virtual-key code back into a key name.
 * FromDefinitions parses each definition with QKeySequence and maps the Qt key through
 * VirtualKeyOf. GetKeyNameText runs the reverse mapping, QtKeyOf. LoadAccelTable builds the
 * frame's table on its first call and from then on returns a pointer to that one static.
 */
#include "platform/AcceleratorTable.h"

#include <QKeySequence>
#include <algorithm>

#include "res/ResourceIds.h"

namespace {

// Keys with a virtual-key code of their own; letters and digits are their own codes, and the
// function keys follow F1.
struct NamedKey {
    std::uint16_t virtualKey;
    Qt::Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {VK_BACK, Qt::Key_Backspace}, {VK_RETURN, Qt::Key_Return}, {VK_ESCAPE, Qt::Key_Escape},
    {VK_SPACE, Qt::Key_Space},    {VK_INSERT, Qt::Key_Insert}, {VK_DELETE, Qt::Key_Delete},
};

constexpr int kFunctionKeys = 24;

// Qt's codes for A–Z and 0–9 equal their ASCII values, which are also their virtual-key codes, so
// those keys pass through unchanged. Function keys keep their offset from F1, so Qt::Key_F5
// becomes VK_F1 + 4. A key in none of the three groups gives 0.
std::uint16_t VirtualKeyOf(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return static_cast<std::uint16_t>(key);
    }
    // kFunctionKeys limits the range to F1 through F24; a higher function key falls through to the
    // named keys and so maps to 0.
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys) {
        return static_cast<std::uint16_t>(VK_F1 + (key - Qt::Key_F1));
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.key == key) {
            return named.virtualKey;
        }
    }
    return 0;
}

// This is the inverse of VirtualKeyOf over the same three groups, so a code that one maps, the
// other maps back.
int QtKeyOf(std::uint16_t virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        return virtualKey;
    }
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + kFunctionKeys) {
        return Qt::Key_F1 + (virtualKey - VK_F1);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.virtualKey == virtualKey) {
            return named.key;
        }
    }
    return 0;
}

}  // namespace

CAcceleratorTable CAcceleratorTable::FromDefinitions(
    std::span<const px::AcceleratorDef> definitions) {
    std::vector<ACCEL> entries;
    for (const px::AcceleratorDef& definition : definitions) {
        const QKeySequence sequence(QString::fromLatin1(definition.keys),
                                    QKeySequence::PortableText);
        // Text QKeySequence cannot parse gives an empty sequence, and that definition adds no
        // entry.
        if (sequence.isEmpty()) {
            continue;
        }
        // Only the first chord counts, so a two-chord text such as "Ctrl+K, Ctrl+C" becomes plain
        // Ctrl+K.
        const QKeyCombination combination = sequence[0];
        ACCEL entry;
        entry.fVirt = FVIRTKEY;
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        if (modifiers & Qt::AltModifier) {
            entry.fVirt |= FALT;
        }
        if (modifiers & Qt::ControlModifier) {
            entry.fVirt |= FCONTROL;
        }
        if (modifiers & Qt::ShiftModifier) {
            entry.fVirt |= FSHIFT;
        }
        entry.key = VirtualKeyOf(combination.key());
        entry.cmd = static_cast<std::uint16_t>(definition.id);
        // A key VirtualKeyOf cannot map comes back as 0 and is left out, so the table can be
        // shorter than the definitions.
        if (entry.key != 0) {
            entries.push_back(entry);
        }
    }
    return CAcceleratorTable(std::move(entries));
}

int CAcceleratorTable::CopyAcceleratorTable(ACCEL* out, int count) const {
    const int size = static_cast<int>(m_entries.size());
    if (!out) {
        return size;
    }
    // With 5 entries, a count of 3 copies 3 and returns 3; a count of 9 copies all 5; a negative
    // count copies nothing.
    const int copied = std::clamp(count, 0, size);
    std::copy_n(m_entries.begin(), copied, out);
    return copied;
}

const CAcceleratorTable* LoadAccelTable(int resourceId) {
    if (resourceId != IDR_MAINFRAME) {
        return nullptr;
    }
    static const CAcceleratorTable table = CAcceleratorTable::FromDefinitions(px::kAccelerators);
    return &table;
}

QString GetKeyNameText(std::uint16_t virtualKey) {
    const int key = QtKeyOf(virtualKey);
    if (key == 0) {
        return QString();
    }
    // The name is Qt's portable text for the key, such as "F1".
    return QKeySequence(key).toString(QKeySequence::PortableText);
}
