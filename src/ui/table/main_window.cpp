#include "table/main_window.h"

#include "cards/card_editor_window.h"
#include "cards/card_picker_window.h"
#include "cards/catalogue_messages.h"
#include "cards/element_picker_window.h"
#include "catalogue/data_places.h"
#include "session/capture_preview.h"
#include "session/game_file.h"
#include "session/hidden_analysis.h"
#include "stats/statistics_window.h"
#include "table/computer_match.h"
#include "table/deal_commands.h"
#include "table/game_file_commands.h"
#include "table/game_file_messages.h"
#include "table/game_graph.h"
#include "table/move_list_window.h"
#include "table/panels.h"
#include "table/ranked_moves.h"
#include "table/review_window.h"
#include "table/rules_viewer.h"
#include "table/table_view.h"
#include "table/window_arrangement.h"
#include "widgets/language.h"
#include "widgets/ui_style.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <random>

namespace kav {

namespace {

using ui::FromUtf8;
using ui::SetTag;
using ui::TagOf;

// Names the windows' places and sizes are kept under.
constexpr const char* kTableWindowKey = "table";
constexpr const char* kMoveListWindowKey = "moveList";
constexpr const char* kReviewWindowKey = "review";
constexpr const char* kRulesWindowKey = "rules";
constexpr const char* kStatisticsWindowKey = "statistics";
constexpr const char* kGraphWindowKey = "graph";
constexpr const char* kRankedMovesWindowKey = "rankedMoves";
// Which panels are docked in the table's window, and where.
constexpr const char* kPanelsKey = "panels";

} // namespace

// What a search finds reaches the analysis through this window's event queue: the one hop
// from a worker thread to the user-interface thread.
MainWindow::MainWindow(MainWindowSettings settings, QWidget* parent)
    : QMainWindow(parent), settings_(std::move(settings)), preferences_(settings_.preferencesFile),
      analysis_(
          session_,
          [this](std::function<void()> task) {
              QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
          },
          settings_.searchThreads),
      hiddenRun_([this](std::function<void()> task) {
          QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
      }),
      arrangement_(new WindowArrangement(*this, preferences_, kStatisticsOuterWidth)) {
    BuildControls();
    deal_ = new DealCommands(this, session_, *view_,
                             {settings_.catalogue, settings_.seed, settings_.runDialog});
    rules_ = new RulesViewer(this, {settings_.rulesFolders, settings_.openUrl, settings_.runDialog},
                             [this](QWidget* window) { PlaceWindow(window, kRulesWindowKey); });
    files_ = new GameFileCommands(this, session_, preferences_, settings_.chooseGameFile,
                                  settings_.runDialog, [this] { view_->DropHeld(); });
    moveList_ = new MoveListWindow(session_, this);
    review_ = new ReviewWindow(session_, this);
    review_->UseKnownResults(&analysis_.Known());
    connect(review_, &ReviewWindow::PositionShown, view_, &TableView::MarkMove);
    view_->SetLinePreview(&preview_);
    graph_ = new GameGraph(session_, this);
    graph_->UseKnownResults(&analysis_.Known());
    graph_->resize(graph_->sizeHint());
    ranked_ = new RankedMovesPanel(session_, analysis_, preview_, this);
    connect(ranked_, &RankedMovesPanel::PreviewChanged, view_, &TableView::PreviewChanged);
    connect(view_, &TableView::PreviewStepRequested, ranked_, &RankedMovesPanel::StepPreview);
    connect(view_, &TableView::PreviewEndRequested, ranked_, &RankedMovesPanel::EndPreview);
    computerMatch_ = new ComputerMatch(session_, this, settings_.searchThreads);
    // The panels beside the table (the statistics panel joins when the window is attached);
    // a new panel is one more line here, see panels.h.
    panels_ = new Panels(*this);
    panels_->Add(moveList_, "dockMoves", tr("Ходы"), Qt::RightDockWidgetArea);
    panels_->Add(review_, "dockReview", tr("Разбор партии"), Qt::BottomDockWidgetArea);
    panels_->Add(graph_, "dockGraph", tr("График партии"), Qt::BottomDockWidgetArea);
    panels_->Add(ranked_, "dockRankedMoves", tr("Все ходы"), Qt::RightDockWidgetArea);
    BuildMenus();
    // The window's size is known from here on (the statistics window places itself by it).
    layout()->activate();
    analysis_.SetObserver(this);
    if (const std::optional<QStringList> kept = preferences_.Rules()) {
        const QStringList& rules = *kept;
        session_.SetRules(
            {rules.contains("elemental"), rules.contains("same"), rules.contains("plus")});
        session_.SetSameWall(rules.contains("sameWall"));
    }
    StartNewGame();
}

MainWindow::~MainWindow() {
    analysis_.SetObserver(nullptr);
}

void MainWindow::BuildControls() {
    setObjectName("fMain");
    setWindowTitle(tr("Kavessa (мини-игра из Орлундара)"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(ui::DefaultFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);

    // The table's own area below the menu bar: the window is as much taller as the menu.
    view_ = new TableView(session_, analysis_, this);
    setCentralWidget(view_);

    connect(view_, &TableView::PlayRequested, this, &MainWindow::PlayCard);
    connect(view_, &TableView::CardPickRequested, this, &MainWindow::ChooseCard);
    connect(view_, &TableView::ElementPickRequested, this, &MainWindow::ChooseElement);
    connect(view_, &TableView::RulesChosen, this,
            [this](RuleOptions rules) { session_.SetRules(rules); });
    connect(view_, &TableView::SameWallChosen, this, [this](bool on) { session_.SetSameWall(on); });
    connect(view_, &TableView::NewGameRequested, this, &MainWindow::StartNewGame);
    connect(view_, &TableView::ComputerMoveRequested, this, &MainWindow::OnComputerMoveClicked);
    connect(view_, &TableView::SuggestionRequested, this, &MainWindow::OnSuggestionClicked);
    connect(view_, &TableView::StatisticsRequested, this, &MainWindow::OnStatisticsClicked);
    connect(view_, &TableView::CardEditorRequested, this, &MainWindow::OnCardEditorClicked);
    connect(view_, &TableView::RulesDocumentRequested, this, &MainWindow::OnRulesDocumentClicked);
}

QAction* MainWindow::AddCommand(QMenu* menu, const char* name, const QString& text,
                                std::function<void()> run, const QKeySequence& keys) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, std::move(run));
    return action;
}

QAction* MainWindow::AddCommand(QMenu* menu, const char* name, const QString& text,
                                std::function<void()> run, QKeySequence::StandardKey key) {
    QAction* action = AddCommand(menu, name, text, std::move(run));
    action->setShortcuts(key);
    return action;
}

QAction* MainWindow::AddTick(QMenu* menu, const char* name, const QString& text, bool kept,
                             void (ui::Preferences::*keep)(bool), const QString& toolTip,
                             std::function<void(bool)> apply) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setCheckable(true);
    action->setToolTip(toolTip);
    action->setChecked(kept);
    if (apply)
        apply(action->isChecked());
    connect(action, &QAction::toggled, this, [this, keep, apply](bool on) {
        (preferences_.*keep)(on);
        if (apply)
            apply(on);
    });
    return action;
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("menuBar");
    gameMenu_ = bar->addMenu(tr("&Игра"));
    gameMenu_->setObjectName("menuGame");
    gameMenu_->setToolTipsVisible(true);
    editMenu_ = bar->addMenu(tr("&Правка"));
    editMenu_->setObjectName("menuEdit");
    helpMenu_ = bar->addMenu(tr("&Справка"));
    helpMenu_->setObjectName("menuHelp");
    tableMenu_ = bar->addMenu(tr("&Стол"));
    tableMenu_->setObjectName("menuTable");
    bar->insertMenu(helpMenu_->menuAction(), tableMenu_);
    BuildGameMenu();
    BuildTableMenu();
    // The game as saved-game text, to pass a position on without a file.
    AddCommand(
        editMenu_, "actionCopyGame", tr("Копировать партию"), [this] { CopyGame(); },
        QKeySequence::Copy);
    pasteAction_ = AddCommand(
        editMenu_, "actionPasteGame", tr("Вставить партию"), [this] { PasteGame(); },
        QKeySequence::Paste);
    AddCommand(
        helpMenu_, "actionRules", tr("Правила"), [this] { OnRulesDocumentClicked(); },
        QKeySequence::HelpContents);
    AddCommand(helpMenu_, "actionAbout", tr("О программе"), [this] { ShowAbout(); });
}

