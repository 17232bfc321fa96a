#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <set>
#include <vector>

#include "platform/CmdUI.h"

// One command target's map: command and update handlers by id or id range. The first entry
// that covers an id answers for it.
class CCommandMap {
public:
    using CommandHandler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(CCmdUI*)>;

    void OnCommand(int id, std::function<void()> handler);
    void OnCommandRange(int first, int last, CommandHandler handler);
    void OnUpdate(int id, UpdateHandler handler);
    void OnUpdateRange(int first, int last, UpdateHandler handler);
    void Clear() { m_entries.clear(); }

    const CommandHandler* FindCommand(int id) const;
    const UpdateHandler* FindUpdate(int id) const;

private:
    struct Entry {
        int first;
        int last;
        CommandHandler command;
        UpdateHandler update;
    };
    std::vector<Entry> m_entries;
};

// Routes a command or an update request through the targets in the framework's order: the
// view, its document, the frame, the application. The maps are not owned.
class CCommandRouter {
public:
    enum Target { kView, kDocument, kFrame, kApplication, kTargetCount };

    void SetTarget(Target target, const CCommandMap* map) { m_targets[target] = map; }
    const CCommandMap* GetTarget(Target target) const { return m_targets[target]; }

    bool HasCommandHandler(int id) const;
    // Runs the first command handler found; false when there is none.
    bool OnCommand(int id) const;
    // Runs the first update handler found; false when there is none.
    bool OnUpdate(int id, CCmdUI* cmdUI) const;
    // Updates one item: its update handler runs; when none set the enabled state and the item
    // is one to disable for want of a handler, it is enabled exactly when a command handler
    // exists. Returns whether an update handler ran.
    bool DoUpdate(CCmdUI& cmdUI, bool disableIfNoHandler) const;
    // The framework's test before a command runs: the update handler may disable it; without
    // one it runs when it has a handler. Then the handler runs. True when it ran.
    bool Execute(int id) const;

private:
    std::array<const CCommandMap*, kTargetCount> m_targets{};
    // Update handlers whose failure was reported: the idle pass runs them again and again, so
    // each failure is told once, until the handler runs cleanly.
    mutable std::set<int> m_failedUpdates;
};

namespace px {

// The one error boundary of command and update handlers: runs the handler and reports what
// it throws ("Out of memory." for an allocation failure, else the exception's own text, which
// for file and archive errors names the file), so that nothing reaches the event loop. Returns
// false when the handler threw; `report` false keeps it quiet.
bool RunHandlerGuarded(const std::function<void()>& handler, bool report = true);

}  // namespace px

// Calls the idle pass when the event queue has emptied and the loop is about to wait, once
// for each burst of events. Repaints and layout requests (what a pass itself leaves behind)
// do not count as events, so an idle program makes no passes and keeps no timer.
class CIdleUpdateHook : public QObject {
    Q_OBJECT
public:
    explicit CIdleUpdateHook(std::function<void()> pass, QObject* parent = nullptr);
    ~CIdleUpdateHook() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAboutToBlock();

    std::function<void()> m_pass;
    // The first idle moment updates everything once, input or not.
    bool m_armed = true;
    bool m_inPass = false;
};
