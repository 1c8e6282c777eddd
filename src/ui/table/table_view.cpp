#include "table/table_view.h"

#include "session/capture_preview.h"
#include "widgets/game_words.h"
#include "widgets/ui_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kav {

namespace {

using ui::FromUtf8;
using ui::SetTag;
using ui::TagOf;

// Properties that tell the event filter what a watched control is.
const char* const kCardPart = "cardPart";         // a card box or one of its labels
const char* const kSquareElement = "squareLabel"; // a square's element label

constexpr int kCardWidth = 105;
constexpr int kCardHeight = 113;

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

// A check box that a click anywhere on it toggles, not only on its mark and text.
class WholeCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Where a card box lies in its hand, at `scale`.
QPoint HandPlace(int slot, int cardHeight, double scale) {
    const auto scaled = [scale](int pixels) {
        return static_cast<int>(std::lround(pixels * scale));
    };
    return {scaled(8), ((slot - 1) % 5) * (cardHeight + scaled(8)) + scaled(16)};
}

} // namespace

TableView::TableView(const GameSession& session, const kav::Analysis& analysis, QWidget* parent)
    : QWidget(parent), session_(session), analysis_(analysis),
      scaling_(*this, kDesignSize, ui::DefaultFont()) {
    setObjectName("tableArea");
    setMinimumSize((QSizeF(kDesignSize) * kMinimumScale).toSize());
    resize(kDesignSize);
    BuildControls();
    scaling_.Record();
    // The marks of the keyboard's pick and cursor: frames over the card box and the square,
    // never in the mouse's way.
    for (QWidget** mark : {&heldMark_, &cursorMark_}) {
        *mark = new QWidget(this);
        (*mark)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*mark)->setAttribute(Qt::WA_StyledBackground);
        (*mark)->hide();
    }
    heldMark_->setObjectName("fPicked");
    heldMark_->setStyleSheet(
        QStringLiteral("QWidget { border: 3px solid #1c71d8; border-radius: 4px; }"));
    cursorMark_->setObjectName("fCursor");
    cursorMark_->setStyleSheet(
        QStringLiteral("QWidget { border: 3px dashed #26a269; border-radius: 2px; }"));
    // Keys reach the focused control first; the table takes its own before them.
    qApp->installEventFilter(this);
}

void TableView::BuildControls() {
    // Created in tab order; the group boxes take no focus themselves.
    newGameButton_ = Make<QPushButton>(this, "bReset", {336, 512, 201, 65}, tr("Новая игра"));
    suggestionButton_ =
        Make<QPushButton>(this, "bMove2", {344, 584, 145, 41}, tr("Предложить ход -->"));
    computerMoveButton_ =
        Make<QPushButton>(this, "bMove1", {184, 584, 145, 41}, tr("<-- Ходить (AI)"));
    BuildRuleOptions();
    statisticsButton_ =
        Make<QPushButton>(this, "bStatistics", {336, 456, 97, 25}, tr("Статистика"));
    rulesDocumentButton_ = Make<QPushButton>(this, "bShowRules", {440, 456, 97, 25}, tr("Правила"));
    BuildHandsAndField();
    randomDealCheck_ = Make<QCheckBox, WholeCheckBox>(this, "cRandomize", {336, 488, 201, 17},
                                                      tr("Автогенерация поля и карт"));
    for (int side : {kOpponent, kPlayer}) {
        QLabel* score = ui::MakeLabel(this, side == kOpponent ? "lScore1" : "lScore2",
                                      QRect(side == kOpponent ? 136 : 496, 576, 41, 49),
                                      ui::VerdanaFont(43), 0);
        score->setText("5");
        (side == kOpponent ? opponentScoreLabel_ : playerScoreLabel_) = score;
    }
    SetTabOrder();
    newGameButton_->setFocus();

    connect(newGameButton_, &QPushButton::clicked, this, &TableView::NewGameRequested);
    connect(computerMoveButton_, &QPushButton::clicked, this, &TableView::ComputerMoveRequested);
    connect(suggestionButton_, &QPushButton::clicked, this, &TableView::SuggestionRequested);
    connect(statisticsButton_, &QPushButton::clicked, this, &TableView::StatisticsRequested);
    connect(cardEditorButton_, &QPushButton::clicked, this, &TableView::CardEditorRequested);
    connect(rulesDocumentButton_, &QPushButton::clicked, this, &TableView::RulesDocumentRequested);
    for (QCheckBox* option : {elementalCheck_, sameCheck_, plusCheck_})
        connect(option, &QCheckBox::toggled, this, &TableView::ForwardRuleOptions);
    connect(sameWallCheck_, &QCheckBox::toggled, this, &TableView::SameWallChosen);
}

