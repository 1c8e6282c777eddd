#include "table/main_window.h"

#include "app/data_paths.h"
#include "catalogue/card_editor_window.h"
#include "catalogue/select_card_window.h"
#include "catalogue/select_element_window.h"
#include "rules/capture.h"
#include "rules/play.h"
#include "stats/stat_window.h"
#include "table/search_runner.h"
#include "table/ui_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using kav::ui::SetTag;
using kav::ui::TagOf;

// Properties that tell the event filter what a watched control is.
const char* const kCardPart = "cardPart";         // a card box or one of its labels
const char* const kSquareElement = "squareLabel"; // a square's element label

constexpr int kCardWidth = 105;
constexpr int kCardHeight = 113;

using kav::ui::FromUtf8;

// Group box titles treat '&' as a shortcut marker; card names show it as it is.
QString AsTitle(const QString& text) {
    QString title = text;
    return title.replace('&', "&&");
}

template <class W, class Made = W>
W* Make(QWidget* parent, const char* name, const QRect& geometry, const QString& caption = {}) {
    W* w = new Made(parent);
    w->setObjectName(name);
    w->setGeometry(geometry);
    if constexpr (std::is_same_v<W, QGroupBox>)
        w->setTitle(caption);
    else
        w->setText(caption);
    return w;
}

// A disabled square or hand (a played card, or a search in progress) keeps its card legible.
void KeepTextWhenDisabled(QWidget* w) {
    QPalette palette = w->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    w->setPalette(palette);
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A check box that a click anywhere on it toggles, not only on its mark and text.
class WholeCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace

TfMain::TfMain(TableSettings settings, QWidget* parent)
    : QWidget(parent), settings_(std::move(settings)), runner_(new SearchRunner(this)) {
    connect(runner_, &SearchRunner::Finished, this, &TfMain::SearchFinished);
    BuildLayout();
    FormCreate();
}

void TfMain::BuildLayout() {
    setObjectName("fMain");
    setWindowTitle("Kavessa (mini-game from Orlundar)");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(kav::ui::DefaultFont());
    setFixedSize(673, 633);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);

    // Created in tab order; the group boxes take no focus themselves.
    bReset = Make<QPushButton>(this, "bReset", {336, 512, 201, 65}, U("Новая игра"));
    bMove2 = Make<QPushButton>(this, "bMove2", {344, 584, 145, 41}, U("Предложить ход -->"));
    bMove1 = Make<QPushButton>(this, "bMove1", {184, 584, 145, 41}, U("<-- Ходить (AI)"));

    gRules = Make<QGroupBox>(this, "gRules", {136, 448, 193, 129}, U("Правила"));
    cElemental = Make<QCheckBox, WholeCheckBox>(gRules, "cElemental", {8, 24, 97, 17}, "Elemental");
    cSame = Make<QCheckBox, WholeCheckBox>(gRules, "cSame", {8, 72, 97, 17}, "Same");
    cPlus = Make<QCheckBox, WholeCheckBox>(gRules, "cPlus", {8, 48, 97, 17}, "Plus");
    cSameWall = Make<QCheckBox, WholeCheckBox>(gRules, "cSameWall", {8, 96, 97, 17}, "Same Wall");
    bCardEditor = Make<QPushButton>(gRules, "bCardEditor", {120, 24, 65, 89}, {});
    {
        // A push button does not wrap its caption; a word-wrapped label inside does.
        auto* caption = kav::ui::MakeLabel(bCardEditor, "lCardEditorCaption", QRect(2, 2, 61, 85),
                                           kav::ui::DefaultFont(), 0);
        caption->setWordWrap(true);
        caption->setText(U("Добавить карту"));
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        bCardEditor->setAccessibleName(caption->text());
    }

    bStatistics = Make<QPushButton>(this, "bStatistics", {336, 456, 97, 25}, U("Статистика"));
    bShowRules = Make<QPushButton>(this, "bShowRules", {440, 456, 97, 25}, U("Правила"));

    gCardBox1 = Make<QGroupBox>(this, "gCardBox1", {8, 8, 121, 617}, U("Противник"));
    gCardBox2 = Make<QGroupBox>(this, "gCardBox2", {544, 8, 121, 617}, U("Игрок"));
    gFieldBox = Make<QGroupBox>(this, "gFieldBox", {136, 8, 401, 433}, U("Поле"));

    cRandomize = Make<QCheckBox, WholeCheckBox>(this, "cRandomize", {336, 488, 201, 17},
                                                U("Автогенерация поля и карт"));

    for (int i = 0; i < 2; ++i) {
        QLabel* score =
            kav::ui::MakeLabel(this, i == 0 ? "lScore1" : "lScore2",
                               QRect(i == 0 ? 136 : 496, 576, 41, 49), kav::ui::VerdanaFont(43), 0);
        score->setText("5");
        (i == 0 ? lScore1 : lScore2) = score;
    }

    for (int slot = 1; slot <= 10; ++slot)
        cardBoxes_[slot] = BuildCardBox(slot, slot <= 5 ? gCardBox1 : gCardBox2);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            squares_[kav::SquareCode(x, y)] = BuildSquare(kav::SquareCode(x, y), gFieldBox);

    QWidget::setTabOrder(bReset, bMove2);
    QWidget::setTabOrder(bMove2, bMove1);
    QWidget::setTabOrder(bMove1, cElemental);
    QWidget::setTabOrder(cElemental, cSame);
    QWidget::setTabOrder(cSame, cPlus);
    QWidget::setTabOrder(cPlus, cSameWall);
    QWidget::setTabOrder(cSameWall, bCardEditor);
    QWidget::setTabOrder(bCardEditor, bStatistics);
    QWidget::setTabOrder(bStatistics, bShowRules);
    QWidget::setTabOrder(bShowRules, cRandomize);
    bReset->setFocus();

    connect(bReset, &QPushButton::clicked, this, &TfMain::FormCreate);
    connect(bMove1, &QPushButton::clicked, this, &TfMain::bMove1Click);
    connect(bMove2, &QPushButton::clicked, this, &TfMain::bMove2Click);
    connect(bStatistics, &QPushButton::clicked, this, &TfMain::bStatisticsClick);
    connect(bCardEditor, &QPushButton::clicked, this, &TfMain::bCardEditorClick);
    connect(bShowRules, &QPushButton::clicked, this, &TfMain::bShowRulesClick);
    // toggled, not clicked: the wall flags and the effect labels follow the box however its
    // state changes.
    connect(cSameWall, &QCheckBox::toggled, this, &TfMain::cSameWallClick);
    connect(cElemental, &QCheckBox::toggled, this, &TfMain::cElementalClick);
}

