#pragma once
// The card picker: a small modal tool window listing the catalogue's cards, with a preview
// of the chosen card's ranks and element. Escape or a close request leaves it with no choice
// (the caller keeps the slot as it was); a caller that needs a card can require a choice.

// moc cannot read the standard library's concepts that the core headers pull in.
#ifndef Q_MOC_RUN
#include "catalogue/catalogue.h"
#endif

#include <QDialog>

#include <filesystem>
#include <optional>

class QComboBox;
class QLabel;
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

    QComboBox* pCardName = nullptr;
    QLabel* lup = nullptr;
    QLabel* lLeft = nullptr;
    QLabel* lElement = nullptr;
    QLabel* lRight = nullptr;
    QLabel* lDown = nullptr;
    QPushButton* bOK = nullptr;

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
    int MarkBadRanks();

    std::filesystem::path path_;
    std::optional<kav::Catalogue> catalogue_; // open from showing to closing
    bool empty_ = false;                      // the current showing has no card to offer
    bool choiceRequired_ = false;
};

} // namespace kav
