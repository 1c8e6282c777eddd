/*
 * Holds one game at the table: the card faces in hand, the current Game, and a history of
 * positions (states_) with the moves between them (moves_), position_ marking the one shown.
 * states_ always has one entry more than moves_: PlayCard appends to both, GoToMove only moves
 * position_, and edits of hands or square elements rewrite every state up to position_ and cut off
 * the moves after it. Save and Open convert to and from SavedGame, and every set-up edit runs
 * MakeStart, Save, ReplaceStart and Open in that order. Between StartSearch and EndSearch most
 * changes are refused, and PlayComputerCard is the way a card is played then.
 */
#include "session/game_session.h"

#include "catalogue/catalogue.h"

#include <algorithm>
#include <random>

namespace kav {

CardFace FaceOfEntry(const CardEntry& entry) {
    return {entry.name, entry.left, entry.up, entry.right, entry.down, std::string(entry.Code())};
}

// An element code ElementNumber does not know (below 0) is stored as element 0.
Card RecordOfFace(const CardFace& face, int slot) {
    CardEntry entry;
    entry.name = face.name;
    entry.left = face.left;
    entry.up = face.up;
    entry.right = face.right;
    entry.down = face.down;
    entry.element = std::max(0, ElementNumber(face.element));
    return HandCardFromEntry(entry, slot);
}

// A face can be held when all four ranks are playable and its element code is known.
bool CanHold(const CardFace& face) {
    for (const std::string* rank : {&face.left, &face.up, &face.right, &face.down})
        if (!CardEntry::IsPlayableRank(*rank))
            return false;
    return ElementNumber(face.element) >= 0;
}

// Returns the first fault found, with the index of the setup card at fault; without a setup there
// is nothing to check. Each card is compared only with those before it, so a clash is reported on
// the later card: a square twice as BadSquare, a slot twice as OnFieldTwice.
SetupCheck CheckSetup(const SavedGame& saved) {
    if (!saved.setup)
        return {};
    const std::vector<SetupCard>& field = saved.setup->field;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const SetupCard& c = field[i];
        if (!IsSquareCode(c.square))
            return {SetupFault::BadSquare, i};
        if (!IsHandSlot(c.slot))
            return {SetupFault::BadSlot, i};
        // IsHandSlot is checked first, since c.slot - 1 indexes hands.
        if (saved.hands[c.slot - 1].Empty())
            return {SetupFault::NotDealt, i};
        if (c.owner != kOpponent && c.owner != kPlayer)
            return {SetupFault::BadOwner, i};
        for (std::size_t j = 0; j < i; ++j) {
            if (field[j].square == c.square)
                return {SetupFault::BadSquare, i};
            if (field[j].slot == c.slot)
                return {SetupFault::OnFieldTwice, i};
        }
    }
    return {};
}

// The setup cards are laid straight onto the board, with no capture rules run; the cell tag is the
// slot number as text, which SquareOf and MakeStart read back.
Game StartingRecords(const SavedGame& saved) {
    Game game;
    for (int slot = 1; slot <= 10; ++slot) {
        const CardFace& face = saved.hands[slot - 1];
        game.Slot(slot) = face.Empty() ? Card{} : RecordOfFace(face, slot);
    }
    ResetGameRecords(game, saved.squareElements);
    SetSameWall(game.board, saved.sameWall);
    if (!saved.setup)
        return game;
    for (const SetupCard& c : saved.setup->field) {
        Cell& cell = game.board.cells[SquareX(c.square)][SquareY(c.square)];
        Card& hand = game.Slot(c.slot);
        // Set before the copy into the cell, so the hand slot and the cell both show the card
        // laid.
        hand.laid = 1;
        cell.cardTag = std::to_string(c.slot);
        cell.card = hand;
        cell.card.owner = static_cast<std::uint8_t>(c.owner);
        cell.card.elementBonus = ElementalBonus(cell.fieldElement, cell.card.element);
        // Each set-up card counts as a move made: three set-up cards leave moveCount at 3.
        ++game.board.moveCount;
        // Laying a card keeps the scores; only what it took since moves the point.
        if (c.owner != SlotOwner(c.slot)) {
            // A card from one side's hand set up as the other side's moves one point to its new
            // owner.
            --game.scores[SlotOwner(c.slot)];
            ++game.scores[c.owner];
        }
    }
    return game;
}