QGroupBox* TfMain::BuildCardBox(int slot, QWidget* parent) {
    const QString k = QString::number(slot);
    auto* card = new QGroupBox(parent);
    card->setObjectName("gCard" + k);
    card->setGeometry(8, 16 + 120 * ((slot - 1) % 5), kCardWidth, kCardHeight);
    SetTag(card, slot);
    card->setProperty(kCardPart, true);
    card->installEventFilter(this);
    KeepTextWhenDisabled(card);

    kav::ui::MakeShape(card, "sCardColor" + k, QRect(8, 16, 89, 89),
                       slot <= 5 ? kav::ui::kOpponentColour : kav::ui::kPlayerColour);
    const QFont font = kav::ui::VerdanaFont(27);
    const struct {
        const char* prefix;
        QRect geometry;
    } labels[] = {{"lUp", {8, 16, 89, 33}},
                  {"lLeft", {8, 44, 33, 33}},
                  {"lElement", {40, 44, 25, 33}},
                  {"lRight", {64, 44, 33, 33}},
                  {"lDown", {8, 72, 89, 33}}};
    for (const auto& l : labels) {
        QLabel* label = kav::ui::MakeLabel(card, l.prefix + k, l.geometry, font, slot);
        label->setProperty(kCardPart, true);
        label->installEventFilter(this);
    }
    return card;
}

