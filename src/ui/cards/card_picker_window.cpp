#include "cards/card_picker_window.h"

#include "cards/card_filter.h"
#include "cards/catalogue_messages.h"
#include "catalogue/data_places.h"
#include "widgets/ui_style.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStyle>

#include <algorithm>

namespace {

QLabel* PreviewLabel(QWidget* parent, const char* name, int x, int y) {
    return kav::ui::MakeLabel(parent, name, QRect(x, y, 17, 17), kav::ui::DefaultFont(), 0);
}

using kav::ui::FromUtf8;

} // namespace

namespace kav {

CardPickerWindow::CardPickerWindow(std::filesystem::path catalogue, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      path_(std::move(catalogue)) {
    setObjectName("fSelectCard");
    setWindowTitle(tr("Выбор карты"));
    setFont(kav::ui::DefaultFont());
    setFixedSize(137, 94);
    setModal(true);

    pCardName = new QComboBox(this);
    pCardName->setObjectName("pCardName");
    pCardName->setEditable(false);
    pCardName->setGeometry(0, 0, 137, 21);
    pCardName->installEventFilter(this);

    lup = PreviewLabel(this, "lup", 16, 24);
    lLeft = PreviewLabel(this, "lLeft", 0, 40);
    lElement = PreviewLabel(this, "lElement", 16, 40);
    lRight = PreviewLabel(this, "lRight", 32, 40);
    lDown = PreviewLabel(this, "lDown", 16, 56);

    bOK = new QPushButton(tr("OK"), this);
    bOK->setObjectName("bOK");
    bOK->setGeometry(56, 24, 81, 49);
    bOK->setAutoDefault(false);

    // Below the preview: what the user typed to narrow the list.
    pFilter = new QLineEdit(this);
    pFilter->setObjectName("pFilter");
    pFilter->setGeometry(0, 73, 137, 21);
    pFilter->setPlaceholderText(tr("Найти: имя, ранги, элемент"));
    pFilter->setClearButtonEnabled(true);
    pFilter->installEventFilter(this);
    connect(pFilter, &QLineEdit::textChanged, this, &CardPickerWindow::ApplyFilter);

    connect(pCardName, &QComboBox::currentIndexChanged, this, &CardPickerWindow::PreviewCard);
    connect(bOK, &QPushButton::clicked, this, &CardPickerWindow::Confirm);
    FitToTitle();
}

void CardPickerWindow::SetPlace(const QString& place) {
    setWindowTitle(place.isEmpty() ? tr("Выбор карты") : tr("Выбор карты: %1").arg(place));
    FitToTitle();
}

// At least the size as drawn (137 wide); wider for a long title, the list, the OK button and
// the filter taking the extra width.
void CardPickerWindow::FitToTitle() {
    const int width = std::max(137, ui::TitleWidth(this));
    setFixedSize(width, 94);
    pCardName->setGeometry(0, 0, width, 21);
    bOK->setGeometry(56, 24, width - 56, 49);
    pFilter->setGeometry(0, 73, width, 21);
}

QString CardPickerWindow::ChosenName() const {
    return result() == Accepted ? pCardName->currentText() : QString();
}

void CardPickerWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        PrepareShowing();
}

void CardPickerWindow::SetOpeningCard(const QString& name) {
    openingCard_ = name;
}

// Every showing starts afresh: an empty filter, the list read anew from the catalogue as it
// is now, sorted by name, and no choice, an empty preview and OK disabled, unless the caller
// named the card to open on.
void CardPickerWindow::PrepareShowing() {
    pCardName->setFocus();
    catalogue_.emplace(kav::CatalogueForReading(path_));
    QStringList names;
    for (const std::string& name : catalogue_->CardNames())
        names << FromUtf8(name);
    SortCardNames(names);
    entries_.clear();
    entries_.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names)
        entries_.push_back(catalogue_->ReadEntry(name.toStdString()));
    {
        const QSignalBlocker blocker(pFilter);
        pFilter->clear();
    }
    {
        const QSignalBlocker blocker(pCardName);
        pCardName->clear();
    }
    ApplyFilter();
    empty_ = std::none_of(entries_.begin(), entries_.end(),
                          [](const kav::CardEntry& e) { return e.Playable(); });
    const int opening = openingCard_.isEmpty() ? -1 : pCardName->findText(openingCard_);
    openingCard_.clear();
    const QSignalBlocker blocker(pCardName);
    pCardName->setCurrentIndex(opening);
    for (QLabel* label : {lup, lLeft, lElement, lRight, lDown})
        label->clear();
    bOK->setEnabled(false);
    if (opening >= 0)
        PreviewCard(opening);
}