namespace {

// A whole number below `n` (> 0), without bias.
std::uint32_t Below(std::mt19937& random, std::uint32_t n) {
    // Limit is the largest multiple of n not above 2^32, and draws at or above it are thrown away,
    // so every remainder is equally likely. With n 3, 2^32 % 3 is 1, limit is 4294967295, and only
    // that one value is drawn again.
    const std::uint64_t range = std::uint64_t{1} << 32;
    const std::uint64_t limit = range - range % n;
    std::uint64_t x;
    do
        x = random();
    while (x >= limit);
    return static_cast<std::uint32_t>(x % n);
}

} // namespace

// Every number comes from one mt19937 seeded with seed, in a fixed order: the nine element draws
// first, then the card indices, so the same arguments give the same deal. Each card index is drawn
// on its own, so two slots can get the same card.
DealDraws DrawDeal(std::uint32_t seed, std::size_t cardCount, bool drawElements,
                   int elementChoices) {
    std::mt19937 random(seed);
    DealDraws draws;
    draws.elements.fill(-1);
    if (drawElements && elementChoices > 0) {
        for (int& element : draws.elements) {
            // U lies in [0, 1); above 0.66 the square gets an element drawn below elementChoices,
            // otherwise it keeps -1.
            const double u = static_cast<double>(random()) / 4294967296.0;
            if (u > 0.66)
                element =
                    static_cast<int>(Below(random, static_cast<std::uint32_t>(elementChoices)));
        }
    }
    // With no cards to draw from, the card indices keep their defaults.
    if (cardCount > 0)
        for (std::size_t& card : draws.cards)
            card = Below(random,
                         static_cast<std::uint32_t>(std::min<std::size_t>(cardCount, UINT32_MAX)));
    return draws;
}

GameSession::GameSession() {
    StartOver({});
}

void GameSession::Notify(unsigned changes) {
    // Only card and rule changes move revision_; the observer hears any change with a bit set.
    if (changes & (kCardsChanged | kRulesChanged))
        ++revision_;
    if (observer_ && changes)
        observer_->SessionChanged(changes);
}

bool GameSession::CanDrag(int slot) const {
    // A hidden card nobody knows can be dragged too: it is named as it is laid.
    return IsHandSlot(slot) && (!faces_[slot].Empty() || hidden_[slot]) && !game_.Slot(slot).laid;
}

// Finds the card by its tag, the slot number as text; 0 when the slot is not laid or no cell holds
// it.
int GameSession::SquareOf(int slot) const {
    if (!IsHandSlot(slot) || !game_.Slot(slot).laid)
        return 0;
    const std::string tag = std::to_string(slot);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            const Cell& cell = game_.board.cells[x][y];
            if (cell.card.laid && cell.cardTag == tag)
                return SquareCode(x, y);
        }
    return 0;
}

void GameSession::ApplyWallFlags() {
    kav::SetSameWall(game_.board, sameWall_);
}

// The common part of every new game: records reset around the current hands, history gone.
void GameSession::StartOver(const std::array<ElementCodeText, 9>& elements) {
    // The wall flags live on the board, so they are set again after the records are reset.
    ResetGameRecords(game_, elements);
    ApplyWallFlags();
    setup_.reset();
    hidden_.fill(false);
    states_.assign(1, game_);
    moves_.clear();
    position_ = 0;
}