QGroupBox* TfMain::BuildSquare(int square, QWidget* parent) {
    const QString xy = QString::number(square);
    const int x = kav::SquareX(square), y = kav::SquareY(square);
    auto* box = new QGroupBox(parent);
    box->setObjectName("Field" + xy);
    box->setGeometry(8 + 128 * (x - 1), 16 + 136 * (3 - y), 129, 137);
    SetTag(box, square);
    KeepTextWhenDisabled(box);
    const QFont font = kav::ui::DefaultFont();
    QLabel* element = kav::ui::MakeLabel(box, "lElement" + xy, QRect(112, 0, 17, 17), font, square);
    element->setProperty(kSquareElement, true);
    element->installEventFilter(this);
    kav::ui::MakeLabel(box, "lEffect" + xy, QRect(0, 0, 25, 17), font, square);
    return box;
}

void TfMain::SetPickers(TfSelectCard* selectCard, TfSelectElement* selectElement) {
    selectCard_ = selectCard;
    selectElement_ = selectElement;
}

void TfMain::SetCompanionWindow(QWidget* companion) {
    companion_ = companion;
}

void TfMain::SetStatisticsWindow(kav::TfStat* stat) {
    stat_ = stat;
    SetCompanionWindow(stat);
}

void TfMain::SetCardEditor(kav::TfCardEditor* editor) {
    cardEditor_ = editor;
}

void TfMain::bStatisticsClick() {
    if (stat_)
        kav::ToggleStatistics(*stat_, *this);
}

void TfMain::bCardEditorClick() {
    if (cardEditor_)
        cardEditor_->ShowModal();
}

kav::RuleOptions TfMain::CurrentRules() const {
    kav::RuleOptions rules;
    rules.Elemental = cElemental->isChecked();
    rules.Same = cSame->isChecked();
    rules.Plus = cPlus->isChecked();
    return rules;
}

QGroupBox* TfMain::CardBox(int slot) const {
    return kav::IsHandSlot(slot) ? cardBoxes_[slot] : nullptr;
}

QGroupBox* TfMain::Square(int square) const {
    return kav::IsSquareCode(square) ? squares_[square] : nullptr;
}

bool TfMain::IsDraggable(int slot) const {
    return kav::IsHandSlot(slot) && draggable_[slot];
}

// New game. The records are reset through the model; the draws follow a fixed order so a
// fixed seed gives a fixed table: first each square's element (squares 11, 12, 13, 21, ...,
// 33), then the ten cards of the deal (slots 1 to 10).
void TfMain::FormCreate() {
    // 1. A fresh seed for every game.
    random_.seed(settings_.seed ? *settings_.seed
                                : static_cast<std::uint32_t>(
                                      std::chrono::system_clock::now().time_since_epoch().count()));
    drag_.reset(); // a new game from the keyboard while a card box is held drops it
    searchRunning_ = false;

    // 2. The squares' elements: drawn only while both the deal and Elemental are on.
    std::array<kav::ElementCodeText, 9> elements{};
    if (cRandomize->isChecked() && cElemental->isChecked()) {
        const int choices = selectElement_ ? selectElement_->ElementCount() : kav::kElementCount;
        for (auto& element : elements) {
            const double u = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
            if (u > 0.66)
                element =
                    kav::ElementCodeOf(std::uniform_int_distribution<int>(0, choices - 1)(random_));
        }
    }
    // 3. Records: wall ranks, free squares with their elements, scores 5 and 5, every hand
    //    slot unplayed, no move made. The Same Wall flags stay as the check box has them.
    kav::ResetGameRecords(game_, elements);

    gRules->setEnabled(true);

    // 4. The squares: element letters shown, all open for a card.
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 3; ++y) {
            const int code = kav::SquareCode(x, y);
            QGroupBox* square = Square(code);
            square->findChild<QLabel*>("lElement" + QString::number(code))
                ->setText(FromUtf8(game_.Board.Cells[x][y].FieldElement.view()));
            square->setEnabled(true);
        }
    }

    // 5. The card boxes: empty, not draggable, back in their hands in their places and colours.
    for (int slot = 1; slot <= 10; ++slot) {
        QGroupBox* card = CardBox(slot);
        const QString k = QString::number(slot);
        card->setTitle({});
        draggable_[slot] = false;
        QGroupBox* hand = slot <= 5 ? gCardBox1 : gCardBox2;
        if (card->parentWidget() != hand)
            card->setParent(hand);
        card->move(8, ((slot - 1) % 5) * (card->height() + 8) + 16);
        card->show();
        for (const char* prefix : {"lLeft", "lUp", "lRight", "lDown", "lElement"})
            card->findChild<QLabel*>(prefix + k)->clear();
        kav::ui::SetFill(card->findChild<QWidget*>("sCardColor" + k),
                         slot <= 5 ? kav::ui::kOpponentColour : kav::ui::kPlayerColour);
    }

    // 6. The deal, then the first game's ticking of the deal option.
    if (cRandomize->isChecked())
        RandomDeal();
    if (firstRun_) {
        cRandomize->setChecked(true);
        firstRun_ = false;
    }

    bMove1->setEnabled(true);
    bMove2->setEnabled(true);
    RefreshField();
}

