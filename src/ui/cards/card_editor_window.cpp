#include "cards/card_editor_window.h"

#include "cards/card_filter.h"
#include "cards/catalogue_messages.h"
#include "catalogue/catalogue.h"
#include "catalogue/data_places.h"
#include "model/records.h"
#include "widgets/ui_style.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QValidator>

#include <algorithm>
#include <thread>

namespace kav {

namespace {

// A rank field holds nothing or one rank character, "1" to "9" or "A"; a typed letter is
// taken in upper case, so "a" becomes "A". Anything else is refused as it is typed.
class RankValidator : public QValidator {
  public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        input = input.toUpper();
        if (input.isEmpty())
            return Acceptable;
        if (input.size() == 1 && (input[0] == u'A' || (input[0] >= u'1' && input[0] <= u'9')))
            return Acceptable;
        return Invalid;
    }
};

QLineEdit* MakeRankField(QWidget* parent, const char* name, int left, int top) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(left, top, 17, 17);
    field->setMaxLength(1);
    field->setAlignment(Qt::AlignCenter);
    field->setTextMargins(0, 0, 0, 0);
    field->setValidator(new RankValidator(field));
    return field;
}

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// A caption above a field; its mnemonic moves the keyboard to the field.
QLabel* MakeCaption(QWidget* parent, const char* name, const QString& text, QWidget* buddy,
                    const QRect& place) {
    auto* caption = new QLabel(text, parent);
    caption->setObjectName(QString::fromLatin1(name));
    caption->setGeometry(place);
    caption->setBuddy(buddy);
    return caption;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text,
                        const QRect& place) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setAutoDefault(false); // Enter in a field writes nothing by itself
    return button;
}

} // namespace

CardEditorWindow::CardEditorWindow(QWidget* parent)
    : CardEditorWindow(Catalogue::DefaultPath(), parent) {}

CardEditorWindow::CardEditorWindow(std::filesystem::path path, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      path_(std::move(path)) {
    setObjectName(QStringLiteral("fCardEditor"));
    setWindowTitle(tr("Редактор карт"));
    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    // Left: the card, its name above, the ranks in a cross as on a card (left, top, right,
    // bottom) with the element beside them; middle: what the buttons do to it; right: the
    // catalogue's cards and the filter that narrows them; below: the status line.
    setFixedSize(432, 130);

    pName_ = new QLineEdit(this);
    pName_->setObjectName(QStringLiteral("pName"));
    pName_->setGeometry(8, 16, 161, 21);

    pLeft_ = MakeRankField(this, "pLeft", 8, 72);
    pUp_ = MakeRankField(this, "pUp", 24, 56);
    pRight_ = MakeRankField(this, "pRight", 40, 72);
    pDown_ = MakeRankField(this, "pDown", 24, 88);

    // Item i is element number i + 1; no current item is element 0 (none).
    pElement_ = new QComboBox(this);
    pElement_->setObjectName(QStringLiteral("pElement"));
    pElement_->setGeometry(64, 72, 105, 21);
    pElement_->setEditable(false);
    for (int number = 1; number < kElementCount; ++number)
        pElement_->addItem(ui::FromUtf8(ElementName[number]));
    pElement_->setCurrentIndex(-1);

    MakeCaption(this, "lNameCaption", tr("&Имя карты:"), pName_, QRect(8, 2, 161, 14));
    MakeCaption(this, "lRanksCaption", tr("&Ранги:"), pLeft_, QRect(8, 40, 56, 14));
    MakeCaption(this, "lElementCaption", tr("&Элемент:"), pElement_, QRect(64, 56, 105, 14));

    bAddCard_ = MakeButton(this, "bAddCard", tr("Обновить"), QRect(176, 16, 90, 23));
    bRenameCard_ = MakeButton(this, "bRenameCard", tr("Переименовать"), QRect(176, 43, 90, 23));
    bRemoveCard_ = MakeButton(this, "bRemoveCard", tr("Удалить"), QRect(176, 70, 90, 23));
    connect(bAddCard_, &QPushButton::clicked, this, &CardEditorWindow::WriteCard);
    connect(bRenameCard_, &QPushButton::clicked, this, &CardEditorWindow::RenameCard);
    connect(bRemoveCard_, &QPushButton::clicked, this, &CardEditorWindow::RemoveCard);

    pFilter_ = new QLineEdit(this);
    pFilter_->setObjectName(QStringLiteral("pFilter"));
    pFilter_->setGeometry(274, 16, 150, 21);
    pFilter_->setClearButtonEnabled(true);
    pFilter_->setPlaceholderText(tr("имя, ранги, элемент"));
    MakeCaption(this, "lFilterCaption", tr("&Найти:"), pFilter_, QRect(274, 2, 150, 14));
    connect(pFilter_, &QLineEdit::textChanged, this, [this] {
        ShowCards();
        // The first match in sight, wherever the list was scrolled before.
        if (lbCards_->count() > 0)
            lbCards_->scrollToItem(lbCards_->item(0), QAbstractItemView::PositionAtTop);
    });

    lbCards_ = new QListWidget(this);
    lbCards_->setObjectName(QStringLiteral("lbCards"));
    lbCards_->setGeometry(274, 41, 150, 64);
    connect(lbCards_, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (!name.isEmpty())
            LoadCard(name);
    });

    // What the last press of a button did, below the fields.
    lStatus_ = new QLabel(this);
    lStatus_->setObjectName(QStringLiteral("lStatus"));
    lStatus_->setGeometry(8, 110, 416, 16);
    connect(pName_, &QLineEdit::textChanged, this, &CardEditorWindow::ShowNameLength);
    connect(pName_, &QLineEdit::textChanged, this, &CardEditorWindow::UpdateButtons);
    // Typing the name of a card the catalogue has loads it.
    connect(pName_, &QLineEdit::textEdited, this, [this](const QString& name) {
        if (HasCard(name))
            LoadCard(name);
    });

    setTabOrder(pLeft_, pUp_);
    setTabOrder(pUp_, pRight_);
    setTabOrder(pRight_, pDown_);
    setTabOrder(pDown_, pElement_);
    setTabOrder(pElement_, pName_);
    setTabOrder(pName_, bAddCard_);
    setTabOrder(bAddCard_, bRenameCard_);
    setTabOrder(bRenameCard_, bRemoveCard_);
    setTabOrder(bRemoveCard_, pFilter_);
    setTabOrder(pFilter_, lbCards_);
    UpdateButtons();
}

void CardEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        PrepareShowing();
}

// Centred on the screen at every opening, with the keyboard on the left rank and the list
// read afresh. The catalogue itself is opened afresh by every change, so nothing is held
// while the editor is open.
void CardEditorWindow::PrepareShowing() {
    ReloadCards();
    const QRect screen = this->screen()->geometry();
    const QRect frame = frameGeometry();
    move(screen.x() + (screen.width() - frame.width()) / 2,
         screen.y() + (screen.height() - frame.height()) / 2);
    pLeft_->setFocus(Qt::OtherFocusReason);
}

namespace {

QString EntryText(const CardEntry& entry) {
    auto rank = [](const std::string& text) {
        return text.empty() ? QStringLiteral("–") : QString::fromStdString(text);
    };
    const std::string_view element =
        entry.element >= 0 && entry.element < kElementCount ? ElementName[entry.element] : "";
    return CardEditorWindow::tr("слева %1, сверху %2, справа %3, снизу %4, элемент %5")
        .arg(rank(entry.left), rank(entry.up), rank(entry.right), rank(entry.down),
             element.empty()
                 ? CardEditorWindow::tr("нет")
                 : QString::fromUtf8(element.data(), static_cast<qsizetype>(element.size())));
}

} // namespace

void CardEditorWindow::ShowNameLength(const QString& name) {
    const std::string text = Utf8(name);
    const CardName kept(text);
    if (kept.view().size() < text.size()) {
        lStatus_->setText(tr("Видны 14 символов: «%1»")
                              .arg(QString::fromUtf8(kept.view().data(),
                                                     static_cast<qsizetype>(kept.view().size()))));
        lStatus_->setToolTip(tr("Карты на столе, окно статистики и подсказка показывают только "
                                "первые 14 символов имени."));
        nameTooLong_ = true;
    } else if (nameTooLong_) {
        lStatus_->clear();
        lStatus_->setToolTip({});
        nameTooLong_ = false;
    }
}

