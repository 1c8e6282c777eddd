// Kavessa: start-up. Creates the windows in their order, shows the table and runs until the
// table is closed.

#include "catalogue/select_card_window.h"
#include "catalogue/select_element_window.h"
#include "table/main_window.h"
#include "table/ui_style.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kavessa");
    kav::ui::InstallFontSubstitutes();
    QApplication::setFont(kav::ui::DefaultFont());
    // Hidden helper windows never keep the program alive; closing the table ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    TfMain fMain; // its creation runs the first new game
    QObject::connect(&fMain, &TfMain::Closed, &app, &QApplication::quit);
    TfSelectCard fSelectCard(kav::Catalogue::DefaultPath(), &fMain);
    TfSelectElement fSelectElement(&fMain);
    fMain.SetPickers(&fSelectCard, &fSelectElement);

    fMain.show();
    return app.exec();
}
