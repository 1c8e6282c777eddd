/*
 * Builds the main window and routes the game's events between the session, its analysis and the
 * helper objects. The constructor creates the table view first, then the helpers that hold
 * references to it, then the menus that call into those helpers, and registers the window as the
 * analysis's observer only after that. SessionChanged is the single entry for change bits: each
 * bit refreshes just the parts that depend on it. A move request goes first to HiddenMoves and,
 * when it declines, to the ordinary search. The search lock is recomputed from whichever searches
 * are running and from a pending game-over notice.
 */
#include "table/main_window.h"

#include "cards/card_editor_window.h"
#include "stats/statistics_window.h"
#include "table/computer_match.h"
#include "table/deal_commands.h"
#include "table/game_file_commands.h"
#include "table/game_graph.h"
#include "table/game_over_notice.h"
#include "table/hidden_moves.h"
#include "table/menu_items.h"
#include "table/move_list_window.h"
#include "table/ranked_moves.h"
#include "table/review_window.h"
#include "table/rules_viewer.h"
#include "table/setup_commands.h"
#include "table/table_panels.h"
#include "table/table_view.h"
#include "table/window_arrangement.h"
#include "widgets/game_words.h"
#include "widgets/ui_style.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>

namespace kav {

namespace {

// Names the windows' places and sizes are kept under (the panels' in table_panels.cpp).
constexpr const char* kTableWindowKey = "table";
// The rules viewer's window is placed under this key through the callback handed to RulesViewer
// below.
constexpr const char* kRulesWindowKey = "rules";

} // namespace

// What a search finds reaches the analysis through this window's event queue: the one hop
// from a worker thread to the user-interface thread.
MainWindow::MainWindow(MainWindowSettings settings, QWidget* parent)
    : QMainWindow(parent), settings_(std::move(settings)), preferences_(settings_.preferencesFile),
      analysis_(
          session_,
          [this](std::function<void()> task) {
              // A queued invocation never runs the task inside this call. It posts the task to
              // this window's event queue, and the window's thread runs it later. That thread is
              // the one that may touch the session and the widgets.
              QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
          },
          settings_.searchThreads),
      items_(*this, preferences_),
      arrangement_(new WindowArrangement(*this, preferences_, kStatisticsOuterWidth)) {
    // Must come first: it creates view_, and every helper below dereferences *view_.
    BuildControls();
    // The deal helper reads the catalogue and seed from the settings and shows its boxes through
    // the dialog runner.
    deal_ = new DealCommands(this, session_, *view_,
                             {settings_.catalogue, settings_.seed, settings_.runDialog});
    rules_ =
        new RulesViewer(this, {settings_.rulesFolders, settings_.openUrl, settings_.runDialog},
                        [this](QWidget* window) { arrangement_->Place(window, kRulesWindowKey); });
    // The file commands are given a way to drop a card box the user is holding, so they can do
    // that without knowing the view.
    files_ = new GameFileCommands(this, session_, preferences_, settings_.chooseGameFile,
                                  settings_.runDialog, [this] { view_->DropHeld(); });
    // The hidden-card analysis uses the same catalogue, seed, thread count and dialog runner as
    // the rest of the window.
    hidden_ = new HiddenMoves(
        this, session_, *view_,
        {settings_.catalogue, settings_.seed, settings_.searchThreads, settings_.runDialog});
    connect(hidden_, &HiddenMoves::Started, this, [this] { SetSearchLock(true); });
    // When the hidden analysis ends, the lock stays on if an ordinary search is still running.
    connect(hidden_, &HiddenMoves::Ended, this, [this] { SetSearchLock(analysis_.Running()); });
    connect(hidden_, &HiddenMoves::Done, this, &MainWindow::SearchDone);
    gameOver_ = new GameOverNotice(this, settings_.runDialog);
    // Once the result has been announced, the table stays locked only if a search is still
    // running.
    connect(gameOver_, &GameOverNotice::Said, this,
            [this] { SetSearchLock(analysis_.Running() || hidden_->Running()); });
    connect(gameOver_, &GameOverNotice::SearchDone, this, &MainWindow::SearchDone);
    // Set-up mode asks this predicate whether either kind of search is running.
    setup_ = new SetupCommands(
        session_, *view_, [this] { return analysis_.Running() || hidden_->Running(); }, this);
    moveList_ = new MoveListWindow(session_, this);
    review_ = new ReviewWindow(session_, this);
    review_->UseKnownResults(&analysis_.Known());
    connect(review_, &ReviewWindow::PositionShown, view_, &TableView::MarkMove);
    view_->SetLinePreview(&preview_);
    graph_ = new GameGraph(session_, this);
    graph_->UseKnownResults(&analysis_.Known());
    // The graph starts at its preferred size, before the panels arrange it.
    graph_->resize(graph_->sizeHint());
    ranked_ = new RankedMovesPanel(session_, analysis_, preview_, this);
    connect(ranked_, &RankedMovesPanel::PreviewChanged, view_, &TableView::PreviewChanged);
    connect(view_, &TableView::PreviewStepRequested, ranked_, &RankedMovesPanel::StepPreview);
    connect(view_, &TableView::PreviewEndRequested, ranked_, &RankedMovesPanel::EndPreview);
    computerMatch_ = new ComputerMatch(session_, this, settings_.searchThreads);
    // The panels beside the table (the statistics panel joins when the window is attached).
    panels_ =
        new TablePanels(*this, *arrangement_, preferences_, {moveList_, review_, graph_, ranked_});
    // Runs after panels_, setup_, files_, hidden_ and computerMatch_ exist, because the menu
    // builders call into each of them.
    BuildMenus();
    // The window's size is known from here on (the statistics window places itself by it).
    layout()->activate();
    // Registered last, because SessionChanged touches the view, the file commands, the side
    // windows, the ranked panel and the game-over notice.
    analysis_.SetObserver(this);
    // Saved rules are matched by name. A list holding "same" and "sameWall" turns on Same and the
    // same wall and leaves Elemental and Plus off. The empty strings SessionChanged saves for
    // rules that are off match no name.
    if (const std::optional<QStringList> kept = preferences_.Rules()) {
        const QStringList& rules = *kept;
        session_.SetRules(
            {rules.contains("elemental"), rules.contains("same"), rules.contains("plus")});
        session_.SetSameWall(rules.contains("sameWall"));
    }
    // The first game is dealt with the random-deal box as it stands; StartNewGame ticks the box
    // only afterwards.
    StartNewGame();
}

MainWindow::~MainWindow() {
    // Unhooks the window so the analysis cannot report to a window that is being destroyed.
    analysis_.SetObserver(nullptr);
}

void MainWindow::BuildControls() {
    setObjectName("fMain"); // the title is the file commands' (UpdateTitle)
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(ui::DefaultFont());
    QPalette palette = this->palette();
    // The window's background takes the button colour; autoFill makes the window actually paint
    // it.
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);