void TableView::BuildRuleOptions() {
    ruleOptionsBox_ = Make<QGroupBox>(this, "gRules", {136, 448, 193, 129}, tr("Правила"));
    elementalCheck_ = Make<QCheckBox, WholeCheckBox>(ruleOptionsBox_, "cElemental", {8, 24, 97, 17},
                                                     tr("Elemental"));
    sameCheck_ =
        Make<QCheckBox, WholeCheckBox>(ruleOptionsBox_, "cSame", {8, 72, 97, 17}, tr("Same"));
    plusCheck_ =
        Make<QCheckBox, WholeCheckBox>(ruleOptionsBox_, "cPlus", {8, 48, 97, 17}, tr("Plus"));
    sameWallCheck_ = Make<QCheckBox, WholeCheckBox>(ruleOptionsBox_, "cSameWall", {8, 96, 97, 17},
                                                    tr("Same Wall"));
    cardEditorButton_ = Make<QPushButton>(ruleOptionsBox_, "bCardEditor", {120, 24, 65, 89}, {});
    // A push button does not wrap its caption; a word-wrapped label inside does.
    auto* caption = ui::MakeLabel(cardEditorButton_, "lCardEditorCaption", QRect(2, 2, 61, 85),
                                  ui::DefaultFont(), 0);
    caption->setWordWrap(true);
    caption->setText(tr("Добавить карту"));
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    cardEditorButton_->setAccessibleName(caption->text());
}

void TableView::BuildHandsAndField() {
    opponentHandBox_ =
        Make<QGroupBox>(this, "gCardBox1", {8, 8, 121, 617}, ui::GameWords::Side(kOpponent));
    playerHandBox_ =
        Make<QGroupBox>(this, "gCardBox2", {544, 8, 121, 617}, ui::GameWords::Side(kPlayer));
    fieldBox_ = Make<QGroupBox>(this, "gFieldBox", {136, 8, 401, 433}, tr("Поле"));
    for (int slot = 1; slot <= 10; ++slot)
        cardBoxes_[slot] = BuildCardBox(slot, slot <= 5 ? opponentHandBox_ : playerHandBox_);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            squares_[SquareCode(x, y)] = BuildSquare(SquareCode(x, y), fieldBox_);
}