GameSession::DealReport GameSession::NewGame(const Catalogue* catalogue, std::uint32_t seed,
                                             bool drawElements, int elementChoices) {
    DealReport report;
    // Refused while a search runs; the report then keeps its defaults.
    if (searchRunning_)
        return report;
    seed_ = seed;
    std::array<ElementCodeText, 9> elements{};
    const auto kept = faces_;
    faces_.fill({});
    // False only for the player's slots when keepPlayerHand_ is set; those slots get their faces
    // back from kept.
    const auto dealt = [this](int slot) {
        return !(keepPlayerHand_ && SlotOwner(slot) == kPlayer);
    };
    if (catalogue) {
        report.leftOut = catalogue->UnplayableCards();
        std::vector<std::string> names;
        for (std::string& name : catalogue->CardNames())
            if (std::find(report.leftOut.begin(), report.leftOut.end(), name) ==
                report.leftOut.end())
                names.push_back(std::move(name));
        // The square elements are drawn even when no card name is left; then cardCount is 0 and
        // every dealt slot stays empty.
        const DealDraws draws = DrawDeal(seed, names.size(), drawElements, elementChoices);
        for (int i = 0; i < 9; ++i)
            if (draws.elements[i] >= 0)
                elements[i] = ElementCodeOf(draws.elements[i]);
        report.dealt = !names.empty();
        if (report.dealt) {
            for (int slot = 1; slot <= 10; ++slot) {
                if (!dealt(slot))
                    continue;
                // Below keeps each index under names.size(), so the lookup stays in range.
                const std::string& name = names[draws.cards[slot - 1]];
                CardEntry entry = catalogue->ReadEntry(name);
                entry.name = name;
                faces_[slot] = FaceOfEntry(entry);
            }
        }
    }
    for (int slot = 1; slot <= 10; ++slot)
        if (!dealt(slot))
            faces_[slot] = kept[slot];
    // Hands without a card hold no record either, so "holds a card" has one answer.
    for (int slot = 1; slot <= 10; ++slot)
        game_.Slot(slot) = faces_[slot].Empty() ? Card{} : RecordOfFace(faces_[slot], slot);
    StartOver(elements);
    // Only slots that were dealt a card are marked hidden.
    if (hideOpponentCards_)
        for (int slot = 1; slot <= 5; ++slot)
            hidden_[slot] = !faces_[slot].Empty();
    Notify(kCardsChanged | kHistoryChanged | kPositionReplaced);
    return report;
}

// The square elements come from the first state, the start, so a replay keeps the deal's elements
// and faces; StartOver drops the moves, the setup and the hidden marks.
bool GameSession::ReplayDeal() {
    if (searchRunning_)
        return false;
    std::array<ElementCodeText, 9> elements;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            elements[SquareIndex(x, y)] = states_.front().board.cells[x][y].fieldElement;
    for (int slot = 1; slot <= 10; ++slot)
        game_.Slot(slot) = faces_[slot].Empty() ? Card{} : RecordOfFace(faces_[slot], slot);
    StartOver(elements);
    Notify(kCardsChanged | kHistoryChanged | kPositionReplaced);
    return true;
}

bool GameSession::SetHandCard(int slot, const CardFace& face) {
    // A card already laid cannot be changed, and a face that CanHold refuses is not taken.
    if (searchRunning_ || !IsHandSlot(slot) || game_.Slot(slot).laid || !CanHold(face))
        return false;
    faces_[slot] = face;
    const Card record = face.Empty() ? Card{} : RecordOfFace(face, slot);
    // Unplayed now means unplayed in every earlier position: the card joins them all.
    for (std::size_t i = 0; i <= position_; ++i)
        states_[i].Slot(slot) = record;
    game_.Slot(slot) = record;
    // Cutting states_ to position_ + 1 and moves_ to position_ keeps one state more than moves and
    // drops the moves that could be redone.
    states_.resize(position_ + 1);
    moves_.resize(position_);
    Notify(kCardsChanged | kHistoryChanged);
    return true;
}

bool GameSession::SetSquareElement(int square, std::string_view code) {
    if (searchRunning_ || !IsSquareCode(square) || ElementNumber(code) < 0)
        return false;
    const int x = SquareX(square), y = SquareY(square);
    // Refused when a card lies on that square in the position shown.
    if (game_.board.cells[x][y].card.laid)
        return false;
    for (std::size_t i = 0; i <= position_; ++i)
        states_[i].board.cells[x][y].fieldElement = code;
    game_.board.cells[x][y].fieldElement = code;
    states_.resize(position_ + 1);
    moves_.resize(position_);
    Notify(kCardsChanged | kHistoryChanged);
    return true;
}

void GameSession::SetRules(const RuleOptions& rules) {
    if (rules == rules_)
        return;
    rules_ = rules;
    // Rules count as a card change too, so revision_ moves with them.
    Notify(kRulesChanged | kCardsChanged);
}

void GameSession::SetSameWall(bool on) {
    if (on == sameWall_)
        return;
    sameWall_ = on;
    ApplyWallFlags();
    // Only kRulesChanged is sent, which also moves revision_.
    Notify(kRulesChanged);
}