void MainWindow::BuildTableMenu() {
    QMenu* menu = tableMenu_;
    lockedActions_ << AddCommand(
                          menu, "actionComputerMove", tr("Ход компьютера"),
                          [this] { OnComputerMoveClicked(); }, QKeySequence(Qt::CTRL | Qt::Key_M))
                   << AddCommand(
                          menu, "actionSuggestion", tr("Предложить ход"),
                          [this] { OnSuggestionClicked(); }, QKeySequence(Qt::CTRL | Qt::Key_H));
    menu->addSeparator();
    // The card of the place picked from the keyboard (else the first place of the hand whose
    // turn it is), the element of the square under the cursor (else the centre).
    lockedActions_ << AddCommand(
                          menu, "actionChooseCard", tr("Выбрать карту..."),
                          [this] {
                              int slot = view_->HeldSlot();
                              if (!slot)
                                  slot = session_.NextSide() == kOpponent ? 1 : 6;
                              ChooseCard(slot);
                          },
                          QKeySequence(Qt::Key_F3))
                   << AddCommand(
                          menu, "actionChooseElement", tr("Выбрать стихию клетки..."),
                          [this] {
                              const int square = view_->CursorSquare();
                              ChooseElement(square ? square : SquareCode(2, 2));
                          },
                          QKeySequence(Qt::Key_F4));
    menu->addSeparator();
    const std::pair<TableOption, QKeySequence> options[] = {
        {TableOption::Elemental, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {TableOption::Plus, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {TableOption::Same, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
        {TableOption::SameWall, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)},
        {TableOption::RandomDeal, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)}};
    // Each tick stands for its check box on the table and follows it.
    for (auto [option, keys] : options) {
        QCheckBox* box = view_->OptionBox(option);
        QAction* action = menu->addAction(box->text());
        action->setObjectName("action" + box->objectName().mid(1));
        action->setCheckable(true);
        action->setChecked(box->isChecked());
        action->setShortcut(keys);
        connect(action, &QAction::triggered, box, [box, action] {
            if (box->isEnabled())
                box->click();
            action->setChecked(box->isChecked());
        });
        connect(box, &QCheckBox::toggled, action, &QAction::setChecked);
        if (option != TableOption::RandomDeal)
            lockedActions_ << action;
    }
    menu->addSeparator();
    // Set-up: the table as it stands becomes the start, changed card by card.
    setupAction_ = AddCommand(
        menu, "actionSetUp", tr("Расстановка"), [this] { SetSetupMode(setupAction_->isChecked()); },
        QKeySequence(Qt::Key_F6));
    setupAction_->setCheckable(true);
    lockedActions_ << setupAction_;
    const auto cursorSquare = [this] { return view_->CursorSquare(); };
    setupActions_
        << AddCommand(
               menu, "actionSetupOwner", tr("Сменить владельца карты"),
               [this, cursorSquare] {
                   const int square = cursorSquare();
                   if (!IsSquareCode(square))
                       return;
                   const Card& card =
                       session_.Records().board.cells[SquareX(square)][SquareY(square)].card;
                   session_.SetupOwner(square, card.owner == kPlayer ? kOpponent : kPlayer);
               },
               QKeySequence(Qt::Key_O))
        << AddCommand(
               menu, "actionSetupLift", tr("Вернуть карту в руку"),
               [this, cursorSquare] { session_.SetupLift(cursorSquare()); },
               QKeySequence(Qt::Key_Delete))
        << AddCommand(
               menu, "actionSetupTurn", tr("Передать ход"),
               [this] { session_.SetupTurn(session_.NextSide() == kPlayer ? kOpponent : kPlayer); },
               QKeySequence(Qt::Key_T))
        << AddCommand(
               menu, "actionSetupHide", tr("Закрыть или открыть карту"),
               [this] {
                   // The card picked, else every unplayed card of the side not to move.
                   const int held = view_->HeldSlot();
                   if (held) {
                       session_.SetHidden(held, !session_.Hidden(held));
                       return;
                   }
                   const int other = session_.NextSide() == kPlayer ? kOpponent : kPlayer;
                   const bool hide = !session_.HasHiddenCards(other);
                   for (int slot = other == kPlayer ? 6 : 1, k = 0; k < 5; ++k, ++slot)
                       session_.SetHidden(slot, hide);
               },
               QKeySequence(Qt::Key_X))
        << AddCommand(
               menu, "actionSetupEmpty", tr("Освободить место в руке"),
               [this] {
                   if (const int held = view_->HeldSlot())
                       session_.SetHandCard(held, {});
               },
               QKeySequence(Qt::Key_Backspace));
    for (QAction* action : setupActions_)
        action->setEnabled(false);
    menu->addSeparator();
    AddCommand(
        menu, "actionStatistics", tr("Статистика"), [this] { OnStatisticsClicked(); },
        QKeySequence(Qt::CTRL | Qt::Key_I));
    AddCommand(
        menu, "actionCardEditor", tr("Добавить карту"), [this] { OnCardEditorClicked(); },
        QKeySequence(Qt::CTRL | Qt::Key_K));
    menu->addSeparator();
    AddCommand(menu, "actionPanelsDocked", tr("Все панели в окне стола"),
               [this] { ArrangePanelsDocked(); });
    AddCommand(menu, "actionPanelsDefault", tr("Панели по умолчанию"),
               [this] { ArrangePanelsDefault(); });
}

void MainWindow::BuildGameMenu() {
    QMenu* menu = gameMenu_;
    newGameAction_ = AddCommand(
        menu, "actionNewGame", tr("Новая игра"), [this] { StartNewGame(); }, QKeySequence::New);
    AddTick(menu, "actionKeepHand", tr("Оставить мою руку"), preferences_.KeepPlayerHand(),
            &ui::Preferences::SetKeepPlayerHand,
            tr("Новая игра оставляет пять карт игрока как есть и раздаёт заново только карты "
               "противника."),
            [this](bool on) { session_.SetKeepPlayerHand(on); });
    AddTick(menu, "actionHideOpponentCards", tr("Закрытые карты противника"),
            preferences_.HideOpponentCards(), &ui::Preferences::SetHideOpponentCards,
            tr("Новая игра показывает карты противника рубашкой вверх, пока они не выложены; "
               "подсказка и компьютер считают их закрытыми."),
            [this](bool on) { session_.SetHideOpponentCards(on); });
    AddTick(menu, "actionFairComputer", tr("Честный компьютер"), preferences_.FairComputer(),
            &ui::Preferences::SetFairComputer,
            tr("Компьютер не смотрит в невыложенные карты игрока: считает их закрытыми, "
               "любыми картами каталога, и ходит с лучшим средним итогом."),
            [this](bool on) { fairComputer_ = on; });
    openAction_ = AddCommand(
        menu, "actionOpen", tr("Открыть партию..."), [this] { OpenGame(); }, QKeySequence::Open);
    recentMenu_ = menu->addMenu(tr("Последние партии"));
    recentMenu_->setObjectName("menuRecentGames");
    connect(recentMenu_, &QMenu::aboutToShow, this,
            [this] { files_->FillRecentMenu(recentMenu_); });
    files_->FillRecentMenu(recentMenu_);
    saveAction_ = AddCommand(
        menu, "actionSave", tr("Сохранить"), [this] { SaveGame(); }, QKeySequence::Save);
    AddCommand(
        menu, "actionSaveAs", tr("Сохранить как..."), [this] { SaveGameAs(); },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    menu->addSeparator();
    takeBackAction_ = AddCommand(
        menu, "actionTakeBack", tr("Взять ход назад"), [this] { TakeBack(); }, QKeySequence::Undo);
    redoAction_ = AddCommand(
        menu, "actionRedo", tr("Вернуть ход"), [this] { Redo(); }, QKeySequence::Redo);
    replayDealAction_ =
        AddCommand(menu, "actionReplayDeal", tr("Переиграть расклад"), [this] { ReplayDeal(); });
    menu->addSeparator();
    BuildLevelMenu(menu);
    AddTick(menu, "actionPonder", tr("Считать заранее"), preferences_.Ponder(),
            &ui::Preferences::SetPonder, {}, [this](bool on) { analysis_.SetThinkAhead(on); });
    AddTick(menu, "actionCapturePreview", tr("Показывать взятия"), preferences_.CapturePreview(),
            &ui::Preferences::SetCapturePreview,
            tr("Пока карту несут над свободной клеткой, отмечены карты, которые она там возьмёт, "
               "и правило, по которому."),
            [this](bool on) { view_->SetCapturePreview(on); });
    AddTick(menu, "actionFieldMargins", tr("Оценки на поле"), preferences_.FieldMargins(),
            &ui::Preferences::SetFieldMargins,
            tr("Пока карту стороны, которая ходит, держат или на неё наводят, на каждой "
               "свободной клетке — итог партии при лучшей игре после её хода туда."),
            [this](bool on) { view_->SetFieldMargins(on); });
    askBeforeDiscardingAction_ =
        AddTick(menu, "actionAskBeforeDiscarding", tr("Спрашивать перед сбросом партии"),
                preferences_.AskBeforeDiscarding(), &ui::Preferences::SetAskBeforeDiscarding,
                tr("Перед новой игрой, новым раскладом, вставкой партии и выходом спрашивать, если "
                   "партия на столе не сохранена."),
                {});
    connect(files_, &GameFileCommands::AskBeforeDiscardingChanged, askBeforeDiscardingAction_,
            &QAction::setChecked);
    // Never under the offscreen platform (the window tests), where nothing is watched.
    AddTick(menu, "actionCaptureAnimation", tr("Анимация взятий"), preferences_.CaptureAnimation(),
            &ui::Preferences::SetCaptureAnimation,
            tr("Взятая карта меняет цвет за четверть секунды; следующее действие завершает это "
               "сразу."),
            [this](bool on) {
                view_->SetCaptureAnimation(on && QGuiApplication::platformName() != "offscreen");
            });
    menu->addSeparator();
    // The move list: shown from the menu, and shown again at the next start if it was open.
    moveListAction_ = AddTick(menu, "actionMoveList", tr("Ходы"), preferences_.MoveList(),
                              &ui::Preferences::SetMoveList, {}, [this](bool on) {
                                  QDockWidget* panel = panels_->DockOf(moveList_);
                                  const bool wasHidden = !panel->isVisible();
                                  panels_->SetShown(moveList_, on);
                                  if (on && wasHidden && panel->isFloating())
                                      PlaceWindow(panel, kMoveListWindowKey);
                              });
    // Closed by the user, not as the program ends: the list is not shown at the next start.
    const auto moveListClosed = [this] {
        if (!closing_)
            moveListAction_->setChecked(false);
    };
    connect(moveList_, &MoveListWindow::Closed, this, moveListClosed);
    connect(panels_, &Panels::Closed, this, [this, moveListClosed](QWidget* content) {
        if (content == moveList_)
            moveListClosed();
    });
    AddCommand(menu, "actionReview", tr("Разбор партии"), [this] { ShowReview(); });
    BuildAnalysisPanels(menu);
    menu->addSeparator();
    lockedActions_ << AddCommand(menu, "actionComputerMatch", tr("Компьютер против компьютера"),
                                 [this] { computerMatch_->Ask(); });
    stopComputerMatchAction_ =
        AddCommand(menu, "actionStopComputerMatch", tr("Остановить игру компьютеров"),
                   [this] { computerMatch_->Stop(); });
    stopComputerMatchAction_->setEnabled(false);
    connect(computerMatch_, &ComputerMatch::RunningChanged, stopComputerMatchAction_,
            &QAction::setEnabled);
    menu->addSeparator();
    AddCommand(
        menu, "actionQuit", tr("Выход"), [this] { close(); }, QKeySequence::Quit);
}

void MainWindow::BuildLevelMenu(QMenu* menu) {
    QMenu* levels = menu->addMenu(tr("Уровень компьютера"));
    levels->setObjectName("menuComputerLevel");
    levels->setToolTipsVisible(true);
    auto* group = new QActionGroup(levels);
    const MoveLevel chosen =
        LevelNamed(preferences_.ComputerLevel().toStdString())
            .value_or(preferences_.StrongOpponent() ? MoveLevel::Best : MoveLevel::Count);
    const struct {
        MoveLevel level;
        const char* name;
        QString text, toolTip;
    } items[] = {
        {MoveLevel::Count, "actionLevelCount", tr("По подсчёту"),
         tr("Ход компьютера и подсказка — выбор по подсчёту всех партий, когда подсчёт "
            "закончен.")},
        {MoveLevel::Best, "actionLevelBest", tr("Лучшая игра"),
         tr("Ход компьютера и подсказка — лучший ход по итогу партии, сразу как он найден; "
            "подсчёт партий идёт дальше в окне статистики.")},
        {MoveLevel::Within2, "actionLevelWithin2", tr("Тренировка: уступает до 2 очков"),
         tr("Компьютер ходит наугад среди ходов, которые при лучшей игре дают не больше чем на "
            "2 очка меньше лучшего. Подсказка — по подсчёту.")},
        {MoveLevel::Within4, "actionLevelWithin4", tr("Тренировка: уступает до 4 очков"),
         tr("Компьютер ходит наугад среди ходов, которые при лучшей игре дают не больше чем на "
            "4 очка меньше лучшего. Подсказка — по подсчёту.")},
    };
    for (const auto& item : items) {
        QAction* action = levels->addAction(item.text);
        action->setObjectName(item.name);
        action->setToolTip(item.toolTip);
        action->setCheckable(true);
        action->setChecked(item.level == chosen);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, level = item.level] {
            analysis_.SetLevel(level);
            preferences_.SetComputerLevel(QString::fromUtf8(LevelName(level)));
        });
    }
    analysis_.SetLevel(chosen);
}