void TableView::SetTabOrder() {
    QWidget* order[] = {newGameButton_,       suggestionButton_, computerMoveButton_,
                        elementalCheck_,      sameCheck_,        plusCheck_,
                        sameWallCheck_,       cardEditorButton_, statisticsButton_,
                        rulesDocumentButton_, randomDealCheck_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QGroupBox* TableView::BuildCardBox(int slot, QWidget* parent) {
    const QString k = QString::number(slot);
    auto* card = new QGroupBox(parent);
    card->setObjectName("gCard" + k);
    // The places of the window as drawn, 120 apart; every new game puts them 121 apart.
    card->setGeometry(8, 16 + 120 * ((slot - 1) % 5), kCardWidth, kCardHeight);
    SetTag(card, slot);
    card->setProperty(kCardPart, true);
    card->installEventFilter(this);
    KeepTextWhenDisabled(card);

    ui::MakeShape(card, "sCardColor" + k, QRect(8, 16, 89, 89),
                  slot <= 5 ? ui::kOpponentColour : ui::kPlayerColour);
    const struct {
        const char* prefix;
        QRect geometry;
    } labels[] = {{"lUp", {8, 16, 89, 33}},
                  {"lLeft", {8, 44, 33, 33}},
                  {"lElement", {40, 44, 25, 33}},
                  {"lRight", {64, 44, 33, 33}},
                  {"lDown", {8, 72, 89, 33}}};
    for (const auto& l : labels) {
        QLabel* label = ui::MakeLabel(card, l.prefix + k, l.geometry, ui::VerdanaFont(27), slot);
        label->setProperty(kCardPart, true);
        label->installEventFilter(this);
    }
    return card;
}

QGroupBox* TableView::BuildSquare(int square, QWidget* parent) {
    const QString xy = QString::number(square);
    auto* box = new QGroupBox(parent);
    box->setObjectName("Field" + xy);
    box->setGeometry(8 + 128 * (SquareX(square) - 1), 16 + 136 * (3 - SquareY(square)), 129, 137);
    SetTag(box, square);
    KeepTextWhenDisabled(box);
    QLabel* element =
        ui::MakeLabel(box, "lElement" + xy, QRect(112, 0, 17, 17), ui::DefaultFont(), square);
    element->setProperty(kSquareElement, true);
    element->installEventFilter(this);
    ui::MakeLabel(box, "lEffect" + xy, QRect(0, 0, 25, 17), ui::DefaultFont(), square);
    // Best play on this square for the card held (the option "Оценки на поле"); under the
    // card box a drop lays here, and never in the way of the mouse.
    QLabel* margin =
        ui::MakeLabel(box, "lFieldMargin" + xy, QRect(12, 30, 105, 90), ui::DefaultFont(), square);
    margin->setAlignment(Qt::AlignCenter);
    margin->setTextFormat(Qt::RichText);
    margin->setAttribute(Qt::WA_TransparentForMouseEvents);
    margin->hide();
    // What a card carried over a free square would take here, over this square's card.
    QLabel* capture =
        ui::MakeLabel(box, "lCapture" + xy, QRect(8, 119, 113, 17), ui::DefaultFont(), square);
    capture->setAlignment(Qt::AlignCenter);
    capture->setStyleSheet(QStringLiteral("QLabel { background: #b3261e; color: white; "
                                          "font-weight: bold; border-radius: 4px; }"));
    capture->setAttribute(Qt::WA_TransparentForMouseEvents);
    capture->hide();
    return box;
}

QGroupBox* TableView::CardBox(int slot) const {
    return IsHandSlot(slot) ? cardBoxes_[slot] : nullptr;
}

QGroupBox* TableView::Square(int square) const {
    return IsSquareCode(square) ? squares_[square] : nullptr;
}

void TableView::Draw(unsigned changes) {
    if (changes & kRulesChanged)
        DrawRuleOptions();
    if (changes & (kCardsChanged | kRulesChanged))
        DrawCards();
    if (changes & (kCardsChanged | kRulesChanged | kStatsChanged | kBestPlayKnown))
        ShowFieldMargins();
    if (previewDrawn_ && !ShowingPreview()) // the game moved on: the preview is over
        PreviewChanged();
}

void TableView::DropHeld() {
    press_.reset();
    pendingPlay_.reset(); // asked on the game being replaced
    heldSlot_ = 0;
    heldByKeyboard_ = false;
    DrawCards();
    ShowFieldMargins();
}

void TableView::SetCapturePreview(bool on) {
    capturePreview_ = on;
}

void TableView::SetFieldMargins(bool on) {
    fieldMargins_ = on;
    ShowFieldMargins();
}

bool TableView::RandomDeal() const {
    return randomDealCheck_->isChecked();
}

QCheckBox* TableView::OptionBox(TableOption option) const {
    switch (option) {
    case TableOption::Elemental:
        return elementalCheck_;
    case TableOption::Plus:
        return plusCheck_;
    case TableOption::Same:
        return sameCheck_;
    case TableOption::SameWall:
        return sameWallCheck_;
    case TableOption::RandomDeal:
        break;
    }
    return randomDealCheck_;
}

void TableView::SetRandomDeal(bool on) {
    randomDealCheck_->setChecked(on);
}

// Everything the session decides about the cards and the field: each card box with its
// texts, in its hand place or centred on its square, in its side's or its owner's colour;
// each square's element, effect and whether it takes a card; the scores.
void TableView::DrawCards() {
    FinishAnimations();
    const Game& game = Shown();
    // A card picked from the keyboard stays picked while it may still be laid.
    if (heldByKeyboard_ &&
        (game.Slot(heldSlot_).laid || SlotOwner(heldSlot_) != session_.NextSide())) {
        heldByKeyboard_ = false;
        heldSlot_ = 0;
    }
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 3; ++y) {
            const int code = SquareCode(x, y);
            const Cell& cell = game.board.cells[x][y];
            const QString xy = QString::number(code);
            QGroupBox* square = Square(code);
            square->findChild<QLabel*>("lElement" + xy)
                ->setText(FromUtf8(cell.fieldElement.view()));
            const int effect = session_.Rules().elemental && cell.card.laid
                                   ? ElementalBonus(cell.fieldElement, cell.card.element)
                                   : 0;
            square->findChild<QLabel*>("lEffect" + xy)
                ->setText(effect > 0   ? "+1"
                          : effect < 0 ? "-1"
                                       : "");
            square->setEnabled(!cell.card.laid);
        }
    }
    for (int slot = 1; slot <= 10; ++slot) {
        if (heldSlot_ == slot && press_ && press_->moving) {
            press_.reset(); // the card is taken from under the pointer
            heldSlot_ = 0;
        }
        QGroupBox* card = CardBox(slot);
        const int square = SquareOfSlot(game, slot);
        // A hidden card in hand is drawn face down: no name, "?" for its ranks.
        const bool faceDown = session_.Hidden(slot) && !square;
        static const CardFace kFaceDown{"", "?", "?", "?", "?", ""};
        const CardFace& face = faceDown ? kFaceDown : session_.Face(slot);
        const QString k = QString::number(slot);
        card->setTitle(faceDown ? tr("(закрыта)") : AsTitle(FromUtf8(face.name)));
        const std::pair<const char*, const std::string*> texts[] = {{"lLeft", &face.left},
                                                                    {"lUp", &face.up},
                                                                    {"lRight", &face.right},
                                                                    {"lDown", &face.down},
                                                                    {"lElement", &face.element}};
        for (auto [prefix, text] : texts)
            card->findChild<QLabel*>(prefix + k)->setText(FromUtf8(*text));

        QWidget* home = square ? static_cast<QWidget*>(Square(square))
                               : (slot <= 5 ? opponentHandBox_ : playerHandBox_);
        // A card box let go on a square lies where it was let go until its play is made: it
        // does not go back to its hand in between.
        const bool letGo = pendingPlay_ && pendingPlay_->dropped && pendingPlay_->slot == slot &&
                           pendingPlay_->revision == session_.PositionRevision();
        if (!letGo && card->parentWidget() != home)
            card->setParent(home);
        if (letGo)
            card->raise();
        else if (square)
            card->move((home->width() - card->width()) / 2, (home->height() - card->height()) / 2);
        else
            card->move(HandPlace(slot, card->height(), Scale()));
        card->show();
        int owner = SlotOwner(slot);
        if (square)
            owner = game.board.cells[SquareX(square)][SquareY(square)].card.owner;
        QWidget* shape = card->findChild<QWidget*>("sCardColor" + k);
        const QColor colour = faceDown             ? QColor(160, 160, 160)
                              : owner != kOpponent ? ui::kPlayerColour
                                                   : ui::kOpponentColour;
        // A card that stays on its square and changes owner was taken: it turns slowly.
        if (captureAnimation_ && square && square == drawnSquares_[slot] &&
            ui::FillOf(shape) != colour)
            AnimateFill(shape, colour);
        else
            ui::SetFill(shape, colour);
        drawnSquares_[slot] = square;
    }
    ui::SetFittedText(opponentScoreLabel_, QString::number(game.scores[kOpponent]), Scaled(43));
    ui::SetFittedText(playerScoreLabel_, QString::number(game.scores[kPlayer]), Scaled(43));
    DescribeForReaders();
    ShowKeyboardMarks(); // a card carried is gone back to its place
}

