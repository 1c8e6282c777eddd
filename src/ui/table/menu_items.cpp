/*
 * Builds QAction entries in a given menu, each named through objectName and connected with the
 * held context object as receiver, so the connection ends when that object is destroyed. Ticks
 * also write every change to the preferences through the member-function pointer `keep`, then hand
 * the same state to `apply`.
 */
#include "table/menu_items.h"

#include <QAction>
#include <QMenu>

namespace kav {

QAction* MenuItems::Command(QMenu* menu, const char* name, const QString& text,
                            std::function<void()> run, const QKeySequence& keys) const {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(keys);
    QObject::connect(action, &QAction::triggered, &context_, std::move(run));
    return action;
}

QAction* MenuItems::Command(QMenu* menu, const char* name, const QString& text,
                            std::function<void()> run, QKeySequence::StandardKey key) const {
    // The plain overload adds, names and connects the entry with no keys; setShortcuts then gives
    // it every binding the platform has for the standard key.
    QAction* action = Command(menu, name, text, std::move(run));
    action->setShortcuts(key);
    return action;
}

QAction* MenuItems::Tick(QMenu* menu, const char* name, const QString& text, bool kept,
                         void (ui::Preferences::*keep)(bool), const QString& toolTip,
                         std::function<void(bool)> apply) const {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setCheckable(true);
    action->setToolTip(toolTip);
    action->setChecked(kept);
    // `apply` runs once with the kept state before the connection exists, so setChecked above
    // stores nothing back into the preferences.
    if (apply)
        apply(action->isChecked());
    QObject::connect(action, &QAction::toggled, &context_,
                     [preferences = &preferences_, keep, apply](bool on) {
                         (preferences->*keep)(on);
                         if (apply)
                             apply(on);
                     });
    return action;
}

} // namespace kav