void CardPickerWindow::ApplyFilter() {
    const QString kept = pCardName->currentIndex() >= 0 ? pCardName->currentText() : QString();
    const QString query = pFilter->text();
    QStringList names;
    for (const kav::CardEntry& entry : entries_)
        if (CardMatches(entry, query))
            names << FromUtf8(entry.name);
    {
        const QSignalBlocker blocker(pCardName);
        pCardName->clear();
        pCardName->addItems(names);
        MarkBadRanks();
        pCardName->setCurrentIndex(-1);
    }
    int choice = kept.isEmpty() ? -1 : pCardName->findText(kept);
    if (choice < 0 && !query.trimmed().isEmpty()) {
        for (int i = 0; i < pCardName->count() && choice < 0; ++i)
            if (pCardName->model()->flags(pCardName->model()->index(i, 0)) & Qt::ItemIsEnabled)
                choice = i;
    }
    if (choice >= 0) {
        pCardName->setCurrentIndex(choice);
    } else {
        for (QLabel* label : {lup, lLeft, lElement, lRight, lDown})
            label->clear();
        bOK->setEnabled(false);
    }
}

void CardPickerWindow::StepChoice(int step) {
    const QAbstractItemModel* model = pCardName->model();
    for (int i = pCardName->currentIndex() + step; i >= 0 && i < pCardName->count(); i += step)
        if (model->flags(model->index(i, 0)) & Qt::ItemIsEnabled) {
            pCardName->setCurrentIndex(i);
            return;
        }
}

// A card whose ranks the rules would not play as written ("10", "Z", "7x") or whose element is
// unknown ("9", "Fire") cannot be chosen: a hand never holds a card that a saved game could not
// hold. It is listed disabled, marked with a warning sign, in red, with the reason and the way
// to mend it as its tip. Gives the number of cards that can be chosen.
int CardPickerWindow::MarkBadRanks() {
    auto* model = qobject_cast<QStandardItemModel*>(pCardName->model());
    if (!model)
        return pCardName->count();
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    int playable = 0;
    for (int i = 0; i < model->rowCount(); ++i) {
        QStandardItem* item = model->item(i);
        const std::string name = item->text().toStdString();
        const kav::CardEntry entry = catalogue_->ReadEntry(name);
        if (entry.Playable()) {
            ++playable;
            continue;
        }
        QStringList bad;
        for (const std::string* rank : {&entry.left, &entry.up, &entry.right, &entry.down})
            if (!kav::CardEntry::IsPlayableRank(*rank))
                bad << QStringLiteral("«%1»").arg(FromUtf8(*rank));
        QStringList why;
        if (!bad.isEmpty())
            why << tr("недопустимый ранг %1 (ранг — это цифра от 1 до 9 или A)")
                       .arg(bad.join(QStringLiteral(", ")));
        if (!entry.HasKnownElement())
            why << tr("неизвестная стихия «%1» (стихия — число от 0 до 8)")
                       .arg(FromUtf8(catalogue_->ReadText(name, "Element")));
        item->setIcon(warning);
        item->setForeground(QColor(Qt::darkRed));
        item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        item->setToolTip(tr("Карту нельзя выбрать: %1. Исправьте карту в редакторе карт (кнопка "
                            "«Добавить карту»): запишите карту с тем же именем.")
                             .arg(why.join(QStringLiteral("; "))));
    }
    return playable;
}

void CardPickerWindow::PreviewCard(int index) {
    if (index < 0 || !catalogue_)
        return;
    const kav::CardEntry entry = catalogue_->ReadEntry(pCardName->itemText(index).toStdString());
    if (!entry.Playable()) { // reached without the list (by the keyboard, say)
        for (QLabel* label : {lup, lLeft, lElement, lRight, lDown})
            label->clear();
        bOK->setEnabled(false);
        return;
    }
    // The ranks as the card plays them: a rank text of more than one character plays as
    // its first one.
    const kav::Card played = kav::HandCardFromEntry(entry, 6);
    lLeft->setText(FromUtf8(played.left.view()));
    lup->setText(FromUtf8(played.up.view()));
    lRight->setText(FromUtf8(played.right.view()));
    lDown->setText(FromUtf8(played.down.view()));
    lElement->setText(FromUtf8(std::string(entry.Code())));
    bOK->setEnabled(true);
}

void CardPickerWindow::Confirm() {
    if (!bOK->isEnabled())
        return;
    catalogue_.reset();
    accept();
}

void CardPickerWindow::SetChoiceRequired(bool required) {
    choiceRequired_ = required;
}

void CardPickerWindow::reject() {
    if (choiceRequired_ && !empty_) {
        if (bOK->isEnabled())
            Confirm();
        return;
    }
    catalogue_.reset();
    QDialog::reject();
}

// Enter in the list or the filter never reaches the list or the dialog; it confirms a choice.
// Text typed in the list goes to the filter; Up and Down in the filter move the choice.
bool CardPickerWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == pCardName || watched == pFilter) && HandleKey(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool CardPickerWindow::HandleKey(QObject* watched, QEvent* event) {
    if (ui::IsEnterPress(event)) {
        Confirm();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (watched == pFilter && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        StepChoice(key->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    if (watched != pCardName || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (key->key() == Qt::Key_Backspace && !pFilter->text().isEmpty()) {
        pFilter->backspace();
        return true;
    }
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    pFilter->insert(text);
    return true;
}

} // namespace kav