void TableView::DrawRuleOptions() {
    const RuleOptions rules = session_.Rules();
    const std::pair<QCheckBox*, bool> options[] = {{elementalCheck_, rules.elemental},
                                                   {sameCheck_, rules.same},
                                                   {plusCheck_, rules.plus},
                                                   {sameWallCheck_, session_.SameWall()}};
    for (auto [box, on] : options) {
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }
}

void TableView::ForwardRuleOptions() {
    emit RulesChosen(
        {elementalCheck_->isChecked(), sameCheck_->isChecked(), plusCheck_->isChecked()});
}

void TableView::PreviewChanged() {
    const bool showing = ShowingPreview();
    if (showing || previewDrawn_) {
        if (showing)
            DropHeld();
        DrawCards();
        ShowFieldMargins();
    }
    previewDrawn_ = showing;
    if (!previewBanner_) {
        previewBanner_ = new QLabel(this);
        previewBanner_->setObjectName("lLinePreview");
        previewBanner_->setAlignment(Qt::AlignCenter);
        previewBanner_->setAutoFillBackground(true);
        QPalette palette = previewBanner_->palette();
        palette.setColor(QPalette::Window, QColor(255, 214, 120));
        palette.setColor(QPalette::WindowText, Qt::black);
        previewBanner_->setPalette(palette);
    }
    if (showing) {
        previewBanner_->setText(tr("ПРОСМОТР, не партия: ход %1 из %2 (←/→ — шаг, Esc — к партии)")
                                    .arg(preview_->Step())
                                    .arg(preview_->Line().size()));
        const QRect field = fieldBox_->geometry();
        previewBanner_->setGeometry(field.left(), field.top(), field.width(),
                                    previewBanner_->sizeHint().height() + 4);
        previewBanner_->raise();
        previewBanner_->show();
        fieldBox_->setStyleSheet(QStringLiteral("QGroupBox#gFieldBox { border: 3px solid "
                                                "rgb(230, 150, 0); }"));
    } else {
        previewBanner_->hide();
        fieldBox_->setStyleSheet(QString());
    }
    ApplyLock();
}

void TableView::SetSearchLock(bool locked) {
    searchLocked_ = locked;
    ApplyLock();
}

void TableView::ApplyLock() {
    const bool locked = searchLocked_ || ShowingPreview();
    for (QWidget* w :
         {static_cast<QWidget*>(opponentHandBox_), static_cast<QWidget*>(playerHandBox_),
          static_cast<QWidget*>(fieldBox_), static_cast<QWidget*>(ruleOptionsBox_),
          static_cast<QWidget*>(computerMoveButton_), static_cast<QWidget*>(suggestionButton_),
          static_cast<QWidget*>(newGameButton_)})
        w->setEnabled(!locked);
    // The field shows that the computer is thinking.
    if (searchLocked_)
        fieldBox_->setCursor(Qt::BusyCursor);
    else
        fieldBox_->unsetCursor();
}

// Best play on every free square for the card held or pointed at, when the option is on, the
// card is of the side whose turn it is and best play of the position is known: the margin
// (always as a number, the tint only adds to it: blue for a win, orange for a loss, deeper
// the larger), and the squares of the best move and of the suggestion marked in words.
void TableView::MarkMove(int slot, int square) {
    marked_.reset();
    if (IsHandSlot(slot) && IsSquareCode(square))
        marked_ = MoveChoice{slot, square};
    markedRevision_ = session_.PositionRevision();
    ShowFieldMargins();
}

