#include "catalogue/card_editor_window.h"

#include "catalogue/catalogue.h"
#include "model/records.h"
#include "widgets/ui_style.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QValidator>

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

TfCardEditor::TfCardEditor(QWidget* parent) : TfCardEditor(Catalogue::DefaultPath(), parent) {}

TfCardEditor::TfCardEditor(std::filesystem::path path, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      path_(std::move(path)) {
    setObjectName(QStringLiteral("fCardEditor"));
    setWindowTitle(QStringLiteral("Редактор карт"));
    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    setFixedSize(249, 89);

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

    bAddCard_ = new QPushButton(QStringLiteral("Обновить"), this);
    bAddCard_->setObjectName(QStringLiteral("bAddCard"));
    bAddCard_->setGeometry(176, 8, 65, 73);
    bAddCard_->setAutoDefault(false); // Enter in a field writes nothing by itself
    connect(bAddCard_, &QPushButton::clicked, this, &TfCardEditor::bAddCardClick);

    setTabOrder(pLeft_, pUp_);
    setTabOrder(pUp_, pRight_);
    setTabOrder(pRight_, pDown_);
    setTabOrder(pDown_, pElement_);
    setTabOrder(pElement_, pName_);
    setTabOrder(pName_, bAddCard_);
}

void TfCardEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Centred on the screen at every opening, with the keyboard on the left rank. The catalogue
// itself is opened afresh by every write, so nothing is held while the editor is open.
void TfCardEditor::FormShow() {
    const QRect screen = this->screen()->geometry();
    const QRect frame = frameGeometry();
    move(screen.x() + (screen.width() - frame.width()) / 2,
         screen.y() + (screen.height() - frame.height()) / 2);
    pLeft_->setFocus(Qt::OtherFocusReason);
}

void TfCardEditor::bAddCardClick() {
    // 1. The name, taken as typed, must be one the catalogue can hold.
    const std::string name = Utf8(pName_->text());
    if (const std::string why = Catalogue::CheckCardName(name); !why.empty()) {
        Warn(QStringLiteral("Карта не записана.\n") + QString::fromStdString(why));
        return;
    }

    // 2. The five values, in the order the catalogue keeps them.
    CardEntry entry;
    entry.Name = name;
    entry.Left = Utf8(pLeft_->text());
    entry.Up = Utf8(pUp_->text());
    entry.Right = Utf8(pRight_->text());
    entry.Down = Utf8(pDown_->text());
    entry.Element = pElement_->currentIndex() + 1;

    // 3. Each value reaches the file before the next; a refusal stops at that value and
    //    leaves the file as the last good write left it.
    Catalogue catalogue(path_);
    if (const std::string why = catalogue.WriteCard(entry); !why.empty())
        Warn(QStringLiteral("Карта «%1» не записана.\n").arg(pName_->text()) +
             QString::fromStdString(why));
}

void TfCardEditor::Warn(const QString& text) {
    QMessageBox::warning(this, windowTitle(), text);
}

} // namespace kav
