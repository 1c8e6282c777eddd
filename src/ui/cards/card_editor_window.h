#pragma once
// The card editor: writes one card (name, four ranks, element) into the card catalogue,
// adding it or replacing its values. Created once and hidden between uses, so its fields keep
// what the user typed; any number of cards can be written while it is open.

#include <QDialog>

#include <filesystem>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kav {

struct CardEntry;
struct CatalogueError;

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
    CatalogueError WriteOffThread(const CardEntry& entry);

    std::filesystem::path path_;
    QLineEdit* pLeft_ = nullptr;
    QLineEdit* pUp_ = nullptr;
    QLineEdit* pRight_ = nullptr;
    QLineEdit* pDown_ = nullptr;
    QComboBox* pElement_ = nullptr;
    QLineEdit* pName_ = nullptr;
    QPushButton* bAddCard_ = nullptr;
    QLabel* lStatus_ = nullptr;
    bool writing_ = false;     // a card is being written
    bool nameTooLong_ = false; // the status line holds the name-length warning
};

} // namespace kav