void TableView::ShowFieldMargins() {
    if (marked_ && markedRevision_ != session_.PositionRevision())
        marked_.reset();
    const int slot = heldSlot_ ? heldSlot_ : hoveredSlot_;
    // Against hidden cards: the means of the hands done so far, for the side they were
    // worked out for.
    const bool hiddenShown =
        fieldMargins_ && hidden_ && slot != 0 && !ShowingPreview() && session_.CanDrag(slot) &&
        hiddenRevision_ == session_.PositionRevision() && SlotOwner(slot) == hiddenSide_;
    const PerfectOutcome* bestPlay = hiddenShown ? nullptr : analysis_.BestPlayHere();
    const bool show = fieldMargins_ && slot != 0 && !ShowingPreview() && session_.CanDrag(slot) &&
                      SlotOwner(slot) == session_.NextSide() && bestPlay;
    const std::optional<MoveChoice> suggested = analysis_.SuggestionHere();
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 3; ++y) {
            const int code = SquareCode(x, y);
            auto* label = Square(code)->findChild<QLabel*>("lFieldMargin" + QString::number(code));
            const PerfectMove* move = nullptr;
            if (show)
                for (const PerfectMove& m : bestPlay->moves)
                    if (m.slot == slot && m.square == code)
                        move = &m;
            const bool markedHere = marked_ && marked_->square == code &&
                                    !session_.Records().board.cells[x][y].card.laid;
            if (markedHere && (!move || marked_->slot != slot)) {
                // The move marked from the review: its card named, framed in green.
                label->setText(
                    QStringLiteral("<div style='font-size:%3px; font-weight:bold'>%1"
                                   "</div><div style='font-size:%4px'>%2</div>")
                        .arg(tr("лучше"),
                             ui::FromUtf8(session_.Face(marked_->slot).name).toHtmlEscaped(),
                             QString::number(Scaled(11)), QString::number(Scaled(10))));
                label->setStyleSheet(QStringLiteral("QLabel { background: #e4f5e4; border: 2px "
                                                    "solid #2e8b3a; border-radius: 6px; color: "
                                                    "black; }"));
                label->show();
                label->raise();
                continue;
            }
            const HiddenMove* mean = nullptr;
            if (hiddenShown)
                for (const HiddenMove& m : hidden_->moves)
                    if (m.slot == slot && m.square == code && m.hands > 0)
                        mean = &m;
            if (mean && !session_.Records().board.cells[x][y].card.laid) {
                const double m = mean->Mean();
                const bool best = hidden_->choice && hidden_->choice->slot == slot &&
                                  hidden_->choice->square == code;
                const double depth = 0.35 + 0.65 * std::min(1.0, std::abs(m) / 10.0);
                const QColor full = m > 0 ? QColor(86, 150, 230) : QColor(240, 150, 60);
                const QColor tint = m == 0 ? QColor(236, 236, 228)
                                           : QColor::fromRgbF(1 - depth * (1 - full.redF()),
                                                              1 - depth * (1 - full.greenF()),
                                                              1 - depth * (1 - full.blueF()));
                label->setText(
                    QStringLiteral("<div style='font-size:%3px; font-weight:bold'>%1</div>"
                                   "<div style='font-size:%4px'>%2</div>")
                        .arg(ui::GameWords::Mean(m), best ? tr("лучший ход") : QString(),
                             QString::number(Scaled(22)), QString::number(Scaled(10))));
                label->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid "
                                                    "%2; border-radius: 6px; color: black; }")
                                         .arg(tint.name(), best ? QStringLiteral("black")
                                                                : tint.darker(120).name()));
                label->show();
                label->raise();
                continue;
            }
            if (!move || session_.Records().board.cells[x][y].card.laid) {
                label->hide();
                continue;
            }
            QStringList marks;
            if (markedHere)
                marks << tr("лучше");
            if (bestPlay->best && bestPlay->best->slot == slot && bestPlay->best->square == code)
                marks << tr("лучший ход");
            if (suggested && suggested->slot == slot && suggested->square == code)
                marks << tr("подсказка");
            QString number = QStringLiteral("\u2013");
            QColor tint(236, 236, 228);
            if (move->margin) {
                const int m = *move->margin;
                number = ui::GameWords::Margin(m);
                const double depth = 0.35 + 0.65 * std::min(1.0, std::abs(m) / 10.0);
                const QColor full = m > 0 ? QColor(86, 150, 230) : QColor(240, 150, 60);
                if (m != 0)
                    tint = QColor::fromRgbF(1 - depth * (1 - full.redF()),
                                            1 - depth * (1 - full.greenF()),
                                            1 - depth * (1 - full.blueF()));
            }
            label->setText(QStringLiteral("<div style='font-size:%3px; font-weight:bold'>%1</div>"
                                          "<div style='font-size:%4px'>%2</div>")
                               .arg(number, marks.join(QStringLiteral("<br>")),
                                    QString::number(Scaled(26)), QString::number(Scaled(10))));
            label->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; "
                                                "border-radius: 6px; color: black; }")
                                     .arg(tint.name(), marks.isEmpty() ? tint.darker(120).name()
                                                                       : QStringLiteral("black")));
            label->show();
            label->raise();
        }
    }
}

