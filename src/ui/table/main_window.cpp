#include "table/main_window.h"

#include "cards/card_editor_window.h"
#include "cards/card_picker_window.h"
#include "cards/catalogue_messages.h"
#include "cards/element_picker_window.h"
#include "catalogue/data_places.h"
#include "session/capture_preview.h"
#include "session/game_file.h"
#include "stats/statistics_window.h"
#include "table/move_list_window.h"
#include "table/review_window.h"
#include "widgets/language.h"
#include "widgets/ui_style.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kav {

namespace {

using ui::FromUtf8;
using ui::SetTag;
using ui::TagOf;

constexpr const char* kStrongOpponentKey = "strongOpponent";
constexpr const char* kPonderKey = "ponder";
constexpr const char* kFieldMarginsKey = "fieldMargins";
constexpr const char* kCapturePreviewKey = "capturePreview";
constexpr const char* kMoveListKey = "moveList";
constexpr const char* kAskBeforeDiscardingKey = "askBeforeDiscarding";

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

QPoint HandPlace(int slot, int cardHeight) {
    return {8, ((slot - 1) % 5) * (cardHeight + 8) + 16};
}

} // namespace

// What a search finds reaches the analysis through this window's event queue: the one hop
// from a worker thread to the user-interface thread.
MainWindow::MainWindow(MainWindowSettings settings, QWidget* parent)
    : QMainWindow(parent), settings_(std::move(settings)),
      analysis_(
          session_,
          [this](std::function<void()> task) {
              QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
          },
          settings_.searchThreads) {
    BuildControls();
    moveList_ = new MoveListWindow(session_, this);
    review_ = new ReviewWindow(session_, this);
    BuildMenus();
    // The window's size is known from here on (the statistics window places itself by it).
    layout()->activate();
    analysis_.SetObserver(this);
    StartNewGame();
}

MainWindow::~MainWindow() {
    analysis_.SetObserver(nullptr);
}

