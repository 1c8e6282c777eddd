#include "cards/card_editor_window.h"

#include "cards/catalogue_messages.h"
#include "catalogue/catalogue.h"
#include "catalogue/data_places.h"
#include "model/records.h"
#include "widgets/ui_style.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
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
    setFixedSize(249, 105);

    // The four ranks form a cross as on a card: left, top, right, bottom.
    pLeft_ = MakeRankField(this, "pLeft", 8, 48);
    pUp_ = MakeRankField(this, "pUp", 24, 32);
    pRight_ = MakeRankField(this, "pRight", 40, 48);
    pDown_ = MakeRankField(this, "pDown", 24, 64);

    // Item i is element number i + 1; no current item is element 0 (none).
    pElement_ = new QComboBox(this);
    pElement_->setObjectName(QStringLiteral("pElement"));
    pElement_->setGeometry(64, 48, 105, 21);
    pElement_->setEditable(false);
    for (int number = 1; number < kElementCount; ++number)
        pElement_->addItem(ui::FromUtf8(ElementName[number]));
    pElement_->setCurrentIndex(-1);

    pName_ = new QLineEdit(this);
    pName_->setObjectName(QStringLiteral("pName"));
    pName_->setGeometry(8, 8, 161, 21);

    bAddCard_ = new QPushButton(tr("Обновить"), this);
    bAddCard_->setObjectName(QStringLiteral("bAddCard"));
    bAddCard_->setGeometry(176, 8, 65, 73);
    bAddCard_->setAutoDefault(false); // Enter in a field writes nothing by itself
    connect(bAddCard_, &QPushButton::clicked, this, &CardEditorWindow::WriteCard);

    // What the last press of the button did, below the fields.
    lStatus_ = new QLabel(this);
    lStatus_->setObjectName(QStringLiteral("lStatus"));
    lStatus_->setGeometry(8, 86, 233, 16);
    connect(pName_, &QLineEdit::textChanged, this, &CardEditorWindow::ShowNameLength);

    setTabOrder(pLeft_, pUp_);
    setTabOrder(pUp_, pRight_);
    setTabOrder(pRight_, pDown_);
    setTabOrder(pDown_, pElement_);
    setTabOrder(pElement_, pName_);
    setTabOrder(pName_, bAddCard_);
}

void CardEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        PrepareShowing();
}

// Centred on the screen at every opening, with the keyboard on the left rank. The catalogue
// itself is opened afresh by every write, so nothing is held while the editor is open.
void CardEditorWindow::PrepareShowing() {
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
    if (const CatalogueError error = WriteOffThread(entry); error) {
        lStatus_->clear();
        Warn(tr("Карта «%1» не записана.").arg(pName_->text()) + u'\n' +
             CatalogueMessages::Text(error));
        return;
    }
    lStatus_->setText(exists ? tr("Карта «%1» заменена.").arg(pName_->text())
                             : tr("Карта «%1» добавлена.").arg(pName_->text()));
}

// Writing a card into a large catalogue takes a few tenths of a second, most of it waiting
// for the disk: the write runs on a thread of its own while the editor stays live (it
// repaints, and ignores the button and close requests until the write is done).
CatalogueError CardEditorWindow::WriteOffThread(const CardEntry& entry) {
    writing_ = true;
    bAddCard_->setEnabled(false);
    lStatus_->setText(tr("Запись карты «%1»…").arg(pName_->text()));
    CatalogueError result;
    QEventLoop loop;
    std::thread writer([&result, &loop, path = CatalogueForWriting(path_),
                        start = CatalogueForReading(path_), entry] {
        Catalogue catalogue(path, start);
        result = catalogue.WriteCard(entry);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    writer.join();
    bAddCard_->setEnabled(true);
    writing_ = false;
    return result;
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