void MainWindow::ShowReview() {
    QDockWidget* panel = panels_->DockOf(review_);
    const bool wasHidden = !panel->isVisible();
    panels_->SetShown(review_, true);
    if (wasHidden && panel->isFloating())
        PlaceWindow(panel, kReviewWindowKey);
    review_->StartReview();
}

// The rows are the hand of the side searched last, named as the hand stands when the search
// reports (a new game leaves the rows as they were, with the counts).
void MainWindow::ShowStatistics() {
    const StatsView view = analysis_.Statistics();
    QStringList cards;
    for (int r = 1; r <= 5; ++r) {
        const CardFace& face = session_.Face(view.searchSide == kPlayer ? r + 5 : r);
        cards << (face.Empty()
                      ? QString()
                      : QStringLiteral("%1 (%2 %3 %4 %5)")
                            .arg(FromUtf8(face.name), FromUtf8(face.left), FromUtf8(face.up),
                                 FromUtf8(face.right), FromUtf8(face.down)));
    }
    statistics_->NameRows(cards);
    statistics_->Show(view);
}

QDockWidget* MainWindow::StatisticsPanel() const {
    return statistics_ ? panels_->DockOf(statistics_) : nullptr;
}

void MainWindow::ArrangePanelsDocked() {
    panels_->ArrangeDocked();
    if (QDockWidget* statistics = StatisticsPanel())
        statistics->show();
}

