#pragma once
// The records of a game: cards, squares with their wall ring, hands and scores. All are
// plain fixed-layout values without pointers or heap storage, copied by value wherever a
// copy is needed (the search copies them constantly).

#include "model/inline_string.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace kav {

inline constexpr int kNameChars = 14;

using CardName = InlineString<kNameChars * 4, kNameChars>; // 14 UTF-8 characters
using Rank = InlineString<4, 1>;                           // one character: "1".."9", "A"
using ElementCodeText = InlineString<1>;                   // "", "F", "I", ... (case matters)
using CardTagText = InlineString<2>;                       // "1".."10"

enum Owner : std::uint8_t { kOpponent = 0, kPlayer = 1 };

struct Card {
    CardName name;
    std::uint8_t used = 0;  // hand: played; square: occupied
    std::uint8_t owner = 0; // kOpponent or kPlayer
    std::int8_t elementBonus = 0;
    Rank left, up, right, down;
    ElementCodeText element;

    friend bool operator==(const Card&, const Card&) = default;
};

struct Cell {
    ElementCodeText fieldElement;
    CardTagText cardTag;
    Card card;

    friend bool operator==(const Cell&, const Cell&) = default;
};

// Cells[X][Y]: X the column 1..3 from the left, Y the row 1..3 from the bottom; index 0
// and 4 are the wall ring.
struct Board {
    std::uint8_t moveCount = 0;
    Cell cells[5][5] = {};

    friend bool operator==(const Board&, const Board&) = default;
};

// Whether two cards show the same face: the four ranks and the element. The name and the
// fields of play (Used, Owner, ElementBonus) are no part of the face.
constexpr bool SameCardFace(const Card& a, const Card& b) {
    return a.left == b.left && a.up == b.up && a.right == b.right && a.down == b.down &&
           a.element == b.element;
}

using Hand = std::array<Card, 5>;           // slots 1..5 at index 0..4
using Scores = std::array<std::uint8_t, 2>; // indexed by owner

// The value of each character as a rank: "1".."9" count 1..9, "A" counts 10, all else 0.
inline constexpr std::array<std::uint8_t, 256> RankValue = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = '1'; c <= '9'; ++c)
        t[c] = static_cast<std::uint8_t>(c - '0');
    t['A'] = 10;
    return t;
}();

// Rank value of a rank text; an empty rank (and any multi-byte character) is worth 0.
constexpr int ValueOf(const Rank& r) {
    return r.size() == 1 ? RankValue[static_cast<unsigned char>(r.view()[0])] : 0;
}

// A rank as one number that compares and orders exactly as its text does (byte-wise, a
// text before any longer text it starts): the bytes big-endian, then the length.
constexpr std::uint64_t RankKey(const Rank& r) {
    const std::string_view t = r.view();
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < Rank::kMaxBytes; ++i)
        key = (key << 8) | (i < t.size() ? static_cast<unsigned char>(t[i]) : 0u);
    return (key << 8) | t.size();
}

inline constexpr int kElementCount = 9;
// Element number (0 none, 1..8) to the code carried by cards and squares.
inline constexpr std::array<std::string_view, kElementCount> ElementCode = {"",  "F", "I", "T", "W",
                                                                            "w", "E", "P", "H"};
// English element names, in element-number order (0 is "none" and shows as "").
inline constexpr std::array<std::string_view, kElementCount> ElementName = {
    "", "Fire", "Ice", "Thunder", "Water", "Wind", "Earth", "Poison", "Holy"};

// Element number of a code, or -1 when the text is no element code.
constexpr int ElementNumber(std::string_view code) {
    for (int i = 0; i < kElementCount; ++i)
        if (ElementCode[i] == code)
            return i;
    return -1;
}

// Code of an element number; numbers outside 0..8 give no element.
constexpr std::string_view ElementCodeOf(long long number) {
    return number >= 0 && number < kElementCount ? ElementCode[static_cast<int>(number)]
                                                 : std::string_view{};
}

static_assert(std::is_trivially_copyable_v<Card> && std::is_standard_layout_v<Card>);
static_assert(std::is_trivially_copyable_v<Board> && std::is_standard_layout_v<Board>);

} // namespace kav
