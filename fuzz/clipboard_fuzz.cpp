// Feeds arbitrary text to the table as a paste would: the text is read as a saved game, and a
// game that is read opens in the session as it stands and saves back as the same game; a
// refusal names its place and detail in bounded, printable text (a megabyte of either once
// froze the window showing it).
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   mkdir -p fuzz-clipboard-new
//   nice build/fuzz/bin/clipboard_fuzz -max_total_time=600 fuzz-clipboard-new fuzz/games

#include "session/game_file.h"
#include "session/game_session.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "clipboard_fuzz: %s\n", what);
        std::abort();
    }
}

void CheckShown(const std::string& text) {
    Check(text.size() < 1000, "an error quoting too much of the text");
    for (const char c : text)
        Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F,
              "a control character in an error");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const kav::GameFileContents read = kav::ParseGameText(text);
    if (read.error) {
        CheckShown(read.error.where);
        CheckShown(read.error.detail);
        Check(read.game == kav::SavedGame{}, "a refused text gave a game");
        return 0;
    }
    kav::GameSession session;
    Check(session.Open(read.game), "a game the reader took did not open");
    Check(session.Save() == read.game, "the game opened is not the game pasted");
    const kav::GameFileContents again = kav::ParseGameText(kav::GameFileText(session.Save()));
    Check(!again.error && again.game == read.game, "the game saved reads back otherwise");
    return 0;
}