// As at the first start: the table at its own size, the statistics window beside it at its
// own, the other panels floating over the table's screen.
void MainWindow::ArrangePanelsDefault() {
    panels_->ArrangeFloating();
    arrangement_->CentreWithCompanion();
    arrangement_->PlaceCompanionBeside();
    arrangement_->StopFollowing();
    for (QDockWidget* panel : panels_->Docks())
        if (panel != StatisticsPanel() && panel->isVisible())
            ui::KeepOnScreen(panel);
}

// The arrangement of the panels as it was; then what every start shows: the statistics
// window, the move list as its tick says, the review only when asked for.
void MainWindow::RestorePanels() {
    arrangement_->Places().RestoreState(this, kPanelsKey);
    const std::pair<QWidget*, const char*> kept[] = {{statistics_, kStatisticsWindowKey},
                                                     {moveList_, kMoveListWindowKey}};
    for (auto [content, key] : kept) {
        QDockWidget* panel = content ? panels_->DockOf(content) : nullptr;
        if (panel && panel->isFloating() && arrangement_->Places().Has(key))
            arrangement_->Places().Restore(panel, key);
    }
    if (QDockWidget* statistics = StatisticsPanel())
        statistics->show();
    panels_->SetShown(moveList_, moveListAction_->isChecked());
    panels_->SetShown(review_, false);
    panels_->SetShown(graph_, preferences_.GraphShown());
    panels_->SetShown(ranked_, preferences_.RankedMovesShown());
}

