#pragma once
// The match part of kavessa-solve: two of the computer's levels play random deals against
// each other (session/match.h), and the result is printed from the first level's side.

#include "session/match.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace kav {

struct MatchRequest {
    MatchSetup setup;
    // The catalogue to deal from; empty: the one the program reads.
    std::optional<std::filesystem::path> cards;
    int threads = 0;
    bool json = false;
};

// Reads a rule list as saved games name the rules, comma-separated ("Elemental,Same,Same
// Wall,Plus"; "" for none); throws InputError naming `where` for anything else.
void ParseRuleList(const std::string& text, const std::string& where, MatchSetup& setup);

// Deals, plays and prints the match; throws InputError when the catalogue cannot be dealt
// from. Returns the exit status.
int RunMatch(const MatchRequest& request, std::ostream& out);

} // namespace kav