PlayOutcome GameSession::PlayCard(int slot, int square) {
    if (searchRunning_ && !computerCardAllowed_)
        return {PlayRefusal::Locked, std::nullopt};
    // A hidden slot without a face is refused here too; NameHiddenCard must give it a face first.
    if (IsHandSlot(slot) && faces_[slot].Empty())
        return {PlayRefusal::SlotEmpty, std::nullopt};
    const PlayOutcome outcome = kav::PlayCard(game_, slot, square, rules_);
    if (!outcome.played())
        return outcome;
    // The permit is spent on the first card played, so each PlayComputerCard allows one card.
    computerCardAllowed_ = false;
    // Playing from an earlier position drops the moves that followed it before the new one is
    // added.
    states_.resize(position_ + 1);
    moves_.resize(position_);
    moves_.push_back({slot, square});
    states_.push_back(game_);
    ++position_;
    Notify(kCardsChanged | kHistoryChanged | (outcome.result ? kGameOver : 0u));
    return outcome;
}

PlayOutcome GameSession::PlayComputerCard(int slot, int square) {
    if (!searchRunning_)
        return {PlayRefusal::Locked, std::nullopt};
    // Raised only around the one inner call and lowered whatever it returns.
    computerCardAllowed_ = true;
    const PlayOutcome outcome = PlayCard(slot, square);
    computerCardAllowed_ = false;
    return outcome;
}

int GameSession::ElementEffect(int square) const {
    if (!IsSquareCode(square) || !rules_.elemental)
        return 0;
    const Cell& cell = game_.board.cells[SquareX(square)][SquareY(square)];
    // Zero unless the elemental rule is on and a card lies on the square.
    return cell.card.laid ? ElementalBonus(cell.fieldElement, cell.card.element) : 0;
}

bool GameSession::CanTakeBack() const {
    return !searchRunning_ && position_ > 0;
}

bool GameSession::CanRedo() const {
    return !searchRunning_ && position_ < moves_.size();
}

bool GameSession::TakeBack() {
    return CanTakeBack() && GoToMove(MovesMade() - 1);
}

bool GameSession::Redo() {
    return CanRedo() && GoToMove(MovesMade() + 1);
}

std::vector<GameSession::MoveRecord> GameSession::MoveList() const {
    std::vector<MoveRecord> list;
    list.reserve(moves_.size());
    // Covers every move in moves_, also those past position_ that could be redone.
    for (std::size_t i = 0; i < moves_.size(); ++i) {
        MoveRecord record{moves_[i].slot, moves_[i].square, SlotOwner(moves_[i].slot), {}};
        const Board& before = states_[i].board;
        const Board& after = states_[i + 1].board;
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y)
                if (before.cells[x][y].card.laid &&
                    before.cells[x][y].card.owner != after.cells[x][y].card.owner)
                    record.taken.push_back(SquareCode(x, y)); // ascending: x, then y
        list.push_back(std::move(record));
    }
    return list;
}

bool GameSession::GoToMove(int count) {
    if (searchRunning_ || count < 0 || count > static_cast<int>(moves_.size()))
        return false;
    // Already there: true, with no notification.
    if (static_cast<std::size_t>(count) == position_)
        return true;
    position_ = static_cast<std::size_t>(count);
    // states_ and moves_ are kept whole, so Redo can come back to the later positions.
    game_ = states_[position_];
    ApplyWallFlags();
    Notify(kCardsChanged | kHistoryChanged | kPositionReplaced);
    return true;
}

SavedGame GameSession::Save() const {
    SavedGame saved;
    for (int slot = 1; slot <= 10; ++slot)
        saved.hands[slot - 1] = faces_[slot];
    // The square elements are read from the first state, whatever the position shown.
    const Board& start = states_.front().board;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            saved.squareElements[SquareIndex(x, y)] = start.cells[x][y].fieldElement;
    saved.rules = rules_;
    saved.sameWall = sameWall_;
    // Only the moves up to the position shown are saved; WholeGame keeps them all.
    saved.moves.assign(moves_.begin(), moves_.begin() + static_cast<std::ptrdiff_t>(position_));
    saved.setup = setup_;
    // A card laid is known: only the places still in hand are saved face down.
    for (int slot = 1; slot <= 10; ++slot)
        saved.hidden[slot - 1] = hidden_[slot] && !game_.Slot(slot).laid;
    saved.pool = pool_;
    return saved;
}