void MainWindow::StopSearch() {
    hiddenRun_.Cancel();
    analysis_.Stop();
}

void MainWindow::SetPickers(CardPickerWindow* cardPicker, ElementPickerWindow* elementPicker) {
    deal_->SetPickers(cardPicker, elementPicker);
}

void MainWindow::SetCompanionWindow(QWidget* companion) {
    arrangement_->SetCompanion(companion);
}

void MainWindow::SetStatisticsWindow(StatisticsWindow* statistics) {
    statistics_ = statistics;
    if (statistics) {
        // A panel of this window that cannot be closed (only its button hides it), floating
        // beside the table by default.
        QDockWidget* panel = panels_->DockOf(statistics);
        if (!panel)
            panel = panels_->Add(statistics, "dockStatistics", tr("Статистика"),
                                 Qt::RightDockWidgetArea, false);
        SetCompanionWindow(panel);
        // Where it was last, once it has been anywhere; beside the table until then.
        arrangement_->Places().Restore(panel, kStatisticsWindowKey);
        statistics->SetLiveReader([this] { return analysis_.Statistics(); });
        ShowStatistics();
        connect(statistics, &StatisticsWindow::StopRequested, this, &MainWindow::StopSearch,
                Qt::UniqueConnection);
    }
    // Attached after the table was shown: the panels' arrangement is read again with it.
    if (statistics && isVisible())
        RestorePanels();
}