// Ten independent draws with replacement from the catalogue's cards, slots 1 to 10. An empty
// or missing catalogue deals nothing: the slots stay empty.
void TfMain::RandomDeal() {
    const kav::Catalogue catalogue(kav::app::CatalogueForReading(settings_.catalogue));
    const std::vector<std::string> names = catalogue.CardNames();
    if (names.empty())
        return;
    std::uniform_int_distribution<std::size_t> pick(0, names.size() - 1);
    for (int slot = 1; slot <= 10; ++slot) {
        const std::string& name = names[pick(random_)];
        kav::CardEntry entry = catalogue.ReadEntry(name);
        entry.Name = name;
        LoadSlot(slot, entry);
    }
}

void TfMain::LoadSlot(int slot, const kav::CardEntry& entry) {
    QGroupBox* card = CardBox(slot);
    const QString k = QString::number(slot);
    card->setTitle(AsTitle(FromUtf8(entry.Name)));
    draggable_[slot] = true;
    card->findChild<QLabel*>("lLeft" + k)->setText(FromUtf8(entry.Left));
    card->findChild<QLabel*>("lUp" + k)->setText(FromUtf8(entry.Up));
    card->findChild<QLabel*>("lRight" + k)->setText(FromUtf8(entry.Right));
    card->findChild<QLabel*>("lDown" + k)->setText(FromUtf8(entry.Down));
    card->findChild<QLabel*>("lElement" + k)->setText(FromUtf8(entry.Code()));
    game_.Slot(slot) = kav::HandCardFromEntry(entry, slot);
}

void TfMain::RefreshField() {
    kav::ui::SetFittedText(lScore1, QString::number(game_.Scores[kav::kOpponent]), 43);
    kav::ui::SetFittedText(lScore2, QString::number(game_.Scores[kav::kPlayer]), 43);
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 3; ++y) {
            const int code = kav::SquareCode(x, y);
            const kav::TCell& cell = game_.Board.Cells[x][y];
            auto* effect = Square(code)->findChild<QLabel*>("lEffect" + QString::number(code));
            if (!cell.Card.Used) {
                effect->clear();
                continue;
            }
            if (!cElemental->isChecked() || cell.FieldElement.empty())
                effect->clear();
            else
                effect->setText(cell.FieldElement == cell.Card.Element ? "+1" : "-1");
            const int slot = std::atoi(cell.CardTag.str().c_str());
            if (QGroupBox* card = CardBox(slot))
                kav::ui::SetFill(card->findChild<QWidget*>("sCardColor" + QString::number(slot)),
                                 cell.Card.Owner != kav::kOpponent ? kav::ui::kPlayerColour
                                                                   : kav::ui::kOpponentColour);
        }
    }
}

