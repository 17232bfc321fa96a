/*
 * Five event types are registered on the first call, and each message picks one by its position in
 * MenuMessage.
 */
#include "menus/MenuMessages.h"

#include <array>

QEvent::Type MenuMessageType(MenuMessage message) {
    static const auto types = [] {
        std::array<QEvent::Type, 5> registered{};
        for (QEvent::Type& type : registered) {
            type = static_cast<QEvent::Type>(QEvent::registerEventType());
        }
        return registered;
    }();
    return types[static_cast<std::size_t>(message)];
}