void MainWindow::SetCardEditor(CardEditorWindow* editor) {
    cardEditor_ = editor;
}

QGroupBox* MainWindow::CardBox(int slot) const {
    return view_->CardBox(slot);
}

QGroupBox* MainWindow::Square(int square) const {
    return view_->Square(square);
}

void MainWindow::SessionChanged(unsigned changes) {
    view_->Draw(changes);
    if (changes & (kCardsChanged | kRulesChanged | kHistoryChanged))
        files_->SessionChanged();
    if (changes & kRulesChanged) {
        const RuleOptions rules = session_.Rules();
        preferences_.SetRules(QStringList{rules.elemental ? "elemental" : "",
                                          rules.same ? "same" : "", rules.plus ? "plus" : "",
                                          session_.SameWall() ? "sameWall" : ""});
    }
    if (changes & (kHistoryChanged | kStatsChanged))
        SetSearchLock(analysis_.Running() || hiddenRun_.Running() || gameOverPending_);
    if ((changes & kStatsChanged) && statistics_)
        ShowStatistics();
    if (changes & (kCardsChanged | kHistoryChanged | kPositionReplaced))
        moveList_->Refresh();
    if (changes & (kCardsChanged | kRulesChanged | kHistoryChanged | kPositionReplaced))
        review_->Refresh();
    if (changes & (kCardsChanged | kRulesChanged | kHistoryChanged | kPositionReplaced))
        graph_->Refresh();
    if (changes & (kCardsChanged | kRulesChanged | kHistoryChanged | kPositionReplaced |
                   kStatsChanged | kBestPlayKnown))
        ranked_->Refresh();
    // The result is announced once the gesture (or the computer's move) that ended the game
    // has run its course, not in a modal loop inside it; the table stays locked until then.
    if (changes & kGameOver) {
        gameOverPending_ = true;
        SetSearchLock(true);
        QMetaObject::invokeMethod(
            this, [this, result = ResultOf(session_.Records().scores)] { AnnounceResult(result); },
            Qt::QueuedConnection);
    }
    if (changes & kSearchEnded) {
        if (gameOverPending_)
            searchDoneAfterResult_ = true; // the computer's card is done once announced
        else
            emit SearchDone();
    }
}

void MainWindow::UpdateActions() {
    const bool locked = analysis_.Running() || hiddenRun_.Running();
    newGameAction_->setEnabled(!locked);
    openAction_->setEnabled(!locked);
    if (pasteAction_)
        pasteAction_->setEnabled(!locked);
    replayDealAction_->setEnabled(!locked);
    takeBackAction_->setEnabled(!locked && session_.CanTakeBack());
    redoAction_->setEnabled(!locked && session_.CanRedo());
    for (QAction* action : lockedActions_)
        action->setEnabled(!locked);
}

