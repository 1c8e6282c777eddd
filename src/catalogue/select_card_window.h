#pragma once
// The card picker: a small modal tool window listing the catalogue's cards, with a preview
// of the chosen card's ranks and element. It closes only once a card has been chosen,
// except when the catalogue offers none: then Escape or a close request leaves it with no
// choice.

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

class TfSelectCard : public QDialog {
    Q_OBJECT

  public:
    explicit TfSelectCard(std::filesystem::path catalogue = kav::Catalogue::DefaultPath(),
                          QWidget* parent = nullptr);

    // The card chosen in the last showing; empty when the picker closed without a choice.
    QString ChosenName() const;

    QComboBox* pCardName = nullptr;
    QLabel* lup = nullptr;
    QLabel* lLeft = nullptr;
    QLabel* lElement = nullptr;
    QLabel* lRight = nullptr;
    QLabel* lDown = nullptr;
    QPushButton* bOK = nullptr;

  public slots:
    void pCardNameChange(int index);
    void bOKClick();
    // Escape and every close request end here: with a card chosen they close as OK does; with
    // nothing to choose they close without a choice; otherwise they are refused.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormShow();

    std::filesystem::path path_;
    std::optional<kav::Catalogue> catalogue_; // open from showing to closing
    bool empty_ = false;                      // the current showing has no card to offer
};
