// Kavessa: start-up. Creates the windows in their order, shows the table and runs until the
// table is closed.

#include "app/start_options.h"
#include "catalogue/card_editor_window.h"
#include "catalogue/select_card_window.h"
#include "catalogue/select_element_window.h"
#include "stats/stat_window.h"
#include "table/main_window.h"
#include "table/ui_style.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kavessa");
    kav::app::StartOptions options;
    if (const std::optional<int> exitCode = kav::app::StartUp(app, options))
        return *exitCode;
    kav::ui::InstallFontSubstitutes();
    QApplication::setFont(kav::ui::DefaultFont());
    // Hidden helper windows never keep the program alive; closing the table ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // 1. The table; its creation runs the first new game.
    TfMain fMain;
    QObject::connect(&fMain, &TfMain::Closed, &app, &QApplication::quit);
    // 2.-4. The card editor and the two pickers, hidden until used.
    kav::TfCardEditor fCardEditor(kav::Catalogue::DefaultPath(), &fMain);
    TfSelectCard fSelectCard(kav::Catalogue::DefaultPath(), &fMain);
    TfSelectElement fSelectElement(&fMain);
    fMain.SetCardEditor(&fCardEditor);
    fMain.SetPickers(&fSelectCard, &fSelectElement);
    // 5. The statistics window, visible at once, at the table's right.
    kav::TfStat fStat(&fMain, fMain);
    fMain.SetStatisticsWindow(&fStat);

    fMain.show();
    return kav::app::RunEventLoop(app, options);
}