void TfMain::SelectCard(int slot) {
    QGroupBox* card = CardBox(slot);
    if (!selectCard_ || !card || !card->isEnabled() || game_.Slot(slot).Used)
        return;
    kav::ui::MoveOnScreen(selectCard_, QCursor::pos());
    if (selectCard_->exec() != QDialog::Accepted)
        return;
    const QString name = selectCard_->ChosenName();
    if (name.isEmpty())
        return;
    // The file is read again: it is the catalogue as it stands now that fills the slot.
    kav::CardEntry entry = kav::Catalogue(kav::app::CatalogueForReading(settings_.catalogue))
                               .ReadEntry(name.toStdString());
    entry.Name = name.toStdString();
    LoadSlot(slot, entry);
}

void TfMain::SelectElement(int square) {
    QGroupBox* box = Square(square);
    if (!selectElement_ || !box || !box->isEnabled())
        return;
    kav::TCell& cell = game_.Board.Cells[kav::SquareX(square)][kav::SquareY(square)];
    if (cell.Card.Used)
        return;
    kav::ui::MoveOnScreen(selectElement_, QCursor::pos());
    selectElement_->exec(); // however it closes, its current item is the choice
    cell.FieldElement = kav::ElementCodeOf(selectElement_->ChosenElement());
    box->findChild<QLabel*>("lElement" + QString::number(square))
        ->setText(FromUtf8(cell.FieldElement.view()));
}

void TfMain::cSameWallClick() {
    kav::SetSameWall(game_.Board, cSameWall->isChecked());
}

void TfMain::cElementalClick() {
    RefreshField();
}

void TfMain::bShowRulesClick() {
    const QString rules = kav::app::RulesDocument(); // in the interface's language
    if (rules.isEmpty())
        return;
    const QUrl url = QUrl::fromLocalFile(rules);
    if (settings_.openUrl)
        settings_.openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

bool TfMain::ManualDock(QGroupBox* card, QWidget* site, QPoint topLeft) {
    const int slot = TagOf(card);
    if (!card || !site || CardBox(slot) != card)
        return false;

    // Whether the site is open is the game's to say (a taken square, a played card), not the
    // controls': the computer move docks its card while the field and hands are disabled.
    const int code = TagOf(site);
    if (Square(code) == site) {
        if (kav::CheckPlay(game_, slot, code) != kav::PlayRefusal::None)
            return false;
        QWidget* oldParent = card->parentWidget();
        const QPoint oldPos = card->pos();
        card->setParent(site);
        card->show();
        if (!FormDockDrop(Square(code), card)) {
            card->setParent(oldParent);
            card->move(oldPos);
            card->show();
            return false;
        }
        return true;
    }

    if (site == gCardBox1 || site == gCardBox2) {
        // A card on the field stays there until the next new game.
        if (game_.Slot(slot).Used)
            return false;
        card->setParent(site);
        card->move(std::clamp(topLeft.x(), 0, std::max(0, site->width() - card->width())),
                   std::clamp(topLeft.y(), 0, std::max(0, site->height() - card->height())));
        card->show();
        card->raise();
        return true;
    }
    return false;
}

bool TfMain::FormDockDrop(QGroupBox* square, QGroupBox* card) {
    const int slot = TagOf(card);
    const kav::PlayOutcome outcome = kav::PlayCard(game_, slot, TagOf(square), CurrentRules());
    if (!outcome.played())
        return false;
    card->move((square->width() - card->width()) / 2, (square->height() - card->height()) / 2);
    square->setEnabled(false);
    RefreshField();
    if (outcome.result)
        ShowResult(*outcome.result);
    return true;
}

void TfMain::ShowResult(kav::GameResult result) {
    const char* text = result == kav::GameResult::OpponentAhead ? "Это полный провал..."
                       : result == kav::GameResult::Draw        ? "И все же ничья"
                                                         : "Победа - это здорово!";
    QMessageBox box(QMessageBox::Information, U("Конец игры"), U(text), QMessageBox::Ok, this);
    box.setObjectName("mGameOver");
    box.exec();
}

void TfMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfMain::FormShow() {
    QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int companion = companion_ ? companion_->frameGeometry().width() : kStatisticsOuterWidth;
    const QSize outer = frameGeometry().size();
    // On a screen narrower than the pair the window keeps its title bar on the screen.
    move(std::max(area.left(), area.left() + (area.width() - companion - outer.width()) / 2),
         std::max(area.top(), area.top() + (area.height() - outer.height()) / 2));
}

void TfMain::closeEvent(QCloseEvent* event) {
    // A search still running is cancelled: the program ends at once instead of after it.
    runner_->Cancel();
    QWidget::closeEvent(event);
    emit Closed();
}

bool TfMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    if (watched->property(kCardPart).toBool())
        return HandleCardMouse(watched, event);
    if (watched->property(kSquareElement).toBool()) {
        auto* label = static_cast<QWidget*>(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint()) && label->isEnabled())
            SelectElement(TagOf(label));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A press on a card box or its labels arms a drag; moving beyond the drag distance with a
// card in the box lifts the box out to follow the pointer; a release without such a move on
// one of the labels opens the card picker for the slot. A card box on a locked square, or in
// a disabled hand, answers to nothing.
bool TfMain::HandleCardMouse(QObject* watched, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (mouse->button() != Qt::LeftButton || drag_)
            return true;
        const int slot = TagOf(watched);
        QGroupBox* card = CardBox(slot);
        if (!card || !card->isEnabled())
            return true;
        drag_.emplace();
        drag_->slot = slot;
        drag_->pressGlobal = global;
        drag_->fromLabel = watched != card;
        return true;
    }
    case QEvent::MouseMove: {
        if (!drag_)
            return true;
        QGroupBox* card = CardBox(drag_->slot);
        if (drag_->moving) {
            card->move(mapFromGlobal(global) - drag_->grabOffset);
        } else if ((mouse->buttons() & Qt::LeftButton) &&
                   (global - drag_->pressGlobal).manhattanLength() >=
                       QApplication::startDragDistance() &&
                   draggable_[drag_->slot]) {
            StartMoving(card, global);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!drag_ || mouse->button() != Qt::LeftButton)
            return true;
        if (drag_->moving) {
            FinishDrag(global);
            return true;
        }
        const Drag pressed = *drag_;
        drag_.reset();
        QGroupBox* card = CardBox(pressed.slot);
        const bool clickedHere =
            watched != card && static_cast<QWidget*>(watched)->rect().contains(
                                   static_cast<QWidget*>(watched)->mapFromGlobal(global));
        if (pressed.fromLabel && clickedHere && card->isEnabled())
            SelectCard(pressed.slot);
        return true;
    }
    default:
        return true;
    }
}

