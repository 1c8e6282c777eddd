#pragma once
// The card editor: writes one card (name, four ranks, element) into the card catalogue,
// adding it or replacing its values, and removes or renames one. Beside the fields it lists
// the catalogue's cards, narrowed by a filter (CardMatches); choosing one, or typing the name
// of one, loads its ranks and element into the fields, and a card the reader finds fault
// with is shown with the reason. Created once and hidden between uses, so its fields keep
// what the user typed; any number of cards can be written while it is open.

// moc cannot read the standard library's concepts that the core headers pull in.
#ifndef Q_MOC_RUN
#include "catalogue/catalogue.h"
#endif

#include <QDialog>
#include <QHash>

#include <filesystem>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kav {

class CardEditorWindow : public QDialog {
    Q_OBJECT

  public:
    // Writes go to the catalogue file `path`; the default is the program's own Cards.ini.
    explicit CardEditorWindow(QWidget* parent = nullptr);
    explicit CardEditorWindow(std::filesystem::path path, QWidget* parent = nullptr);

    // Shows the editor modally (the other windows take no input) and returns when the user
    // closes it.
    int ShowModal() { return exec(); }

  public slots:
    // Writes the card as the fields hold it. A name the catalogue cannot hold or that shares
    // its first 14 characters with another card, or a write the file system refuses, is
    // reported in a warning box; a card that exists is replaced only after the user agrees.
    // The status line below the fields tells which card was added or replaced. The editor
    // stays open either way.
    void WriteCard();
    // Removes the card the name field names, after the user agrees.
    void RemoveCard();
    // Renames the card the name field names to a name the user types in a question box;
    // the name field then holds the new name.
    void RenameCard();
    // Fills the fields with the card's name, ranks and element as the catalogue holds them
    // (a rank of more than one character shows its first one), and tells in the status line
    // what the reader finds wrong with the card, if anything.
    void LoadCard(const QString& name);

    // Close requests wait while a card is being written.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void PrepareShowing();
    // A name longer than the 14 characters a hand card keeps is written all the same, but the
    // status line says, as it is typed, what the table will show of it.
    void ShowNameLength(const QString& name);
    void Warn(const QString& text);
    bool ConfirmReplace(const CardEntry& current, const CardEntry& replacement);
    // Runs one change of the catalogue on a thread of its own (see the .cpp).
    CatalogueError ChangeOffThread(const QString& status,
                                   std::function<CatalogueError(Catalogue&)> change);
    // Reads the catalogue's cards afresh and lists those the filter lets through.
    void ReloadCards();
    void ShowCards();
    // What the reader finds wrong with the card, in one line per fault; empty when nothing.
    // Remove and Rename act on the card the name field names, when the catalogue has it.
    void UpdateButtons();
    bool HasCard(const QString& name) const;

    std::filesystem::path path_;
    QLineEdit* pLeft_ = nullptr;
    QLineEdit* pUp_ = nullptr;
    QLineEdit* pRight_ = nullptr;
    QLineEdit* pDown_ = nullptr;
    QComboBox* pElement_ = nullptr;
    QLineEdit* pName_ = nullptr;
    QPushButton* bAddCard_ = nullptr;
    QPushButton* bRemoveCard_ = nullptr;
    QPushButton* bRenameCard_ = nullptr;
    QLineEdit* pFilter_ = nullptr;
    QListWidget* lbCards_ = nullptr;
    QLabel* lStatus_ = nullptr;
    std::vector<CardEntry> entries_; // the catalogue's cards, sorted by name
    QHash<QString, QString> faults_; // card -> what the reader finds wrong
    bool writing_ = false;           // a card is being written
    bool nameTooLong_ = false;       // the status line holds the name-length warning
};

} // namespace kav