void MainWindow::BuildAnalysisPanels(QMenu* menu) {
    const struct {
        QWidget* window;
        const char* name;
        QString text;
        bool kept;
        void (ui::Preferences::*keep)(bool);
        const char* placeKey;
    } panels[] = {
        {graph_, "actionGraph", tr("График партии"), preferences_.GraphShown(),
         &ui::Preferences::SetGraphShown, kGraphWindowKey},
        {ranked_, "actionRankedMoves", tr("Все ходы"), preferences_.RankedMovesShown(),
         &ui::Preferences::SetRankedMovesShown, kRankedMovesWindowKey},
    };
    for (const auto& panel : panels) {
        QWidget* content = panel.window;
        const QString placeKey = panel.placeKey;
        QAction* tick = AddTick(menu, panel.name, panel.text, panel.kept, panel.keep, {},
                                [this, content, placeKey](bool on) {
                                    QDockWidget* dock = panels_->DockOf(content);
                                    const bool wasHidden = !dock->isVisible();
                                    panels_->SetShown(content, on);
                                    if (on && wasHidden && dock->isFloating())
                                        PlaceWindow(dock, placeKey);
                                });
        // Closed by the user: not shown at the next start.
        connect(panels_, &Panels::Closed, tick, [this, content, tick](QWidget* closed) {
            if (closed == content && !closing_)
                tick->setChecked(false);
        });
    }
    AddCommand(
        menu, "actionPreviewBestLine", tr("Лучшая линия на поле"), [this] { PreviewBestLine(); },
        QKeySequence(Qt::CTRL | Qt::Key_L));
}

void MainWindow::PreviewBestLine() {
    const StatsView stats = analysis_.Statistics();
    const PerfectOutcome* here = analysis_.BestPlayHere();
    std::vector<MoveChoice> line;
    if (here && here->best && stats.bestMove && stats.bestMove->slot == here->best->slot &&
        stats.bestMove->square == here->best->square && stats.bestLine) {
        line.push_back({here->best->slot, here->best->square});
        line.insert(line.end(), stats.bestLine->begin(), stats.bestLine->end());
    }
    if (line.empty()) {
        QToolTip::showText(
            mapToGlobal(view_->geometry().center()),
            tr("Лучшей линии для этой позиции ещё нет: попросите ход или подсказку."), this);
        return;
    }
    ranked_->PreviewLine(line, 1);
}

void MainWindow::SetSearchLock(bool locked) {
    view_->SetSearchLock(locked);
    UpdateActions();
}

void MainWindow::StartNewGame() {
    if (analysis_.Running() || !files_->MayDiscardGame(tr("Новая игра")))
        return;
    view_->DropHeld(); // a new game from the keyboard while a card box is held drops it
    const std::optional<DealReport> report = deal_->NewGame(view_->RandomDeal());
    // Saved, the new game asks for a file of its own.
    files_->Detach();
    if (firstRun_) {
        view_->SetRandomDeal(true);
        firstRun_ = false;
    }
    if (report)
        deal_->Report(*report);
}

void MainWindow::ReplayDeal() {
    if (analysis_.Running() || !files_->MayDiscardGame(tr("Переиграть расклад")))
        return;
    view_->DropHeld();
    if (session_.ReplayDeal())
        files_->Detach();
}

void MainWindow::ChooseCard(int slot) {
    deal_->ChooseCard(slot);
}

void MainWindow::ChooseElement(int square) {
    deal_->ChooseElement(square);
}

void MainWindow::OnRulesDocumentClicked() {
    rules_->Show();
}

void MainWindow::ShowAbout() {
    QMessageBox box(QMessageBox::Information, tr("О программе"),
                    tr("Kavessa %1\n\nИгра в карты на поле 3×3 и её разбор: ход компьютера, "
                       "подсказка и счёт всех продолжений партии.")
                        .arg(QCoreApplication::applicationVersion()),
                    QMessageBox::Ok, this);
    box.setObjectName("mAbout");
    ui::RunDialog(settings_.runDialog, box);
}

bool MainWindow::PlayCard(int slot, int square) {
    if (setupMode_)
        return session_.SetupLay(slot, square);
    // A card nobody knows is named as it is laid.
    if (session_.Hidden(slot) && session_.Face(slot).Empty() &&
        kav::CheckPlay(session_.Records(), slot, square) == PlayRefusal::SlotEmpty) {
        const std::optional<CardFace> face = deal_->PickFace(slot);
        if (!face || !session_.NameHiddenCard(slot, *face))
            return false;
    }
    return session_.PlayCard(slot, square).played();
}

void MainWindow::OnComputerMoveClicked() {
    if (!StartHidden(kOpponent))
        analysis_.Start(kOpponent);
}

void MainWindow::OnSuggestionClicked() {
    if (!StartHidden(kPlayer))
        analysis_.Start(kPlayer);
}