void CardEditorWindow::WriteCard() {
    lStatus_->clear();
    lStatus_->setToolTip({});
    nameTooLong_ = false;
    // 1. The name, taken as typed, must be one the catalogue can hold.
    const std::string name = Utf8(pName_->text());
    CatalogueError refusal;
    refusal.fault = Catalogue::CheckCardName(name);
    refusal.card = name;
    if (refusal) {
        Warn(tr("Карта не записана.") + u'\n' + CatalogueMessages::Text(refusal));
        return;
    }

    // 2. The five values, in the order the catalogue keeps them.
    CardEntry entry;
    entry.name = name;
    entry.left = Utf8(pLeft_->text());
    entry.up = Utf8(pUp_->text());
    entry.right = Utf8(pRight_->text());
    entry.down = Utf8(pDown_->text());
    entry.element = pElement_->currentIndex() + 1;

    // 3. A name that clashes with another card is refused; an existing card is replaced
    //    only when the user agrees, having seen its values and the new ones.
    // (An installed program writes the user's copy of the catalogue, which until its first
    // write reads as the catalogue the program reads.)
    Catalogue catalogue(CatalogueForWriting(path_), CatalogueForReading(path_));
    if (catalogue.ReadError()) {
        Warn(tr("Карта «%1» не записана.").arg(pName_->text()) + u'\n' +
             CatalogueMessages::Text(catalogue.ReadError()));
        return;
    }
    const std::vector<std::string> names = catalogue.CardNames();
    const bool exists = std::find(names.begin(), names.end(), name) != names.end();
    if (exists && !ConfirmReplace(catalogue.ReadEntry(name), entry))
        return;

    // 4. One write for the whole card; a refusal leaves the file as it was.
    const CatalogueError error =
        ChangeOffThread(tr("Запись карты «%1»…").arg(pName_->text()),
                        [entry](Catalogue& catalogue) { return catalogue.WriteCard(entry); });
    ReloadCards();
    if (error) {
        lStatus_->clear();
        Warn(tr("Карта «%1» не записана.").arg(pName_->text()) + u'\n' +
             CatalogueMessages::Text(error));
        return;
    }
    lStatus_->setText(exists ? tr("Карта «%1» заменена.").arg(pName_->text())
                             : tr("Карта «%1» добавлена.").arg(pName_->text()));
}

// Writing a card into a large catalogue takes a few tenths of a second, most of it waiting
// for the disk: the change runs on a thread of its own while the editor stays live (it
// repaints, and ignores the buttons and close requests until the change is done).
CatalogueError CardEditorWindow::ChangeOffThread(const QString& status,
                                                 std::function<CatalogueError(Catalogue&)> change) {
    writing_ = true;
    lStatus_->setToolTip({});
    lStatus_->setStyleSheet({});
    for (QPushButton* button : {bAddCard_, bRenameCard_, bRemoveCard_})
        button->setEnabled(false);
    lStatus_->setText(status);
    CatalogueError result;
    QEventLoop loop;
    std::thread writer([&result, &loop, &change, path = CatalogueForWriting(path_),
                        start = CatalogueForReading(path_)] {
        Catalogue catalogue(path, start);
        result = change(catalogue);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    writer.join();
    bAddCard_->setEnabled(true);
    writing_ = false;
    UpdateButtons();
    return result;
}

void CardEditorWindow::RemoveCard() {
    const QString name = pName_->text();
    if (!HasCard(name))
        return;
    QMessageBox question(QMessageBox::Question, windowTitle(),
                         tr("Удалить карту «%1» из каталога?").arg(name),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setObjectName(QStringLiteral("RemoveQuestion"));
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes)
        return;
    const std::string card = Utf8(name);
    const CatalogueError error =
        ChangeOffThread(tr("Удаление карты «%1»…").arg(name),
                        [card](Catalogue& catalogue) { return catalogue.RemoveCard(card); });
    ReloadCards();
    if (error) {
        lStatus_->clear();
        Warn(tr("Карта «%1» не удалена.").arg(name) + u'\n' + CatalogueMessages::Text(error));
        return;
    }
    // The fields keep the card: "Обновить" writes it back.
    lStatus_->setText(tr("Карта «%1» удалена.").arg(name));
}

void CardEditorWindow::RenameCard() {
    const QString from = pName_->text();
    if (!HasCard(from))
        return;
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("RenameQuestion"));
    ask.setWindowTitle(windowTitle());
    ask.setLabelText(tr("Новое имя карты «%1»:").arg(from));
    ask.setTextValue(from);
    if (ask.exec() != QDialog::Accepted || ask.textValue() == from)
        return;
    const QString to = ask.textValue();
    const CatalogueError error =
        ChangeOffThread(tr("Переименование карты «%1»…").arg(from),
                        [old = Utf8(from), now = Utf8(to)](Catalogue& catalogue) {
                            return catalogue.RenameCard(old, now);
                        });
    if (!error)
        pName_->setText(to);
    ReloadCards();
    if (error) {
        lStatus_->clear();
        Warn(tr("Карта «%1» не переименована.").arg(from) + u'\n' + CatalogueMessages::Text(error));
        return;
    }
    lStatus_->setText(tr("Карта «%1» переименована в «%2».").arg(from, to));
}

void CardEditorWindow::LoadCard(const QString& name) {
    const auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const CardEntry& e) {
        return ui::FromUtf8(e.name) == name;
    });
    if (entry == entries_.end())
        return;
    if (pName_->text() != name)
        pName_->setText(name);
    pLeft_->setText(ui::FromUtf8(entry->left));
    pUp_->setText(ui::FromUtf8(entry->up));
    pRight_->setText(ui::FromUtf8(entry->right));
    pDown_->setText(ui::FromUtf8(entry->down));
    const bool known = entry->element > 0 && entry->element < kElementCount;
    pElement_->setCurrentIndex(known ? static_cast<int>(entry->element) - 1 : -1);
    {
        const QSignalBlocker blocker(lbCards_);
        const QList<QListWidgetItem*> shown = lbCards_->findItems(name, Qt::MatchExactly);
        lbCards_->setCurrentItem(shown.isEmpty() ? nullptr : shown.front());
    }
    // The reader's faults take the status line; else the name-length warning keeps it.
    const QString faults = faults_.value(name);
    if (!faults.isEmpty()) {
        nameTooLong_ = false;
        lStatus_->setText(faults.section(u'\n', 0, 0));
        lStatus_->setToolTip(faults);
        lStatus_->setStyleSheet(QStringLiteral("color: darkred"));
    } else {
        if (!nameTooLong_) {
            lStatus_->clear();
            lStatus_->setToolTip({});
        }
        lStatus_->setStyleSheet({});
    }
}

