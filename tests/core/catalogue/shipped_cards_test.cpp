// The catalogue we ship, as the build puts it beside every executable (this one included).

#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

namespace kav {
namespace {

struct ShippedCard {
    std::string name;
    int level = 0;                 // from the "; level N" comment above its level
    std::vector<std::string> keys; // in file order
};

// The file's own layout, line by line: which level each card is under, and its keys.
std::vector<ShippedCard> ReadLayout(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<ShippedCard> cards;
    int level = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("; Level "))
            level = std::stoi(line.substr(8));
        else if (line.starts_with("[") && line.ends_with("]"))
            cards.push_back({line.substr(1, line.size() - 2), level, {}});
        else if (!cards.empty() && line.find('=') != std::string::npos && !line.starts_with(";"))
            cards.back().keys.push_back(line.substr(0, line.find('=')));
    }
    return cards;
}

TEST(ShippedCatalogue, HoldsTenGradedLevelsOfWellFormedCards) {
    const std::filesystem::path file = Catalogue::DefaultPath();
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const Catalogue catalogue(file);
    EXPECT_TRUE(catalogue.Problems().empty()); // what kavessa-cards check reports
    const std::vector<std::string> names = catalogue.CardNames();
    const std::vector<ShippedCard> layout = ReadLayout(file);
    ASSERT_GE(names.size(), 100u);
    ASSERT_EQ(layout.size(), names.size());

    std::set<CardName> prefixes;
    std::map<int, std::pair<int, int>> sumRange; // level -> lowest and highest rank sum
    int withElement = 0, withTen = 0;
    const std::vector<std::string> keyOrder = {"Left", "Up", "Right", "Down", "Element"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        EXPECT_EQ(layout[i].name, name);
        EXPECT_EQ(layout[i].keys, keyOrder) << name;
        EXPECT_EQ(Catalogue::CheckCardName(name), CatalogueFault::None) << name;
        EXPECT_TRUE(prefixes.insert(CardName(name)).second) << "first 14 characters: " << name;
        // Whole where a hand card, the statistics window and the tools show it.
        EXPECT_LE(
            std::count_if(name.begin(), name.end(),
                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }),
            14)
            << name;

        const CardEntry e = catalogue.ReadEntry(name);
        int sum = 0;
        for (const std::string& rank : {e.left, e.up, e.right, e.down}) {
            ASSERT_EQ(rank.size(), 1u) << name;
            const int value = RankValue[static_cast<unsigned char>(rank[0])];
            EXPECT_GT(value, 0) << name << " rank " << rank;
            sum += value;
            withTen += value == 10;
        }
        EXPECT_GE(e.element, 0) << name;
        EXPECT_LE(e.element, 8) << name;
        withElement += e.element != 0;

        const int level = layout[i].level;
        auto [it, fresh] = sumRange.try_emplace(level, sum, sum);
        it->second.first = std::min(it->second.first, sum);
        it->second.second = std::max(it->second.second, sum);
    }

    // Ten levels in order, each stronger than the one before without overlap.
    ASSERT_EQ(sumRange.size(), 10u);
    EXPECT_EQ(sumRange.begin()->first, 1);
    EXPECT_EQ(sumRange.rbegin()->first, 10);
    EXPECT_TRUE(std::is_sorted(layout.begin(), layout.end(),
                               [](const auto& a, const auto& b) { return a.level < b.level; }));
    for (auto it = std::next(sumRange.begin()); it != sumRange.end(); ++it)
        EXPECT_GT(it->second.first, std::prev(it)->second.second) << "level " << it->first;
    EXPECT_GE(sumRange[1].first, 10);
    EXPECT_LE(sumRange[1].second, 12);
    EXPECT_GE(sumRange[10].first, 30);
    EXPECT_LE(sumRange[10].second, 33);

    // About a third with an element; an "A" only on a few rare cards.
    EXPECT_GE(withElement * 4, static_cast<int>(names.size())) << withElement;
    EXPECT_LE(withElement * 5, static_cast<int>(names.size()) * 2) << withElement;
    EXPECT_GE(withTen, 3);
    EXPECT_LE(withTen * 10, static_cast<int>(names.size()));
}

TEST(ShippedCatalogue, IsLaidOutAsTheWriterLaysItOut) {
    // Rewriting a card with its own values must leave every byte, so the first edit in the
    // program changes only what the user changed.
    const std::filesystem::path shipped = Catalogue::DefaultPath();
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("kavessa-shipped-" + std::to_string(::getpid()));
    std::filesystem::create_directories(copy);
    std::filesystem::copy_file(shipped, copy / "Cards.ini",
                               std::filesystem::copy_options::overwrite_existing);
    Catalogue c(copy / "Cards.ini");
    const std::vector<std::string> names = c.CardNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : {names.front(), names.back()})
        ASSERT_TRUE(c.WriteCard(c.ReadEntry(name)).ok());
    std::ifstream a(shipped, std::ios::binary), b(copy / "Cards.ini", std::ios::binary);
    std::stringstream sa, sb;
    sa << a.rdbuf();
    sb << b.rdbuf();
    EXPECT_EQ(sb.str(), sa.str());
    std::filesystem::remove_all(copy);
}

} // namespace
} // namespace kav