void MainWindow::BuildControls() {
    setObjectName("fMain");
    setWindowTitle(tr("Kavessa (mini-game from Orlundar)"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(ui::DefaultFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);

    // The table's own area below the menu bar: the window is as much taller as the menu.
    table_ = new QWidget(this);
    table_->setObjectName("tableArea");
    table_->setFixedSize(kTableSize);
    setCentralWidget(table_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Created in tab order; the group boxes take no focus themselves.
    newGameButton_ = Make<QPushButton>(table_, "bReset", {336, 512, 201, 65}, tr("Новая игра"));
    suggestionButton_ =
        Make<QPushButton>(table_, "bMove2", {344, 584, 145, 41}, tr("Предложить ход -->"));
    computerMoveButton_ =
        Make<QPushButton>(table_, "bMove1", {184, 584, 145, 41}, tr("<-- Ходить (AI)"));
    BuildRuleOptions();
    statisticsButton_ =
        Make<QPushButton>(table_, "bStatistics", {336, 456, 97, 25}, tr("Статистика"));
    rulesDocumentButton_ =
        Make<QPushButton>(table_, "bShowRules", {440, 456, 97, 25}, tr("Правила"));
    BuildHandsAndField();
    randomDealCheck_ = Make<QCheckBox, WholeCheckBox>(table_, "cRandomize", {336, 488, 201, 17},
                                                      tr("Автогенерация поля и карт"));
    for (int side : {kOpponent, kPlayer}) {
        QLabel* score = ui::MakeLabel(table_, side == kOpponent ? "lScore1" : "lScore2",
                                      QRect(side == kOpponent ? 136 : 496, 576, 41, 49),
                                      ui::VerdanaFont(43), 0);
        score->setText("5");
        (side == kOpponent ? opponentScoreLabel_ : playerScoreLabel_) = score;
    }
    SetTabOrder();
    newGameButton_->setFocus();

    connect(newGameButton_, &QPushButton::clicked, this, &MainWindow::StartNewGame);
    connect(computerMoveButton_, &QPushButton::clicked, this, &MainWindow::OnComputerMoveClicked);
    connect(suggestionButton_, &QPushButton::clicked, this, &MainWindow::OnSuggestionClicked);
    connect(statisticsButton_, &QPushButton::clicked, this, &MainWindow::OnStatisticsClicked);
    connect(cardEditorButton_, &QPushButton::clicked, this, &MainWindow::OnCardEditorClicked);
    connect(rulesDocumentButton_, &QPushButton::clicked, this, &MainWindow::OnRulesDocumentClicked);
    for (QCheckBox* option : {elementalCheck_, sameCheck_, plusCheck_})
        connect(option, &QCheckBox::toggled, this, &MainWindow::ForwardRuleOptions);
    connect(sameWallCheck_, &QCheckBox::toggled, this,
            [this](bool on) { session_.SetSameWall(on); });
}

void MainWindow::BuildRuleOptions() {
    ruleOptionsBox_ = Make<QGroupBox>(table_, "gRules", {136, 448, 193, 129}, tr("Правила"));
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

void MainWindow::BuildHandsAndField() {
    opponentHandBox_ = Make<QGroupBox>(table_, "gCardBox1", {8, 8, 121, 617}, tr("Противник"));
    playerHandBox_ = Make<QGroupBox>(table_, "gCardBox2", {544, 8, 121, 617}, tr("Игрок"));
    fieldBox_ = Make<QGroupBox>(table_, "gFieldBox", {136, 8, 401, 433}, tr("Поле"));
    for (int slot = 1; slot <= 10; ++slot)
        cardBoxes_[slot] = BuildCardBox(slot, slot <= 5 ? opponentHandBox_ : playerHandBox_);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            squares_[SquareCode(x, y)] = BuildSquare(SquareCode(x, y), fieldBox_);
}

void MainWindow::SetTabOrder() {
    QWidget* order[] = {newGameButton_,       suggestionButton_, computerMoveButton_,
                        elementalCheck_,      sameCheck_,        plusCheck_,
                        sameWallCheck_,       cardEditorButton_, statisticsButton_,
                        rulesDocumentButton_, randomDealCheck_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("menuBar");
    gameMenu_ = bar->addMenu(tr("&Игра"));
    gameMenu_->setObjectName("menuGame");
    gameMenu_->setToolTipsVisible(true);
    helpMenu_ = bar->addMenu(tr("&Справка"));
    helpMenu_->setObjectName("menuHelp");

    auto add = [this](QMenu* menu, const char* name, const QString& text, auto slot,
                      QKeySequence::StandardKey key = QKeySequence::UnknownKey) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        if (key != QKeySequence::UnknownKey)
            action->setShortcuts(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    newGameAction_ = add(gameMenu_, "actionNewGame", tr("Новая игра"), &MainWindow::StartNewGame,
                         QKeySequence::New);
    openAction_ = add(gameMenu_, "actionOpen", tr("Открыть партию..."), &MainWindow::OpenGame,
                      QKeySequence::Open);
    saveAction_ = add(gameMenu_, "actionSave", tr("Сохранить партию..."), &MainWindow::SaveGame,
                      QKeySequence::Save);
    gameMenu_->addSeparator();
    takeBackAction_ = add(gameMenu_, "actionTakeBack", tr("Взять ход назад"), &MainWindow::TakeBack,
                          QKeySequence::Undo);
    redoAction_ =
        add(gameMenu_, "actionRedo", tr("Вернуть ход"), &MainWindow::Redo, QKeySequence::Redo);
    replayDealAction_ =
        add(gameMenu_, "actionReplayDeal", tr("Переиграть расклад"), &MainWindow::ReplayDeal);
    gameMenu_->addSeparator();
    strongOpponentAction_ = gameMenu_->addAction(tr("Лучшая игра"));
    strongOpponentAction_->setObjectName("actionStrongOpponent");
    strongOpponentAction_->setCheckable(true);
    strongOpponentAction_->setChecked(Preferences()->value(kStrongOpponentKey, false).toBool());
    strongOpponentAction_->setToolTip(
        tr("Ход компьютера и подсказка — лучший ход по итогу партии, сразу как он найден; "
           "подсчёт партий идёт дальше в окне статистики."));
    analysis_.SetBestPlayAdvised(strongOpponentAction_->isChecked());
    connect(strongOpponentAction_, &QAction::toggled, this, &MainWindow::OnStrongOpponentToggled);
    ponderAction_ = gameMenu_->addAction(tr("Считать заранее"));
    ponderAction_->setObjectName("actionPonder");
    ponderAction_->setCheckable(true);
    ponderAction_->setChecked(Preferences()->value(kPonderKey, true).toBool());
    capturePreviewAction_ = gameMenu_->addAction(tr("Показывать взятия"));
    capturePreviewAction_->setObjectName("actionCapturePreview");
    capturePreviewAction_->setCheckable(true);
    capturePreviewAction_->setChecked(Preferences()->value(kCapturePreviewKey, true).toBool());
    capturePreviewAction_->setToolTip(
        tr("Пока карту несут над свободной клеткой, отмечены карты, которые она там возьмёт, и "
           "правило, по которому."));
    connect(capturePreviewAction_, &QAction::toggled, this,
            [this](bool on) { Preferences()->setValue(kCapturePreviewKey, on); });
    fieldMarginsAction_ = gameMenu_->addAction(tr("Оценки на поле"));
    fieldMarginsAction_->setObjectName("actionFieldMargins");
    fieldMarginsAction_->setCheckable(true);
    fieldMarginsAction_->setChecked(Preferences()->value(kFieldMarginsKey, false).toBool());
    fieldMarginsAction_->setToolTip(
        tr("Пока карту стороны, которая ходит, держат или на неё наводят, на каждой свободной "
           "клетке — итог партии при лучшей игре после её хода туда."));
    connect(fieldMarginsAction_, &QAction::toggled, this, [this](bool on) {
        Preferences()->setValue(kFieldMarginsKey, on);
        ShowFieldMargins();
    });
    analysis_.SetThinkAhead(ponderAction_->isChecked());
    connect(ponderAction_, &QAction::toggled, this, &MainWindow::OnPonderToggled);
    gameMenu_->addSeparator();
    // The move list: shown from the menu, and shown again at the next start if it was open.
    moveListAction_ = gameMenu_->addAction(tr("Ходы"));
    moveListAction_->setObjectName("actionMoveList");
    moveListAction_->setCheckable(true);
    moveListAction_->setChecked(Preferences()->value(kMoveListKey, false).toBool());
    moveList_->setVisible(moveListAction_->isChecked());
    connect(moveListAction_, &QAction::toggled, this, [this](bool on) {
        Preferences()->setValue(kMoveListKey, on);
        moveList_->setVisible(on);
    });
    connect(moveList_, &MoveListWindow::Closed, this,
            [this] { moveListAction_->setChecked(false); });
    add(gameMenu_, "actionReview", tr("Разбор партии"), &MainWindow::ShowReview);
    gameMenu_->addSeparator();
    add(gameMenu_, "actionQuit", tr("Выход"), &MainWindow::close, QKeySequence::Quit);
    add(helpMenu_, "actionRules", tr("Правила"), &MainWindow::OnRulesDocumentClicked,
        QKeySequence::HelpContents);
    add(helpMenu_, "actionAbout", tr("О программе"), &MainWindow::ShowAbout);
}

void MainWindow::ShowReview() {
    review_->StartReview();
}

std::unique_ptr<QSettings> MainWindow::Preferences() const {
    if (!settings_.preferencesFile.isEmpty())
        return std::make_unique<QSettings>(settings_.preferencesFile, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Kavessa",
                                       "Kavessa");
}

void MainWindow::OnStrongOpponentToggled(bool on) {
    analysis_.SetBestPlayAdvised(on);
    Preferences()->setValue(kStrongOpponentKey, on);
}

void MainWindow::OnPonderToggled(bool on) {
    Preferences()->setValue(kPonderKey, on);
    analysis_.SetThinkAhead(on);
}

void MainWindow::StopSearch() {
    analysis_.Stop();
}

QGroupBox* MainWindow::BuildCardBox(int slot, QWidget* parent) {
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

QGroupBox* MainWindow::BuildSquare(int square, QWidget* parent) {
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

void MainWindow::SetPickers(CardPickerWindow* cardPicker, ElementPickerWindow* elementPicker) {
    cardPicker_ = cardPicker;
    elementPicker_ = elementPicker;
}

void MainWindow::SetCompanionWindow(QWidget* companion) {
    companion_ = companion;
}

void MainWindow::SetStatisticsWindow(StatisticsWindow* statistics) {
    statistics_ = statistics;
    SetCompanionWindow(statistics);
    if (statistics) {
        statistics->SetLiveReader([this] { return analysis_.Statistics(); });
        statistics->Show(analysis_.Statistics());
        connect(statistics, &StatisticsWindow::StopRequested, this, &MainWindow::StopSearch,
                Qt::UniqueConnection);
    }
}

void MainWindow::SetCardEditor(CardEditorWindow* editor) {
    cardEditor_ = editor;
}

QGroupBox* MainWindow::CardBox(int slot) const {
    return IsHandSlot(slot) ? cardBoxes_[slot] : nullptr;
}

QGroupBox* MainWindow::Square(int square) const {
    return IsSquareCode(square) ? squares_[square] : nullptr;
}

void MainWindow::SessionChanged(unsigned changes) {
    if (changes & kRulesChanged)
        DrawRuleOptions();
    if (changes & (kCardsChanged | kRulesChanged))
        DrawCards();
    if (changes & (kHistoryChanged | kStatsChanged))
        SetSearchLock(analysis_.Running());
    if ((changes & kStatsChanged) && statistics_)
        statistics_->Show(analysis_.Statistics());
    if (changes & (kCardsChanged | kRulesChanged | kStatsChanged | kBestPlayKnown))
        ShowFieldMargins();
    if (changes & (kCardsChanged | kHistoryChanged | kPositionReplaced))
        moveList_->Refresh();
    if (changes & kGameOver)
        AnnounceResult(ResultOf(session_.Records().scores));
    if (changes & kSearchEnded)
        emit SearchDone();
}

// Everything the session decides about the cards and the field: each card box with its
// texts, in its hand place or centred on its square, in its side's or its owner's colour;
// each square's element, effect and whether it takes a card; the scores.
void MainWindow::DrawCards() {
    const Game& game = session_.Records();
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 3; ++y) {
            const int code = SquareCode(x, y);
            const Cell& cell = game.board.cells[x][y];
            const QString xy = QString::number(code);
            QGroupBox* square = Square(code);
            square->findChild<QLabel*>("lElement" + xy)
                ->setText(FromUtf8(cell.fieldElement.view()));
            const int effect = session_.ElementEffect(code);
            square->findChild<QLabel*>("lEffect" + xy)
                ->setText(effect > 0   ? "+1"
                          : effect < 0 ? "-1"
                                       : "");
            square->setEnabled(!cell.card.laid);
        }
    }
    for (int slot = 1; slot <= 10; ++slot) {
        if (drag_ && drag_->moving && drag_->slot == slot)
            drag_.reset(); // the card is taken from under the pointer
        QGroupBox* card = CardBox(slot);
        const CardFace& face = session_.Face(slot);
        const QString k = QString::number(slot);
        card->setTitle(AsTitle(FromUtf8(face.name)));
        const std::pair<const char*, const std::string*> texts[] = {{"lLeft", &face.left},
                                                                    {"lUp", &face.up},
                                                                    {"lRight", &face.right},
                                                                    {"lDown", &face.down},
                                                                    {"lElement", &face.element}};
        for (auto [prefix, text] : texts)
            card->findChild<QLabel*>(prefix + k)->setText(FromUtf8(*text));

        const int square = session_.SquareOf(slot);
        QWidget* home = square ? static_cast<QWidget*>(Square(square))
                               : (slot <= 5 ? opponentHandBox_ : playerHandBox_);
        if (card->parentWidget() != home)
            card->setParent(home);
        if (square)
            card->move((home->width() - card->width()) / 2, (home->height() - card->height()) / 2);
        else
            card->move(HandPlace(slot, card->height()));
        card->show();
        int owner = SlotOwner(slot);
        if (square)
            owner = game.board.cells[SquareX(square)][SquareY(square)].card.owner;
        ui::SetFill(card->findChild<QWidget*>("sCardColor" + k),
                    owner != kOpponent ? ui::kPlayerColour : ui::kOpponentColour);
    }
    ui::SetFittedText(opponentScoreLabel_, QString::number(game.scores[kOpponent]), 43);
    ui::SetFittedText(playerScoreLabel_, QString::number(game.scores[kPlayer]), 43);
    ShowCaptures(0, 0); // a card carried is gone back to its place
}

void MainWindow::DrawRuleOptions() {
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

void MainWindow::ForwardRuleOptions() {
    session_.SetRules(
        {elementalCheck_->isChecked(), sameCheck_->isChecked(), plusCheck_->isChecked()});
}

void MainWindow::UpdateActions() {
    const bool locked = analysis_.Running();
    newGameAction_->setEnabled(!locked);
    openAction_->setEnabled(!locked);
    replayDealAction_->setEnabled(!locked);
    takeBackAction_->setEnabled(!locked && session_.CanTakeBack());
    redoAction_->setEnabled(!locked && session_.CanRedo());
}

void MainWindow::SetSearchLock(bool locked) {
    for (QWidget* w :
         {static_cast<QWidget*>(opponentHandBox_), static_cast<QWidget*>(playerHandBox_),
          static_cast<QWidget*>(fieldBox_), static_cast<QWidget*>(ruleOptionsBox_),
          static_cast<QWidget*>(computerMoveButton_), static_cast<QWidget*>(suggestionButton_),
          static_cast<QWidget*>(newGameButton_)})
        w->setEnabled(!locked);
    // The field shows that the computer is thinking.
    if (locked)
        fieldBox_->setCursor(Qt::BusyCursor);
    else
        fieldBox_->unsetCursor();
    UpdateActions();
}

void MainWindow::StartNewGame() {
    if (analysis_.Running() || !MayDiscardGame(tr("Новая игра")))
        return;
    drag_.reset(); // a new game from the keyboard while a card box is held drops it
    const std::uint32_t seed = settings_.seed.value_or(
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    ruleOptionsBox_->setEnabled(true);

    const bool deal = randomDealCheck_->isChecked();
    std::optional<Catalogue> catalogue;
    if (deal)
        catalogue.emplace(CatalogueForReading(settings_.catalogue));
    const int elementChoices = elementPicker_ ? elementPicker_->ElementCount() : kElementCount;
    const GameSession::DealReport report =
        session_.NewGame(catalogue ? &*catalogue : nullptr, seed,
                         deal && elementalCheck_->isChecked(), elementChoices);
    if (firstRun_) {
        randomDealCheck_->setChecked(true);
        firstRun_ = false;
    }
    computerMoveButton_->setEnabled(true);
    suggestionButton_->setEnabled(true);
    if (catalogue)
        ReportDeal(*catalogue, report);
}

void MainWindow::ReplayDeal() {
    if (analysis_.Running() || !MayDiscardGame(tr("Переиграть расклад")))
        return;
    drag_.reset();
    session_.ReplayDeal();
}

// A deal that found nothing to deal says why and where the catalogue was looked for; cards
// left out for their ranks are named once a run.
void MainWindow::ReportDeal(const Catalogue& catalogue, const GameSession::DealReport& report) {
    const QString path = QDir::toNativeSeparators(FromUtf8(catalogue.Path().string()));
    QStringList lines;
    if (!report.dealt) {
        if (!catalogue.ReadError().ok())
            lines << CatalogueMessages::Text(catalogue.ReadError());
        else if (!catalogue.Found())
            lines << tr("Не найден каталог карт Cards.ini. Искали здесь:\n%1").arg(path);
        else if (report.leftOut.empty())
            lines << tr("В каталоге карт нет ни одной карты:\n%1").arg(path);
        else
            lines << tr("В каталоге карт нет ни одной карты, которой можно играть:\n%1").arg(path);
    }
    if (!report.leftOut.empty() && (!report.dealt || !leftOutCardsNamed_)) {
        leftOutCardsNamed_ = true;
        QStringList names;
        for (const std::string& name : report.leftOut)
            names << FromUtf8(name);
        constexpr qsizetype kShown = 10;
        QString list = QStringList(names.mid(0, kShown)).join(", ");
        if (names.size() > kShown)
            list += tr(" и ещё %1").arg(names.size() - kShown);
        lines << tr("Карты с недопустимыми рангами (ранг — цифра от 1 до 9 или A) не "
                    "раздаются: %1. Исправьте их в редакторе карт.")
                     .arg(list);
    }
    if (lines.isEmpty())
        return;
    if (!report.dealt)
        lines << tr("Карты не розданы.");
    QMessageBox box(QMessageBox::Warning, tr("Новая игра"), lines.join("\n\n"), QMessageBox::Ok,
                    this);
    box.setObjectName(report.dealt ? "mCardsLeftOut" : "mNothingToDeal");
    box.exec();
}

void MainWindow::ChooseCard(int slot) {
    QGroupBox* card = CardBox(slot);
    if (!cardPicker_ || !card || !card->isEnabled() || session_.Records().Slot(slot).laid)
        return;
    const std::filesystem::path file = CatalogueForReading(settings_.catalogue);
    // Only whether the file is there: the picker reads the catalogue itself.
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        QMessageBox box(QMessageBox::Warning, tr("Выбор карты"),
                        tr("Не найден каталог карт Cards.ini. Искали здесь:\n%1")
                            .arg(QDir::toNativeSeparators(QString::fromStdString(file.string()))),
                        QMessageBox::Ok, this);
        box.setObjectName("mNoCatalogue");
        box.exec();
        return;
    }
    ui::MoveOnScreen(cardPicker_, QCursor::pos());
    if (cardPicker_->exec() != QDialog::Accepted)
        return;
    const QString name = cardPicker_->ChosenName();
    if (name.isEmpty())
        return;
    // The file is read again: it is the catalogue as it stands now that fills the slot.
    CardEntry entry = Catalogue(file).ReadEntry(name.toStdString());
    entry.name = name.toStdString();
    session_.SetHandCard(slot, FaceOfEntry(entry));
}

void MainWindow::ChooseElement(int square) {
    QGroupBox* box = Square(square);
    if (!elementPicker_ || !box || !box->isEnabled())
        return;
    const Cell& cell = session_.Records().board.cells[SquareX(square)][SquareY(square)];
    if (cell.card.laid)
        return;
    elementPicker_->SetOpeningElement(ElementNumber(cell.fieldElement.view()));
    ui::MoveOnScreen(elementPicker_, QCursor::pos());
    if (elementPicker_->exec() != QDialog::Accepted) // Escape or closed: the square keeps its own
        return;
    session_.SetSquareElement(square, ElementCodeOf(elementPicker_->ChosenElement()));
}

void MainWindow::OnRulesDocumentClicked() {
    std::vector<std::filesystem::path> folders;
    for (const QString& folder : settings_.rulesFolders)
        folders.emplace_back(folder.toStdString());
    if (folders.empty())
        folders = RulesFolders(ProgramPlaces());
    QStringList lookedAt;
    // The document in the interface's language first, then the Russian one.
    for (const std::filesystem::path& candidate :
         RulesDocumentCandidates(folders, ui::InterfaceLanguageCode().toStdString())) {
        const QString path = QString::fromStdString(candidate.string());
        lookedAt << QDir::toNativeSeparators(path);
        if (!QFileInfo(path).isFile())
            continue;
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        const bool opened =
            settings_.openUrl ? settings_.openUrl(url) : QDesktopServices::openUrl(url);
        if (!opened) {
            QMessageBox box(QMessageBox::Warning, tr("Правила"),
                            tr("Не удалось открыть правила: не найдено программы для просмотра "
                               "страниц (браузера или справки). Файл правил:\n%1")
                                .arg(QDir::toNativeSeparators(path)),
                            QMessageBox::Ok, this);
            box.setObjectName("mNoViewer");
            box.exec();
        }
        return;
    }
    QMessageBox box(
        QMessageBox::Information, tr("Правила"),
        tr("Не найден файл правил Rules.htm. Искали здесь:\n%1").arg(lookedAt.join('\n')),
        QMessageBox::Ok, this);
    box.setObjectName("mNoRules");
    box.exec();
}

void MainWindow::ShowAbout() {
    QMessageBox box(QMessageBox::Information, tr("О программе"),
                    tr("Kavessa %1\n\nИгра в карты на поле 3×3 и её разбор: ход компьютера, "
                       "подсказка и счёт всех продолжений партии.")
                        .arg(QCoreApplication::applicationVersion()),
                    QMessageBox::Ok, this);
    box.setObjectName("mAbout");
    box.exec();
}

bool MainWindow::PlayCard(int slot, int square) {
    return session_.PlayCard(slot, square).played();
}

void MainWindow::AnnounceResult(GameResult result) {
    const QString text = result == GameResult::OpponentAhead ? tr("Это полный провал...")
                         : result == GameResult::Draw        ? tr("И все же ничья")
                                                      : tr("Победа - это здорово!");
    QMessageBox box(QMessageBox::Information, tr("Конец игры"), text, QMessageBox::Ok, this);
    box.setObjectName("mGameOver");
    // A box as narrow as its short text leaves too little of the title bar for the title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(box.fontMetrics().horizontalAdvance(box.windowTitle() + text) + 120, 0,
                            QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

bool MainWindow::GameUnsaved() const {
    return session_.MovesMade() > 0 && (!savedGame_ || *savedGame_ != session_.Save());
}

bool MainWindow::MayDiscardGame(const QString& action) {
    if (!GameUnsaved() || !Preferences()->value(kAskBeforeDiscardingKey, true).toBool())
        return true;
    QMessageBox box(QMessageBox::Question, action,
                    tr("Партия на столе не сохранена (сделано ходов: %1) и пропадёт.")
                        .arg(session_.MovesMade()),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setObjectName("mDiscardGame");
    box.button(QMessageBox::Ok)->setText(action);
    box.button(QMessageBox::Ok)->setObjectName("bDiscard");
    box.setDefaultButton(QMessageBox::Cancel);
    auto* dontAsk = new QCheckBox(tr("Больше не спрашивать"), &box);
    dontAsk->setObjectName("cDontAskAgain");
    box.setCheckBox(dontAsk);
    if (box.exec() != QMessageBox::Ok)
        return false;
    if (dontAsk->isChecked())
        Preferences()->setValue(kAskBeforeDiscardingKey, false);
    return true;
}

// Best play on every free square for the card held or pointed at, when the option is on, the
// card is of the side whose turn it is and best play of the position is known: the margin
// (always as a number, the tint only adds to it: blue for a win, orange for a loss, deeper
// the larger), and the squares of the best move and of the suggestion marked in words.
void MainWindow::ShowFieldMargins() {
    const int slot = drag_ && drag_->moving ? drag_->slot : hoveredSlot_;
    const PerfectOutcome* bestPlay = analysis_.BestPlayHere();
    const bool show = fieldMarginsAction_ && fieldMarginsAction_->isChecked() && slot != 0 &&
                      session_.CanDrag(slot) && SlotOwner(slot) == session_.NextSide() && bestPlay;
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
            if (!move || session_.Records().board.cells[x][y].card.laid) {
                label->hide();
                continue;
            }
            QStringList marks;
            if (bestPlay->best && bestPlay->best->slot == slot && bestPlay->best->square == code)
                marks << tr("лучший ход");
            if (suggested && suggested->slot == slot && suggested->square == code)
                marks << tr("подсказка");
            QString number = QStringLiteral("\u2013");
            QColor tint(236, 236, 228);
            if (move->margin) {
                const int m = *move->margin;
                number = StatisticsWindow::MarginText(m);
                const double depth = 0.35 + 0.65 * std::min(1.0, std::abs(m) / 10.0);
                const QColor full = m > 0 ? QColor(86, 150, 230) : QColor(240, 150, 60);
                if (m != 0)
                    tint = QColor::fromRgbF(1 - depth * (1 - full.redF()),
                                            1 - depth * (1 - full.greenF()),
                                            1 - depth * (1 - full.blueF()));
            }
            label->setText(QStringLiteral("<div style='font-size:26px; font-weight:bold'>%1</div>"
                                          "<div style='font-size:10px'>%2</div>")
                               .arg(number, marks.join(QStringLiteral("<br>"))));
            label->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; "
                                                "border-radius: 6px; color: black; }")
                                     .arg(tint.name(), marks.isEmpty() ? tint.darker(120).name()
                                                                       : QStringLiteral("black")));
            label->show();
            label->raise();
        }
    }
}

void MainWindow::TakeBack() {
    session_.TakeBack();
}

void MainWindow::Redo() {
    session_.Redo();
}

QString MainWindow::ChooseGameFile(bool forSaving) {
    if (settings_.chooseGameFile)
        return settings_.chooseGameFile(forSaving);
    QFileDialog dialog(this, forSaving ? tr("Сохранить партию") : tr("Открыть партию"),
                       lastGameFolder_, tr("Партии Kavessa (*.json);;Все файлы (*)"));
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("json");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void MainWindow::SaveGame() {
    const QString file = ChooseGameFile(true);
    if (file.isEmpty())
        return;
    lastGameFolder_ = QFileInfo(file).absolutePath();
    const SavedGame saved = session_.Save();
    const GameFileError error = WriteGameFile(file.toStdString(), saved);
    if (!error) {
        savedGame_ = saved;
        return;
    }
    QMessageBox box(QMessageBox::Warning, tr("Сохранить партию"),
                    tr("Партия не сохранена в файл\n%1\n\n%2")
                        .arg(QDir::toNativeSeparators(file), FromUtf8(error.detail)),
                    QMessageBox::Ok, this);
    box.setObjectName("mSaveFailed");
    box.exec();
}

void MainWindow::OpenGame() {
    if (analysis_.Running())
        return;
    const QString file = ChooseGameFile(false);
    if (file.isEmpty())
        return;
    lastGameFolder_ = QFileInfo(file).absolutePath();
    const GameFileContents contents = ReadGameFile(file.toStdString());
    if (contents.error) {
        ReportBadGameFile(file, contents.error);
        return;
    }
    drag_.reset();
    if (session_.Open(contents.game))
        savedGame_ = session_.Save();
}

void MainWindow::ReportBadGameFile(const QString& file, const GameFileError& error) {
    const QString where = FromUtf8(error.where);
    const QString detail = FromUtf8(error.detail);
    auto typeName = [this](const QString& type) {
        if (type == "string")
            return tr("текст");
        if (type == "whole number")
            return tr("целое число");
        if (type == "list")
            return tr("список");
        return tr("объект");
    };
    QString problem;
    switch (error.fault) {
    case GameFileFault::None:
        return;
    case GameFileFault::CannotOpen:
    case GameFileFault::CannotWrite:
        problem = tr("Файл не прочитан: %1.").arg(detail);
        break;
    case GameFileFault::TooLarge:
        problem = tr("Файл больше %1 байт; партия намного меньше.").arg(detail);
        break;
    case GameFileFault::NotJson:
        problem = tr("Это не текст JSON: %1.").arg(detail);
        break;
    case GameFileFault::WrongType:
        problem = where.isEmpty()
                      ? tr("В файле должен быть объект JSON.")
                      : tr("Поле %1 должно быть таким: %2.").arg(where, typeName(detail));
        break;
    case GameFileFault::UnknownField:
        problem = tr("Неизвестное поле %1.").arg(where);
        break;
    case GameFileFault::DuplicateField:
        problem = tr("Поле %1 указано дважды.").arg(where);
        break;
    case GameFileFault::Missing:
        problem = tr("Нет поля %1.").arg(where);
        break;
    case GameFileFault::NotWholeNumber:
    case GameFileFault::NumberTooLarge:
    case GameFileFault::BadValue:
        problem = where == "hands" ? tr("В поле hands должно быть 10 карт, а их %1.").arg(detail)
                                   : tr("Недопустимое значение %1 в поле %2.").arg(detail, where);
        break;
    case GameFileFault::BadMove: {
        QString why;
        switch (error.refusal) {
        case PlayRefusal::BadSlot:
            why = tr("нет такой карты в руках (номера 1-10)");
            break;
        case PlayRefusal::BadSquare:
            why = tr("нет такой клетки (коды 11-33)");
            break;
        case PlayRefusal::SquareOccupied:
            why = tr("клетка уже занята");
            break;
        case PlayRefusal::SlotPlayed:
            why = tr("карта уже сыграна");
            break;
        case PlayRefusal::SlotEmpty:
            why = tr("в этом месте руки нет карты");
            break;
        default:
            why = tr("поле уже заполнено");
            break;
        }
        problem = tr("Ход %1 сделать нельзя: %2.").arg(where, why);
        break;
    }
    }
    QMessageBox box(QMessageBox::Warning, tr("Открыть партию"),
                    tr("Файл\n%1\nне открыт: это не сохранённая партия.\n\n%2\n\nИгра не "
                       "изменилась.")
                        .arg(QDir::toNativeSeparators(file), problem),
                    QMessageBox::Ok, this);
    box.setObjectName("mBadGameFile");
    box.exec();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        CentreWithCompanion();
}

void MainWindow::CentreWithCompanion() {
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

void MainWindow::OnStatisticsClicked() {
    if (statistics_)
        ToggleStatistics(*statistics_, *this);
}

void MainWindow::OnCardEditorClicked() {
    if (cardEditor_)
        cardEditor_->ShowModal();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && analysis_.Counting()) {
        StopSearch();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!MayDiscardGame(tr("Выход"))) {
        event->ignore();
        return;
    }
    // A search still running is cancelled: the program ends at once instead of after it.
    analysis_.CancelAll();
    QMainWindow::closeEvent(event);
    emit Closed();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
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
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched->property(kCardPart).toBool())
        return HandleCardMouse(watched, event);
    if (watched->property(kSquareElement).toBool()) {
        auto* label = static_cast<QWidget*>(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint()) && label->isEnabled())
            ChooseElement(TagOf(label));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// A press on a card box or its labels arms a drag; moving beyond the drag distance with a
// card in the slot lifts the box out to follow the pointer; a release without such a move on
// one of the labels opens the card picker for the slot. A card box on a locked square, or in
// a disabled hand, answers to nothing.
bool MainWindow::HandleCardMouse(QObject* watched, QEvent* event) {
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
            card->move(table_->mapFromGlobal(global) - drag_->grabOffset);
            ShowCaptures(drag_->slot, SquareAt(global));
        } else if ((mouse->buttons() & Qt::LeftButton) &&
                   (global - drag_->pressGlobal).manhattanLength() >=
                       QApplication::startDragDistance() &&
                   session_.CanDrag(drag_->slot)) {
            StartMoving(card);
            card->move(table_->mapFromGlobal(global) - drag_->grabOffset);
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
            ChooseCard(pressed.slot);
        return true;
    }
    default:
        return true;
    }
}

void MainWindow::StartMoving(QGroupBox* card) {
    drag_->moving = true;
    drag_->grabOffset = drag_->pressGlobal - card->mapToGlobal(QPoint(0, 0));
    card->setParent(table_);
    card->show();
    card->raise();
    ShowFieldMargins();
    // The pressed button's implicit grab keeps the moves and the release coming here.
}

// The card is offered to the square under the pointer; whatever the session says, the card
// box then goes where its card is: on that square, or back to its place in its own hand.
void MainWindow::FinishDrag(const QPoint& global) {
    const int slot = drag_->slot;
    drag_.reset();
    hoveredSlot_ = 0;
    ShowCaptures(0, 0);
    const int square = SquareAt(global);
    if (!square || !PlayCard(slot, square))
        DrawCards();
    ShowFieldMargins();
}

// The cards a drop of `slot` on free `square` would take, each marked with the rule that takes
// it; nothing for 0, an occupied square or with the option off. The session plays the card on
// a copy of the game.
void MainWindow::ShowCaptures(int slot, int square) {
    std::array<QString, 34> marks{};
    if (slot && square && capturePreviewAction_->isChecked()) {
        for (const PreviewCapture& c : PreviewCaptures(session_, slot, square).captures) {
            switch (c.rule) {
            case CaptureRule::Same:
                marks[c.square] = QStringLiteral("Same");
                break;
            case CaptureRule::Plus:
                marks[c.square] = QStringLiteral("Plus");
                break;
            case CaptureRule::Combo:
                marks[c.square] = QStringLiteral("Combo");
                break;
            case CaptureRule::Plain:
                marks[c.square] = tr("взята");
                break;
            }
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

int MainWindow::SquareAt(const QPoint& global) const {
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 3; ++y) {
            QGroupBox* square = Square(SquareCode(x, y));
            if (square->rect().contains(square->mapFromGlobal(global)))
                return SquareCode(x, y);
        }
    }
    return 0;
}

} // namespace kav
