#pragma once
// The element picker: a small modal tool window with the nine element choices (the empty
// one first). It opens on the element set with SetOpeningElement; OK or Enter accepts the
// current item, Escape or closing the window rejects it (the caller keeps what was there).

#include <QDialog>

class QComboBox;
class QPushButton;

namespace kav {

class ElementPickerWindow : public QDialog {
    Q_OBJECT

  public:
    explicit ElementPickerWindow(QWidget* parent = nullptr);

    // The item the next showing starts on: element number 0..8 (0: no element).
    void SetOpeningElement(int element);
    // The square the picker serves, named in its title ("Выбор элемента: клетка 13"); the
    // window grows to show the whole title.
    void SetPlace(const QString& place);
    // The chosen element number 0..8 (0: no element).
    int ChosenElement() const;
    // How many element choices there are (the random deal draws from the same list).
    int ElementCount() const;

    QComboBox* pElement = nullptr;
    QPushButton* bOK = nullptr;

  public slots:
    void Confirm();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PrepareShowing();
    void FitToTitle();

    int openingElement_ = 0;
};

} // namespace kav