void TableView::SetHiddenMeans(std::optional<HiddenOutcome> outcome, int side,
                               std::uint64_t revision) {
    hidden_ = std::move(outcome);
    hiddenSide_ = side;
    hiddenRevision_ = revision;
    ShowFieldMargins();
}

bool TableView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window()) {
        // Typing in a text field is never play.
        QWidget* focus = QApplication::focusWidget();
        const bool typing =
            focus && (focus->inherits("QLineEdit") || focus->inherits("QAbstractSpinBox") ||
                      focus->inherits("QTextEdit") || focus->inherits("QPlainTextEdit"));
        auto* key = static_cast<QKeyEvent*>(event);
        // A panel docked in the window that steps with the arrows keeps them.
        const bool ownKeys = focus && focus->property(kOwnArrowKeys).toBool();
        if (!typing && !ownKeys && HandleKey(key->key(), key->modifiers()))
            return true;
    }
    // Pointing at a card box shows its margins on the field (the option on).
    if ((event->type() == QEvent::Enter || event->type() == QEvent::Leave) &&
        watched->property(kCardPart).toBool() && watched == CardBox(TagOf(watched))) {
        hoveredSlot_ = event->type() == QEvent::Enter ? TagOf(watched) : 0;
        ShowFieldMargins();
    }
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
            emit ElementPickRequested(TagOf(label));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A press on a card box or its labels arms a drag; moving beyond the drag distance with a
// card in the slot lifts the box out to follow the pointer; a release without such a move on
// one of the labels opens the card picker for the slot. A card box on a locked square, or in
// a disabled hand, answers to nothing.
bool TableView::HandleCardMouse(QObject* watched, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        FinishAnimations();
        // One card at a time: none is taken up while a play asked for waits to be made.
        if (mouse->button() != Qt::LeftButton || press_ || pendingPlay_)
            return true;
        const int slot = TagOf(watched);
        QGroupBox* card = CardBox(slot);
        if (!card || !card->isEnabled())
            return true;
        press_.emplace();
        press_->slot = slot;
        press_->pressGlobal = global;
        press_->fromLabel = watched != card;
        return true;
    }
    case QEvent::MouseMove: {
        if (!press_)
            return true;
        QGroupBox* card = CardBox(press_->slot);
        if (press_->moving) {
            card->move(mapFromGlobal(global) - press_->grabOffset);
            ShowCaptures(press_->slot, SquareAt(global));
        } else if ((mouse->buttons() & Qt::LeftButton) &&
                   (global - press_->pressGlobal).manhattanLength() >=
                       QApplication::startDragDistance() &&
                   session_.CanDrag(press_->slot)) {
            StartMoving(card);
            card->move(mapFromGlobal(global) - press_->grabOffset);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!press_ || mouse->button() != Qt::LeftButton)
            return true;
        if (press_->moving) {
            FinishDrag(global);
            return true;
        }
        const Press pressed = *press_;
        press_.reset();
        QGroupBox* card = CardBox(pressed.slot);
        const bool clickedHere =
            watched != card && static_cast<QWidget*>(watched)->rect().contains(
                                   static_cast<QWidget*>(watched)->mapFromGlobal(global));
        if (pressed.fromLabel && clickedHere && card->isEnabled())
            emit CardPickRequested(pressed.slot);
        return true;
    }
    default:
        return true;
    }
}

void TableView::StartMoving(QGroupBox* card) {
    press_->moving = true;
    heldSlot_ = press_->slot;
    // The pointer takes the card held over from the keyboard: its pick ends here.
    heldByKeyboard_ = false;
    cursorConfirmed_ = false;
    ShowKeyboardMarks();
    press_->grabOffset = press_->pressGlobal - card->mapToGlobal(QPoint(0, 0));
    card->setParent(this);
    card->show();
    card->raise();
    ShowFieldMargins();
    // The pressed button's implicit grab keeps the moves and the release coming here.
}

// The card is offered to the square under the pointer, once this release has been handled;
// until then its box lies where it was let go. Let go off the field, it goes back to its hand.
void TableView::FinishDrag(const QPoint& global) {
    const int slot = press_->slot;
    press_.reset();
    heldSlot_ = 0;
    hoveredSlot_ = 0;
    if (const int square = SquareAt(global)) {
        AskToPlay(slot, square, true);
        return;
    }
    ShowCaptures(0, 0);
    DrawCards();
    ShowFieldMargins();
}

