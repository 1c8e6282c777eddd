/*
 * A modal picker that lists the element names in a combo box, where an item's position is its
 * element number. The caller sets the starting element with SetOpeningElement, and each
 * program-made show selects it and focuses the list. OK or Enter in the list accepts the dialog,
 * and the caller then reads ChosenElement. FitToTitle widens the window for a long title and lays
 * out both widgets again.
 */
#include "cards/element_picker_window.h"

#include "model/records.h"
#include "widgets/ui_style.h"

#include <QComboBox>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace kav {

ElementPickerWindow::ElementPickerWindow(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("fSelectElement");
    setWindowTitle(tr("Выбор элемента"));
    setFont(kav::ui::DefaultFont());
    setFixedSize(161, 21);
    setModal(true);

    pElement = new QComboBox(this);
    pElement->setObjectName("pElement");
    pElement->setEditable(false);
    pElement->setGeometry(0, 0, 137, 21);
    // The item's position is the element number.
    for (std::string_view name : kav::ElementName)
        pElement->addItem(kav::ui::FromUtf8(name));
    // This filter lets eventFilter catch Enter in the list and accept the dialog.
    pElement->installEventFilter(this);

    bOK = new QPushButton("OK", this);
    bOK->setObjectName("bOK");
    bOK->setGeometry(136, 0, 25, 21);
    // Enter is handled by the list's filter, so the button is kept from becoming the dialog's
    // default.
    bOK->setAutoDefault(false);
    connect(bOK, &QPushButton::clicked, this, &ElementPickerWindow::Confirm);
    // This runs after both widgets exist, because it moves them.
    FitToTitle();
}

void ElementPickerWindow::SetPlace(const QString& place) {
    setWindowTitle(place.isEmpty() ? tr("Выбор элемента") : tr("Выбор элемента: %1").arg(place));
    FitToTitle();
}

// At least the size as drawn (161 wide); wider for a long title, the list taking the extra
// width and OK staying at the right.
void ElementPickerWindow::FitToTitle() {
    // For a 200 px title the window is 200 wide, the list 176 and OK at 175. At 161 this gives the
    // drawn 137-wide list and OK at 136.
    const int width = std::max(161, ui::TitleWidth(this));
    setFixedSize(width, 21);
    pElement->setGeometry(0, 0, width - 24, 21);
    bOK->setGeometry(width - 25, 0, 25, 21);
}

int ElementPickerWindow::ChosenElement() const {
    // currentIndex is -1 on an empty list; it is clamped so callers always get a valid number.
    return std::max(0, pElement->currentIndex());
}

int ElementPickerWindow::ElementCount() const {
    return pElement->count();
}

void ElementPickerWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, such as a window-system restore, keeps the user's current choice; only
    // shows the program makes reset it to the opening element.
    if (!event->spontaneous())
        PrepareShowing();
}

void ElementPickerWindow::SetOpeningElement(int element) {
    // Any value outside the list, including a negative one, falls back to item 0.
    openingElement_ = element >= 0 && element < pElement->count() ? element : 0;
}

void ElementPickerWindow::PrepareShowing() {
    pElement->setCurrentIndex(openingElement_);
    pElement->setFocus();
}

void ElementPickerWindow::Confirm() {
    accept();
}

// pElementKeyPress: Enter closes the picker with the current choice.
bool ElementPickerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pElement && ui::IsEnterPress(event)) {
        Confirm();
        // Returning true consumes the key, so the list does not handle Enter itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kav