bool MainWindow::StartHidden(int side) {
    if (analysis_.Running() || hiddenRun_.Running())
        return hiddenRun_.Running();
    const std::optional<HiddenSetting> setting =
        session_.HiddenSettingFor(side, fairComputer_ && side == kOpponent);
    if (!setting)
        return false;
    HiddenInput in;
    in.game = session_.Records();
    in.side = side;
    in.rules = session_.Rules();
    in.hidden = setting->hidden;
    in.pool = setting->pool ? *setting->pool
                            : CataloguePool(Catalogue(CatalogueForReading(settings_.catalogue)));
    const HiddenFault fault = CheckHiddenInput(in);
    if (fault == HiddenFault::PoolTooSmall) {
        QMessageBox box(QMessageBox::Information, tr("Закрытые карты"),
                        tr("В наборе карт, которыми могут быть закрытые карты, меньше карт, чем "
                           "закрытых мест."),
                        QMessageBox::Ok, this);
        box.setObjectName("mPoolTooSmall");
        ui::RunDialog(settings_.runDialog, box);
        return true;
    }
    if (fault != HiddenFault::None)
        return true; // nothing to search, as the buttons do without hidden cards
    QStringList cards;
    for (int k = 0; k < 5; ++k)
        cards << FromUtf8(session_.Face(side == kPlayer ? k + 6 : k + 1).name);
    const std::uint64_t revision = session_.PositionRevision();
    HiddenOptions options;
    options.seed = settings_.seed ? *settings_.seed : std::random_device{}();
    options.threads = settings_.searchThreads;
    const MoveLevel level = analysis_.Level();
    const std::uint64_t drawSeed = options.seed;
    view_->SetSearchLock(true);
    for (QAction* action : lockedActions_)
        action->setEnabled(false);
    newGameAction_->setEnabled(false);
    openAction_->setEnabled(false);
    hiddenRun_.Start(
        in, options,
        [this, side, cards, revision, level, drawSeed](const HiddenOutcome& outcome, bool done) {
            view_->SetHiddenMeans(outcome, side, revision);
            if (statistics_)
                statistics_->ShowHidden(outcome, side, cards, !done);
            if (!done)
                return;
            SetSearchLock(analysis_.Running());
            view_->Draw(kCardsChanged);
            if (outcome.cancelled || revision != session_.PositionRevision())
                return;
            const std::optional<HiddenMove> move =
                ChooseHiddenMove(outcome, side == kOpponent ? level : MoveLevel::Best, drawSeed);
            if (move && side == kOpponent)
                session_.PlayCard(move->slot, move->square);
            emit SearchDone();
        });
    return true;
}

void MainWindow::SetSetupMode(bool on) {
    if (on == setupMode_)
        return;
    if (on && (analysis_.Running() || hiddenRun_.Running() || !session_.MakeStart())) {
        setupAction_->setChecked(false);
        return;
    }
    setupMode_ = on;
    setupAction_->setChecked(on);
    for (QAction* action : setupActions_)
        action->setEnabled(on);
    view_->setProperty("setUp", on);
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
    ui::RunDialog(settings_.runDialog, box);
    gameOverPending_ = false;
    SetSearchLock(analysis_.Running() || hiddenRun_.Running());
    if (searchDoneAfterResult_) {
        searchDoneAfterResult_ = false;
        emit SearchDone();
    }
}

void MainWindow::TakeBack() {
    session_.TakeBack();
}

void MainWindow::Redo() {
    session_.Redo();
}

void MainWindow::SaveGame() {
    files_->Save();
}

void MainWindow::SaveGameAs() {
    files_->SaveAs();
}

void MainWindow::OpenGame() {
    files_->Open();
}

bool MainWindow::OpenGameFile(const QString& file) {
    return files_->OpenFile(file);
}

bool MainWindow::OpenGameFile(const std::filesystem::path& file) {
    return files_->OpenFile(file);
}

void MainWindow::CopyGame() {
    files_->Copy();
}

void MainWindow::PasteGame() {
    files_->Paste();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    RestorePanels();
    const bool companionKept = arrangement_->Companion() == StatisticsPanel() &&
                               arrangement_->Places().Has(kStatisticsWindowKey);
    arrangement_->FirstShow(kTableWindowKey, companionKept);
}

void MainWindow::CentreWithCompanion() {
    arrangement_->CentreWithCompanion();
}

void MainWindow::PlaceWindow(QWidget* window, const QString& key) {
    arrangement_->Place(window, key);
}

void MainWindow::OnStatisticsClicked() {
    if (statistics_)
        ToggleStatistics(*statistics_, *this);
}

void MainWindow::OnCardEditorClicked() {
    if (cardEditor_)
        ui::RunDialog(settings_.runDialog, *cardEditor_);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && analysis_.Counting()) {
        StopSearch();
        return;
    }
    if (event->key() == Qt::Key_Escape && computerMatch_->Running()) {
        computerMatch_->Stop();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!files_->MayDiscardGame(tr("Выход"))) {
        event->ignore();
        return;
    }
    arrangement_->Places().SaveAll();
    closing_ = true;
    // A search still running is cancelled: the program ends at once instead of after it.
    analysis_.CancelAll();
    QMainWindow::closeEvent(event);
    emit Closed();
}

} // namespace kav