// A gesture's handler only asks: the session is played (and the table redrawn from it, and a
// card picker perhaps opened) after the handler has returned, never inside it.
void TableView::AskToPlay(int slot, int square, bool dropped) {
    pendingPlay_ = PendingPlay{slot, square, dropped, session_.PositionRevision(), ++playTickets_};
    QMetaObject::invokeMethod(
        this, [this, ticket = playTickets_] { RunPendingPlay(ticket); }, Qt::QueuedConnection);
}

// Whatever the session says, the card box then goes where its card is: on its square, or back
// to its place in its hand; a card laid from the keyboard is picked no more, a refused one
// stays picked. A play asked on a position that has changed since, or on a table locked
// since, is not made.
void TableView::RunPendingPlay(std::uint64_t ticket) {
    if (!pendingPlay_ || pendingPlay_->ticket != ticket)
        return; // dropped with the game it was asked on
    const PendingPlay play = *pendingPlay_;
    pendingPlay_.reset();
    if (play.revision == session_.PositionRevision() && !searchLocked_ && !ShowingPreview())
        emit PlayRequested(play.slot, play.square);
    const bool laid = session_.SquareOf(play.slot) == play.square;
    if (play.dropped) {
        ShowCaptures(0, 0);
        // Played, the session's drawing put the card box on its square already.
        if (!laid)
            DrawCards();
    } else if (laid && heldSlot_ == play.slot) {
        Pick(0);
    }
    ShowFieldMargins();
}

// The cards a drop of `slot` on free `square` would take, each marked with the rule that takes
// it; nothing for 0, an occupied square or with the option off. The session plays the card on
// a copy of the game.
void TableView::ShowCaptures(int slot, int square) {
    std::array<QString, 34> marks{};
    if (slot && square && capturePreview_) {
        for (const PreviewCapture& c : PreviewCaptures(session_, slot, square).captures) {
            const QString rule = ui::GameWords::CaptureRuleName(c.rule);
            marks[c.square] = rule.isEmpty() ? tr("взята") : rule;
        }
    }
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 3; ++y) {
            const int code = SquareCode(x, y);
            auto* label = Square(code)->findChild<QLabel*>("lCapture" + QString::number(code));
            label->setText(marks[code]);
            label->setVisible(!marks[code].isEmpty());
            if (label->isVisible())
                label->raise(); // over the square's card box
        }
    }
}

int TableView::SquareAt(const QPoint& global) const {
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 3; ++y) {
            QGroupBox* square = Square(SquareCode(x, y));
            if (square->rect().contains(square->mapFromGlobal(global)))
                return SquareCode(x, y);
        }
    }
    return 0;
}

bool TableView::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
    if (ShowingPreview() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        switch (key) {
        case Qt::Key_Left:
            emit PreviewStepRequested(-1);
            return true;
        case Qt::Key_Right:
            emit PreviewStepRequested(1);
            return true;
        case Qt::Key_Escape:
            emit PreviewEndRequested();
            return true;
        default:
            break;
        }
    }
    FinishAnimations();
    // Shift only comes with Shift+Tab (Qt::Key_Backtab).
    const Qt::KeyboardModifiers others = modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (others != Qt::NoModifier || ((modifiers & Qt::ShiftModifier) && key != Qt::Key_Backtab) ||
        press_ || !fieldBox_->isEnabled())
        return false;
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        const int digit = key - Qt::Key_0;
        if (heldByKeyboard_) {
            // The numeric keypad's layout: 7 8 9 the top row, 1 2 3 the bottom one. A digit
            // only moves the cursor; the same digit again lays the card there. So no key
            // lays a card where the cursor was not shown when it was pressed.
            const int square = SquareCode((digit - 1) % 3 + 1, (digit - 1) / 3 + 1);
            if (square == cursorSquare_ && cursorConfirmed_)
                LayPicked(square);
            else
                MoveCursor(square);
            return true;
        }
        if (digit > 5)
            return false;
        const int slot = session_.NextSide() == kOpponent ? digit : 5 + digit;
        if (!session_.Records().Slot(slot).laid)
            Pick(slot);
        return true;
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!cursorSquare_) {
            MoveCursor(SquareCode(2, 2));
            return true;
        }
        int x = SquareX(cursorSquare_);
        int y = SquareY(cursorSquare_);
        x += key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        y += key == Qt::Key_Down ? -1 : key == Qt::Key_Up ? 1 : 0;
        MoveCursor(SquareCode(std::clamp(x, 1, 3), std::clamp(y, 1, 3)));
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!heldByKeyboard_ || !cursorSquare_)
            return false;
        LayPicked(cursorSquare_);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // With a card picked, Tab and Shift+Tab go through the side's cards still in hand;
        // without one they move the keyboard focus as usual.
        if (!heldByKeyboard_)
            return false;
        Pick(NextPickable(heldSlot_, key == Qt::Key_Tab ? 1 : -1));
        return true;
    case Qt::Key_Escape:
        if (!heldByKeyboard_)
            return false;
        Pick(0);
        return true;
    default:
        return false;
    }
}

