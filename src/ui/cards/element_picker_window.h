#pragma once
// The element picker: a small modal tool window with the nine element choices (the empty
// one first). It may be closed at any time; the caller applies whatever item is chosen.

#include <QDialog>

class QComboBox;
class QPushButton;

namespace kav {

class ElementPickerWindow : public QDialog {
    Q_OBJECT

  public:
    explicit ElementPickerWindow(QWidget* parent = nullptr);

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
};

} // namespace kav
