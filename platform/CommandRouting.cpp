/*
 * Dispatches command ids and update requests to handler maps while keeping handler exceptions from
 * escaping. CCommandMap keeps its entries in registration order, and CCommandRouter asks its four
 * target slots in enum order, view to application; the first map with a covering entry answers.
 * Each handler runs through px::RunHandlerGuarded, and the router remembers failed update ids so
 * that repeated idle passes report each failure only once. CIdleUpdateHook runs a supplied pass
 * when the loop is about to wait after real events have arrived.
 */
#include "platform/CommandRouting.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <new>
#include <stdexcept>

#include "platform/Archive.h"
#include "platform/DataExchange.h"
#include "platform/Report.h"

namespace {

// A message of the boundary is up: a handler that fails meanwhile (the idle pass runs inside
// the message box's loop) is not told on top of it.
bool s_reporting = false;

// The flag is cleared only after the message returns, so a failure raised inside that message's
// own loop is dropped rather than shown on top of it.
void ReportFailure(const QString& text) {
    if (s_reporting) {
        return;
    }
    s_reporting = true;
    px::ReportMessage(text, px::MessageIcon::Exclamation);
    s_reporting = false;
}

}  // namespace

// Returns true only when the handler returns normally. The order of the catch clauses matters:
// CUserException and bad_alloc both derive from std::exception, so they must come before its
// clause to get their own handling.
bool px::RunHandlerGuarded(const std::function<void()>& handler, bool report) {
    QString failure;
    try {
        handler();
        return true;
    } catch (const CUserException&) {
        // The user has been told already, by whoever gave up.
        return false;
    } catch (const CArchiveException& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (const std::bad_alloc&) {
        failure = QStringLiteral("Out of memory.");
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (report) {
        ReportFailure(failure);
    }
    return false;
}

void CCommandMap::OnCommand(int id, std::function<void()> handler) {
    // Wraps the no-argument handler in the id-taking form; a single id is stored as the range [id,
    // id].
    m_entries.push_back({id, id, [handler = std::move(handler)](int) { handler(); }, {}});
}

void CCommandMap::OnCommandRange(int first, int last, CommandHandler handler) {
    m_entries.push_back({first, last, std::move(handler), {}});
}

void CCommandMap::OnUpdate(int id, UpdateHandler handler) {
    m_entries.push_back({id, id, {}, std::move(handler)});
}

void CCommandMap::OnUpdateRange(int first, int last, UpdateHandler handler) {
    m_entries.push_back({first, last, {}, std::move(handler)});
}

// The earliest entry with a command handler whose range covers id wins, and update-only entries
// are skipped. The returned pointer points into m_entries, so any later registration or Clear
// invalidates it.
const CCommandMap::CommandHandler* CCommandMap::FindCommand(int id) const {
    for (const Entry& entry : m_entries) {
        if (entry.command && id >= entry.first && id <= entry.last) {
            return &entry.command;
        }
    }
    return nullptr;
}

const CCommandMap::UpdateHandler* CCommandMap::FindUpdate(int id) const {
    for (const Entry& entry : m_entries) {
        if (entry.update && id >= entry.first && id <= entry.last) {
            return &entry.update;
        }
    }
    return nullptr;
}

bool CCommandRouter::HasCommandHandler(int id) const {
    for (const CCommandMap* map : m_targets) {
        if (map && map->FindCommand(id)) {
            return true;
        }
    }
    return false;
}

bool CCommandRouter::OnCommand(int id) const {
    for (const CCommandMap* map : m_targets) {
        if (!map) {
            continue;
        }
        if (const auto* handler = map->FindCommand(id)) {
            // A copy: the handler may replace the map it lives in.
            const CCommandMap::CommandHandler run = *handler;
            px::RunHandlerGuarded([&run, id] { run(id); });
            // True once a handler is found, even when that handler threw.
            return true;
        }
    }
    return false;
}

bool CCommandRouter::OnUpdate(int id, CCmdUI* cmdUI) const {
    for (const CCommandMap* map : m_targets) {
        if (!map) {
            continue;
        }
        if (const auto* handler = map->FindUpdate(id)) {
            // Keyed by id. If id 5 throws on every idle pass, the first failure is reported and 5
            // is recorded, and later passes stay quiet. A normal return erases 5, so the next
            // failure is reported again.
            const bool toldBefore = m_failedUpdates.count(id) != 0;
            if (px::RunHandlerGuarded([handler, cmdUI] { (*handler)(cmdUI); }, !toldBefore)) {
                m_failedUpdates.erase(id);
            } else {
                m_failedUpdates.insert(id);
            }
            return true;
        }
    }
    return false;
}

bool CCommandRouter::DoUpdate(CCmdUI& cmdUI, bool disableIfNoHandler) const {
    // Cleared first so the test below sees only what this update handler did; when there is no
    // handler, or one that threw before enabling, the command-handler test decides.
    cmdUI.m_bEnableChanged = false;
    const bool handled = OnUpdate(cmdUI.m_nID, &cmdUI);
    if (disableIfNoHandler && !cmdUI.m_bEnableChanged) {
        cmdUI.Enable(HasCommandHandler(cmdUI.m_nID));
    }
    return handled;
}

bool CCommandRouter::Execute(int id) const {
    // The command runs only if this scratch update leaves it enabled.
    CCmdUI test(id);
    DoUpdate(test, true);
    if (!test.m_bEnabled) {
        return false;
    }
    return OnCommand(id);
}

CIdleUpdateHook::CIdleUpdateHook(std::function<void()> pass, QObject* parent)
    : QObject(parent), m_pass(std::move(pass)) {
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread())) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &CIdleUpdateHook::OnAboutToBlock);
    }
    QCoreApplication::instance()->installEventFilter(this);
}

CIdleUpdateHook::~CIdleUpdateHook() {
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool CIdleUpdateHook::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::LayoutRequest:
            break;
        default:
            // Events that arrive during the pass, including those of its message boxes, do not arm
            // another pass.
            if (!m_inPass) {
                m_armed = true;
            }
    }
    return false;
}

void CIdleUpdateHook::OnAboutToBlock() {
    // A message box of the pass runs a loop of its own: no pass inside the pass.
    if (!m_armed || m_inPass) {
        return;
    }
    m_armed = false;
    m_inPass = true;
    m_pass();
    m_inPass = false;
}