int TableView::NextPickable(int slot, int step) const {
    const int first = SlotOwner(slot) == kOpponent ? 1 : 6;
    int place = slot - first;
    for (int i = 0; i < 5; ++i) {
        place = (place + step + 5) % 5;
        if (!session_.Records().Slot(first + place).laid)
            return first + place;
    }
    return slot;
}

void TableView::Pick(int slot) {
    heldSlot_ = slot;
    heldByKeyboard_ = slot != 0;
    cursorConfirmed_ = false;
    ShowKeyboardMarks();
    ShowFieldMargins();
}

void TableView::MoveCursor(int square) {
    cursorSquare_ = square;
    cursorConfirmed_ = heldByKeyboard_;
    ShowKeyboardMarks();
}

void TableView::LayPicked(int square) {
    // A second lay before the first is made asks for nothing.
    if (!pendingPlay_)
        AskToPlay(heldSlot_, square, false);
}

void TableView::ShowKeyboardMarks() {
    if (QGroupBox* card = heldByKeyboard_ ? CardBox(heldSlot_) : nullptr) {
        // A frame around the card box, in the gap between the cards of the hand: the card's
        // name, its title, stays in sight.
        const int gap = std::max(2, Scaled(4));
        heldMark_->setParent(card->parentWidget());
        heldMark_->setGeometry(card->geometry().adjusted(-gap, -gap, gap, gap));
        heldMark_->show();
        heldMark_->raise();
    } else {
        heldMark_->hide();
    }
    if (QGroupBox* square = Square(cursorSquare_)) {
        cursorMark_->setParent(square);
        cursorMark_->setGeometry(square->rect().adjusted(2, 2, -2, -2));
        cursorMark_->show();
        cursorMark_->raise();
    } else {
        cursorMark_->hide();
    }
    // The card picked over the cursor's square shows what a drop there would take.
    if (!press_)
        ShowCaptures(heldByKeyboard_ ? heldSlot_ : 0, cursorSquare_);
}

// Names and descriptions a screen reader gives the cards and squares.
void TableView::DescribeForReaders() {
    const Game& game = session_.Records();
    auto ownerName = [this](int side) {
        return side == kOpponent ? tr("противника") : tr("игрока");
    };
    auto elementName = [](const std::string& code) {
        return code.empty() ? tr("без стихии") : tr("стихия %1").arg(FromUtf8(code));
    };
    for (int slot = 1; slot <= 10; ++slot) {
        const CardFace& face = session_.Face(slot);
        QGroupBox* card = CardBox(slot);
        const int place = (slot - 1) % 5 + 1;
        const int square = session_.SquareOf(slot);
        int owner = SlotOwner(slot);
        if (square)
            owner = game.board.cells[SquareX(square)][SquareY(square)].card.owner;
        card->setAccessibleName(face.Empty()
                                    ? tr("Место %1, карты нет").arg(place)
                                    : tr("Карта %1, место %2").arg(FromUtf8(face.name)).arg(place));
        card->setAccessibleDescription(tr("Верх %1, лево %2, право %3, низ %4; %5; карта %6")
                                           .arg(FromUtf8(face.up), FromUtf8(face.left),
                                                FromUtf8(face.right), FromUtf8(face.down),
                                                elementName(face.element), ownerName(owner)));
    }
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 3; ++y) {
            const Cell& cell = game.board.cells[x][y];
            QGroupBox* square = Square(SquareCode(x, y));
            square->setAccessibleName(ui::GameWords::SquareForReaders(SquareCode(x, y)));
            QString card = tr("свободна");
            for (int slot = 1; slot <= 10; ++slot)
                if (session_.SquareOf(slot) == SquareCode(x, y))
                    card = tr("карта %1 %2")
                               .arg(FromUtf8(session_.Face(slot).name), ownerName(cell.card.owner));
            square->setAccessibleDescription(QStringLiteral("%1; %2").arg(
                elementName(std::string(cell.fieldElement.view())), card));
        }
    }
}

void TableView::SetCaptureAnimation(bool on) {
    captureAnimation_ = on;
    if (!on)
        FinishAnimations();
}

void TableView::AnimateFill(QWidget* shape, const QColor& to) {
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(ui::FillOf(shape));
    animation->setEndValue(to);
    animation->setDuration(kCaptureAnimationMs);
    connect(animation, &QVariantAnimation::valueChanged, shape,
            [shape](const QVariant& value) { ui::SetFill(shape, value.value<QColor>()); });
    animations_.push_back(animation);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TableView::FinishAnimations() {
    for (const QPointer<QVariantAnimation>& animation : animations_)
        if (animation)
            animation->setCurrentTime(animation->duration()); // ends it, at its last colour
    animations_.clear();
}

int TableView::Scaled(int pixels) const {
    return scaling_.Scaled(pixels);
}

// The card boxes go to their places again, and the overlays are drawn at the new size.
void TableView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!scaling_.Fit())
        return;
    DrawCards();
    ShowFieldMargins();
}

} // namespace kav
