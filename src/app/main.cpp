// Kavessa: start-up. Creates the windows in their order, shows the table and runs until the
// table is closed.

#include "app/start_options.h"
#include "cards/card_editor_window.h"
#include "cards/card_picker_window.h"
#include "cards/element_picker_window.h"
#include "stats/statistics_window.h"
#include "table/main_window.h"
#include "widgets/ui_style.h"

#include <QApplication>

int main(int argc, char** argv) {
    // --help and --version print and end without windows: no display is needed for them.
    if (kav::app::AsksOnlyForText(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName("Kavessa");
        kav::app::StartOptions options;
        return kav::app::StartUp(app, options).value_or(0);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kavessa");
    QApplication::setApplicationVersion(KAVESSA_VERSION);
    kav::app::StartOptions options;
    if (const std::optional<int> exitCode = kav::app::StartUp(app, options))
        return *exitCode;
    kav::ui::InstallFontSubstitutes();
    QApplication::setFont(kav::ui::DefaultFont());
    // Hidden helper windows never keep the program alive; closing the table ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // The table first; its creation runs the first new game.
    kav::MainWindow table;
    QObject::connect(&table, &kav::MainWindow::Closed, &app, &QApplication::quit);
    // The card editor and the two pickers, hidden until used.
    kav::CardEditorWindow cardEditor(kav::Catalogue::DefaultPath(), &table);
    kav::CardPickerWindow cardPicker(kav::Catalogue::DefaultPath(), &table);
    kav::ElementPickerWindow elementPicker(&table);
    table.SetCardEditor(&cardEditor);
    table.SetPickers(&cardPicker, &elementPicker);
    // The statistics window, visible at once, at the table's right.
    kav::StatisticsWindow statistics(table);
    table.SetStatisticsWindow(&statistics);

    table.show();
    // A file that is not a saved game is reported over the table, which keeps its new game.
    if (!options.gameFile.isEmpty())
        table.OpenGameFile(kav::app::ArgumentPath(options.gameFile, argc, argv));
    return kav::app::RunEventLoop(app, options);
}
