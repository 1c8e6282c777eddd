#pragma once
// The card picker: a small modal tool window listing the catalogue's cards, with a preview
// of the chosen card's ranks and element. Escape or a close request leaves it with no choice
// (the caller keeps the slot as it was); a caller that needs a card can require a choice.
// Typing narrows the list (CardMatches) in the filter field below it; Up and Down move the
// choice among the cards left and Enter takes it.

// moc cannot read the standard library's concepts that the core headers pull in.
#ifndef Q_MOC_RUN
#include "catalogue/catalogue.h"
#endif

#include <QDialog>

#include <filesystem>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kav {

class CardPickerWindow : public QDialog {
    Q_OBJECT

  public:
    explicit CardPickerWindow(std::filesystem::path catalogue = kav::Catalogue::DefaultPath(),
                              QWidget* parent = nullptr);

    // The card chosen in the last showing; empty when the picker closed without a choice.
    QString ChosenName() const;
    // With a choice required (for an empty slot, say), Escape and close requests confirm a
    // chosen card as OK does and are refused before one is chosen, unless the catalogue
    // offers no card. Off by default; it holds for the showings that follow.
    void SetChoiceRequired(bool required);
    // The card the next showing opens on, chosen and previewed (the slot's current card);
    // empty, or a name the catalogue does not hold, opens with nothing chosen. Holds for
    // the next showing only.
    void SetOpeningCard(const QString& name);
    // The hand place the picker fills, named in its title ("Выбор карты: игрок, место 2");
    // the window grows to show the whole title, its list and filter with it.
    void SetPlace(const QString& place);

    QComboBox* pCardName = nullptr;
    QLabel* lup = nullptr;
    QLabel* lLeft = nullptr;
    QLabel* lElement = nullptr;
    QLabel* lRight = nullptr;
    QLabel* lDown = nullptr;
    QPushButton* bOK = nullptr;
    QLineEdit* pFilter = nullptr;

  public slots:
    void PreviewCard(int index);
    void Confirm();
    // Escape and every close request end here (see SetChoiceRequired).
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PrepareShowing();
    void FitToTitle();
    // Lists the cards that match the filter, keeping the choice when it is still listed and
    // otherwise choosing the first card that can be chosen (none while the filter is empty).
    void ApplyFilter();
    int MarkBadRanks();
    // Moves the choice by `step` among the listed cards that can be chosen.
    void StepChoice(int step);
    // Whether the key press was one for the list or the filter, and is done with.
    bool HandleKey(QObject* watched, QEvent* event);

    std::filesystem::path path_;
    std::optional<kav::Catalogue> catalogue_; // open from showing to closing
    std::vector<kav::CardEntry> entries_;     // the catalogue's cards, sorted by name
    QString openingCard_;                     // see SetOpeningCard
    bool empty_ = false;                      // the current showing has no card to offer
    bool choiceRequired_ = false;
};

} // namespace kav
