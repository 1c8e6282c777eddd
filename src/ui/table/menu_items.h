#pragma once
// Menu entries made one way for the table's window and the command classes that fill its
// menus: each entry named (its objectName, by which tests and the keys reference find it),
// with its keys, run in the window's thread while the window lives.

#include "widgets/preferences.h"

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QObject;

namespace kav {

class MenuItems {
  public:
    // `context` ends the entries' connections when it goes; `preferences` keeps the ticks.
    MenuItems(QObject& context, ui::Preferences& preferences)
        : context_(context), preferences_(preferences) {}

    // A command running `run`, with its shortcut.
    QAction* Command(QMenu* menu, const char* name, const QString& text, std::function<void()> run,
                     const QKeySequence& keys = {}) const;
    QAction* Command(QMenu* menu, const char* name, const QString& text, std::function<void()> run,
                     QKeySequence::StandardKey key) const;
    // A tick kept in the preferences (`kept` its state there, `keep` stores a change): `apply`
    // gets its state at once and at every change.
    QAction* Tick(QMenu* menu, const char* name, const QString& text, bool kept,
                  void (ui::Preferences::*keep)(bool), const QString& toolTip,
                  std::function<void(bool)> apply) const;

  private:
    QObject& context_;
    ui::Preferences& preferences_;
};

} // namespace kav
