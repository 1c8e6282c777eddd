// Feeds arbitrary bytes to the saved-game reader as kavessa-solve calls it: it must either
// return a game whose records hold together or refuse the input with one printable line of
// bounded length, never crash, hang or let another exception escape. A game it reads is
// written as the program saves it and read again: the same game comes back.
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   mkdir -p fuzz-games-new
//   nice build/fuzz/bin/game_reader_fuzz -max_total_time=600 fuzz-games-new fuzz/games

#include "session/game_file.h"
#include "tools/game_reader.h"
#include "tools/input.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "game_reader_fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const kav::ParsedGame p = kav::ParseGame(text);
        const kav::Game& g = p.game;
        Check(g.scores[0] + g.scores[1] == 10, "scores do not add up to 10");
        Check(g.board.moveCount <= 9, "more than nine cards laid");
        int laid = 0;
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y)
                laid += g.board.cells[x][y].card.laid;
        Check(laid == g.board.moveCount, "laid cards and the move count differ");
        Check(p.side == kav::kPlayer || p.side == kav::kOpponent, "no side to move");
        for (int slot = 1; slot <= 10; ++slot)
            for (const kav::Rank* r :
                 {&g.Slot(slot).left, &g.Slot(slot).up, &g.Slot(slot).right, &g.Slot(slot).down})
                Check(r->empty() || kav::RankValue[static_cast<unsigned char>(r->view()[0])] > 0,
                      "a rank the rules do not play came through");
        const kav::GameFileContents read = kav::ParseGameText(text);
        Check(!read.error, "the tool read a game the program refuses");
        const kav::GameFileContents again = kav::ParseGameText(kav::GameFileText(read.game));
        Check(!again.error, "a game written could not be read back");
        Check(again.game == read.game, "a game written read back as another game");
    } catch (const kav::InputError& e) {
        Check(!e.message.empty(), "an empty message");
        // A short excerpt of the input at most, with the file name and the words around it.
        Check(e.message.size() < 1500, "a message quoting too much of the input");
        for (char c : e.message)
            Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F,
                  "a control character in the message");
        Check(kav::Printable(e.message).size() >= e.message.size(), "message lost bytes");
    }
    return 0;
}