    // The table's own area below the menu bar: the window is as much taller as the menu.
    view_ = new TableView(session_, analysis_, this);
    setCentralWidget(view_);

    // The view only asks; the window acts on each request through the same slots the menu commands
    // use.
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
    // The Table menu was added after Help; moving it in front of Help gives the order Game, Edit,
    // Table, Help.
    bar->insertMenu(helpMenu_->menuAction(), tableMenu_);
    BuildGameMenu();
    BuildTableMenu();
    // The game as saved-game text, to pass a position on without a file.
    items_.Command(
        editMenu_, "actionCopyGame", tr("Копировать партию"), [this] { files_->Copy(); },
        QKeySequence::Copy);
    // Kept so UpdateActions can disable pasting while a search runs.
    pasteAction_ = items_.Command(
        editMenu_, "actionPasteGame", tr("Вставить партию"), [this] { files_->Paste(); },
        QKeySequence::Paste);
    items_.Command(
        helpMenu_, "actionRules", tr("Правила"), [this] { OnRulesDocumentClicked(); },
        QKeySequence::HelpContents);
    items_.Command(helpMenu_, "actionAbout", tr("О программе"), [this] { ShowAbout(); });
}

void MainWindow::BuildTableMenu() {
    QMenu* menu = tableMenu_;
    // Every action collected in lockedActions_ is disabled together with the named ones while a
    // search runs.
    lockedActions_ << items_.Command(
                          menu, "actionComputerMove", tr("Ход компьютера"),
                          [this] { OnComputerMoveClicked(); }, QKeySequence(Qt::CTRL | Qt::Key_M))
                   << items_.Command(
                          menu, "actionSuggestion", tr("Предложить ход"),
                          [this] { OnSuggestionClicked(); }, QKeySequence(Qt::CTRL | Qt::Key_H));
    menu->addSeparator();
    // The card of the place picked from the keyboard (else the first place of the hand whose
    // turn it is), the element of the square under the cursor (else the centre).
    lockedActions_ << items_.Command(
                          menu, "actionChooseCard", tr("Выбрать карту..."),
                          [this] {
                              // Zero means no card box is held. The fallback is the first place of
                              // the hand whose turn it is: slot 1 for the opponent, slot 6 for the
                              // player.
                              int slot = view_->HeldSlot();
                              if (!slot)
                                  slot = session_.NextSide() == kOpponent ? 1 : 6;
                              ChooseCard(slot);
                          },
                          QKeySequence(Qt::Key_F3))
                   << items_.Command(
                          menu, "actionChooseElement", tr("Выбрать стихию клетки..."),
                          [this] {
                              // Zero means the cursor is over no square, so the centre square,
                              // code SquareCode(2, 2), is used.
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
        // The action's name is "action" followed by the box's name without its first character.
        action->setObjectName("action" + box->objectName().mid(1));
        action->setCheckable(true);
        action->setChecked(box->isChecked());
        action->setShortcut(keys);
        // A checkable action flips its own tick before triggered is emitted. Re-reading the box
        // afterwards undoes that flip when the box is disabled and was not clicked.
        connect(action, &QAction::triggered, box, [box, action] {
            if (box->isEnabled())
                box->click();
            action->setChecked(box->isChecked());
        });
        // Changes made on the table itself also move the tick.
        connect(box, &QCheckBox::toggled, action, &QAction::setChecked);
        // The random-deal tick stays usable during a search; the rule ticks do not.
        if (option != TableOption::RandomDeal)
            lockedActions_ << action;
    }
    menu->addSeparator();
    // Set-up: the table as it stands becomes the start, changed card by card.
    lockedActions_ << setup_->AddTo(menu, items_);
    menu->addSeparator();
    items_.Command(
        menu, "actionStatistics", tr("Статистика"), [this] { OnStatisticsClicked(); },
        QKeySequence(Qt::CTRL | Qt::Key_I));
    items_.Command(
        menu, "actionCardEditor", tr("Добавить карту"), [this] { OnCardEditorClicked(); },
        QKeySequence(Qt::CTRL | Qt::Key_K));
    menu->addSeparator();
    panels_->AddArrangeEntries(menu, items_);
}

void MainWindow::BuildGameMenu() {
    QMenu* menu = gameMenu_;
    newGameAction_ = items_.Command(
        menu, "actionNewGame", tr("Новая игра"), [this] { StartNewGame(); }, QKeySequence::New);
    // Each tick shows the saved preference, stores changes through the given setter and passes the
    // new state to the callback.
    items_.Tick(menu, "actionKeepHand", tr("Оставить мою руку"), preferences_.KeepPlayerHand(),
                &ui::Preferences::SetKeepPlayerHand,
                tr("Новая игра оставляет пять карт игрока как есть и раздаёт заново только карты "
                   "противника."),
                [this](bool on) { session_.SetKeepPlayerHand(on); });
    items_.Tick(menu, "actionHideOpponentCards", tr("Закрытые карты противника"),
                preferences_.HideOpponentCards(), &ui::Preferences::SetHideOpponentCards,
                tr("Новая игра показывает карты противника рубашкой вверх, пока они не выложены; "
                   "подсказка и компьютер считают их закрытыми."),
                [this](bool on) { session_.SetHideOpponentCards(on); });
    items_.Tick(menu, "actionFairComputer", tr("Честный компьютер"), preferences_.FairComputer(),
                &ui::Preferences::SetFairComputer,
                tr("Компьютер не смотрит в невыложенные карты игрока: считает их закрытыми, "
                   "любыми картами каталога, и ходит с лучшим средним итогом."),
                [this](bool on) { hidden_->SetFair(on); });
    openAction_ = items_.Command(
        menu, "actionOpen", tr("Открыть партию..."), [this] { files_->Open(); },
        QKeySequence::Open);
    recentMenu_ = menu->addMenu(tr("Последние партии"));
    recentMenu_->setObjectName("menuRecentGames");
    // The recent games list is rebuilt each time the menu opens, and once here so it is filled
    // from the start.
    connect(recentMenu_, &QMenu::aboutToShow, this,
            [this] { files_->FillRecentMenu(recentMenu_); });
    files_->FillRecentMenu(recentMenu_);
    saveAction_ = items_.Command(
        menu, "actionSave", tr("Сохранить"), [this] { files_->Save(); }, QKeySequence::Save);
    items_.Command(
        menu, "actionSaveAs", tr("Сохранить как..."), [this] { files_->SaveAs(); },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    menu->addSeparator();
    takeBackAction_ = items_.Command(
        menu, "actionTakeBack", tr("Взять ход назад"), [this] { TakeBack(); }, QKeySequence::Undo);
    redoAction_ = items_.Command(
        menu, "actionRedo", tr("Вернуть ход"), [this] { session_.Redo(); }, QKeySequence::Redo);
    replayDealAction_ = items_.Command(menu, "actionReplayDeal", tr("Переиграть расклад"),
                                       [this] { ReplayDeal(); });
    menu->addSeparator();
    BuildLevelMenu(menu);
    items_.Tick(menu, "actionPonder", tr("Считать заранее"), preferences_.Ponder(),
                &ui::Preferences::SetPonder, {}, [this](bool on) { analysis_.SetThinkAhead(on); });
    items_.Tick(
        menu, "actionCapturePreview", tr("Показывать взятия"), preferences_.CapturePreview(),
        &ui::Preferences::SetCapturePreview,
        tr("Пока карту несут над свободной клеткой, отмечены карты, которые она там возьмёт, "
           "и правило, по которому."),
        [this](bool on) { view_->SetCapturePreview(on); });
    items_.Tick(menu, "actionFieldMargins", tr("Оценки на поле"), preferences_.FieldMargins(),
                &ui::Preferences::SetFieldMargins,
                tr("Пока карту стороны, которая ходит, держат или на неё наводят, на каждой "
                   "свободной клетке — итог партии при лучшей игре после её хода туда."),
                [this](bool on) { view_->SetFieldMargins(on); });
    askBeforeDiscardingAction_ = items_.Tick(
        menu, "actionAskBeforeDiscarding", tr("Спрашивать перед сбросом партии"),
        preferences_.AskBeforeDiscarding(), &ui::Preferences::SetAskBeforeDiscarding,
        tr("Перед новой игрой, новым раскладом, вставкой партии и выходом спрашивать, если "
           "партия на столе не сохранена."),
        {});
    // The file commands can change this setting themselves; this signal keeps the tick in step
    // with them.
    connect(files_, &GameFileCommands::AskBeforeDiscardingChanged, askBeforeDiscardingAction_,
            &QAction::setChecked);
    // Never under the offscreen platform (the window tests), where nothing is watched.
    items_.Tick(menu, "actionCaptureAnimation", tr("Анимация взятий"),
                preferences_.CaptureAnimation(), &ui::Preferences::SetCaptureAnimation,
                tr("Взятая карта меняет цвет за четверть секунды; следующее действие завершает это "
                   "сразу."),
                [this](bool on) {
                    // The animation is turned on only when the user wants it and the platform is
                    // not offscreen.
                    view_->SetCaptureAnimation(on &&
                                               QGuiApplication::platformName() != "offscreen");
                });
    menu->addSeparator();
    panels_->AddShowEntries(menu, items_);
    items_.Command(
        menu, "actionPreviewBestLine", tr("Лучшая линия на поле"),
        [this] { ranked_->PreviewBestLine(view_); }, QKeySequence(Qt::CTRL | Qt::Key_L));
    menu->addSeparator();
    lockedActions_ << items_.Command(menu, "actionComputerMatch", tr("Компьютер против компьютера"),
                                     [this] { computerMatch_->Ask(); });
    stopComputerMatchAction_ =
        items_.Command(menu, "actionStopComputerMatch", tr("Остановить игру компьютеров"),
                       [this] { computerMatch_->Stop(); });
    // Stays disabled until the computer match reports that it is running.
    stopComputerMatchAction_->setEnabled(false);
    connect(computerMatch_, &ComputerMatch::RunningChanged, stopComputerMatchAction_,
            &QAction::setEnabled);
    menu->addSeparator();
    items_.Command(
        menu, "actionQuit", tr("Выход"), [this] { close(); }, QKeySequence::Quit);
}

void MainWindow::BuildLevelMenu(QMenu* menu) {
    QMenu* levels = menu->addMenu(tr("Уровень компьютера"));
    levels->setObjectName("menuComputerLevel");
    levels->setToolTipsVisible(true);
    // A QActionGroup is exclusive by default, so only one level stays ticked.
    auto* group = new QActionGroup(levels);
    // A saved level name that LevelNamed does not recognise, or none at all, falls back to
    // StrongOpponent: Best when it is set, else Count.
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
        // Choosing a level sets it on the analysis and saves it by name for the next run.
        connect(action, &QAction::triggered, this, [this, level = item.level] {
            analysis_.SetLevel(level);
            preferences_.SetComputerLevel(QString::fromUtf8(LevelName(level)));
        });
    }
    // Applies the ticked level even if the user never chooses one, so the analysis and the menu
    // agree.
    analysis_.SetLevel(chosen);
}

// The rows are the hand of the side searched last, named as the hand stands when the search
// reports (a new game leaves the rows as they were, with the counts).
void MainWindow::ShowStatistics() {
    // The rows name the searched side's hand: slots 6..10 for the player and 1..5 otherwise. For
    // the player, row 3 is named by slot 8.
    const StatsView view = analysis_.Statistics();
    QStringList cards;
    for (int r = 1; r <= 5; ++r)
        cards << ui::GameWords::CardWithRanks(
            session_.Face(view.searchSide == kPlayer ? r + 5 : r));
    statistics_->NameRows(cards);
    statistics_->Show(view);
}

void MainWindow::StopSearch() {
    // Both kinds of search are asked to stop, since either may be the one running.
    hidden_->Cancel();
    analysis_.Stop();
}

void MainWindow::SetPickers(CardPickerWindow* cardPicker, ElementPickerWindow* elementPicker) {
    deal_->SetPickers(cardPicker, elementPicker);
}

void MainWindow::SetCompanionWindow(QWidget* companion) {
    arrangement_->SetCompanion(companion);
}

void MainWindow::SetStatisticsWindow(StatisticsWindow* statistics) {
    // A null window is passed on too, so the hidden analysis and the panels drop the old one.
    statistics_ = statistics;
    hidden_->SetStatistics(statistics);
    panels_->AttachStatistics(statistics);
    if (statistics) {
        // The statistics window can read the analysis's current figures whenever it chooses.
        statistics->SetLiveReader([this] { return analysis_.Statistics(); });
        ShowStatistics();
        // UniqueConnection keeps a second call with the same window from connecting the stop
        // request twice.
        connect(statistics, &StatisticsWindow::StopRequested, this, &MainWindow::StopSearch,
                Qt::UniqueConnection);
    }
    // Attached after the table was shown: the panels' arrangement is read again with it.
    if (statistics && isVisible())
        panels_->Restore();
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
    // The file commands are told when the cards, rules or history change.
    if (changes & (kCardsChanged | kRulesChanged | kHistoryChanged))
        files_->SessionChanged();
    if (changes & kRulesChanged) {
        const RuleOptions rules = session_.Rules();
        // The rules are saved as names, with an empty string for each rule that is off; the
        // constructor reads them back with contains.
        preferences_.SetRules(QStringList{rules.elemental ? "elemental" : "",
                                          rules.same ? "same" : "", rules.plus ? "plus" : "",
                                          session_.SameWall() ? "sameWall" : ""});
    }
    if (changes & (kHistoryChanged | kStatsChanged))
        SetSearchLock(analysis_.Running() || hidden_->Running() || gameOver_->Pending());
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
    if (changes & kGameOver) {
        // The result is queued, not shown here; the table stays locked until the notice's Said
        // signal recomputes the lock.
        gameOver_->Queue(ResultOf(session_.Records().scores));
        SetSearchLock(true);
    }
    if (changes & kSearchEnded)
        gameOver_->SearchEnded();
}

void MainWindow::UpdateActions() {
    // Only the searches decide this; a pending game-over notice locks the table through
    // SetSearchLock, not these menu commands.
    const bool locked = analysis_.Running() || hidden_->Running();
    newGameAction_->setEnabled(!locked);
    openAction_->setEnabled(!locked);
    if (pasteAction_)
        pasteAction_->setEnabled(!locked);
    replayDealAction_->setEnabled(!locked);
    // Take-back and redo also need the session's permission; the other commands need only that no
    // search runs.
    takeBackAction_->setEnabled(!locked && session_.CanTakeBack());
    redoAction_->setEnabled(!locked && session_.CanRedo());
    for (QAction* action : lockedActions_)
        action->setEnabled(!locked);
}

void MainWindow::SetSearchLock(bool locked) {
    view_->SetSearchLock(locked);
    UpdateActions();
}

void MainWindow::StartNewGame() {
    // Refused while a search runs, or when the user declines to discard an unsaved game.
    if (analysis_.Running() || !files_->MayDiscardGame(tr("Новая игра")))
        return;
    view_->DropHeld(); // a new game from the keyboard while a card box is held drops it
    // NewGame's report may be empty; it is shown only at the end, after the file is detached and
    // the first-run tick is set.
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
    // The file is detached only when the session actually replayed the deal.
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
    // In set-up mode a card is placed directly, without the rules of play.
    if (setup_->On())
        return session_.SetupLay(slot, square);
    // A card nobody knows is named as it is laid.
    if (session_.Hidden(slot) && session_.Face(slot).Empty() &&
        kav::CheckPlay(session_.Records(), slot, square) == PlayRefusal::SlotEmpty) {
        const std::optional<CardFace> face = deal_->PickFace(slot);
        // If the picker is cancelled or the session rejects the named face, nothing is played.
        if (!face || !session_.NameHiddenCard(slot, *face))
            return false;
    }
    // The result of the play is reduced to whether the card was laid.
    return session_.PlayCard(slot, square).played();
}

void MainWindow::OnComputerMoveClicked() {
    RequestMove(kOpponent);
}

void MainWindow::OnSuggestionClicked() {
    RequestMove(kPlayer);
}

// Against hidden cards when there are any, else the search of every continuation.
void MainWindow::RequestMove(int side) {
    // While an ordinary search runs, the hidden analysis is not asked. Otherwise it gets the first
    // chance, and only when it declines because nothing is hidden does the ordinary search start
    // for `side`.
    if (analysis_.Running() || !hidden_->Start(side, analysis_.Level()))
        analysis_.Start(side);
}

void MainWindow::SetSetupMode(bool on) {
    setup_->Set(on);
}

bool MainWindow::SetupMode() const {
    return setup_->On();
}

void MainWindow::TakeBack() {
    session_.TakeBack();
}

bool MainWindow::OpenGameFile(const QString& file) {
    return files_->OpenFile(file);
}

bool MainWindow::OpenGameFile(const std::filesystem::path& file) {
    return files_->OpenFile(file);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Shows coming from the window system, such as restoring a minimised window, do not place the
    // windows again.
    if (event->spontaneous())
        return;
    panels_->Restore();
    // The table's own place is restored together with whatever place the panels kept for the
    // statistics window.
    arrangement_->FirstShow(kTableWindowKey, panels_->StatisticsPlaceKept());
}

void MainWindow::CentreWithCompanion() {
    arrangement_->CentreWithCompanion();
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
    // Escape first stops a counting search, then a running computer match, and otherwise gets the
    // usual handling.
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
    // If the user keeps an unsaved game, the close is ignored and nothing is saved or cancelled.
    if (!files_->MayDiscardGame(tr("Выход"))) {
        event->ignore();
        return;
    }
    // Window places are saved before the panels end and before searches are cancelled.
    arrangement_->Places().SaveAll();
    panels_->Ending();
    // A search still running is cancelled: the program ends at once instead of after it.
    analysis_.CancelAll();
    QMainWindow::closeEvent(event);
    // Emitted only after the base class has handled the close.
    emit Closed();
}

} // namespace kav