void CardEditorWindow::ReloadCards() {
    const Catalogue catalogue(CatalogueForReading(path_));
    QStringList names;
    for (const std::string& name : catalogue.CardNames())
        names << ui::FromUtf8(name);
    SortCardNames(names);
    entries_.clear();
    for (const QString& name : names)
        entries_.push_back(catalogue.ReadEntry(Utf8(name)));
    faults_.clear();
    for (const CatalogueProblem& problem : catalogue.Problems()) {
        if (problem.card.empty())
            continue;
        QString& text = faults_[ui::FromUtf8(problem.card)];
        if (!text.isEmpty())
            text += u'\n';
        text += CatalogueMessages::Problem(problem);
    }
    ShowCards();
    UpdateButtons();
}

void CardEditorWindow::ShowCards() {
    const QSignalBlocker blocker(lbCards_);
    lbCards_->clear();
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const CardEntry& entry : entries_) {
        if (!CardMatches(entry, pFilter_->text()))
            continue;
        auto* item = new QListWidgetItem(ui::FromUtf8(entry.name), lbCards_);
        if (const QString faults = faults_.value(item->text()); !faults.isEmpty()) {
            item->setIcon(warning);
            item->setForeground(QColor(Qt::darkRed));
            item->setToolTip(faults);
        }
    }
    const QList<QListWidgetItem*> current = lbCards_->findItems(pName_->text(), Qt::MatchExactly);
    if (!current.isEmpty())
        lbCards_->setCurrentItem(current.front());
}

bool CardEditorWindow::HasCard(const QString& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const CardEntry& e) { return ui::FromUtf8(e.name) == name; });
}

void CardEditorWindow::UpdateButtons() {
    const bool there = !writing_ && HasCard(pName_->text());
    bRenameCard_->setEnabled(there);
    bRemoveCard_->setEnabled(there);
}

void CardEditorWindow::reject() {
    if (!writing_)
        QDialog::reject();
}

void CardEditorWindow::closeEvent(QCloseEvent* event) {
    if (writing_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

bool CardEditorWindow::ConfirmReplace(const CardEntry& current, const CardEntry& replacement) {
    QMessageBox question(QMessageBox::Question, windowTitle(),
                         tr("Карта «%1» уже есть в каталоге. Заменить её?")
                             .arg(QString::fromStdString(current.name)),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setObjectName(QStringLiteral("ReplaceQuestion"));
    question.setInformativeText(
        tr("Сейчас: %1.\nБудет: %2.").arg(EntryText(current), EntryText(replacement)));
    question.setDefaultButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

void CardEditorWindow::Warn(const QString& text) {
    QMessageBox::warning(this, windowTitle(), text);
}

} // namespace kav