SavedGame GameSession::WholeGame() const {
    SavedGame saved = Save();
    saved.moves = moves_;
    // Open takes the position to show from saved.ShownMoves(), so a whole game opens where it was
    // left.
    saved.shown = position_;
    return saved;
}

bool GameSession::Open(const SavedGame& saved) {
    if (searchRunning_)
        return false;
    // Everything is built aside and taken over only when every move could be played.
    if (CheckSetup(saved).fault != SetupFault::None)
        return false;
    // The history is rebuilt from the starting records by playing each saved move under the saved
    // rules; a move refused leaves the session as it was.
    Game game = StartingRecords(saved);
    std::array<CardFace, 11> faces{};
    for (int slot = 1; slot <= 10; ++slot)
        faces[slot] = saved.hands[slot - 1];
    std::vector<Game> states{game};
    for (const MoveChoice& move : saved.moves) {
        if (!kav::PlayCard(game, move.slot, move.square, saved.rules).played())
            return false;
        states.push_back(game);
    }

    faces_ = faces;
    states_ = std::move(states);
    moves_ = saved.moves;
    position_ = saved.ShownMoves();
    game_ = states_[position_];
    setup_ = saved.setup;
    for (int slot = 1; slot <= 10; ++slot)
        hidden_[slot] = saved.hidden[slot - 1];
    pool_ = saved.pool;
    // Compared before rules_ and sameWall_ are overwritten, so it tells whether the rules differ
    // from the old ones.
    const bool rulesChanged = rules_ != saved.rules || sameWall_ != saved.sameWall;
    rules_ = saved.rules;
    sameWall_ = saved.sameWall;
    Notify(kCardsChanged | kHistoryChanged | kPositionReplaced |
           (rulesChanged ? kRulesChanged : 0u));
    return true;
}

bool GameSession::SetHidden(int slot, bool hidden) {
    if (searchRunning_ || !IsHandSlot(slot) || game_.Slot(slot).laid)
        return false;
    // The same mark again: true, with no notification.
    if (hidden_[slot] == hidden)
        return true;
    hidden_[slot] = hidden;
    Notify(kCardsChanged);
    return true;
}

bool GameSession::NameHiddenCard(int slot, const CardFace& face) {
    // SetHandCard does the checks and cuts the history; the mark is cleared only when it succeeds,
    // and kCardsChanged is sent once more for that.
    if (!Hidden(slot) || face.Empty() || !SetHandCard(slot, face))
        return false;
    hidden_[slot] = false;
    Notify(kCardsChanged);
    return true;
}

bool GameSession::HasHiddenCards(int side) const {
    // A hidden card once laid no longer counts.
    for (int slot = 1; slot <= 10; ++slot)
        if (hidden_[slot] && SlotOwner(slot) == side && !game_.Slot(slot).laid)
            return true;
    return false;
}

std::optional<HiddenSetting> GameSession::HiddenSettingFor(int side, bool alsoHide) const {
    HiddenSetting setting;
    bool any = false;
    for (int slot = 1; slot <= 10; ++slot)
        if (SlotOwner(slot) != side && !game_.Slot(slot).laid && (hidden_[slot] || alsoHide)) {
            setting.hidden[slot] = true;
            any = true;
        }
    if (!any)
        return std::nullopt;
    setting.pool = pool_;
    return setting;
}

bool GameSession::ReplaceStart(SavedGame saved) {
    // The new start has no moves; the setup cards are sorted by square, so the saved order does
    // not depend on the order they were laid in.
    saved.moves.clear();
    if (!saved.setup)
        saved.setup.emplace();
    std::sort(saved.setup->field.begin(), saved.setup->field.end(),
              [](const SetupCard& a, const SetupCard& b) { return a.square < b.square; });
    for (const SetupCard& c : saved.setup->field)
        saved.hidden[c.slot - 1] = false; // a card on the field is known
    if (CheckSetup(saved).fault != SetupFault::None)
        return false;
    return Open(saved);
}

