#pragma once
// The card catalogues the window tests deal from, each a Cards.ini text small enough to read
// at a glance; a test writes one into a folder of its own (table_harness.h: CatalogueDir).

#include <QByteArray>

namespace kav::test {

// Ten different cards, so that every choice a search makes is a real one.
inline QByteArray TenDistinctCards() {
    const char* faces[] = {"1357", "2468", "3579", "4681", "5792",
                           "6813", "7924", "8135", "9246", "A357"};
    QByteArray text;
    for (int i = 0; i < 10; ++i) {
        text += "[Card " + QByteArray::number(i) + "]\n";
        const char* keys[] = {"Left", "Up", "Right", "Down"};
        for (int k = 0; k < 4; ++k)
            text += QByteArray(keys[k]) + "=" + faces[i][k] + "\n";
        text += "Element=" + QByteArray::number(i % 9) + "\n";
    }
    return text;
}

// Hands set up by hand: weak cards, a pair with an element, threes, a card whose down rank
// takes, and one with a long Russian name, an empty rank and an element.
inline const QByteArray kMenuCards = R"([Weak]
Left=1
Up=1
Right=1
Down=1
[Pair]
Left=1
Up=2
Right=1
Down=1
Element=1
[Threes]
Left=3
Up=3
Right=1
Down=1
[Down Two]
Left=1
Up=1
Right=1
Down=2
[Повелитель Бурь Севера]
Left=9
Up=A
Right=
Down=2
Element=4
)";

// Weak and strong cards, twos, a pair and a card with empty ranks, for playing on the table.
inline const QByteArray kWeakAndStrong = R"([Weak]
Left=1
Up=1
Right=1
Down=1
Element=0
[Strong]
Left=A
Up=A
Right=A
Down=A
Element=0
[Twos]
Left=2
Up=2
Right=2
Down=2
Element=0
[Pair]
Left=1
Up=2
Right=1
Down=1
Element=1
[Hollow]
Left=1
Up=
Right=1
Down=1
Element=0
)";

// Cards for games passed through the clipboard, a long Russian name among them.
inline const QByteArray kClipboardCards = R"([Weak]
Left=1
Up=1
Right=1
Down=1
[Pair]
Left=1
Up=2
Right=1
Down=2
[Threes]
Left=3
Up=3
Right=3
Down=3
[Повелитель Бурь Севера]
Left=9
Up=A
Right=
Down=2
Element=4
)";

// A small hand-made deal whose last card, the player's Twins, takes cards when laid on the
// centre; what is marked must be the session's preview, rule by rule.
inline const QByteArray kCapturePreviewCards = R"([Low]
Left=2
Up=2
Right=3
Down=2
[Right Five]
Left=1
Up=1
Right=1
Down=5
[Left Five]
Left=5
Up=1
Right=1
Down=1
[Twins]
Left=5
Up=4
Right=5
Down=9
)";

// Three cards with elements and Russian names, dealt again and again.
inline const QByteArray kTrio = R"([Ясень]
Left=7
Up=A
Right=3
Down=
Element=5
[Повелитель Бурь Севера]
Left=2
Up=4
Right=6
Down=8
Element=4
[Moss]
Left=5
Up=5
Right=5
Down=5
)";

// Names in mixed case and alphabets, with a card whose ranks the rules would not play
// ("Десятка"), for the card picker's order, filter and refusals.
inline const QByteArray kPickerCards = R"([zeta]
Left=1
Up=2
Right=3
Down=4
Element=2
[Повелитель Бурь Севера]
Left=7
Up=A
Right=
Down=9
Element=5
[Alpha]
Left=5
Up=5
Right=5
Down=5
Element=4
[beta]
Left=3
Up=3
Right=3
Down=3
[Гром]
Left=A
Up=1
Right=1
Down=1
[Десятка]
Left=1
Up=10
Right=Z
Down=1
)";

} // namespace kav::test
