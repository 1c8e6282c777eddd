#pragma once
// The table's cards and squares as the user fills them: the new game's deal from the card
// catalogue (and what it could not deal, said once), a hand card chosen in the card picker,
// a square's element chosen in the element picker.

#ifndef Q_MOC_RUN
#include "catalogue/catalogue.h"
#include "session/game_session.h"
#endif
#include "widgets/dialog_seam.h"

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <optional>

class QWidget;

namespace kav {

class CardPickerWindow;
class ElementPickerWindow;
class TableView;

// A deal made from a catalogue: the catalogue as it was read and what the deal found in it.
struct DealReport {
    Catalogue catalogue;
    GameSession::DealReport report;
};

class DealCommands : public QObject {
    Q_OBJECT

  public:
    struct Settings {
        std::filesystem::path catalogue;
        std::optional<std::uint32_t> seed; // of every deal; empty: the clock
        ui::DialogRunner runDialog;
    };

    // `window` owns the boxes.
    DealCommands(QWidget* window, GameSession& session, TableView& view, Settings settings);

    // The pickers are created after the window; until they are attached, choosing does
    // nothing.
    void SetPickers(CardPickerWindow* cardPicker, ElementPickerWindow* elementPicker);

    // A new game in the session, dealt from the catalogue when `deal`; the deal's report
    // then, to be said once the game stands (Report).
    std::optional<DealReport> NewGame(bool deal);
    // A deal that found nothing to deal says why and where the catalogue was looked for;
    // cards left out for their ranks or element are named once a run.
    void Report(const DealReport& deal);

    // Fills hand slot 1..10 from the card picker.
    void ChooseCard(int slot);
    // The card the picker names for `slot`, none when cancelled or unplayable.
    std::optional<CardFace> PickFace(int slot);
    // Sets the element of square 11..33 from the element picker.
    void ChooseElement(int square);

  private:
    QWidget* window_;
    GameSession& session_;
    TableView& view_;
    Settings settings_;
    CardPickerWindow* cardPicker_ = nullptr;
    ElementPickerWindow* elementPicker_ = nullptr;
    bool leftOutCardsNamed_ = false;
};

} // namespace kav