bool GameSession::MakeStart() {
    if (searchRunning_)
        return false;
    SavedGame saved = Save();
    // Folds the position shown into a set-up start: each laid card becomes a setup card with its
    // slot, read from the cell tag, and its current owner, and the side to move is NextSide. Every
    // set-up edit calls this first, so it acts on the position shown, not on the old start.
    SetupPosition setup{{}, NextSide()};
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            if (const Cell& cell = game_.board.cells[x][y]; cell.card.laid)
                setup.field.push_back({SquareCode(x, y),
                                       std::stoi(std::string(cell.cardTag.view())),
                                       cell.card.owner});
    // A start without a card on it and with the opponent to move is the empty field.
    if (!setup.field.empty() || setup.turn != kOpponent || saved.setup)
        saved.setup = setup;
    return ReplaceStart(saved);
}

bool GameSession::SetupLay(int slot, int square) {
    // CheckPlay is run on the position shown before MakeStart replaces it; the card is then set up
    // with the owner of its hand.
    if (searchRunning_ || CheckPlay(game_, slot, square) != PlayRefusal::None || !MakeStart())
        return false;
    SavedGame saved = Save();
    if (!saved.setup)
        saved.setup.emplace();
    saved.setup->field.push_back({square, slot, SlotOwner(slot)});
    return ReplaceStart(saved);
}

bool GameSession::SetupOwner(int square, int owner) {
    if (searchRunning_ || !IsSquareCode(square) || (owner != kOpponent && owner != kPlayer) ||
        !game_.board.cells[SquareX(square)][SquareY(square)].card.laid || !MakeStart())
        return false;
    SavedGame saved = Save();
    if (!saved.setup)
        saved.setup.emplace();
    // Only the card on that square changes owner; the edit is refused unless a card lies there.
    for (SetupCard& c : saved.setup->field)
        if (c.square == square)
            c.owner = owner;
    return ReplaceStart(saved);
}

bool GameSession::SetupLift(int square) {
    if (searchRunning_ || !IsSquareCode(square) ||
        !game_.board.cells[SquareX(square)][SquareY(square)].card.laid || !MakeStart())
        return false;
    SavedGame saved = Save();
    if (!saved.setup)
        saved.setup.emplace();
    // Lifting the card puts it back in hand, since it is no longer among the setup cards.
    std::erase_if(saved.setup->field, [square](const SetupCard& c) { return c.square == square; });
    return ReplaceStart(saved);
}

bool GameSession::SetupTurn(int side) {
    if (searchRunning_ || (side != kOpponent && side != kPlayer) || !MakeStart())
        return false;
    SavedGame saved = Save();
    if (!saved.setup)
        saved.setup.emplace();
    saved.setup->turn = side;
    return ReplaceStart(saved);
}

std::optional<SearchInput> GameSession::SearchInputFor(int side) const {
    if (searchRunning_ || !CanSearch(game_, side))
        return std::nullopt;
    // The counts are never run over hidden cards: their analysis is the hidden one.
    for (int slot = 1; slot <= 10; ++slot)
        if (hidden_[slot] && !game_.Slot(slot).laid)
            return std::nullopt;
    for (int slot = 1; slot <= 10; ++slot)
        if (faces_[slot].Empty())
            return std::nullopt;
    return MakeSearchInput(game_, side, rules_);
}

int GameSession::NextSide() const {
    // At the start the setup's turn, or the opponent's without one; after a move, the side
    // opposite the owner of its card.
    if (position_ == 0)
        return setup_ ? setup_->turn : kOpponent;
    return SlotOwner(moves_[position_ - 1].slot) == kOpponent ? kPlayer : kOpponent;
}

std::optional<SearchInput> GameSession::StartSearch(int side) {
    std::optional<SearchInput> input = SearchInputFor(side);
    if (!input)
        return std::nullopt;
    // The lock is set only when there is something to search, and holds until EndSearch;
    // kHistoryChanged is sent because CanTakeBack and CanRedo depend on it.
    searchRunning_ = true;
    computerCardAllowed_ = false;
    Notify(kHistoryChanged);
    return input;
}

void GameSession::EndSearch() {
    // Does nothing when no search runs, so it can be called more than once.
    if (!searchRunning_)
        return;
    searchRunning_ = false;
    computerCardAllowed_ = false;
    Notify(kHistoryChanged);
}

} // namespace kav