void TfMain::StartMoving(QGroupBox* card, const QPoint& global) {
    drag_->moving = true;
    drag_->originParent = card->parentWidget();
    drag_->originPos = card->pos();
    drag_->grabOffset = drag_->pressGlobal - card->mapToGlobal(QPoint(0, 0));
    card->setParent(this);
    card->move(mapFromGlobal(global) - drag_->grabOffset);
    card->show();
    card->raise();
    // The pressed button's implicit grab keeps the moves and the release coming here.
}

void TfMain::FinishDrag(const QPoint& global) {
    const Drag drag = *drag_;
    drag_.reset();
    QGroupBox* card = CardBox(drag.slot);
    QWidget* site = DockSiteAt(global);
    const QPoint topLeft = site ? site->mapFromGlobal(card->mapToGlobal(QPoint(0, 0))) : QPoint();
    if (!site || !ManualDock(card, site, topLeft)) {
        card->setParent(drag.originParent);
        card->move(drag.originPos);
        card->show();
    }
}

// The dock site under a screen point: a free square open for play, else either hand box.
QWidget* TfMain::DockSiteAt(const QPoint& global) const {
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 3; ++y) {
            QGroupBox* square = Square(kav::SquareCode(x, y));
            if (square->isEnabled() && !game_.Board.Cells[x][y].Card.Used &&
                square->rect().contains(square->mapFromGlobal(global)))
                return square;
        }
    }
    for (QGroupBox* hand : {gCardBox1, gCardBox2})
        if (hand->isEnabled() && hand->rect().contains(hand->mapFromGlobal(global)))
            return hand;
    return nullptr;
}
